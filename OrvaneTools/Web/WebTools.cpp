/*
 * Looks up encyclopedia entries, searches the open web and reads single pages, turning what the
 * services return into a ToolResult with a digest for reading and data for later steps. Each tool
 * has one checking method that both planCall and runCall go through, so a call is refused for the
 * same reasons in either. planCall proposes no changes, as the tools only read. runCall awaits the
 * service, words a failure through outsideFailure and treats an empty answer as a success with its
 * own sentence.
 */
#include "OrvaneTools/Web/WebTools.h"

#include "OrvaneSpec/Tools/ShownNames.h"
#include "OrvaneSpec/Tools/WebAddress.h"
#include "OrvaneSpec/Web/WebServices.h"
#include "OrvaneSpec/Web/WebText.h"
#include "OrvaneTools/Web/WebToolParts.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/ToolWording.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvane::tools {
namespace {

// Calling an empty std::function throws, so an absent clock is replaced here once and m_clock can
// be called later without a test.
ReadClock orNow(ReadClock clock)
{
    return clock ? std::move(clock) : ReadClock([] { return QDateTime::currentDateTimeUtc(); });
}

// Line breaks of any kind joined into one line with single blanks, trimmed of blanks and tabs.
QString oneLine(const QString &text)
{
    // The + makes a run of breaks one separator, so "\r\n" gives one blank and not two.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\v\\f\\r\\x{0085}\\x{2028}\\x{2029}]+"));
    // Skipping empty parts keeps breaks at the start or end of the text from turning into blanks.
    QStringList pieces = text.split(lineBreaks, Qt::SkipEmptyParts);
    QString joined = pieces.join(u' ');
    qsizetype start = 0;
    qsizetype end = joined.size();
    // Only the two ends are trimmed; blanks inside a line stay as they are, unlike in
    // collapsedWhiteSpace.
    while (start < end && (joined[start] == u' ' || joined[start] == u'\t'))
        ++start;
    while (end > start && (joined[end - 1] == u' ' || joined[end - 1] == u'\t'))
        --end;
    return joined.mid(start, end - start);
}

ToolFailure notAnAddress(const QString &given)
{
    return ToolFailure {
        ToolFailure::Kind::invalid,
        quoted(given)
            + u" is not a web address. Give an address the user typed or a search returned, such "
              u"as https://example.com/article."
    };
}

} // namespace

// ---- look_up ---------------------------------------------------------------------------------

LookUpTool::LookUpTool(qint64 count, ReadClock clock)
    : m_spec(
        webToolSpec(QStringLiteral("look_up"),
                    QStringLiteral("Look up a person, place, thing, idea or word on Wikipedia and Wikidata, "
                                   "with the user's own words."),
                    QStringLiteral("Search Wikipedia"), QStringLiteral("topic"),
                    QStringLiteral("What to look up, taken only from what the user typed"),
                    ParameterRole::query, WebSource::facts))
    , m_count(std::clamp<qint64>(count, 1, 5))
    , m_clock(orNow(std::move(clock)))
{
}

// The topic is read before the service is tested, so a malformed call is told what is wrong with
// it even when look-up is not connected. A success also promises that context.facts is set, which
// runCall relies on when it dereferences it.
Expected<QString, ToolFailure> LookUpTool::check(const ToolCall &call, const ToolContext &context) const
{
    Expected<QString, ToolFailure> topic
        = readWebQuery(call, m_spec, QStringLiteral("topic"), QStringLiteral("topic"));
    if (topic && !context.facts)
        return unexpected(
            ToolFailure { ToolFailure::Kind::unavailable,
                          QStringLiteral("Looking things up is not connected in this session, so "
                                         "nothing was sent.") });
    return topic;
}

// Gives an empty list of changes for a good call and the checking failure for a bad one. Nothing
// is sent to the service at this stage.
QCoro::Task<Expected<QList<Change>, ToolError>> LookUpTool::planCall(ToolCall call, ToolContext context)
{
    const auto topic = check(call, context);
    if (!topic)
        co_return unexpected(topic.error());
    co_return QList<Change> {};
}

// Leaves out the parts that are empty, together with their separators. An entry titled Tea with
// the description "hot drink" and no summary gives "Tea: hot drink" and then the source line.
QString LookUpTool::factLine(const FactResult &entry)
{
    QString line = entry.title;
    if (!entry.description.isEmpty())
        line += u": " + entry.description;
    if (!entry.summary.isEmpty())
        line += u'\n' + entry.summary;
    return line + u"\nSource: " + entry.source + u", " + entry.url;
}

