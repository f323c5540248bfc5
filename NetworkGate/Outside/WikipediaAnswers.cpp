/*
 * Reads decoded or raw answers into articles and facts, dropping single entries that lack what a
 * result needs instead of failing the whole answer. readAPIAnswer turns the bytes into an object
 * or an error; articles and entities then walk such an object and hand each entry to article or
 * fact. leadFirst puts the best article at the front of a finished list, and cleanPictureAddress
 * treats a picture's address as a separate step. Nothing is kept between calls except compiled
 * patterns.
 */
#include "NetworkGate/Outside/ReadableText.h"
#include "NetworkGate/Outside/WikipediaLookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <limits>

// The reading of the encyclopedia's answers: pure functions of the bytes, kept apart from the service so
// that they can be fuzzed on their own.
namespace orvane::gate {
namespace {

QString wikipediaText(const QJsonObject &object, QStringView key)
{
    return object.value(key).toString();
}

// Each line cleaned; empty lines dropped; the rest joined with line feeds.
QString wikipediaSummary(const QString &extract)
{
    // The split has to come before cleaning, because cleanLine makes any white space run one blank
    // and would join the lines. "A\r\n \r\nB" becomes "A\nB": the piece holding only a blank is
    // not empty at the split and falls out after cleaning.
    static const QRegularExpression lineEnds(QStringLiteral("[\\n\\r\\v\\f\\x{0085}\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (const QString &piece : extract.split(lineEnds, Qt::SkipEmptyParts)) {
        const QString line = cleanLine(piece);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(u'\n');
}

// "Q" followed only by characters that Unicode counts as numbers, at least one.
bool isItemId(const QString &id)
{
    // The length test matters because all_of is true for an empty range, so "Q" alone would pass.
    // "Q42" passes; "q42" and "Q4a" do not.
    if (id.size() < 2 || id.front() != u'Q')
        return false;
    // Whole code points are tested, since a number outside the basic plane is two UTF-16 units and
    // neither half counts as a number by itself.
    const QList<uint> points = QStringView(id).sliced(1).toUcs4();
    return std::all_of(points.cbegin(), points.cend(), [](uint point) { return QChar::isNumber(point); });
}

// Tells whether an article should not lead: it looks like a page that only sorts out meanings, or
// like a list the topic did not ask for. "List of rivers" is passed over for the topic "rivers"
// but not for "list of rivers".
bool isPassedOver(const WikipediaLookup::Article &article, bool topicNamesAList)
{
    static const QRegularExpression mayReferTo(QStringLiteral("\\bmay (?:also )?refer to\\b"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::UseUnicodePropertiesOption);
    // Matches case and needs the blank after the opening words, so a title such as "Listening" is
    // not taken for a list.
    static const QRegularExpression listTitle(
        QStringLiteral("^(?:Lists? of|Index of|Outline of|Glossary of|Timeline of) "),
        QRegularExpression::UseUnicodePropertiesOption);
    const FactResult &fact = article.fact;
    return fact.title.endsWith(u"(disambiguation)")
        || fact.description.toLower().contains(u"topics referred to by the same term")
        || mayReferTo.match(fact.summary).hasMatch()
        || (!topicNamesAList && listTitle.match(fact.title).hasMatch());
}

} // namespace

Expected<QJsonObject, EgressError> WikipediaLookup::readAPIAnswer(const QByteArray &body,
                                                                  const QString &service)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Bytes that are not JSON give a null document, so this one test covers broken and empty
    // bodies as well as arrays.
    if (!document.isObject())
        return unexpected(
            EgressError(EgressError::Unreadable { service + u" did not answer with what was asked for." }));
    const QJsonObject answer = document.object();
    if (answer.value(u"error").isObject()) {
        // An error can arrive inside a well-formed answer, so it is looked for here whatever else
        // the object holds. A code that is missing or not a string is reported as "unknown".
        const QJsonValue code = answer.value(u"error").toObject().value(u"code");
        const QString text = code.isString() ? code.toString() : QStringLiteral("unknown");
        if (text == u"maxlag") // the servers are lagging: as busy as a 503
            return unexpected(EgressError(EgressError::Status { 503 }));
        return unexpected(
            EgressError(EgressError::Unreadable { service + u" answered with an error (" + text + u")." }));
    }
    return answer;
}

// Title and address are required, and at least one of summary and description must have text after
// cleaning. A picture is optional: a missing or malformed one leaves the article without it.
std::optional<WikipediaLookup::Article> WikipediaLookup::article(const QJsonObject &page)
{
    if (!page.value(u"title").isString() || !page.value(u"fullurl").isString())
        return std::nullopt;
    const QString url = wikipediaText(page, u"fullurl");
    if (!url.startsWith(u"https://"))
        return std::nullopt;
    Article read;
    read.fact.title = wikipediaText(page, u"title");
    read.fact.url = url;
    read.fact.summary = wikipediaSummary(wikipediaText(page, u"extract"));
    read.fact.description = cleanLine(wikipediaText(page, u"description"));
    read.fact.source = QStringLiteral("Wikipedia");
    if (read.fact.summary.isEmpty() && read.fact.description.isEmpty())
        return std::nullopt;
    // toObject() gives an empty object when there is no thumbnail, so the chain ends in an
    // undefined value rather than failing.
    const QJsonValue source = page.value(u"thumbnail").toObject().value(u"source");
    if (source.isString()) {
        const QUrl picture(source.toString(), QUrl::StrictMode);
        if (picture.isValid() && !picture.isEmpty())
            read.picture = picture;
    }
    return read;
}

// Expects the pages as an array; pages in any other shape give an empty list, not an error.
QList<WikipediaLookup::Article> WikipediaLookup::articles(const QJsonObject &answer)
{
    const QJsonValue query = answer.value(u"query");
    if (!query.isObject() || !query.toObject().value(u"pages").isArray())
        return {};
    QList<QJsonObject> pages;
    for (const QJsonValue &page : query.toObject().value(u"pages").toArray())
        if (page.isObject())
            pages.append(page.toObject());
    // The order comes from each page's index, not its place in the array. Pages without a number
    // rank last, and the stable sort keeps ties in their given order: indexes 2, none, 1 come out
    // as 1, 2, none.
    const auto rank = [](const QJsonObject &page) {
        const QJsonValue index = page.value(u"index");
        return index.isDouble() ? index.toDouble() : std::numeric_limits<double>::infinity();
    };
    std::stable_sort(pages.begin(), pages.end(),
                     [&rank](const QJsonObject &a, const QJsonObject &b) { return rank(a) < rank(b); });
    QList<Article> read;
    for (const QJsonObject &page : std::as_const(pages))
        if (std::optional<Article> one = article(page))
            read.append(std::move(*one));
    return read;
}

std::optional<FactResult> WikipediaLookup::fact(const QJsonObject &entity, const QString &itemPages)
{
    if (!entity.value(u"id").isString() || !entity.value(u"label").isString()
        || !entity.value(u"description").isString())
        return std::nullopt;
    const QString id = wikipediaText(entity, u"id");
    const QString description = cleanLine(wikipediaText(entity, u"description"));
    // The id is checked before it becomes part of an address, so only "Q" and number characters
    // are added to the prefix.
    if (!isItemId(id) || description.isEmpty())
        return std::nullopt;
    // The id is joined on directly, so itemPages must already end with whatever separates it from
    // the id.
    return FactResult { wikipediaText(entity, u"label"), description, QString(), itemPages + id,
                        QStringLiteral("Wikidata"),      std::nullopt };
}

QList<FactResult> WikipediaLookup::entities(const QJsonObject &answer, const QString &itemPages)
{
    QList<FactResult> facts;
    for (const QJsonValue &entity : answer.value(u"search").toArray())
        if (entity.isObject())
            if (std::optional<FactResult> one = fact(entity.toObject(), itemPages))
                facts.append(std::move(*one));
    return facts;
}

QList<WikipediaLookup::Article> WikipediaLookup::leadFirst(QList<Article> articles, const QString &topic)
{
    // Whole words in any case count, anywhere in the topic: "Index of birds" matches, "listen"
    // does not.
    static const QRegularExpression namesAList(
        QStringLiteral("\\b(?:list|lists|index|outline|glossary|timeline)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const bool topicNamesAList = namesAList.match(topic).hasMatch();
    const auto lead
        = std::find_if(articles.begin(), articles.end(), [topicNamesAList](const Article &article) {
              return !isPassedOver(article, topicNamesAList);
          });
    // Only the lead moves; the others keep their order and none is removed. If the third of D, L,
    // A, B leads, the result is A, D, L, B. When every article is passed over, the list stays as
    // it was.
    if (lead != articles.end() && lead != articles.begin())
        std::rotate(articles.begin(), lead, lead + 1);
    return articles;
}

// Accepts https only and drops the query parameters whose names begin with "utm_":
// "width=300&utm_source=a" becomes "width=300".
std::optional<QUrl> WikipediaLookup::cleanPictureAddress(const QUrl &address)
{
    if (!address.isValid() || address.scheme().compare(u"https", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QUrl cleaned = address;
    if (address.hasQuery()) {
        QUrlQuery query(address.query(QUrl::FullyEncoded));
        QList<std::pair<QString, QString>> kept;
        // The name is decoded and lowered just for the comparison, so "%75tm_source" and
        // "UTM_source" are dropped too. What is kept stays encoded, so an escaped "&" in a value
        // does not turn into a separator.
        for (const auto &[name, value] : query.queryItems(QUrl::FullyEncoded))
            if (!QUrl::fromPercentEncoding(name.toUtf8()).toLower().startsWith(u"utm_"))
                kept.append({ name, value });
        if (kept.isEmpty()) {
            // A null string removes the query together with its "?"; an empty but non-null one
            // would leave the mark behind.
            cleaned.setQuery(QString());
        } else {
            QUrlQuery rest;
            rest.setQueryItems(kept);
            cleaned.setQuery(rest.query(QUrl::FullyEncoded), QUrl::StrictMode);
        }
    }
    if (!cleaned.isValid())
        return std::nullopt;
    return cleaned;
}

} // namespace orvane::gate
