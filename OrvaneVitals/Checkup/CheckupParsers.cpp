/*
 * Turns the output of system tools, property lists, JSON reports, desktop entries and service
 * units into plain values for the checkup. Nothing is run or opened here: callers pass in the text
 * or the parsed list, and a result depends on the arguments alone. Text is mostly split into lines
 * and fields by the small helpers at the top, and numbers go through strict conversions that give
 * none instead of a guess. Lines that do not fit the expected shape are skipped, while an answer
 * that cannot be told is returned as none or as an unknown value.
 */
#include "OrvaneVitals/Checkup/CheckupParsers.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneVitals/Checkup/CheckupWords.h"
#include "Platform/DesktopApps.h"
#include "Platform/PropertyList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace orvane::vitals {

namespace {

QStringList lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

QStringList fields(const QString &line, QChar separator = u' ')
{
    return line.split(separator, Qt::SkipEmptyParts);
}

// Strips spaces and tabs only, so other white space at the ends stays, unlike with
// QString::trimmed.
QString trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start).toString();
}

// Decimal digits with an optional leading sign and nothing else, within the type's range.
template <typename T> std::optional<T> wholeNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    // A sign with no digits after it is not a number.
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a magnitude in 64 bits unsigned; the sign is applied at the end.
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = c - u'0';
        // Tests before multiplying, so the sum cannot wrap: after 1844674407370955161 a digit 5
        // still fits in 64 bits, a digit 6 does not.
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if constexpr (std::is_unsigned_v<T>) {
        // "-0" passes for an unsigned type; any other negative number gives none.
        if (negative && magnitude != 0)
            return std::nullopt;
        if (magnitude > std::numeric_limits<T>::max())
            return std::nullopt;
        return T(magnitude);
    } else {
        // The negative side reaches one further: for a 32-bit int, 2147483648 is accepted only
        // with a minus sign.
        const quint64 limit
            = negative ? quint64(std::numeric_limits<T>::max()) + 1 : quint64(std::numeric_limits<T>::max());
        if (magnitude > limit)
            return std::nullopt;
        // Taking 1 off before negating and again after it reaches the type's lowest value without
        // ever negating a number that has no positive counterpart. For "-0" the unsigned wrap
        // gives -1, then 1, then 0.
        return negative ? T(-qint64(magnitude - 1) - 1) : T(magnitude);
    }
}

// A fractional number as strtod reads it in the C locale, the whole text consumed.
std::optional<double> fractional(QStringView text)
{
    if (text.startsWith(u'+'))
        text = text.mid(1);
    return parseDecimal(text);
}