QCoro::Task<Expected<ToolResult, ToolError>> LookUpTool::runCall(ToolCall call, ToolContext context)
{
    // Checked anew, since this method gets its own call and context and takes nothing over from
    // planCall.
    const auto topic = check(call, context);
    if (!topic)
        co_return unexpected(topic.error());
    const auto found = co_await context.facts->lookUp(*topic, m_count, context.run, context.cancel);
    if (!found)
        co_return unexpected(outsideFailure(found.error(), u"The lookup of " + quoted(*topic)));
    // The reference points into found, which lives in the coroutine's frame until the method ends.
    const QList<FactResult> &entries = *found;

    ToolResult result;
    // Finding nothing is an answer, not a failure. Returning here also guards the entries.first()
    // calls below, which need a non-empty list.
    if (entries.isEmpty()) {
        result.digest = u"Wikipedia and Wikidata have nothing on " + quoted(*topic) + u'.';
        result.data = JSONValue::fromPairs(
            { { "query", *topic }, { "total", JSONValue::integer(0) }, { "results", JSONValue::array({}) } });
        result.count = 0;
        co_return result;
    }

    QStringList lines, sources, titles;
    JSONValue::Array results;
    QList<JSONValue> texts;
    // Read once before the loop, so the records of one lookup carry the same time.
    const QString read = readStamp(m_clock());
    for (const FactResult &entry : entries) {
        lines.append(factLine(entry));
        // Sources are kept once however many entries share them, while titles gets one item per
        // entry, duplicates included.
        if (!sources.contains(entry.source))
            sources.append(entry.source);
        titles.append(entry.title);
        results.append(JSONValue::fromPairs(
            { { "title", entry.title }, { "url", entry.url }, { "source", entry.source } }));
        // The main text of the record depends on the source: a Wikidata entry is represented by
        // its description, any other by its summary. The description is also passed on its own as
        // the last field in both cases.
        const bool isEntry = entry.source == u"Wikidata";
        texts.append(WebText { entry.title, entry.url, entry.source,
                               isEntry ? WebText::Part::entry : WebText::Part::opening,
                               isEntry ? entry.description : entry.summary, read, entry.description }
                         .jsonValue());
    }
    // Sorted so that the digest names the sources in the same order whichever entry came first:
    // Wikidata before Wikipedia.
    std::sort(sources.begin(), sources.end());
    const qint64 n = entries.size();
    // One entry titled Tea from Wikipedia for the topic tea reads: Wikipedia has 1 entry for
    // "tea": Tea.
    result.digest = sources.join(u" and ")
        + (n == 1 ? QStringLiteral(" has 1 entry") : QStringLiteral(" has %1 entries").arg(n)) + u" for "
        + quoted(*topic) + u": " + titles.join(u", ") + u'.';
    result.detail = lines.join(u"\n\n");
    // The attribution names the source and address of the first entry only, the same entry that
    // the rich result shows; the other addresses are in results.
    result.data = JSONValue::fromPairs(
        { { "query", *topic },
          { "total", JSONValue::integer(n) },
          { "results", JSONValue(results) },
          { "attribution", QString(entries.first().source + u", " + entries.first().url) } });
    result.count = n;
    result.rich = RichResult::fact(entries.first());
    // The records carry the texts themselves, which data leaves out: its results hold just title,
    // url and source.
    result.records = { Records { webTextKind, texts } };
    co_return result;
}

// ---- web_search ------------------------------------------------------------------------------

WebSearchTool::WebSearchTool(qint64 count)
    : m_spec(
        webToolSpec(QStringLiteral("web_search"),
                    QStringLiteral("Search the open web with the user's own words: news, prices, reviews, "
                                   "releases, anything current."),
                    QStringLiteral("Search the web"), QStringLiteral("query"),
                    QStringLiteral("The search words, taken only from what the user typed"),
                    ParameterRole::query, WebSource::openWeb))
    , m_count(std::clamp<qint64>(count, 1, 20))
{
}

// Follows the same steps as readWebQuery but with sentences of its own, and returns the service
// along with the query. Checked holds a shared pointer, so the service stays alive while a
// coroutine that keeps the Checked is suspended.
Expected<WebSearchTool::Checked, ToolFailure> WebSearchTool::checkQuery(const ToolCall &call,
                                                                        const ToolContext &context) const
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto text = arguments->text(QStringLiteral("query"));
    if (!text)
        return unexpected(text.error());
    // An absent, null or blank query ends here, because Arguments::text gives nothing for all
    // three.
    if (!*text)
        return unexpected(arguments->missing(QStringLiteral("query")));
    const QString query = collapsedWhiteSpace(**text);
    const qint64 length = textCharacters(query).size();
    // The length is that of the collapsed query, the same text that is sent, and a query of
    // exactly webQueryLimit characters is accepted.
    if (length > webQueryLimit)
        return unexpected(
            ToolFailure { ToolFailure::Kind::invalid,
                          QStringLiteral("The search query is %1 characters long. A query is a few "
                                         "words from the user's request, at most %2 characters. "
                                         "Shorten it.")
                              .arg(length)
                              .arg(webQueryLimit) });
    // Tested last, so this failure means the query itself was acceptable.
    if (!context.web)
        return unexpected(ToolFailure {
            ToolFailure::Kind::precondition,
            QStringLiteral(
                "Web search is not connected in this session, so nothing was sent. Tell the user the "
                "web could not be searched; do not answer from memory as if it had been.") });
    return Checked { query, context.web };
}

