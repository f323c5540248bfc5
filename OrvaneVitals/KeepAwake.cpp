/*
 * Works out which processes keep the machine or its display awake, and reads the sleep timers from
 * a settings text. Inhibitor locks are first rewritten as assertion dictionaries under macOS's key
 * names, grouped by process ID; keepAwakeHolders() then filters these, finds whom each one serves
 * and merges them into one entry per holder name, with reasonText() supplying the wording.
 * parseSleepSettings() stands apart and works on text alone. Nothing here keeps state between
 * calls apart from constant tables and a pattern.
 */
#include "OrvaneVitals/KeepAwake.h"

#include "OrvaneCore/VariantNumber.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneVitals/BatteryDetails.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace orvane::vitals {

// The two type sets share no entry, so a type's set alone decides whether an assertion counts as
// holding the display; a type in neither is ignored by keepAwakeHolders().
const QSet<QString> &systemSleepAssertionTypes()
{
    static const QSet<QString> types { QStringLiteral("PreventUserIdleSystemSleep"),
                                       QStringLiteral("PreventSystemSleep"),
                                       QStringLiteral("NoIdleSleepAssertion") };
    return types;
}

const QSet<QString> &displaySleepAssertionTypes()
{
    static const QSet<QString> types { QStringLiteral("PreventUserIdleDisplaySleep"),
                                       QStringLiteral("NoDisplaySleepAssertion") };
    return types;
}

PowerAssertions assertionsFromInhibitors(const QList<platform::Inhibitor> &locks)
{
    PowerAssertions assertions;
    for (const platform::Inhibitor &lock : locks) {
        // Only "block" locks count; a "delay" lock merely puts sleep off for a while. A process ID
        // above 2147483647 would turn negative as the map's signed key.
        if (lock.mode != QLatin1String("block") || lock.pid > quint32(std::numeric_limits<qint32>::max()))
            continue;
        const QStringList what = lock.what.split(QLatin1Char(':'));
        const auto add = [&](const char *type) {
            QVariantMap assertion;
            assertion.insert(QStringLiteral("AssertType"), QString::fromLatin1(type));
            assertion.insert(QStringLiteral("AssertName"), lock.why);
            // The level must not be 0, which keepAwakeHolders() takes as released.
            assertion.insert(QStringLiteral("AssertLevel"), 255);
            if (!lock.who.isEmpty())
                assertion.insert(QStringLiteral("Process Name"), lock.who);
            assertions[static_cast<qint32>(lock.pid)].append(assertion);
        };
        // The list is searched for whole words, so "handle-lid-switch" matches neither. A lock on
        // "sleep:idle" gives two assertions under one process ID, which end as one holder with
        // keepsDisplayOn set.
        if (what.contains(QLatin1String("sleep")))
            add("PreventUserIdleSystemSleep");
        if (what.contains(QLatin1String("idle")))
            add("PreventUserIdleDisplaySleep");
    }
    return assertions;
}

std::optional<PowerAssertions> powerAssertionsByProcess(const platform::InhibitorReader &reader)
{
    const auto locks = reader.read();
    // None means the locks could not be read; an empty map means they were read and no lock
    // counted.
    if (!locks)
        return std::nullopt;
    return assertionsFromInhibitors(*locks);
}

QString reasonText(const QString &assertionName)
{
    // The first match wins, so the order of the tests matters: a name holding both ".audio." and
    // "webrtc" reads as playing sound. An unmatched name is shown trimmed, and an empty one stays
    // empty, which keepAwakeHolders() leaves out of the reasons.
    const QString lower = assertionName.toLower();
    if (lower.startsWith(QLatin1String("anon<")) || lower.contains(QLatin1String(":finish task")))
        return QStringLiteral("finishing a task");
    if (lower.contains(QLatin1String(".audio.")) || lower.startsWith(QLatin1String("com.apple.audio"))
        || lower.contains(QLatin1String("audiocontext")))
        return QStringLiteral("playing sound");
    if (lower.contains(QLatin1String("webrtc")))
        return QStringLiteral("on a call");
    if (lower.contains(QLatin1String("btstack")) || lower.contains(QLatin1String("bluetooth")))
        return QStringLiteral("Bluetooth");
    if (lower == QLatin1String("playing video") || lower.contains(QLatin1String("video wake lock"))
        || lower.contains(QLatin1String("media playback")))
        return QStringLiteral("playing video");
    if (assertionName == keepAwakeAssertionName())
        return QStringLiteral("as you asked");
    return assertionName.trimmed();
}