// Broken JSON and JSON whose top level is an array both give none.
std::optional<QJsonObject> jsonObject(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// A missing key, a value of another kind and an empty text are all treated alike, so callers can
// go straight to their next choice.
std::optional<QString> nonEmptyString(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// Yes when the lower-cased output holds the first phrase, else no when it holds the second.
std::optional<bool> yesOrNo(const QString &output, QStringView yes, QStringView no)
{
    // The yes phrase is tested first and wins when the output holds both. Both phrases must be
    // given in lower case.
    const QString lower = output.toLower();
    if (lower.contains(yes))
        return true;
    if (lower.contains(no))
        return false;
    return std::nullopt;
}

// Cuts at the last dot only: "a.b.plist" becomes "a.b".
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString CheckupParsers::noun(ReportKind kind)
{
    switch (kind) {
    case ReportKind::crash:
        return QStringLiteral("crash");
    case ReportKind::hang:
        return QStringLiteral("hang");
    case ReportKind::panic:
        return QStringLiteral("restart after a problem");
    case ReportKind::outOfMemory:
        return QStringLiteral("memory ran out");
    case ReportKind::heavyUse:
        return QStringLiteral("heavy use");
    }
    return {};
}

std::optional<bool> CheckupParsers::fileVault(const QString &output)
{
    return yesOrNo(output, u"filevault is on", u"filevault is off");
}

// Prefers the numeric state and falls back to the wording when the output has no "State = " digit.
// 0 is off, 2 is blocking all, and any other digit is on.
std::optional<CheckupParsers::Firewall> CheckupParsers::firewall(const QString &output)
{
    static const QRegularExpression state(QStringLiteral("State = (\\d)"));
    const QRegularExpressionMatch match = state.match(output);
    if (match.hasMatch()) {
        if (const auto digit = wholeNumber<int>(match.capturedView(1))) {
            if (*digit == 0)
                return Firewall::off;
            return *digit == 2 ? Firewall::blockingAll : Firewall::on;
        }
    }
    const QString lower = output.toLower();
    if (lower.contains(u"is disabled"))
        return Firewall::off;
    if (lower.contains(u"is enabled"))
        return Firewall::on;
    return std::nullopt;
}

// Gives none only when the status phrase is missing or nothing known follows it; a status reported
// as unknown counts as not protected.
std::optional<bool> CheckupParsers::integrity(const QString &output)
{
    const QString lower = output.toLower();
    const QString phrase = QStringLiteral("protection status:");
    const qsizetype at = lower.indexOf(phrase);
    if (at < 0)
        return std::nullopt;
    // Only the text after the phrase is searched, so words earlier in the output cannot decide the
    // answer.
    const QStringView after = QStringView(lower).mid(at + phrase.size());
    // Tested before "enabled", so a status that mentions both, such as one listing separate parts,
    // is read as false.
    if (after.contains(u"disabled") || after.contains(u"unknown"))
        return false;
    if (after.contains(u"enabled"))
        return true;
    return std::nullopt;
}

std::optional<bool> CheckupParsers::gatekeeper(const QString &output)
{
    return yesOrNo(output, u"assessments enabled", u"assessments disabled");
}

CheckupParsers::Indexing CheckupParsers::indexing(const QString &output)
{
    const QString lower = output.toLower();
    // Turning it on needs the full phrase, while "disabled" anywhere in the output is enough for
    // off.
    if (lower.contains(u"indexing enabled"))
        return Indexing::on;
    if (lower.contains(u"disabled"))
        return Indexing::off;
    return Indexing::unknown;
}

// Uses the first stamp found in the output and reads it as local time in the given zone:
// "2024-03-05-142530" is 5 March 2024, 14:25:30.
std::optional<QDateTime> CheckupParsers::latestBackup(const QString &output, const QTimeZone &timeZone)
{
    static const QRegularExpression stamp(
        QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})(\\d{2})"));
    const QRegularExpressionMatch match = stamp.match(output);
    if (!match.hasMatch())
        return std::nullopt;
    int parts[6];
    for (int i = 0; i < 6; ++i)
        parts[i] = wholeNumber<int>(match.capturedView(i + 1)).value_or(0);
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    // Ordinary stamps end here; the arithmetic below is only for parts that make no real date or
    // time.
    if (date.isValid() && time.isValid()) {
        const QDateTime result(date, time, timeZone);
        return result.isValid() ? std::optional(result) : std::nullopt;
    }
    // The components are not held to their usual ranges: a month 13 is January of the next year.
    const QDate start = QDate(parts[0], 1, 1).addMonths(parts[1] - 1).addDays(parts[2] - 1);
    // Starting from 1 January and adding months before days avoids any clamping to a shorter
    // month: 30 February 2023 becomes 2 March. Hours past 23 run into the next day, so
    // "2024-13-01-250000" is 2 January 2025, 01:00.
    const QDateTime result = QDateTime(start, QTime(0, 0), timeZone)
                                 .addSecs(qint64(parts[3]) * 3600 + qint64(parts[4]) * 60 + parts[5]);
    return result.isValid() ? std::optional(result) : std::nullopt;
}

// A "Name" line opens a new destination and a later "Kind" line completes the latest one, so the
// order of the lines matters. A "Kind" before any "Name" is dropped.
QList<CheckupParsers::Destination> CheckupParsers::destinations(const QString &output)
{
    QList<Destination> result;
    if (output.toLower().contains(u"no destinations"))
        return result;
    for (const QString &line : lines(output)) {
        // Splitting at the first colon lets the value hold colons of its own.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 1);
        if (key.isEmpty() || value.isEmpty())
            continue;
        const QString name = trimmed(key);
        if (name == u"Name")
            result.append({ trimmed(value), std::nullopt });
        else if (name == u"Kind" && !result.isEmpty())
            result.last().kind = trimmed(value);
    }
    return result;
}

QList<CheckupParsers::Drive> CheckupParsers::drives(const QString &json)
{
    QList<Drive> result;
    const auto top = jsonObject(json);
    if (!top || !top->value(u"SPNVMeDataType").isArray())
        return result;
    const QJsonArray controllers = top->value(u"SPNVMeDataType").toArray();
    // A single controller that is not an object empties the whole result, so this is checked
    // before any drive is read. A controller without an "_items" array is merely passed over
    // below.
    for (const QJsonValue &controller : controllers)
        if (!controller.isObject())
            return result;
    for (const QJsonValue &controller : controllers) {
        const QJsonValue items = controller.toObject().value(u"_items");
        if (!items.isArray())
            continue;
        for (const QJsonValue &item : items.toArray()) {
            // An item that is not an object becomes an empty one here and falls out for lack of a
            // name.
            const QJsonObject object = item.toObject();
            if (!object.value(u"_name").isString())
                continue;
            Drive drive;
            drive.name = object.value(u"_name").toString();
            const QJsonValue smart = object.value(u"smart_status");
            // A drive without a textual status is still listed, with this wording in its place.
            drive.smart = smart.isString() ? smart.toString() : QStringLiteral("Not reported");
            const QJsonValue size = object.value(u"size_in_bytes");
            if (size.isDouble())
                drive.bytes = size.toInteger();
            result.append(drive);
        }
    }
    return result;
}

// Accepts a real Boolean or a number, where anything but 0 is true. A missing key and every other
// kind give none, so callers can tell "not set" from "off".
std::optional<bool> CheckupParsers::plistBool(const QString &key, const platform::PlistValue &plist)
{
    const platform::PlistValue *value = plist.find(key);
    if (!value)
        return std::nullopt;
    using Kind = platform::PlistValue::Kind;
    if (value->kind == Kind::boolean)
        return value->flag;
    if (value->kind != Kind::integer && value->kind != Kind::real)
        return std::nullopt;
    const auto number = parseDecimal(QStringView(value->text).trimmed());
    if (!number)
        return std::nullopt;
    return *number != 0;
}

CheckupParsers::Updates CheckupParsers::updates(const platform::PlistValue &plist)
{
    using Kind = platform::PlistValue::Kind;
    Updates result;
    // From here on the list exists, so no recommended updates reads as an empty list and not as
    // none.
    result.waiting.emplace();
    if (const platform::PlistValue *recommended = plist.find(QStringLiteral("RecommendedUpdates"));
        recommended && recommended->kind == Kind::array) {
        // The array is taken as a whole: one item that is not a dictionary leaves the list empty.
        // A dictionary without a "Display Name" is only skipped.
        bool allDictionaries = true;
        for (const platform::PlistValue &item : recommended->items)
            allDictionaries = allDictionaries && item.kind == Kind::dictionary;
        if (allDictionaries)
            for (const platform::PlistValue &item : recommended->items)
                if (const auto name = item.stringAt(QStringLiteral("Display Name")))
                    result.waiting->append(*name);
    }
    result.lastCheck = plist.dateAt(QStringLiteral("LastSuccessfulDate"));
    // The second date is a fallback, used only when the first is absent.
    if (!result.lastCheck)
        result.lastCheck = plist.dateAt(QStringLiteral("LastFullSuccessfulDate"));
    // Two keys decide this one. With "CriticalUpdateInstall" off the answer is no, whatever the
    // other says; with it on, "ConfigDataInstall" decides and counts as on when missing. Without
    // the first key the answer stays unset.
    if (const auto critical = plistBool(QStringLiteral("CriticalUpdateInstall"), plist))
        result.installsSecurity
            = *critical ? plistBool(QStringLiteral("ConfigDataInstall"), plist).value_or(true) : false;
    result.automaticCheck = plistBool(QStringLiteral("AutomaticCheckEnabled"), plist);
    result.automaticDownload = plistBool(QStringLiteral("AutomaticDownload"), plist);
    result.installsMacOS = plistBool(QStringLiteral("AutomaticallyInstallMacOSUpdates"), plist);
    return result;
}

// Expects the columns in the order PID, threads, idle wakeups, power, memory. Rows are keyed by
// process, and a later row for the same process replaces the earlier one, so with several samples
// in the output the last one stands.
QHash<qint32, CheckupParsers::TopRow> CheckupParsers::topRows(const QString &output)
{
    QHash<qint32, TopRow> result;
    bool headerSeen = false;
    for (const QString &line : lines(output)) {
        const QStringList parts = fields(line);
        // Everything above the first header is summary text and is ignored; a repeated header is
        // skipped without clearing the rows already read.
        if (!parts.isEmpty() && parts[0] == u"PID") {
            headerSeen = true;
            continue;
        }
        if (!headerSeen || parts.size() < 5)
            continue;
        const auto pid = wholeNumber<qint32>(parts[0]);
        if (!pid)
            continue;
        TopRow row;
        row.pid = *pid;
        // Of a figure like "12/3" only the part before the slash is kept.
        const QStringList threadPieces = fields(parts[1], u'/');
        if (!threadPieces.isEmpty())
            row.threads = wholeNumber<qint64>(threadPieces[0]);
        // A figure that cannot be read leaves just its own field empty; the row is dropped only
        // when the process number is unreadable.
        row.idleWakeups = wholeNumber<qint64>(parts[2]);
        row.power = fractional(parts[3]);
        row.memory = memoryBytes(parts[4]);
        result.insert(row.pid, row);
    }
    return result;
}

// Reads a size with an optional unit letter, in steps of 1024: "1.5G" is 1610612736 bytes. Without
// a unit the text must be a whole number.
std::optional<quint64> CheckupParsers::memoryBytes(const QString &figure)
{
    QStringView text(figure);
    // Change marks at the end hide the unit, so they go first: "512M+" is read as "512M".
    while (!text.isEmpty() && (text.back() == u'+' || text.back() == u'-'))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    static constexpr std::pair<char16_t, double> units[] = {
        { u'B', 1.0 },          { u'K', 1024.0 },          { u'M', 1048576.0 },
        { u'G', 1073741824.0 }, { u'T', 1099511627776.0 },
    };
    for (const auto &[unit, factor] : units) {
        if (text.back() != unit)
            continue;
        const auto number = fractional(text.chopped(1));
        if (!number)
            return std::nullopt;
        // Fractions of a byte are cut off, so "0.3K" gives 307 and not 307.2.
        const double product = std::trunc(*number * factor);
        // Products top never prints (not a number, negative, 2^64 or more) give nothing.
        if (!std::isfinite(product) || product < 0 || product >= 18446744073709551616.0)
            return std::nullopt;
        // The checks above keep this conversion defined: a double outside the range of quint64 has
        // no defined result.
        return quint64(product);
    }
    return wholeNumber<quint64>(text);
}

// Lists each distinct port once, in the order first seen.
QStringList CheckupParsers::ports(const QString &output)
{
    QStringList result;
    const QStringList all = lines(output);
    // Starts at 1 because the first line is taken to be the column header.
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QStringList parts = fields(all[i]);
        if (parts.size() < 9)
            continue;
        // The eighth column and all after it make the entry, so fields ending in "TCP *:22
        // (LISTEN)" become "TCP *:22 (listening)". The columns before them, such as the process,
        // are left out, which is why entries can repeat.
        QString entry = parts[7] + u' ' + parts.mid(8).join(u' ');
        entry.replace(QStringLiteral("(LISTEN)"), QStringLiteral("(listening)"));
        if (!result.contains(entry))
            result.append(entry);
    }
    return result;
}

