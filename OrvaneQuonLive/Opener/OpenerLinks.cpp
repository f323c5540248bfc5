// The hand-overs of things other than files: Maps, web pages, web searches, support mail and System
// Settings.
#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/NameParts.h"
#include "OrvaneQuonLive/Opener/Opener.h"
#include "Platform/DesktopApps.h"
#include "Platform/Paths.h"

#include <QFileInfo>

namespace orvane::live {

namespace {

// Wraps a fixed sentence as the Refusal kind of Failure, the kind used when nothing has been
// handed over; errors from the workspace come through passOn instead.
Opener::Failure refusal(const char *reason)
{
    return Opener::Refusal { QString::fromUtf8(reason) };
}

// Characters a link's query may carry as they are, less the five that would end or split a value.
const QByteArray keptInQuery = QByteArrayLiteral("!$'()*,;:@/");

// Percent-encodes the text so that it stays one value of a link's query: "Fish & Chips" becomes
// "Fish%20%26%20Chips", and its "&" cannot begin another parameter. The encoded result is plain
// ASCII, so fromLatin1 loses nothing.
QString queryValue(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keptInQuery));
}

// Latitude comes first, with six decimals and a point whatever the locale: 52.5 and 13.4 give
// "52.500000,13.400000". The comma is among the characters queryValue keeps, so the pair stays
// readable in the link.
QString coordinates(double latitude, double longitude)
{
    return QString::asprintf("%.6f,%.6f", latitude, longitude);
}

// Keeps the workspace's error as the Failure and reduces a success to Done, so all the openers end
// alike.
Expected<Done, Opener::Failure> passOn(const tools::MacWorkspace::Outcome &outcome)
{
    if (!outcome)
        return unexpected(Opener::Failure(outcome.error()));
    return Done {};
}

} // namespace

