/*
 * Words the Health settings and turns what the user does there into requests to the owner. A
 * change goes one way round: a method checks the input, builds the complete new setting and calls
 * an action, and m_values stays as it was until the owner answers with setValues(). That emits
 * changed(), the one signal behind all the QML properties. Erasing is the exception, as its result
 * is kept here in m_erased. An action left empty makes its control do nothing.
 */
#include "OrvaneMachineUI/Health/HealthSettings.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <QPointer>

namespace orvane::machineui {

using design::OrvaneFormat;

QString HealthSettingsWords::recordDetail(std::optional<quint64> bytes, bool excludedFromBackup,
                                          const QLocale &locale)
{
    QString sentence
        = QStringLiteral("Per minute for a day, per quarter hour for a month and per hour for a year, "
                         "while Orvane is open, for Health's History and questions about the past.");
    // An unknown size and a size of 0 read the same: no figure is given. In the other branch the
    // optional must hold a value, so it can be dereferenced.
    if (bytes.value_or(0) == 0)
        sentence += excludedFromBackup ? QStringLiteral(" Kept in Orvane's own folder, left out of backups.")
                                       : QStringLiteral(" Kept in Orvane's own folder.");
    else
        sentence += QStringLiteral(" ") + OrvaneFormat::bytes(*bytes, locale)
            + QStringLiteral(" in Orvane's own folder")
            + (excludedFromBackup ? QStringLiteral(", left out of backups.") : QStringLiteral("."));
    return sentence + QStringLiteral(" It never leaves this computer.");
}

QString HealthSettingsWords::alertsNote(const std::optional<QString> &lock, bool isOn,
                                        bool notificationsRefused)
{
    // The order decides which note wins. A lock hides everything else, and refused notifications
    // matter only while alerts are on.
    if (lock)
        return *lock;
    if (isOn && notificationsRefused)
        return notificationsOff;
    return alertsDetail;
}

QString HealthSettingsWords::erased(quint64 bytes, const QLocale &locale)
{
    return QStringLiteral("Erased: ") + OrvaneFormat::bytes(bytes, locale)
        + QStringLiteral(" deleted from this computer.");
}

QString HealthSettingsWords::choice(const QString &field, qint64 value)
{
    // Any field other than "cores" and "minutes" is worded as gigabytes, in line with
    // settingsChoices(), which falls back to the memory choices.
    if (field == QLatin1String("cores"))
        return QString::number(value) + (value == 1 ? QStringLiteral(" core") : QStringLiteral(" cores"));
    if (field == QLatin1String("minutes"))
        return QString::number(value) + QStringLiteral(" minutes");
    return QString::number(value) + QStringLiteral(" GB");
}

// The order of both lists counts: ordered() returns readings in this order, and styleIndex() and
// chooseStyleAt() use positions in the styles.
const QStringList ReadingsShown::readings { QStringLiteral("processor"), QStringLiteral("memory"),
                                            QStringLiteral("network") };
const QStringList ReadingsShown::styles { QStringLiteral("value"), QStringLiteral("graph"),
                                          QStringLiteral("both") };

QStringList ReadingsShown::ordered(const QStringList &shown)
{
    QStringList result;
    // Walking the fixed list instead of the given one sorts, removes duplicates and drops unknown
    // names in one pass: "network", "processor", "network" becomes "processor", "network".
    for (const QString &reading : readings) {
        if (shown.contains(reading))
            result.append(reading);
    }
    return result;
}

QStringList ReadingsShown::turning(const QStringList &shown, const QString &reading, bool on)
{
    QStringList next = shown;
    // Appending a reading that is already shown does no harm, because ordered() keeps it once.
    if (on)
        next.append(reading);
    else
        next.removeAll(reading);
    return ordered(next);
}

SettingsHealth::SettingsHealth(Values values, Actions actions, QObject *parent)
    : QObject(parent)
    , m_values(std::move(values))
    , m_actions(std::move(actions))
{
}

void SettingsHealth::setValues(Values values)
{
    // Equal values are dropped without a signal, so an owner can hand back the same state without
    // making every binding run again.
    if (values == m_values)
        return;
    m_values = std::move(values);
    emit changed();
}

QString SettingsHealth::alertsNote() const
{
    return HealthSettingsWords::alertsNote(m_values.alertsLock, m_values.alerts.isOn,
                                           m_values.notificationsRefused);
}

QString SettingsHealth::recordNote() const
{
    // Once set, the sentence about the erase wins over the record's size; setValues() does not
    // clear it.
    if (m_erased)
        return *m_erased;
    return HealthSettingsWords::recordDetail(m_values.recordBytes, m_values.recordExcludedFromBackup);
}

namespace {

// Returns a reference to the shared list, so nothing is copied. choiceIndex() and choices() both
// go through here, which keeps an index and the list it points into in step.
const QList<qint64> &settingsChoices(const QString &field)
{
    return field == QLatin1String("cores")  ? RunawaySettings::coreChoices
        : field == QLatin1String("minutes") ? RunawaySettings::minuteChoices
                                            : RunawaySettings::memoryChoices;
}

} // namespace

int SettingsHealth::choiceIndex(const QString &field, int value) const
{
    return int(settingsChoices(field).indexOf(value));
}

QVariantList SettingsHealth::choices(const QString &field) const
{
    const QList<qint64> &values = settingsChoices(field);
    QVariantList list;
    for (qint64 value : values)
        list.append(QVariantMap { { QStringLiteral("value"), int(value) },
                                  { QStringLiteral("text"), HealthSettingsWords::choice(field, value) } });
    return list;
}

void SettingsHealth::turnReading(const QString &reading, bool on)
{
    // Unknown readings are ignored. The current style goes along unchanged because the action
    // takes readings and style together.
    if (!ReadingsShown::readings.contains(reading) || !m_actions.onReadouts)
        return;
    m_actions.onReadouts(ReadingsShown::turning(m_values.readings, reading, on), m_values.style);
}

void SettingsHealth::chooseStyle(const QString &style)
{
    // A style can be chosen only while at least one reading is shown. An index out of range in
    // chooseStyleAt() arrives here as an empty string, which is no style, and is ignored.
    if (!ReadingsShown::styles.contains(style) || m_values.readings.isEmpty() || !m_actions.onReadouts)
        return;
    m_actions.onReadouts(m_values.readings, style);
}

void SettingsHealth::switchAlerts(bool on)
{
    if (m_values.alertsLock || !m_actions.onAlerts)
        return;
    // A copy is changed so that the limits travel along unchanged and m_values still shows what
    // the owner stored.
    RunawaySettings next = m_values.alerts;
    next.isOn = on;
    m_actions.onAlerts(next);
}

void SettingsHealth::chooseLimit(const QString &field, int value)
{
    if (m_values.alertsLock || !m_values.alerts.isOn || !m_actions.onAlerts)
        return;
    // A value is taken only if it is among the choices of its field. An unknown field or value
    // returns before the action, so the owner never receives a limit that the list does not offer.
    RunawaySettings next = m_values.alerts;
    if (field == QLatin1String("cores") && RunawaySettings::coreChoices.contains(value))
        next.cores = value;
    else if (field == QLatin1String("minutes") && RunawaySettings::minuteChoices.contains(value))
        next.minutes = value;
    else if (field == QLatin1String("memoryGB") && RunawaySettings::memoryChoices.contains(value))
        next.memoryGB = value;
    else
        return;
    m_actions.onAlerts(next);
}

void SettingsHealth::switchRecord(bool on)
{
    if (m_actions.onKeepsRecord)
        m_actions.onKeepsRecord(on);
}

void SettingsHealth::erase()
{
    // canErase() needs a known size above 0, so an empty or unmeasured record starts nothing.
    if (!canErase() || !m_actions.onEraseRecord)
        return;
    // The task is not awaited: the coroutine runs on by itself after this method returns and
    // reports through changed().
    [[maybe_unused]] QCoro::Task<> task = erasing();
}

QCoro::Task<> SettingsHealth::erasing()
{
    // The section may be destroyed while the erase is awaited. The guarded pointer lives in the
    // coroutine and turns null in that case, so it must be checked before any member is touched
    // again.
    QPointer<SettingsHealth> self(this);
    const quint64 removed = co_await m_actions.onEraseRecord();
    if (!self)
        co_return;
    m_erased = HealthSettingsWords::erased(removed);
    emit changed();
}

} // namespace orvane::machineui
