#include "OrvaneSpec/Health/Checkup.h"

#include "OrvaneCore/ComputerWords.h"
#include "OrvaneCore/Hashing.h"

#include <algorithm>

namespace orvane {

QString title(CheckupArea area)
{
    switch (area) {
    case CheckupArea::performance:
        return QStringLiteral("Performance");
    case CheckupArea::memory:
        return QStringLiteral("Memory");
    case CheckupArea::storage:
        return QStringLiteral("Storage");
    case CheckupArea::battery:
        return QStringLiteral("Battery");
    case CheckupArea::energy:
        return QStringLiteral("Sleep and energy");
    case CheckupArea::stability:
        return QStringLiteral("Stability");
    case CheckupArea::startup:
        return QStringLiteral("Startup");
    case CheckupArea::security:
        return QStringLiteral("Security");
    case CheckupArea::updates:
        return QStringLiteral("Updates");
    case CheckupArea::backups:
        return QStringLiteral("Backups");
    case CheckupArea::network:
        return QStringLiteral("Network");
    case CheckupArea::system:
        return words::thisComputerTitle.toString();
    }
    return {};
}

QString symbol(CheckupArea area)
{
    switch (area) {
    case CheckupArea::performance:
        return QStringLiteral("speedometer");
    case CheckupArea::memory:
        return QStringLiteral("memorychip");
    case CheckupArea::storage:
        return QStringLiteral("internaldrive");
    case CheckupArea::battery:
        return QStringLiteral("battery.75percent");
    case CheckupArea::energy:
        return QStringLiteral("moon.zzz");
    case CheckupArea::stability:
        return QStringLiteral("exclamationmark.triangle");
    case CheckupArea::startup:
        return QStringLiteral("power");
    case CheckupArea::security:
        return QStringLiteral("lock.shield");
    case CheckupArea::updates:
        return QStringLiteral("arrow.down.circle");
    case CheckupArea::backups:
        return QStringLiteral("clock.arrow.circlepath");
    case CheckupArea::network:
        return QStringLiteral("wifi");
    case CheckupArea::system:
        return QStringLiteral("desktopcomputer");
    }
    return {};
}

QString title(CheckupStatus status)
{
    switch (status) {
    case CheckupStatus::good:
        return QStringLiteral("Good");
    case CheckupStatus::unknown:
        return QStringLiteral("Not readable");
    case CheckupStatus::note:
        return QStringLiteral("Worth a look");
    case CheckupStatus::attention:
        return QStringLiteral("Needs attention");
    }
    return {};
}

QString title(ActivityTab tab)
{
    switch (tab) {
    case ActivityTab::cpu:
        return QStringLiteral("CPU");
    case ActivityTab::memory:
        return QStringLiteral("Memory");
    case ActivityTab::energy:
        return QStringLiteral("Energy");
    case ActivityTab::disk:
        return QStringLiteral("Disk");
    case ActivityTab::network:
        return QStringLiteral("Network");
    case ActivityTab::agents:
        return QStringLiteral("Agents");
    }
    return {};
}

QString symbol(ActivityTab tab)
{
    switch (tab) {
    case ActivityTab::cpu:
        return QStringLiteral("cpu");
    case ActivityTab::memory:
        return QStringLiteral("memorychip");
    case ActivityTab::energy:
        return QStringLiteral("bolt");
    case ActivityTab::disk:
        return QStringLiteral("internaldrive");
    case ActivityTab::network:
        return QStringLiteral("network");
    case ActivityTab::agents:
        return QStringLiteral("sparkles");
    }
    return {};
}

QString label(const CheckupAction &action)
{
    using namespace checkup;
    return std::visit(
        [](const auto &a) -> QString {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, OpenSettings>)
                return QStringLiteral("Open ") + a.pane;
            else if constexpr (std::is_same_v<A, Quit>)
                return QStringLiteral("Quit ") + a.name;
            else if constexpr (std::is_same_v<A, Reveal>)
                return words::showInFileManager.toString();
            else if constexpr (std::is_same_v<A, Restart>)
                return QStringLiteral("Restart\u2026");
            else if constexpr (std::is_same_v<A, TurnOffLaunchAgent>)
                return QStringLiteral("Turn Off\u2026");
            else if constexpr (std::is_same_v<A, CleanUp>)
                return QStringLiteral("Clean Up");
            else if constexpr (std::is_same_v<A, ShowStorage>)
                return QStringLiteral("Show Storage");
            else if constexpr (std::is_same_v<A, ShowActivity>)
                return QStringLiteral("Show ") + title(a.tab);
            else
                return QStringLiteral("Balance the Load");
        },
        action);
}

