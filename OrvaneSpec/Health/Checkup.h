// The records of the machine checkup: the twelve areas it looks at, the status of each thing it
// reads, the one-click actions it offers, the readings and items of each area, its findings, its
// score and the point of history stored for each checkup ("Health/checkups.json").
// JSON form in CheckupJson.h; the status is written as its number.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Health/HealthScore.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace orvane {

ORVANE_ENUM(CheckupArea, performance, memory, storage, battery, energy, stability, startup, security, updates,
            backups, network, system)

// Ordered by seriousness: the greatest of several statuses is the most serious. Written to JSON as
// its number, 0 to 3.
ORVANE_ENUM(CheckupStatus, good, unknown, note, attention)

// The tabs of the activity view.
ORVANE_ENUM(ActivityTab, cpu, memory, energy, disk, network, agents)

QString title(CheckupArea area);
QString symbol(CheckupArea area);
QString title(CheckupStatus status);
QString title(ActivityTab tab);
QString symbol(ActivityTab tab);

namespace checkup {

// System Settings opened at `address`; `pane` is the pane's name as the user knows it.
struct OpenSettings {
    static constexpr const char *caseName = "openSettings";
    QString address;
    QString pane;
    bool operator==(const OpenSettings &) const = default;
};
struct Quit {
    static constexpr const char *caseName = "quit";
    qint32 pid = 0;
    QString name;
    bool operator==(const Quit &) const = default;
};
struct Reveal {
    static constexpr const char *caseName = "reveal";
    QString path;
    bool operator==(const Reveal &) const = default;
};
struct Restart {
    static constexpr const char *caseName = "restart";
    bool operator==(const Restart &) const = default;
};
// The user's own launch agent whose file is at `path`, turned off.
struct TurnOffLaunchAgent {
    static constexpr const char *caseName = "turnOffLaunchAgent";
    QString path;
    QString name;
    bool operator==(const TurnOffLaunchAgent &) const = default;
};
struct CleanUp {
    static constexpr const char *caseName = "cleanUp";
    bool operator==(const CleanUp &) const = default;
};
struct ShowStorage {
    static constexpr const char *caseName = "showStorage";
    bool operator==(const ShowStorage &) const = default;
};
struct ShowActivity {
    static constexpr const char *caseName = "showActivity";
    ActivityTab tab = ActivityTab::cpu;
    bool operator==(const ShowActivity &) const = default;
};
struct BalanceLoad {
    static constexpr const char *caseName = "balanceLoad";
    bool operator==(const BalanceLoad &) const = default;
};

size_t qHash(const OpenSettings &v, size_t seed = 0);
size_t qHash(const Quit &v, size_t seed = 0);
size_t qHash(const Reveal &v, size_t seed = 0);
size_t qHash(const TurnOffLaunchAgent &v, size_t seed = 0);
size_t qHash(const ShowActivity &v, size_t seed = 0);

} // namespace checkup

// The one action a reading, an item or a finding may offer. JSON: {"quit": {"pid": 1, "name": "x"}},
// {"restart": {}}, {"showActivity": {"_0": "memory"}}; exactly one key.
using CheckupAction = std::variant<checkup::OpenSettings, checkup::Quit, checkup::Reveal, checkup::Restart,
                                   checkup::TurnOffLaunchAgent, checkup::CleanUp, checkup::ShowStorage,
                                   checkup::ShowActivity, checkup::BalanceLoad>;

// The text of the action's button ("Open FileVault Settings", "Restart…") and its symbol.
QString label(const CheckupAction &action);
QString symbol(const CheckupAction &action);

// One figure the checkup read.
struct CheckupReading {
    QString id;
    QString title;
    QString value; // as shown
    QString meaning; // what it means for the user
    std::optional<QString> why;
    CheckupStatus status = CheckupStatus::unknown;
    QString source; // where it was read, as in "tmutil latestbackup"
    std::optional<CheckupAction> action;
    bool operator==(const CheckupReading &) const = default;
};

// One entry of a section's list, such as a startup item or a problem report.
struct CheckupItem {
    QString id;
    QString title;
    QString detail;
    std::optional<qint64> count;
    CheckupStatus status = CheckupStatus::unknown;
    std::optional<QString> path;
    std::optional<CheckupAction> action;
    bool operator==(const CheckupItem &) const = default;
};

// The result of one area.
struct CheckupSection {
    CheckupArea area = CheckupArea::performance;
    QString verdict;
    CheckupStatus status = CheckupStatus::unknown;
    QList<CheckupReading> readings;
    std::optional<QString> listTitle;
    QList<CheckupItem> items;

    CheckupArea id() const { return area; }
    bool operator==(const CheckupSection &) const = default;
};

// Something the checkup raises for the user.
struct CheckupFinding {
    QString id;
    CheckupArea area = CheckupArea::performance;
    CheckupStatus status = CheckupStatus::unknown;
    QString title;
    QString detail;
    QString why; // always present
    std::optional<CheckupAction> action;
    bool operator==(const CheckupFinding &) const = default;
};

struct CheckupScore {
    // The points taken off for one area.
    struct Part {
        CheckupArea area = CheckupArea::performance;
        int points = 0; // 0 up to most
        int most = 0;
        QString line; // why these points were taken off

        CheckupArea id() const { return area; }
        bool operator==(const Part &) const = default;
    };

    int value = 100; // 0 to 100
    QList<Part> parts;

    // 100 less the points of all parts, held to 0 to 100.
    static CheckupScore fromParts(QList<Part> parts);
    // The areas that can take points off, in order, with their most points (100 in all).
    static const QList<std::pair<CheckupArea, int>> &scoredAreas();
    HealthScore::Grade grade() const { return HealthScore::gradeOf(value); }

    bool operator==(const CheckupScore &) const = default;
};

struct MacCheckup {
    QDateTime read;
    QList<CheckupSection> sections; // one per area read, in the order shown
    QList<CheckupFinding> findings; // in the order shown
    CheckupScore score;

    // The first section of an area; nothing when it was not read.
    std::optional<CheckupSection> section(CheckupArea area) const;
    // "One thing needs your attention.", "Your Mac is in good shape." and so on.
    QString headline() const;

    bool operator==(const MacCheckup &) const = default;
};

// One point of the checkup history.
struct CheckupPoint {
    QDateTime date; // the checkup's `read`
    int value = 0;
    QMap<QString, int> parts; // area case name to the points taken off

    const QDateTime &id() const { return date; }
    bool operator==(const CheckupPoint &) const = default;
};

size_t qHash(const CheckupReading &v, size_t seed = 0);
size_t qHash(const CheckupItem &v, size_t seed = 0);
size_t qHash(const CheckupSection &v, size_t seed = 0);
size_t qHash(const CheckupFinding &v, size_t seed = 0);
size_t qHash(const CheckupScore::Part &v, size_t seed = 0);
size_t qHash(const CheckupScore &v, size_t seed = 0);
size_t qHash(const MacCheckup &v, size_t seed = 0);
size_t qHash(const CheckupPoint &v, size_t seed = 0);

} // namespace orvane

// The status is written as its number wherever it is coded, so its coder is declared here, next to
// the type: no file can code it by case name by mistake.
class QJsonValue;
namespace orvane::json {
class Context;
template <typename T, typename Enable> struct Coder;
template <> struct Coder<orvane::CheckupStatus, void> {
    static QJsonValue encode(orvane::CheckupStatus value, Context &c);
    static bool decode(const QJsonValue &json, orvane::CheckupStatus &out, Context &c);
};
} // namespace orvane::json