// Adds up the bytes per process from lines of the form "name.pid,in,out"; several lines for one
// process are summed.
QHash<qint32, CheckupParsers::NetBytes> CheckupParsers::netBytes(const QString &text)
{
    QHash<qint32, NetBytes> result;
    for (const QString &line : lines(text)) {
        const QStringList pieces = line.split(u',');
        if (pieces.size() < 3)
            continue;
        // The last dot separates the process number, since the name may hold dots itself:
        // "my.app.412" is process 412.
        const qsizetype dot = pieces[0].lastIndexOf(u'.');
        if (dot < 0)
            continue;
        const auto pid = wholeNumber<qint32>(QStringView(pieces[0]).mid(dot + 1));
        const auto in = wholeNumber<quint64>(pieces[1]);
        const auto out = wholeNumber<quint64>(pieces[2]);
        // Checked before the lookup below, because operator[] would add an empty entry for a line
        // that is then rejected. A header line without a process number falls out here too.
        if (!pid || !in || !out)
            continue;
        NetBytes &entry = result[*pid];
        entry.inBytes += *in; // unsigned: wraps around at 2^64
        entry.outBytes += *out;
    }
    return result;
}

// Looks for a name in the report's JSON header, "app_name" before "name", and otherwise takes it
// from the file name.
QString CheckupParsers::appName(const std::optional<QString> &header, const QString &base)
{
    if (header) {
        if (const auto object = jsonObject(*header)) {
            if (const auto app = nonEmptyString(*object, "app_name"))
                return *app;
            if (const auto name = nonEmptyString(*object, "name"))
                return *name;
        }
    }
    static const QRegularExpression dated(QStringLiteral("[_-]\\d{4}-\\d{2}-\\d{2}"));
    // The file name is cut where the date starts: "Notes_2024-05-01-101500" gives "Notes". Without
    // a date the whole base name is used.
    const QRegularExpressionMatch match = dated.match(base);
    return match.hasMatch() ? base.left(match.capturedStart()) : base;
}