// Goes further than the other two tools' planning: after the query passes, the service is asked
// whether it can be used at all, and its reason becomes the failure. runCall does not ask again,
// so there a service that cannot search shows up as a failed search.
QCoro::Task<Expected<QList<Change>, ToolError>> WebSearchTool::planCall(ToolCall call, ToolContext context)
{
    const auto checked = checkQuery(call, context);
    if (!checked)
        co_return unexpected(checked.error());
    const std::optional<QString> reason = co_await checked->service->unavailableReason();
    if (reason)
        co_return unexpected(ToolFailure { ToolFailure::Kind::unavailable, *reason });
    co_return QList<Change> {};
}

// Title and snippet go through oneLine because a break inside them would split the fixed
// three-line layout. The index is printed as given, so the caller must count from 1.
QString WebSearchTool::resultLine(qint64 index, const WebResult &result)
{
    return QString::number(index) + u". " + oneLine(result.title) + u"\n   " + result.url + u"\n   "
        + oneLine(result.snippet);
}

QCoro::Task<Expected<ToolResult, ToolError>> WebSearchTool::runCall(ToolCall call, ToolContext context)
{
    const auto checked = checkQuery(call, context);
    if (!checked)
        co_return unexpected(checked.error());
    // Refers into checked, which stays in the coroutine's frame across the await below.
    const QString &query = checked->query;
    const auto found = co_await checked->service->search(query, m_count, context.run, context.cancel);
    if (!found)
        co_return unexpected(outsideFailure(found.error(), u"The search for " + quoted(query)));

    ToolResult result;
    // No results is a success with count 0, so the agent can tell it from a search that failed.
    if (found->isEmpty()) {
        result.digest = u"The web search for " + quoted(query) + u" returned no results.";
        result.data = JSONValue::fromPairs(
            { { "query", query }, { "total", JSONValue::integer(0) }, { "results", JSONValue::array({}) } });
        result.count = 0;
        co_return result;
    }
    // The service is asked for m_count results but may return another number. QList::first must
    // not be asked for more than the list holds, hence the minimum: with m_count 5, 8 results are
    // cut to 5 and 3 stay 3.
    const QList<WebResult> kept = found->first(std::min<qsizetype>(found->size(), m_count));
    QStringList lines;
    JSONValue::Array results;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        lines.append(resultLine(i + 1, kept[i]));
        // Title and snippet are flattened here as well, so data and detail show the same wording.
        results.append(JSONValue::fromPairs({ { "title", oneLine(kept[i].title) },
                                              { "url", kept[i].url },
                                              { "snippet", oneLine(kept[i].snippet) } }));
    }
    // Counts the results kept, so digest, total and count agree with the lines in detail and say
    // nothing of results that were cut.
    const qint64 n = kept.size();
    result.digest = u"The web search for " + quoted(query) + u" returned " + groupedNumber(n)
        + (n == 1 ? u" result." : u" results.");
    result.detail = lines.join(u'\n');
    result.data = JSONValue::fromPairs(
        { { "query", query }, { "total", JSONValue::integer(n) }, { "results", JSONValue(results) } });
    // No records are set: a later step gets addresses and snippets from a search, and page text
    // only through read_page.
    result.count = n;
    co_return result;
}

// ---- read_page -------------------------------------------------------------------------------

ReadPageTool::ReadPageTool(qint64 maximumCharacters, ReadClock clock)
    : m_spec(webToolSpec(
        QStringLiteral("read_page"),
        QStringLiteral("Read the text of one web page: one whose address the user gave, or one a "
                       "web search just returned."),
        QStringLiteral("Read a web page"), QStringLiteral("url"),
        QStringLiteral("The web address of the page, copied exactly"), ParameterRole::url, std::nullopt))
    , m_maximum(std::max<qint64>(maximumCharacters, 1))
    , m_clock(orNow(std::move(clock)))
{
}