QList<VitalsSnapshot::Awake::Holder> keepAwakeHolders(const PowerAssertions &assertions, qint32 ownPid,
                                                      const ProcessIdentify &identify)
{
    using Holder = VitalsSnapshot::Awake::Holder;
    // Entries are merged by name, not by process ID: two processes with the same name become one
    // holder, which keeps the ID and isApp of the first. `order` remembers the sequence in which
    // names appeared.
    QMap<QString, Holder> holders;
    QStringList order;
    // QMap iterates its keys in ascending order.
    for (auto it = assertions.cbegin(); it != assertions.cend(); ++it) {
        const qint32 pid = it.key();
        for (const QVariantMap &assertion : it.value()) {
            auto type = plist::text(assertion.value(QStringLiteral("AssertionTrueType")));
            if (!type)
                type = plist::text(assertion.value(QStringLiteral("AssertType")));
            if (!type)
                continue;
            const bool display = displaySleepAssertionTypes().contains(*type);
            if (!display && !systemSleepAssertionTypes().contains(*type))
                continue;
            // An empty optional is not equal to 0.0, so an assertion whose level gives no number
            // is kept.
            if (numberOf(assertion.value(QStringLiteral("AssertLevel"))) == 0.0)
                continue; // released
            QString processName;
            if (const auto name = plist::text(assertion.value(QStringLiteral("Process Name"))))
                processName = *name;
            else if (const auto identified = identify(pid))
                processName = identified->first;
            std::optional<qint32> onBehalf;
            if (const auto number = numberOf(assertion.value(QStringLiteral("AssertionOnBehalfOfPID"))))
                onBehalf = static_cast<qint32>(static_cast<qint64>(*number));
            // An assertion powerd holds for itself is left out; one it holds for another process
            // is credited to that process below.
            if (processName == QLatin1String("powerd") && !onBehalf)
                continue;
            const qint32 holderPid = onBehalf && *onBehalf >= 1 ? *onBehalf : pid;
            const QString assertionName
                = plist::text(assertion.value(QStringLiteral("AssertName"))).value_or(QString());
            const bool own = assertionName == keepAwakeAssertionName();
            // Of this process's own assertions only the one with the keep-awake name is listed.
            if (holderPid == ownPid && !own)
                continue;
            QString holderName;
            bool isApp = false;
            if (const auto identified = identify(holderPid)) {
                holderName = identified->first;
                isApp = identified->second;
            } else if (holderPid == pid && !processName.isEmpty()) {
                // The assertion's process name can stand in only when that process is the holder
                // itself; for one acting on another's behalf it would name the wrong process, so
                // an unidentified holder is dropped.
                holderName = processName;
            } else {
                continue;
            }
            const QString reason = reasonText(assertionName);
            std::optional<QDateTime> start;
            if (const QVariant when = assertion.value(QStringLiteral("AssertStartWhen"));
                when.metaType().id() == QMetaType::QDateTime)
                start = when.toDateTime();
            // If process 200 holds an assertion on behalf of 812, the holder is 812 and `through`
            // names process 200.
            const std::optional<QString> through = holderPid != pid && !processName.isEmpty()
                ? std::optional<QString>(processName)
                : std::nullopt;

            const auto existing = holders.find(holderName);
            if (existing != holders.end()) {
                Holder &holder = existing.value();
                if (!reason.isEmpty() && !holder.reasons.contains(reason))
                    holder.reasons.append(reason);
                holder.keepsDisplayOn = holder.keepsDisplayOn || display;
                // The merged holder dates from its earliest known start; an assertion without a
                // start changes nothing.
                if (start && (!holder.since || *holder.since > *start))
                    holder.since = start;
                holder.isOrvane = holder.isOrvane || own;
                if (!holder.through)
                    holder.through = through;
                continue;
            }
            Holder holder;
            holder.name = holderName;
            holder.pid = holderPid;
            holder.isApp = isApp;
            if (!reason.isEmpty())
                holder.reasons.append(reason);
            holder.keepsDisplayOn = display;
            holder.since = start;
            holder.isOrvane = own;
            holder.through = through;
            holders.insert(holderName, holder);
            order.append(holderName);
        }
    }
    QList<Holder> result;
    for (const QString &name : order)
        result.append(holders.value(name));
    std::stable_sort(result.begin(), result.end(), [](const Holder &a, const Holder &b) {
        // Holders with a known start come first, the longest-standing at the top, then the undated
        // ones; equal or missing starts fall back to the name. Settling the mixed case here makes
        // both dereferences below valid.
        if (a.since.has_value() != b.since.has_value())
            return a.since.has_value();
        if (a.since && *a.since != *b.since)
            return *a.since < *b.since;
        return a.name < b.name;
    });
    return result;
}

SleepSettings parseSleepSettings(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Without a "Currently in use:" line the scan starts at the top of the text.
    qsizetype first = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QLatin1String("Currently in use:"))) {
            first = i + 1;
            break;
        }
    }
    SleepSettings settings;
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!line.contains(QLatin1Char(' ')) && !line.contains(QLatin1Char('\t'))
            && line.endsWith(QLatin1Char(':')))
            break; // the next section begins
        if (line.contains(QLatin1String("Currently in use:")))
            continue;
        // Skipping empty parts drops the indentation: " displaysleep 10 (note)" gives
        // "displaysleep" and "10", and the rest of the line is ignored.
        const QStringList pieces = line.split(blanks, Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            continue;
        bool ok = false;
        const int minutes = pieces[1].toInt(&ok);
        // 0 is a valid value and is stored; a missing or unreadable timer leaves its field at the
        // default.
        if (!ok || minutes < 0)
            continue;
        // Whole names are compared, so "disksleep" is not taken for "sleep". If a name repeats
        // within the section, the last valid value stays.
        if (pieces[0] == QLatin1String("sleep"))
            settings.sleep = minutes;
        else if (pieces[0] == QLatin1String("displaysleep"))
            settings.display = minutes;
    }
    return settings;
}

} // namespace orvane::vitals
