// The Health section of the settings: which readings the tray shows and how, runaway alerts with their
// limits, and the health record (kept or not, erased after a confirmation). The section holds no
// setting itself: the owner hands every value in one `SettingsHealth` and stores each change it gets
// back through the value's actions.
#pragma once

#include "OrvaneMachineUI/Health/RunawayWatch.h"

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane::machineui {

struct HealthSettingsWords {
    static inline const QString readingsTitle = QStringLiteral("Readings in the menu bar");
    static inline const QString readingsDetail = QStringLiteral(
        "In the tooltip of Orvane's icon, read every two seconds while one is on. Off by default.");
    static inline const QString alertsTitle = QStringLiteral("Alert me when an app runs away");
    static inline const QString alertsDetail = QStringLiteral(
        "One notification per app each time it happens, never a stream. Click it to see the app in "
        "Health. Orvane never quits an app itself.");
    static inline const QString sandboxNote
        = QStringLiteral("This is a sandbox, so Orvane sends no notifications.");
    static inline const QString notificationsOff = QStringLiteral(
        "Notifications for Orvane are off in your desktop's notification settings. Turn them on "
        "there to get alerts.");
    static inline const QString recordTitle = QStringLiteral("Keep a record of this computer's health");

    // The record's sentence: what is kept, its size, where, and whether backups leave it out (only
    // said when they do).
    static QString recordDetail(std::optional<quint64> bytes, bool excludedFromBackup,
                                const QLocale &locale = QLocale());
    // The sentence under the alerts' title.
    static QString alertsNote(const std::optional<QString> &lock, bool isOn, bool notificationsRefused);
    static QString erased(quint64 bytes, const QLocale &locale = QLocale());
    // "1 core", "2 cores", "5 minutes", "8 GB".
    static QString choice(const QString &field, qint64 value);
};

// The tray readings, in the order processor, memory, network, each once, and their style.
struct ReadingsShown {
    static const QStringList readings; // "processor", "memory", "network"
    static const QStringList styles; // "value", "graph", "both"
    static QStringList ordered(const QStringList &shown);
    static QStringList turning(const QStringList &shown, const QString &reading, bool on);
};

class SettingsHealth : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings' owner")
    Q_PROPERTY(QStringList readings READ readings NOTIFY changed)
    Q_PROPERTY(QString style READ style NOTIFY changed)
    // The style's place among "value", "graph" and "both".
    Q_PROPERTY(int styleIndex READ styleIndex NOTIFY changed)
    Q_PROPERTY(bool showsAny READ showsAny NOTIFY changed)
    Q_PROPERTY(bool alertsOn READ alertsOn NOTIFY changed)
    Q_PROPERTY(bool alertsLocked READ alertsLocked NOTIFY changed)
    Q_PROPERTY(QString alertsNote READ alertsNote NOTIFY changed)
    Q_PROPERTY(int cores READ cores NOTIFY changed)
    Q_PROPERTY(int minutes READ minutes NOTIFY changed)
    Q_PROPERTY(int memoryGB READ memoryGB NOTIFY changed)
    Q_PROPERTY(bool keepsRecord READ keepsRecord NOTIFY changed)
    Q_PROPERTY(bool canErase READ canErase NOTIFY changed)
    Q_PROPERTY(QString recordNote READ recordNote NOTIFY changed)

public:
    struct Values {
        QStringList readings;
        QString style = QStringLiteral("value");
        RunawaySettings alerts;
        std::optional<QString> alertsLock;
        bool notificationsRefused = false;
        bool keepsRecord = true;
        std::optional<quint64> recordBytes;
        bool recordExcludedFromBackup = false;
        bool operator==(const Values &) const = default;
    };
    struct Actions {
        std::function<void(QStringList readings, QString style)> onReadouts;
        std::function<void(RunawaySettings)> onAlerts;
        std::function<void(bool)> onKeepsRecord;
        std::function<QCoro::Task<quint64>()> onEraseRecord;
    };

    SettingsHealth(Values values, Actions actions, QObject *parent = nullptr);

    const Values &values() const { return m_values; }
    // The owner hands in what it stored.
    void setValues(Values values);

    QStringList readings() const { return m_values.readings; }
    QString style() const { return m_values.style; }
    bool showsAny() const { return !m_values.readings.isEmpty(); }
    int styleIndex() const { return int(ReadingsShown::styles.indexOf(m_values.style)); }
    Q_INVOKABLE bool shows(const QString &reading) const { return m_values.readings.contains(reading); }
    bool alertsOn() const { return m_values.alerts.isOn && !m_values.alertsLock; }
    bool alertsLocked() const { return m_values.alertsLock.has_value(); }
    QString alertsNote() const;
    int cores() const { return int(m_values.alerts.cores); }
    int minutes() const { return int(m_values.alerts.minutes); }
    int memoryGB() const { return int(m_values.alerts.memoryGB); }
    bool keepsRecord() const { return m_values.keepsRecord; }
    bool canErase() const { return m_values.recordBytes.value_or(0) > 0; }
    QString recordNote() const;

    Q_INVOKABLE QVariantList choices(const QString &field) const;
    // The place of `value` among the field's choices; -1 when it is none of them.
    Q_INVOKABLE int choiceIndex(const QString &field, int value) const;
    Q_INVOKABLE void turnReading(const QString &reading, bool on);
    Q_INVOKABLE void chooseStyle(const QString &style);
    Q_INVOKABLE void chooseStyleAt(int index) { chooseStyle(ReadingsShown::styles.value(index)); }
    Q_INVOKABLE void switchAlerts(bool on);
    // "cores", "minutes" or "memoryGB".
    Q_INVOKABLE void chooseLimit(const QString &field, int value);
    Q_INVOKABLE void switchRecord(bool on);
    // The confirmed erase; the sentence after it replaces the record's for the life of the section.
    Q_INVOKABLE void erase();

signals:
    void changed();

private:
    QCoro::Task<> erasing();

    Values m_values;
    Actions m_actions;
    std::optional<QString> m_erased;
};

} // namespace orvane::machineui
