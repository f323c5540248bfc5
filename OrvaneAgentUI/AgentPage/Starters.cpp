/*
 * Builds ready-made requests, either from fixed wording or from facts about the computer, and
 * reconciles a fresh list with the one shown before. Facts pass through allNoticed(), whose order
 * decides which starters survive the cut to three. On a refresh, merged() and survivors() match
 * starters by kind through a shared helper, so a tile can keep its place while its wording and
 * numbers change.
 */
#include "OrvaneAgentUI/AgentPage/Starters.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "Platform/Installers.h"

#include <QSet>

namespace orvane::agentui {

namespace starters {

namespace {

// The fresh starter of each earlier kind that is still there, in the earlier order.
QList<Starter> startersKept(const QList<Starter> &previous, const QList<Starter> &fresh)
{
    // The earlier list sets the order and the fresh list supplies the content. Each earlier
    // starter yields at most one match, so the result is never longer than the earlier list.
    QList<Starter> kept;
    for (const Starter &earlier : previous) {
        for (const Starter &candidate : fresh) {
            if (candidate.kind == earlier.kind) {
                kept << candidate;
                break;
            }
        }
    }
    return kept;
}

} // namespace

const QList<Starter> &work()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. C++ makes this initialisation safe when several threads call at once.
    static const QList<Starter> starters {
        Starter::make(
            QStringLiteral("Turn receipts into an expense report"),
            QStringLiteral("A PDF and an unsent draft"),
            QStringLiteral("Turn these receipts into an expense report and draft the email to accounts"),
            QStringLiteral("doc.text")),
        Starter::make(
            QStringLiteral("File your receipts and invoices"),
            QStringLiteral("Into Finance by month, asks first"),
            QStringLiteral("Sort out my Downloads: file every invoice and receipt into Finance by "
                           "month, named by supplier and amount, and tell me what I spent with each"),
            QStringLiteral("tray.full")),
        Starter::make(QStringLiteral("Sum up this week's PDFs"),
                      QStringLiteral("One page, in their own words"),
                      QStringLiteral("Read this week's PDFs in Downloads and write me a one-page summary"),
                      QStringLiteral("doc.text.magnifyingglass")),
    };
    return starters;
}

QList<Starter> allNoticed(const NoticedFacts &facts, const QString &home, const QLocale &locale)
{
    QList<Starter> found;
    // An empty optional equals neither level, so an unknown pressure adds no starter.
    if (facts.memoryPressure == VitalsSnapshot::Pressure::warning
        || facts.memoryPressure == VitalsSnapshot::Pressure::critical)
        found << Starter::make(
            QStringLiteral("See what is weighing on memory"),
            QStringLiteral("Busiest apps and what to close"),
            QStringLiteral(
                "Why is my computer slow right now? Show what is using memory and what I could close"),
            QStringLiteral("memorychip"));
    // Two screenshots add nothing; three are enough. The same counted phrase goes into the title
    // and the request, so both name the same number.
    if (facts.desktopScreenshots >= 3) {
        const QString count = design::OrvaneFormat::count(
            facts.desktopScreenshots, QStringLiteral("screenshot"), QStringLiteral("screenshots"), locale);
        found << Starter::make(QStringLiteral("File the ") + count + QStringLiteral(" on your Desktop"),
                               QStringLiteral("One new folder, can be undone"),
                               QStringLiteral("Move the ") + count
                                   + QStringLiteral(" on my Desktop into a new folder called Screenshots"),
                               QStringLiteral("camera.viewfinder"));
    }
    // A group needs at least two items to have an extra copy, and this check also makes
    // constFirst() valid below.
    if (facts.duplicates && facts.duplicates->items.size() >= 2) {
        const DuplicateGroup &group = *facts.duplicates;
        QStringList extras;
        // Starts at 1 because item 0 is the copy that stays. For a group of three, the title says
        // 3 copies while the request lists two paths.
        for (qsizetype i = 1; i < group.items.size(); ++i)
            extras << group.items.at(i).path;
        found << Starter::make(QStringLiteral("Keep one of your ") + QString::number(group.items.size())
                                   + QStringLiteral(" copies of ") + group.items.constFirst().name,
                               QStringLiteral("Keeps the newest, asks first"),
                               duplicatesRequest(extras, home, locale), QStringLiteral("doc.on.doc"),
                               { group });
    }
    if (facts.oldInstallers >= 1)
        found << Starter::make(QStringLiteral("Clear ")
                                   + design::OrvaneFormat::bytes(facts.oldInstallerBytes, locale)
                                   + QStringLiteral(" of old installers"),
                               QStringLiteral("In Downloads, asks first"),
                               QStringLiteral("Remove the old ") + nameList(platform::installerKindNames())
                                   + QStringLiteral(" installers from my Downloads"),
                               QStringLiteral("shippingbox"));
    return found;
}

QList<Starter> noticed(const NoticedFacts &facts, const QString &home, const QLocale &locale)
{
    // When all four conditions hold, the installers starter is the one cut, as it comes last. A
    // shorter list is returned whole.
    return allNoticed(facts, home, locale).mid(0, 3);
}

QList<Starter> merged(const std::optional<QList<Starter>> &previous, const QList<Starter> &fresh)
{
    if (!previous || previous->isEmpty())
        return fresh.mid(0, 3);
    // Kept starters come first, then fresh kinds not seen before. An earlier list of screenshots,
    // duplicates with a fresh list of memory, screenshots, duplicates gives screenshots,
    // duplicates, memory.
    QList<Starter> result = startersKept(*previous, fresh);
    QSet<QString> kinds;
    for (const Starter &starter : std::as_const(result))
        kinds.insert(starter.kind);
    for (const Starter &starter : fresh) {
        if (!kinds.contains(starter.kind))
            result << starter;
    }
    // The cut falls on the end, so new kinds lose to kept ones: if three earlier starters all
    // remain, a fourth kind is dropped even when it leads the fresh list.
    return result.mid(0, 3);
}

std::optional<QList<Starter>> survivors(const std::optional<QList<Starter>> &previous,
                                        const QList<Starter> &fresh)
{
    // With no earlier tiles or no fresh ones there is no replacement to prepare, so no list is
    // given.
    if (!previous || previous->isEmpty() || fresh.isEmpty())
        return std::nullopt;
    const QList<Starter> kept = startersKept(*previous, fresh);
    QSet<QString> earlierKinds;
    for (const Starter &starter : *previous)
        earlierKinds.insert(starter.kind);
    const bool somethingNew = std::any_of(fresh.cbegin(), fresh.cend(),
                                          [&](const Starter &s) { return !earlierKinds.contains(s.kind); });
    // Both conditions are needed. From A, B, C to B, C, D the result is B, C; with only additions
    // or only removals there is none. If every earlier kind was replaced, the result is an empty
    // list, which differs from no value.
    if (somethingNew && kept.size() < previous->size())
        return kept;
    return std::nullopt;
}

QString duplicatesRequest(const QStringList &extraPaths, const QString &home, const QLocale &locale)
{
    // The sentence counts only the extra copies, and each path gets its own line: two extras make
    // three lines of text.
    QStringList lines { design::RequestListing::duplicatesSentence(extraPaths.size(), locale) };
    for (const QString &path : extraPaths)
        lines << design::RequestListing::pathLine(path, home);
    return lines.join(u'\n');
}

} // namespace starters

} // namespace orvane::agentui
