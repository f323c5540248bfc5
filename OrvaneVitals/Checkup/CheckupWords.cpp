/*
 * Turns raw figures into the checkup's English phrases, and filters, groups and orders the lists
 * that its checks judge. The routines are static and keep no state, so a result depends on the
 * arguments and, where a text is localized, on the default QLocale. Phrases build on one another:
 * the battery texts wrap minutesText, and durations and counts go through countText. Reports can
 * be gathered into a key-sorted map, which is then cut down to its larger groups or asked for the
 * largest one. addSettingRow writes straight into its caller's lists and point total, so one call
 * keeps a setting's reading, points and finding in step.
 */
#include "OrvaneVitals/Checkup/CheckupWords.h"

#include "OrvaneCore/LocaleSizes.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Library/Formats.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace orvane::vitals {

// Pairs a settings address with the pane name shown for it.
CheckupAction CheckupWords::settings(Link link)
{
    auto open = [](const char *address, const char *pane) {
        return CheckupAction(checkup::OpenSettings { QString::fromUtf8(address), QString::fromUtf8(pane) });
    };
    // There is no default label, so a compiler that warns about unhandled enumerators will point
    // at a Link added without an address.
    switch (link) {
    case Link::timeMachine:
        return open("x-apple.systempreferences:com.apple.Time-Machine-Settings.extension", "Backups");
    case Link::battery:
        return open("x-apple.systempreferences:com.apple.Battery-Settings.extension", "Battery Settings");
    case Link::softwareUpdate:
        return open("x-apple.systempreferences:com.apple.Software-Update-Settings.extension",
                    "The system's updates");
    case Link::loginItems:
        return open("x-apple.systempreferences:com.apple.LoginItems-Settings.extension", "Login Items");
    case Link::fileVault:
        return open("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?FileVault",
                    "Disk Encryption Settings");
    case Link::firewall:
        return open("x-apple.systempreferences:com.apple.Network-Settings.extension?Firewall",
                    "Firewall Settings");
    case Link::privacySecurity:
        return open("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension",
                    "Privacy & Security");
    case Link::wifi:
        return open("x-apple.systempreferences:com.apple.wifi-settings-extension", "Wi-Fi Settings");
    case Link::spotlight:
        return open("x-apple.systempreferences:com.apple.Spotlight-Settings.extension", "Search Settings");
    }
    // Reached only by a value that is none of the enumerators.
    return open("", "");
}

QString CheckupWords::bytes(quint64 count, ByteStyle style, const QLocale &locale)
{
    return style == ByteStyle::memory ? localeMemorySize(count, locale) : localeFileSize(count, locale);
}

QString CheckupWords::percentText(double fraction)
{
    // Written as a negated test so that not-a-number, which fails every comparison, also gives 0%.
    if (!(fraction > 0))
        return QStringLiteral("0%");
    // Capped before scaling, so 1.2 gives 100%. Rounding is to the nearest whole: 0.996 gives 100%
    // and 0.004 gives 0%.
    return QString::number(qint64(std::round(std::min(fraction, 1.0) * 100.0))) + u'%';
}

// Gives one unit, the largest that fits at least once, and drops the rest: 90000 seconds is "1
// day" and 86399 is "23 hours".
QString CheckupWords::durationText(double seconds)
{
    // Converting a non-finite double to an integer is undefined, so such values, like negative
    // ones, become 0 first.
    auto cut = [](double value) { return std::isfinite(value) && value > 0 ? qint64(value) : qint64(0); };
    if (const qint64 days = cut(seconds / 86400); days >= 1)
        return countText(days, QStringLiteral("day"), QStringLiteral("days"));
    if (const qint64 hours = cut(seconds / 3600); hours >= 1)
        return countText(hours, QStringLiteral("hour"), QStringLiteral("hours"));
    // The floor of 1 means that 59 seconds, zero or an unusable figure reads "1 minute" and not "0
    // minutes".
    return countText(std::max<qint64>(cut(seconds / 60), 1), QStringLiteral("minute"),
                     QStringLiteral("minutes"));
}

QString CheckupWords::minutesText(qint64 minutes)
{
    return shortMinutesText(minutes);
}

QString CheckupWords::fullInText(qint64 minutes)
{
    return QStringLiteral("full in ") + minutesText(minutes);
}

QString CheckupWords::leftText(qint64 minutes)
{
    return minutesText(minutes) + QStringLiteral(" left");
}

QString CheckupWords::adapterText(const QVariant &watts)
{
    // The number's own description: whole numbers without a fraction.
    const double value = watts.toDouble();
    // The size limit keeps the conversion to qint64 in range; infinity passes the floor test but
    // not this one. 61.0 gives "61" and 67.5 stays "67.5".
    const QString number = value == std::floor(value) && std::abs(value) < 1e15
        ? QString::number(qint64(value))
        : QString::number(value);
    return number + QStringLiteral(" W adapter");
}

QString CheckupWords::temperatureText(double celsius)
{
    return Temperature::words(celsius, QLocale());
}

// Both arguments have the same type, so mind the order: the moment described comes first, the
// moment it is measured from second.
QString CheckupWords::relativeText(const QDateTime &date, const QDateTime &reference)
{
    return RelativeDate::ago(date, reference, QLocale(), RelativeDate::Style::numeric);
}

QString CheckupWords::reportAgeText(const Report &report, const QDateTime &now)
{
    // Dates are written in the English form of the user's locale, like every other date of the checkup.
    return relativeText(report.date, now);
}

