/*
 * Finds the web addresses in an answer's text and turns them, with the links gathered by tools,
 * into source chips. `parse` goes line by line: `addresses` splits a line into words, `address`
 * cleans and checks each word, and the line is then dropped, rewritten with site names or kept.
 * `chipItems` takes the addresses from `parse` and merges them behind the links, comparing by
 * `addressKey`, and `toVariant` hands the chips to QML. `SourceLink::siteName` decides throughout
 * what counts as an address and what it is called.
 */
#include "OrvaneDesign/Reply/SourceLinks.h"

#include "OrvaneSpec/Library/RequestWords.h"

#include <QRegularExpression>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace orvane::design {
namespace {

bool opensSource(QChar c)
{
    return QStringView(u"(<[\"'\u201C\u2018").contains(c);
}

bool closesSource(QChar c)
{
    return QStringView(u".,;:!?)>]\"'\u201D\u2019").contains(c);
}

bool isSourceLine(const QString &line)
{
    const QString lead = RequestWords::trimmedOfBlanks(line).toLower();
    return lead.startsWith(u"source:") || lead.startsWith(u"sources:");
}

// The line with each whole address written as its site's name: the longest first, and only where the
// address is not the start of a longer one ("https://example.com" in "https://example.com/page").
QString withSiteNames(const QString &line, QStringList addresses, const EncyclopediaDomains &domains)
{
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString changed = line;
    for (const QString &one : std::as_const(addresses)) {
        const QString name = SourceLink::siteName(one, domains).value_or(one);
        qsizetype from = 0;
        while ((from = changed.indexOf(one, from)) >= 0) {
            const qsizetype end = from + one.size();
            // The test for the end of the line comes first and keeps `at(end)` in range.
            const bool whole
                = end == changed.size() || changed.at(end).isSpace() || closesSource(changed.at(end));
            if (!whole) {
                from = end;
                continue;
            }
            changed.replace(from, one.size(), name);
            // Steps past the inserted name, so the loop ends even when the name contains the
            // address, as it does when the address stands in for a missing name.
            from += name.size();
        }
    }
    return changed;
}

} // namespace

std::optional<QString> AnswerAddresses::address(const QString &token, const EncyclopediaDomains &domains)
{
    qsizetype from = 0;
    qsizetype to = token.size();
    while (from < to && opensSource(token.at(from)))
        ++from;
    while (to > from && closesSource(token.at(to - 1)))
        --to;
    const QString rest = token.mid(from, to - from);
    // The lower-case copy serves the scheme test only. The address is returned as written, because
    // paths can depend on case and `withSiteNames` looks for this exact text in the line.
    const QString lower = rest.toLower();
    if (!lower.startsWith(u"https://") && !lower.startsWith(u"http://"))
        return std::nullopt;
    if (!SourceLink::siteName(rest, domains))
        return std::nullopt;
    return rest;
}

QStringList AnswerAddresses::addresses(const QString &line, const EncyclopediaDomains &domains)
{
    // Any Unicode white space, a no-break space too, ends a word.
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (const QString &piece : line.split(space, Qt::SkipEmptyParts))
        if (const std::optional<QString> one = address(piece, domains))
            found.append(*one);
    return found;
}

AnswerAddresses::Parsed AnswerAddresses::parse(const QString &answer, const EncyclopediaDomains &domains)
{
    Parsed parsed;
    QSet<QString> seen;
    QStringList kept;
    for (const QString &line : answer.split(u'\n')) {
        const QStringList found = addresses(line, domains);
        if (found.isEmpty()) {
            kept.append(line);
            continue;
        }
        for (const QString &one : found)
            if (!seen.contains(one)) {
                seen.insert(one);
                parsed.addresses.append(one);
            }
        // Dropped whole, other words included, but only after its addresses were collected. A line
        // that starts with "Sources:" and has no address was already kept above.
        if (isSourceLine(line))
            continue;
        kept.append(withSiteNames(line, found, domains));
    }
    QStringList tidied;
    // Removing source lines can leave blank lines next to each other. A blank is kept only after a
    // line with text, so "A", "", "", "B" becomes "A", "", "B", and blanks at the start go. Runs
    // of blanks that the answer itself had shrink the same way.
    for (const QString &line : std::as_const(kept)) {
        const bool blank = RequestWords::trimmedOfBlanks(line).isEmpty();
        if (blank && (tidied.isEmpty() || RequestWords::trimmedOfBlanks(tidied.last()).isEmpty()))
            continue;
        tidied.append(line);
    }
    while (!tidied.isEmpty() && RequestWords::trimmedOfBlanks(tidied.last()).isEmpty())
        tidied.removeLast();
    parsed.text = tidied.join(u'\n');
    return parsed;
}

QString AnswerAddresses::addressKey(const QString &address)
{
    QString key = address.toLower();
    if (key.startsWith(u"https://"))
        key.remove(0, 8);
    else if (key.startsWith(u"http://"))
        key.remove(0, 7);
    if (key.startsWith(u"www."))
        key.remove(0, 4);
    while (key.endsWith(u'/'))
        key.chop(1);
    return key;
}

QList<SourceChipItem> AnswerAddresses::chipItems(const QList<SourceLink> &links, const QStringList &addresses,
                                                 const EncyclopediaDomains &domains)
{
    QList<SourceChipItem> items;
    QSet<QString> keys;
    // Links go first so that their keys are taken: an address in the text that matches one adds no
    // second chip, and the chip that stays is the one that opens.
    for (const SourceLink &link : links) {
        const QString key = addressKey(link.address);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        // A title of nothing but white space falls back to the site's name.
        const QString title = link.title.trimmed();
        items.append({ title.isEmpty() ? link.site : title, link.site, link.address, true });
    }
    for (const QString &one : addresses) {
        const QString key = addressKey(one);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        const QString name = SourceLink::siteName(one, domains).value_or(one);
        // Title and site are the same here, so `toVariant` leaves the detail empty and the name is
        // not given twice.
        items.append({ name, name, one, false });
    }
    return items;
}

QString AnswerAddresses::chipSymbol(const SourceChipItem &item)
{
    return item.site == u"Wikipedia" || item.site == u"Wikidata" ? QStringLiteral("books.vertical")
                                                                 : QStringLiteral("globe");
}

QString AnswerAddresses::chipsLabel(qsizetype count)
{
    return count == 1 ? QStringLiteral("Source") : QStringLiteral("Sources");
}

QVariantList AnswerAddresses::toVariant(const QList<SourceChipItem> &items)
{
    QVariantList list;
    for (const SourceChipItem &item : items)
        list.append(
            QVariantMap { { QStringLiteral("title"), item.title },
                          { QStringLiteral("site"), item.site },
                          { QStringLiteral("address"), item.address },
                          { QStringLiteral("opens"), item.opens },
                          { QStringLiteral("symbol"), chipSymbol(item) },
                          { QStringLiteral("detail"), item.site == item.title ? QString() : item.site } });
    return list;
}

} // namespace orvane::design
