// What the rows of the cards say: one row of the apps using the most under a ranking (its two figures,
// its style and help), the card's words over an empty list, and the rows of what keeps the machine
// awake (the reason, the stand-in symbol, how long it has held the machine awake).
#pragma once

#include "OrvaneMachineUI/Health/HealthRanking.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::machineui {

namespace UsingRows {

struct Heads {
    QString first;
    QString second;
    bool operator==(const Heads &) const = default;
};

Heads heads(HealthRanking ranking);
// The first and the second figure of an app under the ranking; `cores`: the reading's processor count.
std::pair<QString, QString> figures(const VitalsSnapshot::AppUsage &app, HealthRanking ranking, qint64 cores,
                                    const QLocale &locale = QLocale());
// The name a row shows: an app's own name, a process's display name.
QString shownName(const VitalsSnapshot::AppUsage &app);
// The words over a list whose every slot is empty.
QString emptyText(HealthRanking ranking);
// One slot as the card's rows read it: id (the app's name, or U+0000 and the slot's index), index,
// present, name, pid, first, second, resident (the second figure is a resident size) and help.
QVariantMap row(const std::optional<VitalsSnapshot::AppUsage> &app, int index, HealthRanking ranking,
                qint64 cores);

} // namespace UsingRows

namespace AwakeRows {

// "as you asked" for the application's own lock, else the first reason or nothing.
QString reason(const VitalsSnapshot::Awake::Holder &holder);
// The symbol shown when no app icon is found: "terminal" for caffeinate and systemd-inhibit.
QString fallbackSymbol(const QString &name);
// How long since `since`, at least a minute, in short units of days, hours and minutes, two at most.
QString heldFor(const QDateTime &since, const QDateTime &now, const QLocale &locale = QLocale());

} // namespace AwakeRows

// The words views work out as they draw (QML singleton `HealthWords`).
class HealthWords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // How long a holder has kept the machine awake, from its start in milliseconds since 1970.
    Q_INVOKABLE QString heldFor(double sinceMs) const;
    Q_INVOKABLE QString firstHead(int ranking) const;
    Q_INVOKABLE QString secondHead(int ranking) const;
    Q_INVOKABLE QString rankingTitle(int ranking) const;
    Q_INVOKABLE QString noBattery() const;
    // The scrolling lines: the path of one series, and how long a slide lasts (a negative time: the
    // first slide).
    Q_INVOKABLE QString linePath(const QVariantList &values, double top, double width, double height) const;
    Q_INVOKABLE double slideSeconds(double sincePrevious) const;
};

} // namespace orvane::machineui