// Sorts a report by its file extension first; only for "ips" does the header's bug type decide,
// and after that the file name. None means the file is not a report that the checkup counts.
std::optional<CheckupParsers::Report> CheckupParsers::report(const QString &name,
                                                             const std::optional<QString> &header,
                                                             const QDateTime &date, const QString &path)
{
    const QString lower = name.toLower();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    // Matching uses the lower-cased name, while the base keeps its case because it may be shown as
    // the app's name.
    const QString extension = dot < 0 ? QString() : lower.mid(dot + 1);
    // These prefixes are turned away before the extension is looked at, so even a file ending in
    // ".ips" is left out.
    if (lower.startsWith(u"sfa-") || lower.startsWith(u"analytics"))
        return std::nullopt;
    auto made = [&](QString app, ReportKind kind) { return Report { std::move(app), kind, date, path }; };
    const QString macOS = QStringLiteral("System");
    const QString memory = QStringLiteral("Memory");
    if (extension == u"panic")
        return made(macOS, ReportKind::panic);
    if (extension == u"hang" || extension == u"spin")
        return made(appName(header, base), ReportKind::hang);
    if (extension == u"crash")
        return made(appName(header, base), ReportKind::crash);
    if (extension == u"diag") {
        const bool diskWrites = lower.startsWith(u"disk writes");
        // A "diag" file counts only for these three causes; any other gives none.
        if (!diskWrites && !lower.contains(u"cpu_resource") && !lower.contains(u"wakeups_resource"))
            return std::nullopt;
        return made(diskWrites ? QStringLiteral("Disk writes") : appName(header, base), ReportKind::heavyUse);
    }
    if (extension != u"ips")
        return std::nullopt;
    QString bugType;
    if (header) {
        if (const auto object = jsonObject(*header)) {
            const QJsonValue value = object->value(u"bug_type");
            if (value.isString()) {
                bugType = value.toString();
            } else if (value.isDouble()) {
                const double number = value.toDouble();
                // The type may come as a number, and a whole one must be written without a
                // fraction or exponent to match the texts below: 309.0 becomes "309". The bound
                // keeps the conversion to qint64 in range.
                bugType = number == std::floor(number) && std::abs(number) < 1e15
                    ? QString::number(qint64(number))
                    : QString::number(number);
            }
        }
    }
    if (bugType == u"309" || bugType == u"109")
        return made(appName(header, base), ReportKind::crash);
    if (bugType == u"210")
        return made(macOS, ReportKind::panic);
    if (bugType == u"298")
        return made(memory, ReportKind::outOfMemory);
    if (bugType == u"288" || bugType == u"409" || bugType == u"228")
        return made(appName(header, base), ReportKind::hang);
    // Reached when the bug type is missing or is not one of those above, so the file name is the
    // last clue.
    if (lower.startsWith(u"jetsamevent"))
        return made(memory, ReportKind::outOfMemory);
    if (lower.contains(u"panic"))
        return made(macOS, ReportKind::panic);
    return std::nullopt;
}

