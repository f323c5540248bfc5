/*
 * Gives QML one entry point to the reply cards: it unpacks the values QML holds, adds the current
 * locale, time or time zone where a card needs them, and leaves the content to each card's own
 * code. The card methods share one pattern: a variant without the expected value, or a result of
 * another kind, gives an empty map, which QML can take as nothing to show. Nothing is remembered
 * between calls, so a change of locale or data shows only when QML calls again.
 */
#include "OrvaneDesign/Reply/ReplyCards.h"

#include "OrvaneDesign/Chart/ChartKit.h"
#include "OrvaneDesign/Icons/ProcessIcon.h"
#include "OrvaneDesign/Reply/BalanceCard.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneDesign/Reply/DuplicatesCard.h"
#include "OrvaneDesign/Reply/MacStateCard.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneDesign/Reply/RoutineCard.h"
#include "OrvaneDesign/Reply/SettingsCard.h"
#include "OrvaneDesign/Reply/StorageCard.h"

namespace orvane::design {

// Has the form Qt expects of a QML singleton's factory. The object is new on each call and gets no
// parent, so its lifetime is up to whoever receives it.
ReplyCards *ReplyCards::create(QQmlEngine *, QJSEngine *)
{
    return new ReplyCards();
}

// Two lookups can come up empty, the result in the variant and this kind within the result, so the
// second runs only if the first succeeded.
QVariantMap ReplyCards::settingsCard(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    const SettingsChanged *changed = rich ? rich->settingsChanged() : nullptr;
    return changed ? SettingsCardWords::card(*changed) : QVariantMap();
}

QVariantMap ReplyCards::balanceCard(const QVariant &result, bool compact, bool canAsk)
{
    const RichResult *rich = resultIn(result);
    const LoadBalanced *balanced = rich ? rich->loadBalanced() : nullptr;
    return balanced ? BalanceCard::card(*balanced, compact, canAsk, QLocale()) : QVariantMap();
}

// The groups are required, while the changes are optional: without them the states are built from
// an empty list and the duplicates still show.
QVariantMap ReplyCards::duplicatesCard(const QVariant &groups, const QVariant &changes,
                                       const QStringList &putBack, int limit, bool showsAll)
{
    const QList<DuplicateGroup> *held = duplicatesIn(groups);
    if (!held)
        return {};
    const QList<Change> *heldChanges = changesIn(changes);
    QSet<QUuid> wasPutBack;
    // Text that is not a valid UUID becomes the null UUID, so it matches no change with a real id.
    // Repeated ids collapse in the set.
    for (const QString &id : putBack)
        wasPutBack.insert(QUuid(id));
    // The set is captured by value, so the test does not depend on this function's locals if it is
    // kept and called later.
    const DuplicatesCard::StateOf states = DuplicatesCard::runStates(
        heldChanges ? *heldChanges : QList<Change>(),
        [wasPutBack](const Change &change) { return wasPutBack.contains(change.id); });
    return DuplicatesCard::card(*held, states, limit, showsAll, QLocale());
}

QVariantMap ReplyCards::storageCard(const QVariant &result, const QString &home)
{
    const RichResult *rich = resultIn(result);
    const RichResult::Storage *storage = rich ? rich->as<RichResult::Storage>() : nullptr;
    if (!storage)
        return {};
    QVariantMap card = StorageCardWords::card(storage->overview, QLocale());
    // Name and icon describe the volume that holds `home`, not something stored in the result, so
    // they are added after the card is built; insert would replace an entry of the same name.
    card.insert(QStringLiteral("name"), StorageCardWords::volumeName(home));
    card.insert(QStringLiteral("icon"),
                StorageCardWords::volumeRotates(home) ? QStringLiteral("drive-harddisk")
                                                      : QStringLiteral("drive-harddisk-solidstate"));
    return card;
}

QVariantMap ReplyCards::macStateCard(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    const MacReading *reading = rich ? rich->macReading() : nullptr;
    return reading ? MacStateCard::card(*reading, QLocale()) : QVariantMap();
}

// Turns load samples into drawable points: a line each for cpu and memory, and a filled area for
// cpu alone. Both series share the same times and scales, so they can be drawn over each other.
QVariantMap ReplyCards::historyPoints(const QVariantList &history, double start, double end, double width,
                                      double height)
{
    QList<Chart::Sample> cpu;
    QList<Chart::Sample> memory;
    for (const QVariant &each : history) {
        // A missing or non-numeric entry reads as 0, so an incomplete sample still adds a point to
        // both lines.
        const QVariantMap sample = each.toMap();
        const double at = sample.value(QStringLiteral("at")).toDouble();
        cpu.append({ at, sample.value(QStringLiteral("cpu")).toDouble() });
        memory.append({ at, sample.value(QStringLiteral("memory")).toDouble() });
    }
    const Chart::Scale x { start, end, 0, width };
    // The range runs from height to 0 because y grows downwards in Qt Quick: in a height of 40, a
    // load of 0 lies at 40 and a full load of 1 at 0.
    const Chart::Scale y { 0, 1, height, 0 };
    const auto points = [](const QList<QPointF> &list) {
        QVariantList out;
        for (const QPointF &point : list)
            out.append(point);
        return out;
    };
    return { { QStringLiteral("cpu"), points(Chart::polyline(cpu, x, y)) },
             { QStringLiteral("memory"), points(Chart::polyline(memory, x, y)) },
             { QStringLiteral("area"), points(Chart::area(cpu, x, y, 0)) } };
}

QString ReplyCards::processIcon(int pid, const QString &name)
{
    return ProcessIcon::shared().iconSource(pid, name);
}

QVariantMap ReplyCards::routineCard(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    const RichResult::Routine *routine = rich ? rich->as<RichResult::Routine>() : nullptr;
    return routine ? RoutineWords::card(routine->summary, WhenWords(QTimeZone::systemTimeZone(), QLocale()))
                   : QVariantMap();
}

// The present moment is read on each call, so the returned values belong to that moment and QML
// has to ask again to bring them up to date.
QVariantMap ReplyCards::awakeLine(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    const SettingsChanged *changed = rich ? rich->settingsChanged() : nullptr;
    if (!changed || !changed->awake)
        return {};
    return SettingsCardWords::toVariant(
        SettingsCardWords::awake(*changed->awake, QDateTime::currentDateTimeUtc(), QLocale()));
}

double ReplyCards::levelWidth(double level, double width)
{
    return SettingsCardWords::levelWidth(level, width);
}

QVariantMap ReplyCards::changesGallery(const QVariant &changes, const QStringList &restorable,
                                       const QStringList &putBack, int limit, bool showsAll)
{
    const QList<Change> *held = changesIn(changes);
    if (!held)
        return {};
    // The two id lists stay separate sets: one holds what can still be put back, the other answers
    // through the callback whether a change already was.
    QSet<QUuid> canPutBack;
    for (const QString &id : restorable)
        canPutBack.insert(QUuid(id));
    QSet<QUuid> wasPutBack;
    for (const QString &id : putBack)
        wasPutBack.insert(QUuid(id));
    const ChangesGallery gallery { *held, canPutBack, limit, [wasPutBack](const Change &change) {
                                      return wasPutBack.contains(change.id);
                                  } };
    return gallery.toVariant(showsAll, QLocale());
}

} // namespace orvane::design