QString symbol(const CheckupAction &action)
{
    static const char *const symbols[] = {
        "gearshape", "xmark.circle",  "folder",          "restart",   "power",
        "sparkles",  "internaldrive", "chart.bar.xaxis", "scalemass",
    };
    static_assert(std::size(symbols) == std::variant_size_v<CheckupAction>);
    return QLatin1String(symbols[action.index()]);
}

CheckupScore CheckupScore::fromParts(QList<Part> parts)
{
    qint64 lost = 0;
    for (const Part &part : std::as_const(parts))
        lost += part.points;
    return CheckupScore { int(std::clamp<qint64>(100 - lost, 0, 100)), std::move(parts) };
}

const QList<std::pair<CheckupArea, int>> &CheckupScore::scoredAreas()
{
    static const QList<std::pair<CheckupArea, int>> areas = {
        { CheckupArea::performance, 20 }, { CheckupArea::memory, 15 },    { CheckupArea::storage, 20 },
        { CheckupArea::battery, 10 },     { CheckupArea::stability, 10 }, { CheckupArea::security, 15 },
        { CheckupArea::updates, 5 },      { CheckupArea::backups, 5 },
    };
    return areas;
}

std::optional<CheckupSection> MacCheckup::section(CheckupArea area) const
{
    for (const CheckupSection &s : sections)
        if (s.area == area)
            return s;
    return std::nullopt;
}

QString MacCheckup::headline() const
{
    const qsizetype attention
        = std::count_if(findings.cbegin(), findings.cend(),
                        [](const CheckupFinding &f) { return f.status == CheckupStatus::attention; });
    if (attention == 1)
        return QStringLiteral("One thing needs your attention.");
    if (attention >= 2)
        return QString::number(attention) + QStringLiteral(" things need your attention.");
    if (findings.isEmpty())
        return QStringLiteral("Your computer is in good shape.");
    if (findings.size() == 1)
        return QStringLiteral("Your computer is fine. One thing is worth a look.");
    return QStringLiteral("Your computer is fine. ") + QString::number(findings.size())
        + QStringLiteral(" things are worth a look.");
}

namespace checkup {

size_t qHash(const OpenSettings &v, size_t seed)
{
    return hashFields(seed, v.address, v.pane);
}
size_t qHash(const Quit &v, size_t seed)
{
    return hashFields(seed, v.pid, v.name);
}
size_t qHash(const Reveal &v, size_t seed)
{
    return hashFields(seed, v.path);
}
size_t qHash(const TurnOffLaunchAgent &v, size_t seed)
{
    return hashFields(seed, v.path, v.name);
}
size_t qHash(const ShowActivity &v, size_t seed)
{
    return hashFields(seed, v.tab);
}

} // namespace checkup

size_t qHash(const CheckupReading &v, size_t seed)
{
    return hashFields(seed, v.id, v.title, v.value, v.meaning, v.why, v.status, v.source, v.action);
}

size_t qHash(const CheckupItem &v, size_t seed)
{
    return hashFields(seed, v.id, v.title, v.detail, v.count, v.status, v.path, v.action);
}

size_t qHash(const CheckupSection &v, size_t seed)
{
    return hashFields(seed, v.area, v.verdict, v.status, v.readings, v.listTitle, v.items);
}

size_t qHash(const CheckupFinding &v, size_t seed)
{
    return hashFields(seed, v.id, v.area, v.status, v.title, v.detail, v.why, v.action);
}

size_t qHash(const CheckupScore::Part &v, size_t seed)
{
    return hashFields(seed, v.area, v.points, v.most, v.line);
}

size_t qHash(const CheckupScore &v, size_t seed)
{
    return hashFields(seed, v.value, v.parts);
}

size_t qHash(const MacCheckup &v, size_t seed)
{
    return hashFields(seed, v.read, v.sections, v.findings, v.score);
}

size_t qHash(const CheckupPoint &v, size_t seed)
{
    return hashFields(seed, v.date, v.value, v.parts);
}

} // namespace orvane