// Works from the text to its parsed form to the service: shape, scheme, user details, then
// connection. A text that is no address is invalid, so the agent may give another; an address that
// breaks a rule is refused, and the agent is told to tell the user.
Expected<ReadPageTool::Checked, ToolFailure> ReadPageTool::checkAddress(const ToolCall &call,
                                                                        const ToolContext &context) const
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto text = arguments->text(QStringLiteral("url"));
    if (!text)
        return unexpected(text.error());
    if (!*text)
        return unexpected(arguments->missing(QStringLiteral("url")));
    const QString &given = **text;
    // Arguments::text has already trimmed the ends, so this catches white space inside the text,
    // as in "example.com my page".
    if (std::any_of(given.cbegin(), given.cend(), [](QChar c) { return c.isSpace(); }))
        return unexpected(notAnAddress(given));
    QString full = given;
    if (!given.contains(u"://")) {
        if (!webAddress::isWebAddress(given))
            return unexpected(notAnAddress(given));
        full = u"https://" + given;
    }
    // StrictMode makes QUrl report a malformed address as invalid, where its default mode would
    // try to repair it and could yield an address the user never gave.
    const QUrl address(full, QUrl::StrictMode);
    if (!address.isValid() || !address.host().contains(u'.') || address.scheme().isEmpty())
        return unexpected(notAnAddress(given));
    const QString scheme = address.scheme().toLower();
    if (scheme != u"https")
        return unexpected(ToolFailure { ToolFailure::Kind::refused,
                                        u"Only https pages are read, and this address uses " + scheme
                                            + u". Tell the user; do not change the address." });
    if (!address.userName().isEmpty() || !address.password().isEmpty())
        return unexpected(
            ToolFailure { ToolFailure::Kind::refused,
                          QStringLiteral("The address carries a user name or password, which Orvane "
                                         "does not send. Tell the user.") });
    if (!context.pages)
        return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("Reading web pages is not connected in this session, so "
                                         "nothing was fetched. Tell the user the page could not be "
                                         "read.") });
    // Carries the parsed address, so runCall reads exactly what was checked and does not parse the
    // argument again.
    return Checked { address, context.pages };
}

// Checks the address without fetching anything; whether the page can be opened is first known in
// runCall.
QCoro::Task<Expected<QList<Change>, ToolError>> ReadPageTool::planCall(ToolCall call, ToolContext context)
{
    const auto checked = checkAddress(call, context);
    if (!checked)
        co_return unexpected(checked.error());
    co_return QList<Change> {};
}

QCoro::Task<Expected<ToolResult, ToolError>> ReadPageTool::runCall(ToolCall call, ToolContext context)
{
    const auto checked = checkAddress(call, context);
    if (!checked)
        co_return unexpected(checked.error());
    const QUrl &address = checked->address;
    const auto page = co_await checked->service->read(address, m_maximum, context.run, context.cancel);
    if (!page) {
        const QString host = address.host().isEmpty() ? address.toString() : address.host();
        co_return unexpected(outsideFailure(page.error(), u"Reading " + host));
    }
    // The service is given the same limit, yet its text is clipped here too, so the detail, the
    // count and the record all rest on one clipped text.
    const QString text = clipText(page->text, m_maximum);
    const QString title = page->title.trimmed();
    // The service reports the url of the page it read, which need not equal the one asked for. The
    // label prefers that url's host and falls back to the host of the checked address when it
    // cannot be parsed.
    const QUrl pageUrl(page->url, QUrl::StrictMode);
    const QString host = pageUrl.isValid() && !pageUrl.host().isEmpty() ? pageUrl.host()
        : !address.host().isEmpty()                                     ? address.host()
                                                                        : page->url;
    // A page titled Tea on example.org is labelled "Tea" (example.org), and one without a title
    // just example.org.
    const QString label = title.isEmpty() ? host : quoted(title) + u" (" + host + u')';
    const qint64 characters = textCharacters(text).size();

    ToolResult result;
    // Set before the test for empty text, so a page without readable text still reports its url
    // and title, with 0 characters.
    result.data = JSONValue::fromPairs(
        { { "url", page->url }, { "title", title }, { "characters", JSONValue::integer(characters) } });
    // A page that opened but holds no text is a success; it returns without detail or records, so
    // no empty text reaches later steps.
    if (text.isEmpty()) {
        result.digest = u"Opened " + label + u", but the page has no readable text.";
        co_return result;
    }
    result.digest = u"Read " + label + u": " + groupedNumber(characters)
        + (characters == 1 ? u" character of text." : u" characters of text.");
    result.detail = text;
    // The host stands in for a missing title. The clock is read here, after the page has arrived,
    // so the stamp is not the time of the request.
    result.records = { Records { webTextKind,
                                 { WebText { title.isEmpty() ? host : title, page->url, host,
                                             WebText::Part::page, text, readStamp(m_clock()), QString() }
                                       .jsonValue() } } };
    co_return result;
}

} // namespace orvane::tools