// With a `place`, links to that one found place under its own name; without one, links to a search
// for `query` around all the found places. Answers nothing when there is no place to point at or
// the link does not parse.
std::optional<Opener::MapsLink> Opener::mapsLink(const QString &query, const QList<MapPlace> &found,
                                                 std::optional<qsizetype> place)
{
    QString text;
    QString description;
    if (place) {
        // The index is signed and comes from the caller, so both ends are checked before it is
        // used: with three places, 0 to 2 pass, while -1 and 3 give no link.
        if (*place < 0 || *place >= found.size())
            return std::nullopt;
        const MapPlace &chosen = found[*place];
        const QString at = coordinates(chosen.latitude, chosen.longitude);
        text = QStringLiteral("maps://?q=") + queryValue(chosen.name) + QStringLiteral("&ll=")
            + queryValue(at);
        description = chosen.name + QStringLiteral(" (") + at + u')';
    } else {
        // Also keeps the averages below from dividing by zero.
        if (found.isEmpty())
            return std::nullopt;
        double latitude = 0;
        double longitude = 0;
        for (const MapPlace &each : found) {
            latitude += each.latitude;
            longitude += each.longitude;
        }
        // The centre is the plain mean of the coordinates: latitudes 10 and 20 give 15.
        const QString around = coordinates(latitude / double(found.size()), longitude / double(found.size()));
        text
            = QStringLiteral("maps://?q=") + queryValue(query) + QStringLiteral("&sll=") + queryValue(around);
        description = query + QStringLiteral(" (around ") + around + u')';
    }
    // Strict parsing refuses a malformed link instead of repairing it, so every value has to be
    // encoded before it is joined in.
    const QUrl link(text, QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    // The description holds the unencoded words, because openInMaps writes it to the ledger for
    // people to read.
    return MapsLink { link, description };
}

// Accepts an address only as a complete https link with a host. Space around it is dropped, but
// space inside it refuses the whole address.
std::optional<QUrl> Opener::pageLink(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    const QUrl link(trimmed, QUrl::StrictMode);
    // A bare host name parses as a relative path with no scheme, so it is refused, not completed.
    // A user name or password is refused too: text before an "@" can look like the host while the
    // link leads elsewhere.
    if (!link.isValid() || link.scheme().toLower() != QLatin1String("https") || link.host().isEmpty()
        || !link.userName().isEmpty() || !link.password().isEmpty())
        return std::nullopt;
    return link;
}

// The whole query is the encoded search text, with no parameter name before it. Blank text gives
// no link, which openSearch reports as nothing to search for.
std::optional<QUrl> Opener::searchLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl link(QStringLiteral("x-web-search://?") + queryValue(trimmed), QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}

// Finds the name openPage puts in the ledger beside the address. It has an answer in each case, so
// an unknown browser does not keep a page from being recorded.
QString Opener::browserName(const std::optional<QUrl> &app)
{
    if (!app)
        return QStringLiteral("The browser");
    const QString path = platform::urlPath(*app);
    // A desktop entry's file name is often an identifier, so the name inside the entry is
    // preferred. At most 1,048,576 bytes (1 << 20) are asked for, and an entry that cannot be read
    // or parsed falls back to its file name without the extension.
    if (path.endsWith(QLatin1String(".desktop"))) {
        // Never a FIFO put at the entry's name.
        if (const auto text = readFileStart(path, 1 << 20)) {
            if (const std::optional<platform::DesktopEntry> read = platform::parseDesktopEntry(*text))
                return read->name;
        }
        return withoutExtension(platform::itemName(path));
    }
    return QFileInfo(path).fileName().remove(QStringLiteral(".app"));
}

// The order matters: the fence and the offline check come first, then the link is made, then the
// ledger is written, and Maps opens last. The parameters are taken by value because the coroutine
// may outlast the caller's own copies.
QCoro::Task<Expected<Done, Opener::Failure>> Opener::openInMaps(QString query, QList<MapPlace> found,
                                                                std::optional<qsizetype> place) const
{
    if (fence)
        co_return unexpected(Failure(Refusal { *fence }));
    // A recorder that is not set stands for being offline, here and in openPage and openSearch.
    if (!recordHandOver)
        co_return unexpected(refusal("Orvane is offline, so it does not open Maps."));
    const std::optional<MapsLink> link = mapsLink(query, found, place);
    if (!link)
        co_return unexpected(refusal("There is no place to show in Maps."));
    // Recorded before the opening, so a failed write means nothing was opened. The reverse can
    // happen: an entry stays in the ledger when the opening after it fails.
    const Expected<Done, QString> recorded = co_await recordHandOver(link->description);
    if (!recorded)
        co_return unexpected(refusal("The network ledger could not be written, so Maps was not opened."));
    const tools::MacWorkspace::Outcome opened = co_await workspace->openMapsLink(link->link);
    co_return passOn(opened);
}

QCoro::Task<Expected<Done, Opener::Failure>> Opener::openPage(QString address) const
{
    if (fence)
        co_return unexpected(Failure(Refusal { *fence }));
    if (!recordPageOpened)
        co_return unexpected(refusal("Orvane is offline, so it does not open web pages."));
    const std::optional<QUrl> link = pageLink(address);
    if (!link)
        co_return unexpected(refusal("Orvane opens only secure web pages (https)."));
    // Asked before the ledger is written, because the entry names the browser. Finding none is no
    // refusal; the entry then says "The browser".
    const std::optional<QUrl> browser = co_await workspace->defaultAppForLink(*link);
    const Expected<Done, QString> recorded
        = co_await recordPageOpened(link->toString(QUrl::FullyEncoded), browserName(browser));
    if (!recorded)
        co_return unexpected(refusal("The network ledger could not be written, so the page was not opened."));
    const tools::MacWorkspace::Outcome opened = co_await workspace->openWebPage(*link);
    co_return passOn(opened);
}

QCoro::Task<Expected<Done, Opener::Failure>> Opener::openSearch(QString text) const
{
    if (fence)
        co_return unexpected(Failure(Refusal { *fence }));
    if (!recordSearch)
        co_return unexpected(refusal("Orvane is offline, so it does not open a search."));
    const std::optional<QUrl> link = searchLink(text);
    if (!link)
        co_return unexpected(refusal("There is nothing to search for."));
    // The ledger gets the words, not the link, trimmed in the same way as searchLink trims them.
    const Expected<Done, QString> recorded = co_await recordSearch(text.trimmed());
    if (!recorded)
        co_return unexpected(
            refusal("The network ledger could not be written, so the search was not opened."));
    const tools::MacWorkspace::Outcome opened = co_await workspace->openWebSearch(*link);
    co_return passOn(opened);
}

// Needs no ledger recorder, so it works while offline; only the fence or a mail link that cannot
// be made stops it before the workspace is asked.
QCoro::Task<Expected<Done, Opener::Failure>> Opener::openSupportMail(Support::Kind kind, QString version,
                                                                     QString system) const
{
    if (fence)
        co_return unexpected(Failure(Refusal { *fence }));
    const std::optional<QUrl> link = Support::mail(kind, version, system);
    if (!link)
        co_return unexpected(refusal("The email could not be made."));
    const tools::MacWorkspace::Outcome opened = co_await workspace->openSupportMail(*link);
    co_return passOn(opened);
}

QCoro::Task<Expected<Done, Opener::Failure>> Opener::openSystemSettings(QString address) const
{
    if (fence)
        co_return unexpected(Failure(Refusal { *fence }));
    const QUrl link(address, QUrl::StrictMode);
    // Only the scheme is compared; whatever follows it goes to the workspace unchanged.
    if (!link.isValid() || link.scheme().toLower() != QLatin1String("x-apple.systempreferences"))
        co_return unexpected(refusal("Only the desktop's settings open from here."));
    const tools::MacWorkspace::Outcome opened = co_await workspace->openSettingsLink(link);
    co_return passOn(opened);
}

} // namespace orvane::live
