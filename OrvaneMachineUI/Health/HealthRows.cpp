/*
 * Turns vitals readings into the words and row maps that QML draws. Under UsingRows, row() builds
 * one slot of the list from figures() and shownName(), while heads() names the two columns in the
 * same order. AwakeRows words what holds the machine awake. HealthWords is the thin QML side: it
 * converts plain ints, doubles and variant lists into the C++ types and passes the call on,
 * holding no state.
 */
#include "OrvaneMachineUI/Health/HealthRows.h"

#include "OrvaneMachineUI/Health/LiveLayers.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <QTimeZone>

namespace orvane::machineui {

namespace UsingRows {

// The order of each pair must match figures() case by case, or a column would stand under the
// wrong head. A value outside the four cases gives two empty heads.
Heads heads(HealthRanking ranking)
{
    switch (ranking) {
    case HealthRanking::processor:
        return { QStringLiteral("CPU"), QStringLiteral("Memory") };
    case HealthRanking::memory:
        return { QStringLiteral("Memory"), QStringLiteral("CPU") };
    case HealthRanking::energy:
        return { QStringLiteral("Energy"), QStringLiteral("CPU") };
    case HealthRanking::disk:
        return { QStringLiteral("Read"), QStringLiteral("Write") };
    }
    return {};
}

std::pair<QString, QString> figures(const VitalsSnapshot::AppUsage &app, HealthRanking ranking, qint64 cores,
                                    const QLocale &locale)
{
    // Both strings are made before the switch because three of the four rankings use at least one
    // of them.
    const QString processor = formatProcessorPercent(app.cpuPercent, cores);
    const QString memory = VitalsWords::memorySize(app.memoryBytes, locale);
    switch (ranking) {
    case HealthRanking::processor:
        return { processor, memory };
    case HealthRanking::memory:
        return { memory, processor };
    case HealthRanking::energy:
        return { VitalsWords::wattsText(app.energyWatts), processor };
    case HealthRanking::disk:
        // Read and write are filled in separately, so when one rate is missing it is formatted as
        // 0 and the other still shows its own figure.
        return { VitalsWords::formatByteRate(app.diskReadPerSecond.value_or(0), locale),
                 VitalsWords::formatByteRate(app.diskWrittenPerSecond.value_or(0), locale) };
    }
    return {};
}

QString shownName(const VitalsSnapshot::AppUsage &app)
{
    return app.isApp ? app.name : processDisplayName(app.name);
}

QString emptyText(HealthRanking ranking)
{
    // The processor ranking has its own words, which present the empty list as a reading still
    // under way. The other rankings share the notes of VitalsWords.
    if (ranking == HealthRanking::processor)
        return QStringLiteral("Reading what is busy\u2026");
    return VitalsWords::emptyNote(ranking);
}

QVariantMap row(const std::optional<VitalsSnapshot::AppUsage> &app, int index, HealthRanking ranking,
                qint64 cores)
{
    // An empty slot carries the same keys as a filled one, so a delegate can read every role
    // without checking first. The single spaces stand where text would be. The id starts with
    // U+0000, so slot 3 gets that character followed by "3" and does not clash with an app that is
    // really named "3".
    if (!app)
        return { { QStringLiteral("id"), QString(QString(QChar(0)) + QString::number(index)) },
                 { QStringLiteral("index"), index },
                 { QStringLiteral("present"), false },
                 { QStringLiteral("name"), QStringLiteral(" ") },
                 { QStringLiteral("pid"), 0 },
                 { QStringLiteral("iconName"), QString() },
                 { QStringLiteral("first"), QStringLiteral(" ") },
                 { QStringLiteral("second"), QStringLiteral(" ") },
                 { QStringLiteral("resident"), false },
                 { QStringLiteral("help"), QString() } };
    const auto [first, second] = figures(*app, ranking, cores);
    // Memory is the second figure only under the processor ranking, so only there can the flag and
    // its help text describe that column.
    const bool resident = ranking == HealthRanking::processor && app->memoryIsResident;
    // The id is the raw name rather than the slot, so an app keeps its identity when it moves to
    // another index. The icon is also looked up by the raw name, while the row shows the result of
    // shownName().
    return { { QStringLiteral("id"), app->name },
             { QStringLiteral("index"), index },
             { QStringLiteral("present"), true },
             { QStringLiteral("name"), shownName(*app) },
             { QStringLiteral("pid"), app->pid },
             { QStringLiteral("iconName"), app->name },
             { QStringLiteral("first"), first },
             { QStringLiteral("second"), second },
             { QStringLiteral("resident"), resident },
             { QStringLiteral("help"),
               resident ? QStringLiteral(
                   "Resident size: the only figure the system gives for another user's process, "
                   "and usually larger.")
                        : QString() } };
}

} // namespace UsingRows

namespace AwakeRows {

QString reason(const VitalsSnapshot::Awake::Holder &holder)
{
    // The application's own lock is tested first, so any reasons listed with it are not shown.
    if (holder.isOrvane)
        return QStringLiteral("as you asked");
    return holder.reasons.isEmpty() ? QString() : holder.reasons.first();
}

QString fallbackSymbol(const QString &name)
{
    // The match is exact and case-sensitive; any other name gets the gear.
    if (name == QStringLiteral("caffeinate") || name == QStringLiteral("systemd-inhibit"))
        return QStringLiteral("terminal");
    return QStringLiteral("gearshape");
}

QString heldFor(const QDateTime &since, const QDateTime &now, const QLocale &locale)
{
    return VitalsWords::span(since, now, locale);
}

} // namespace AwakeRows

QString HealthWords::heldFor(double sinceMs) const
{
    // The start comes as a double because that is how QML holds numbers, and the cast cuts off any
    // part of a millisecond. The clock is read on each call, so the same start gives a longer time
    // later.
    return AwakeRows::heldFor(QDateTime::fromMSecsSinceEpoch(qint64(sinceMs), QTimeZone::utc()),
                              QDateTime::currentDateTimeUtc());
}

QString HealthWords::firstHead(int ranking) const
{
    // The int from QML is cast without a range check; heads() answers an unknown ranking with
    // empty strings.
    return UsingRows::heads(HealthRanking(ranking)).first;
}

QString HealthWords::secondHead(int ranking) const
{
    return UsingRows::heads(HealthRanking(ranking)).second;
}

QString HealthWords::rankingTitle(int ranking) const
{
    return Ranking::title(HealthRanking(ranking));
}

QString HealthWords::noBattery() const
{
    return VitalsWords::noBattery();
}

QString HealthWords::linePath(const QVariantList &values, double top, double width, double height) const
{
    QList<double> numbers;
    numbers.reserve(values.size());
    // An entry that cannot be read as a number becomes 0, so the line keeps one point per entry
    // and its spacing stays even.
    for (const QVariant &value : values)
        numbers.append(value.toDouble());
    return ScrollingLines::linePath(numbers, top, width, height);
}

double HealthWords::slideSeconds(double sincePrevious) const
{
    // A negative time stands for "no previous slide", since a plain double has no empty state: -1
    // becomes nullopt and gives the first slide's 0.96 s.
    return ScrollingLines::slideSeconds(sincePrevious < 0 ? std::nullopt : std::optional(sincePrevious));
}

} // namespace orvane::machineui