QString CheckupWords::countText(qint64 count, const QString &one, const QString &many)
{
    // The singular is for exactly 1, so zero takes the plural: "0 days". Digits are not grouped.
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString CheckupWords::keepsCrashingTitle(const QString &name)
{
    return name + QStringLiteral(" keeps crashing");
}

QString CheckupWords::lastPathComponent(const QString &path)
{
    QString text = path;
    // Trailing slashes go first, or a folder path would end in an empty name: "/Apps/Foo.app/"
    // gives "Foo.app". The size test leaves a lone "/" standing, whose last component is empty.
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned.
    return text.mid(text.lastIndexOf(u'/') + 1);
}

QList<CheckupWords::Report> CheckupWords::reports(const QList<Report> &reports, ReportKind kind)
{
    QList<Report> kept;
    for (const Report &report : reports)
        if (report.kind == kind)
            kept.append(report);
    return kept;
}

QList<CheckupWords::Report> CheckupWords::reportsExceptHeavyUse(const QList<Report> &reports)
{
    QList<Report> kept;
    for (const Report &report : reports)
        if (report.kind != ReportKind::heavyUse)
            kept.append(report);
    return kept;
}

bool CheckupWords::isWithinDay(const Report &report, const QDateTime &now)
{
    // A sliding 86400 seconds, not the calendar day. A report exactly that old is out, and one
    // dated after now is in.
    return report.date > now.addSecs(-86400);
}

std::optional<CheckupWords::Report> CheckupWords::newestReport(const QList<Report> &reports)
{
    std::optional<Report> newest;
    for (const Report &report : reports)
        if (!newest || report.date > newest->date)
            newest = report;
    return newest;
}

CheckupWords::ReportGroups CheckupWords::groupByApp(const QList<Report> &reports)
{
    ReportGroups groups;
    for (const Report &report : reports)
        groups[report.app].append(report);
    return groups;
}

CheckupWords::ReportGroups CheckupWords::groupByAppAndKind(const QList<Report> &reports)
{
    ReportGroups groups;
    // The kind is part of the key, so one app's reports of two kinds form two groups, and neither
    // adds to the other's count.
    for (const Report &report : reports)
        groups[report.app + u'|' + toString(report.kind)].append(report);
    return groups;
}

CheckupWords::ReportGroups CheckupWords::groupsOfThreeOrMore(const ReportGroups &groups)
{
    ReportGroups kept;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (it->size() > 2)
            kept.insert(it.key(), it.value());
    return kept;
}

std::optional<std::pair<QString, QList<CheckupWords::Report>>>
CheckupWords::largestGroup(const ReportGroups &groups)
{
    // The map is walked in key order and a tie does not replace, so the alphabetically first key
    // wins among equal sizes.
    std::optional<std::pair<QString, QList<Report>>> largest;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (!largest || it->size() > largest->second.size())
            largest = std::pair(it.key(), it.value());
    return largest;
}

void CheckupWords::sortGroups(ReportGroupList &groups)
{
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto &a, const auto &b) { return a.second.size() > b.second.size(); });
}

QList<CheckupAgent> CheckupWords::orphanAgents(const QList<CheckupAgent> &agents)
{
    QList<CheckupAgent> kept;
    for (const CheckupAgent &agent : agents)
        if (!agent.programExists)
            kept.append(agent);
    return kept;
}

QList<CheckupAgent> CheckupWords::unsignedAgents(const QList<CheckupAgent> &agents)
{
    QList<CheckupAgent> kept;
    // A missing program belongs to orphanAgents, so no job lands in both lists. A job whose signer
    // is not known is left out too: unknown is not counted as unsigned.
    for (const CheckupAgent &agent : agents)
        if (agent.programExists && agent.signer && !agent.signer->isSigned)
            kept.append(agent);
    return kept;
}

QList<VitalsSnapshot::Awake::Holder>
CheckupWords::otherHolders(const QList<VitalsSnapshot::Awake::Holder> &holders)
{
    QList<VitalsSnapshot::Awake::Holder> kept;
    for (const auto &holder : holders)
        if (!holder.isOrvane)
            kept.append(holder);
    return kept;
}

void CheckupWords::sortFindings(QList<CheckupFinding> &findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const CheckupFinding &a, const CheckupFinding &b) {
        // Relies on CheckupStatus comparing greater for the more serious value, so reordering that
        // enum changes this order.
        if (a.status != b.status)
            return a.status > b.status;
        return toString(a.area) < toString(b.area);
    });
}

void CheckupWords::addSettingRow(const SettingRow &row, QList<CheckupReading> &readings, int &points,
                                 QList<CheckupFinding> &findings)
{
    // Filled by position: the empty value and action are set below, and the unknown status stands
    // when the state could not be read.
    CheckupReading reading { row.id,     row.title, {}, row.meaning, row.why, CheckupStatus::unknown,
                             row.source, {} };
    // The state has three cases: no value is unreadable, and only then is the bool inside looked
    // at.
    if (!row.state) {
        reading.value = QStringLiteral("Not readable");
    } else if (*row.state) {
        reading.value = row.onText;
        reading.status = CheckupStatus::good;
    } else {
        reading.value = row.offText;
        reading.status = row.offStatus;
        if (row.link)
            reading.action = settings(*row.link);
    }
    readings.append(reading);
    // An unreadable setting costs no points and raises no finding, the same as one that is on.
    if (!row.state || *row.state)
        return;
    points += row.points;
    // The finding reuses the reading's action, so both lead to the same pane, or to none when the
    // row has no link.
    findings.append({ row.id, CheckupArea::security, row.offStatus,
                      QStringLiteral("Turn on ") + row.turnOnName.value_or(row.title), row.meaning, row.why,
                      reading.action });
}

} // namespace orvane::vitals