// Maps a raw wake reason to a sentence by searching it for known phrases, ignoring case; an
// unmatched reason is shown in shortened form.
QString CheckupParsers::wakeReason(const QString &raw)
{
    struct Row {
        const char16_t *phrases[6]; // ended by a null
        const char *sentence;
    };
    // The first matching row wins, so the order carries meaning: "rtc/maintenance" must be met
    // before the plain "rtc" of the timer row. The power row is picked out below by its index, 5,
    // which has to follow if rows are added or moved before it. Phrases must be in lower case.
    static constexpr Row rows[] = {
        { { u"useractivity", u"hid activity", u"lid", u"powerbutton", u"power button", nullptr },
          "You woke it" },
        { { u"rtc/maintenance", u"maintenance", nullptr }, "Scheduled maintenance" },
        { { u"network", u"wifi", u"arp", u"tcpkeepalive", u"wake on lan", nullptr }, "Network activity" },
        { { u"bluetooth", u"bt.", nullptr }, "A Bluetooth device" },
        { { u"usb", u"xhc", nullptr }, "A USB device" },
        { { u"smc", nullptr }, "Power or the charger" },
        { { u"rtc", u"alarm", u"sleepservice", nullptr }, "A timer set by the system or an app" },
        { { u"notification", u"push", nullptr }, "A notification" },
    };
    const QString lower = raw.toLower();
    for (const Row &row : rows) {
        bool found = false;
        for (const char16_t *const *phrase = row.phrases; *phrase; ++phrase)
            found = found || lower.contains(QStringView(*phrase));
        // The power row also takes "ac" and "power" together.
        if (!found && row.phrases[0] == rows[5].phrases[0])
            found = lower.contains(u"ac") && lower.contains(u"power");
        if (found)
            return QString::fromLatin1(row.sentence);
    }
    // The first 60 user-perceived characters.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, raw);
    // Stays 0 for an empty reason. Stepping by whole characters as the reader sees them keeps the
    // cut from splitting an accent or emoji.
    qsizetype end = 0;
    for (int count = 0; count < 60; ++count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return QStringLiteral("Other: ") + raw.left(end);
}

// Describes a launch property list. The label falls back to the file's name without its extension,
// and the program to the first argument.
CheckupParsers::LaunchItem CheckupParsers::launchItem(const platform::PlistValue &plist, const QString &path)
{
    using Kind = platform::PlistValue::Kind;
    LaunchItem item;
    item.label = plist.stringAt(QStringLiteral("Label"))
                     .value_or(withoutExtension(CheckupWords::lastPathComponent(path)));
    QStringList arguments;
    if (const platform::PlistValue *list = plist.find(QStringLiteral("ProgramArguments"));
        list && list->kind == Kind::array) {
        for (const platform::PlistValue &value : list->items) {
            if (value.kind != Kind::string) {
                // One argument that is not text discards the whole list, so neither program nor
                // script is taken from a half-read command.
                arguments.clear();
                break;
            }
            arguments.append(value.text);
        }
    }
    item.program = plist.stringAt(QStringLiteral("Program"));
    if (!item.program && !arguments.isEmpty())
        item.program = arguments.front();
    // The first later argument that is an absolute path is taken as the script: for "/bin/sh",
    // "-e", "/opt/run.sh" it is "/opt/run.sh". Index 0 is the program's own place.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].startsWith(u'/')) {
            item.script = arguments[i];
            break;
        }
    // Stricter than plistBool: only a Boolean that is true counts, so a number 1 is read as false
    // here.
    auto flag = [&](const char *key) {
        const platform::PlistValue *value = plist.find(QLatin1String(key));
        return value && value->kind == Kind::boolean && value->flag;
    };
    // A dictionary holds conditions for keeping the job alive and counts as yes, whatever the
    // conditions are.
    if (const platform::PlistValue *keepAlive = plist.find(QStringLiteral("KeepAlive")))
        item.keepsAlive
            = keepAlive->kind == Kind::dictionary || (keepAlive->kind == Kind::boolean && keepAlive->flag);
    item.runsAtLoad = flag("RunAtLoad");
    item.disabled = flag("Disabled");
    return item;
}

