/*
 * Turns a smart list into a rule, a place and an order for one day, then decides file by file what
 * the list takes beyond its rule. make counts its dates back from the start of the day, so the
 * rules stay the same until the next day begins. admit follows with the checks that need the
 * file's path. Duplicates take another way: make gives nothing for them, and duplicatesCard fills
 * their card from groups already compared. The remaining functions choose the lists that get a
 * card, rank the cards and word their counts.
 */
#include "HomeLibrary/Service/SmartLists.h"

#include "Platform/Installers.h"
#include "Platform/OnThisMachine.h"
#include "Platform/UserFolders.h"

#include <QLocale>

namespace orvane::library {

namespace {

// Tested with above rather than atLeast, so a file of exactly 100,000,000 bytes is not large.
// Large files and big old videos share it.
constexpr quint64 largeFileBytes = 100'000'000;

// Large files and big old videos negate these, so a whole photo or film library never shows up as
// one large item.
QStringList libraryPackages()
{
    return { "photoslibrary", "musiclibrary", "tvlibrary", "imovielibrary", "aplibrary", "fcpbundle" };
}

} // namespace

// A date rule alone does not match a file that lacks the date, so the undated branch is what keeps
// such files in. Unused apps leave that branch out for the last use.
Rule olderOrUndated(Rule::DateAttribute attribute, const QDateTime &date)
{
    return Rule::any({ Rule::date(attribute, Rule::Comparison::below, date), Rule::undated(attribute) });
}

std::optional<SmartListDefinition> SmartListDefinition::make(SmartList list, const QDateTime &now,
                                                             const LibraryCalendar &calendar,
                                                             const QString &home)
{
    using A = Rule::DateAttribute;
    using C = Rule::Comparison;
    // With now at 15:00 on 31 March, a cutoff of 30 days is the start of 1 March, whatever the
    // hour.
    const QDateTime today = calendar.startOfDay(now);
    auto cutoff = [&](int days) { return calendar.adding(today, CalendarUnit::day, -days).value_or(today); };
    // Appended to recents, large files and big old videos. Forgotten downloads repeat only the
    // folder half, so an app left among the downloads can still be listed.
    const QList<Rule> base { Rule::negation(Rule::folder()), Rule::negation(Rule::app()) };
    // The desktop's Downloads folder, in whatever language it is named; a sandbox's is "Downloads".
    QString downloads = platform::UserFolderPlaces::of(home).downloads;
    if (downloads.isEmpty())
        downloads = home + QStringLiteral("/Downloads"); // turned off: a folder that is not there
    SmartListDefinition d;
    d.list = list;
    // There is no default case, so a compiler that warns of unhandled enumerators points here when
    // a list is added. The switch in admit has a default, and a new list gets the project check
    // there.
    switch (list) {
    case SmartList::recents:
        d.rule = Rule::all(QList<Rule> { Rule::date(A::lastUsed, C::atLeast, cutoff(30)) } + base);
        d.order = Order::lastUsed();
        break;
    case SmartList::largeFiles:
        d.rule = Rule::all(QList<Rule> { Rule::size(C::above, largeFileBytes),
                                         Rule::negation(Rule::extensions(libraryPackages())) }
                           + base);
        d.order = Order::largest();
        break;
    case SmartList::screenshots:
        d.rule = Rule::screenshot();
        d.order = Order::contentCreatedNewest();
        break;
    case SmartList::duplicates:
        return std::nullopt;
    case SmartList::forgottenDownloads:
        // One recent date keeps a file off the list: downloaded 200 days ago but opened yesterday,
        // it is not forgotten. The modification date must be known, while the other two may be
        // missing.
        d.rule = Rule::all({ Rule::inside(downloads), Rule::negation(Rule::folder()),
                             Rule::date(A::modified, C::below, cutoff(90)),
                             olderOrUndated(A::lastUsed, cutoff(90)), olderOrUndated(A::added, cutoff(90)) });
        d.place = Place::children(downloads);
        d.order = Order::largest();
        break;
    case SmartList::oldScreenshots:
        d.rule = Rule::all({ Rule::screenshot(), Rule::date(A::modified, C::below, cutoff(30)) });
        d.order = Order::contentCreatedOldest();
        break;
    case SmartList::oldInstallers:
        // An AppImage is an app where AppImage apps are kept, and an installer anywhere else.
        d.rule = Rule::all(
            { Rule::any({ Rule::extensions(platform::installerExtensionsButAppImages()),
                          Rule::all({ Rule::extensions({ platform::appImageExtension() }),
                                      Rule::negation(Rule::inside(platform::appImageFolder(home))) }) }),
              Rule::date(A::modified, C::below, cutoff(14)), olderOrUndated(A::added, cutoff(14)) });
        d.order = Order::largest();
        break;
    case SmartList::bigOldVideos:
        d.rule = Rule::all(
            QList<Rule> { Rule::kind(LibraryKind::videos), Rule::size(C::above, largeFileBytes),
                          Rule::date(A::modified, C::below, cutoff(180)),
                          olderOrUndated(A::lastUsed, cutoff(180)), olderOrUndated(A::added, cutoff(180)),
                          Rule::negation(Rule::extensions(libraryPackages())) }
            + base);
        d.order = Order::largest();
        break;
    case SmartList::unusedApps:
        // On Linux an app's last use is known only from the recently-used list: an app with no known last
        // use may well be used every day, so it is never listed as unused.
        d.rule = Rule::all({ Rule::app(), Rule::date(A::lastUsed, C::below, cutoff(180)),
                             olderOrUndated(A::added, cutoff(180)) });
        d.place = Place::apps();
        d.order = Order::largest();
        break;
    }
    return d;
}

// checkLocal turns off only the mount test; the project check still runs for large files. The
// mount test comes first, so a file that fails it is refused without a project lookup.
bool SmartListDefinition::admit(const Facts &facts, ProjectMemory &memory, bool checkLocal) const
{
    switch (list) {
    case SmartList::recents:
    case SmartList::screenshots:
    case SmartList::unusedApps:
        return true;
    case SmartList::largeFiles:
        // A file whose data do not live on this machine (a FUSE or network mount) is not large here.
        if (checkLocal && !platform::isOnThisMachine(facts.path))
            return false;
        break;
    default:
        break;
    }
    return !isInsideProject(facts.path, memory);
}

// Recents and screenshots are not among them, and duplicates get their card from duplicatesCard.
const QList<SmartList> &cardLists()
{
    static const QList<SmartList> lists { SmartList::largeFiles,     SmartList::forgottenDownloads,
                                          SmartList::oldScreenshots, SmartList::oldInstallers,
                                          SmartList::bigOldVideos,   SmartList::unusedApps };
    return lists;
}

// Compares as unsigned because duplicatesCard adds up in quint64 and stores the sum in a signed
// field: a sum past the signed range would be negative there, and the cast brings back its real
// size. The name settles ties, so the order does not depend on how the cards came in.
bool compareCards(const CleanUpCard &a, const CleanUpCard &b)
{
    const quint64 first = quint64(a.bytes);
    const quint64 second = quint64(b.bytes);
    if (first != second)
        return first > second;
    return toString(a.list) < toString(b.list);
}

// Only a count of exactly 1 takes the singular; 0 takes the plural.
QString countDetail(qint64 count, const QString &one, const QString &many)
{
    return QLocale::system().toString(count) + u' ' + (count == 1 ? one : many);
}

// No groups at all means nothing was compared, while an empty list means a comparison ran and
// found nothing so far. onDemand changes only the wording of those two cases, and isPartial stays
// set until the comparison is complete.
CleanUpCard duplicatesCard(const std::optional<QList<DuplicateGroup>> &groups, bool isComplete,
                           qint64 samples, bool onDemand)
{
    CleanUpCard card;
    card.list = SmartList::duplicates;
    // Compared only when the person asks: with nothing compared, or a comparison that stopped short
    // and found nothing, no figure is on its way, and the card says so instead of seeming to count.
    if (!groups) {
        card.isPartial = true;
        card.detail = onDemand ? QStringLiteral("Open to compare") : QStringLiteral("Comparing contents");
        if (onDemand)
            card.figureNote = QStringLiteral("Not compared yet");
        return card;
    }
    if (groups->isEmpty()) {
        card.isPartial = !isComplete;
        card.detail = isComplete ? QStringLiteral("No extra copies")
            : onDemand           ? QStringLiteral("Open to look further")
                                 : QStringLiteral("Comparing contents");
        if (!isComplete && onDemand)
            card.figureNote = QStringLiteral("None so far");
        return card;
    }
    quint64 bytes = 0;
    for (qsizetype n = 0; n < groups->size(); ++n) {
        const DuplicateGroup &group = groups->at(n);
        // One item of a group is the original, so 4 equal files count as 3 extra copies. The max
        // keeps an empty group from taking 1 off the total.
        card.count += std::max<qsizetype>(group.items.size() - 1, 0);
        bytes += quint64(group.extraLength());
        // The sample is the second item, an extra copy rather than the one counted as the
        // original. A group of fewer than two items uses up its turn and gives no sample.
        if (n < samples && group.items.size() >= 2)
            card.samples.append(group.items.at(1));
    }
    card.bytes = qint64(bytes);
    card.detail = countDetail(card.count, QStringLiteral("extra copy"), QStringLiteral("extra copies"))
        + (isComplete ? QString() : QStringLiteral(" so far"));
    card.isPartial = !isComplete;
    return card;
}

} // namespace orvane::library