// Picks the wakes out of a power log, in the log's order, each with its time in UTC and its raw
// reason. Only lines that open with a full time stamp and name a cause are used.
QList<CheckupParsers::Wake> CheckupParsers::wakes(const QString &log, const QDateTime &since)
{
    QList<Wake> result;
    for (const QString &line : lines(log)) {
        // Guarantees the 25 characters of the stamp, so the fixed positions read below exist.
        if (line.size() < 27)
            continue;
        // "yyyy-MM-dd HH:mm:ss Z": the offset in the text sets the zone.
        const QString stamp = line.left(25);
        // Parsed without a zone only to obtain the date and clock time; the real moment is set
        // once the offset is known.
        QDateTime date = QDateTime::fromString(stamp.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString offset = stamp.mid(20);
        const auto hours = wholeNumber<int>(QStringView(offset).mid(1, 2));
        const auto minutes = wholeNumber<int>(QStringView(offset).mid(3, 2));
        if (!date.isValid() || stamp[19] != u' ' || (offset[0] != u'+' && offset[0] != u'-') || !hours
            || !minutes || offset.mid(1).size() != 4)
            continue;
        // "-0330" gives -12600 seconds; the sign applies to hours and minutes together.
        const int seconds = (*hours * 3600 + *minutes * 60) * (offset[0] == u'-' ? -1 : 1);
        date = QDateTime(date.date(), date.time(), QTimeZone(seconds)).toUTC();
        // A wake exactly at `since` is kept.
        if (date < since)
            continue;
        const QString rest = trimmed(QStringView(line).mid(25));
        // The blank required after "Wake" below keeps out longer words that merely begin with it.
        const bool isDark = rest.startsWith(u"DarkWake");
        if (!isDark && !rest.startsWith(u"Wake ") && !rest.startsWith(u"Wake\t"))
            continue;
        const qsizetype due = rest.indexOf(u"due to ");
        if (due < 0)
            continue;
        // 7 is the length of "due to ". From "DarkWake from Deep Idle due to rtc/Maintenance Using
        // BATT" the reason left is "rtc/Maintenance".
        QString reason = rest.mid(due + 7);
        if (const qsizetype using_ = reason.indexOf(u" Using "); using_ >= 0)
            reason.truncate(using_);
        reason = trimmed(reason);
        if (!reason.isEmpty())
            result.append({ date, isDark, reason });
    }
    return result;
}

// None means that the crashes could not be read, an empty list that there were none, so callers
// must keep the two apart.
std::optional<QList<CheckupParsers::Report>> CheckupParsers::coredumps(const QString &output,
                                                                       const QString &path)
{
    const QString lower = output.toLower();
    if (lower.contains(u"insufficient permissions"))
        return std::nullopt;
    if (lower.contains(u"no coredumps found"))
        return QList<Report>();
    // Warnings may come before the list; the list is the line that opens with "[".
    for (const QString &line : lines(output)) {
        const QString text = trimmed(line);
        if (!text.startsWith(u'['))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        // The first line that opens with "[" is final: if it is not a valid array, no later line
        // is tried.
        if (!document.isArray())
            return std::nullopt;
        QList<Report> result;
        for (const QJsonValue &value : document.array()) {
            const QJsonObject entry = value.toObject();
            const QJsonValue exe = entry.value(u"exe");
            const QJsonValue time = entry.value(u"time");
            // An entry without a program path or a numeric time is skipped, and the others still
            // count.
            if (!exe.isString() || !time.isDouble())
                continue;
            // The time counts microseconds since 1970 while Qt takes milliseconds, hence the
            // division: 1700000000000000 becomes 1700000000000.
            const qint64 microseconds = time.toInteger();
            result.append({ CheckupWords::lastPathComponent(exe.toString()), ReportKind::crash,
                            QDateTime::fromMSecsSinceEpoch(microseconds / 1000, Qt::UTC), path });
        }
        return result;
    }
    return std::nullopt;
}

// Takes the package name before the slash: "curl/stable 8.1 amd64 [upgradable from: 8.0]" gives
// "curl". A package listed more than once is named once.
QStringList CheckupParsers::upgradable(const QString &output)
{
    QStringList names;
    for (const QString &line : lines(output)) {
        const qsizetype slash = line.indexOf(u'/');
        // Notices and headings lack the marker or the slash and are dropped here; a slash at the
        // very start would leave no name.
        if (slash <= 0 || !line.contains(u"[upgradable from"))
            continue;
        const QString name = line.left(slash);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// Reads lines such as `APT::Periodic::Enable "1";` into key and value. When a key comes again, the
// later line replaces the earlier.
QHash<QString, QString> CheckupParsers::aptConfig(const QString &output)
{
    QHash<QString, QString> values;
    for (const QString &line : lines(output)) {
        const qsizetype space = line.indexOf(u' ');
        const qsizetype open = line.indexOf(u'"');
        const qsizetype close = line.lastIndexOf(u'"');
        // The opening quote must directly follow the first blank, and a second quote must exist.
        // An empty value "" passes and is stored as empty text.
        if (space <= 0 || open != space + 1 || close <= open)
            continue;
        values.insert(line.left(space), line.mid(open + 1, close - open - 1));
    }
    return values;
}

// Off when the setting is missing, blank or equal to 0. Any other number is on, and so is a text
// that is no number, like "always".
bool CheckupParsers::isPeriodicOn(const std::optional<QString> &value)
{
    if (!value)
        return false;
    const QString text = value->trimmed();
    if (text.isEmpty())
        return false;
    if (const auto number = parseDecimal(QStringView(text)))
        return *number != 0;
    return true;
}

// Describes a desktop autostart entry in the same form as a launch item; none when the text has no
// readable desktop entry.
std::optional<CheckupParsers::LaunchItem> CheckupParsers::autostartEntry(QByteArrayView text,
                                                                         const QString &path)
{
    const auto keys = platform::desktopEntryKeys(text);
    if (!keys)
        return std::nullopt;
    LaunchItem item;
    item.label = platform::unescapeDesktopValue(keys->value(QStringLiteral("Name")));
    if (item.label.isEmpty())
        item.label = withoutExtension(CheckupWords::lastPathComponent(path));
    QStringList words;
    // The value's own escapes are undone before the command is split, because quoting in the
    // command is a second layer on top of them.
    for (const QString &word :
         platform::execWords(platform::unescapeDesktopValue(keys->value(QStringLiteral("Exec"))))) {
        // Field codes (%f, %U, …) stand for what the launcher passes; "%%" is a plain "%".
        if (word == u"%%")
            words.append(QStringLiteral("%"));
        else if (!(word.size() == 2 && word[0] == u'%'))
            words.append(word);
    }
    if (!words.isEmpty())
        item.program = words.front();
    for (qsizetype i = 1; i < words.size(); ++i)
        if (words[i].startsWith(u'/')) {
            item.script = words[i];
            break;
        }
    // No key says this: being an autostart entry is what makes it run at login, and `disabled`
    // tells when it does not.
    item.runsAtLoad = true;
    auto isTrue = [&](const char *key) { return keys->value(QLatin1String(key)).trimmed() == u"true"; };
    auto isFalse = [&](const char *key) { return keys->value(QLatin1String(key)).trimmed() == u"false"; };
    // Either key is enough to disable the entry. A missing key gives an empty text, which is
    // neither "true" nor "false", so it leaves the entry enabled.
    item.disabled = isTrue("Hidden") || isFalse("X-GNOME-Autostart-enabled");
    return item;
}

// Describes a service unit. Whether it starts by itself is not read from the text but passed in as
// `wanted`, and the label keeps the file's extension.
CheckupParsers::LaunchItem CheckupParsers::serviceUnit(QByteArrayView text, const QString &path, bool wanted)
{
    LaunchItem item;
    item.label = CheckupWords::lastPathComponent(path);
    item.runsAtLoad = wanted;
    bool inService = false;
    QString execStart;
    for (const QString &raw : lines(QString::fromUtf8(text))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // Keys count only inside this section, so one of the same name elsewhere in the unit
            // has no effect.
            inService = line == u"[Service]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inService || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // The first ExecStart with a value is kept; an empty one leaves the place open for the
        // next. For Restart the last line stands, and only "always" counts as keeping the service
        // alive.
        if (key == u"ExecStart" && execStart.isEmpty())
            execStart = value;
        else if (key == u"Restart")
            item.keepsAlive = value == u"always";
    }
    qsizetype start = 0;
    // Leading marks belong to the unit's syntax and not to the path: "-/usr/bin/foo" runs
    // "/usr/bin/foo". Several may stand together, hence the loop.
    while (start < execStart.size() && QStringView(u"-@+!:").contains(execStart[start]))
        ++start;
    const QStringList words = platform::execWords(execStart.mid(start));
    if (!words.isEmpty())
        item.program = words.front();
    for (qsizetype i = 1; i < words.size(); ++i)
        if (words[i].startsWith(u'/')) {
            item.script = words[i];
            break;
        }
    return item;
}

// Lets reports serve as keys in Qt's hashed containers. Reports that compare equal must hash
// alike, so a field may be mixed in only if the comparison uses it too.
size_t qHash(const CheckupParsers::Report &report, size_t seed)
{
    return qHashMulti(seed, report.app, int(report.kind), report.date, report.path);
}

} // namespace orvane::vitals
