/*
 * Turns machine readings into the sentences, symbol names and figures that a health display shows.
 * No reading is kept between calls; what stays is a cache of ICU formatters for each thread.
 * Lengths of time go through duration, which returns an empty text when it cannot write one, and
 * its callers then put their own words in place or pass the empty text on. Byte rates are rounded
 * and clamped by wholeCount before they are formatted. For the sleep timers an empty optional
 * means unknown and 0 means never, and the two get different words.
 */
#include "OrvaneMachineUI/Health/VitalsWords.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneSpec/Library/IcuSupport.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/numfmt.h>
#include <vector>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// Takes over when duration returns nothing, so that a minute count is still written without any
// help from ICU.
QString vitalsMinutesFallback(qint64 minutes, bool wide)
{
    return QString::number(minutes) + (wide ? QStringLiteral(" minutes") : QStringLiteral(" min"));
}

// std::round takes halves away from zero, so 12.5 gives "13" and -12.5 gives "-13".
QString vitalsWholeRound(double value)
{
    return QString::number(qint64(std::round(value)));
}

// ICU's formatters are costly to make and these words are written on every live reading, so each
// thread keeps one per locale (and width); none when ICU cannot make it.
const icu::MeasureFormat *vitalsMeasureFormat(const QString &localeName, bool wide)
{
    thread_local std::map<std::pair<QString, bool>, std::unique_ptr<icu::MeasureFormat>> formats;
    std::unique_ptr<icu::MeasureFormat> &slot = formats[{ localeName, wide }];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::MeasureFormat>(
            icu_support::locale(localeName), wide ? UMEASFMT_WIDTH_WIDE : UMEASFMT_WIDTH_SHORT, status);
        // A failure leaves the slot empty, so the next call for this locale and width tries again
        // instead of remembering the failure.
        if (U_FAILURE(status))
            return nullptr;
        slot = std::move(made);
    }
    return slot.get();
}

// Whole percentages, halves up.
const icu::NumberFormat *vitalsPercentFormat(const QString &localeName)
{
    thread_local std::map<QString, std::unique_ptr<icu::NumberFormat>> formats;
    std::unique_ptr<icu::NumberFormat> &slot = formats[localeName];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> made(
            icu::NumberFormat::createPercentInstance(icu_support::locale(localeName), status));
        // The factory can report an error or hand back null, and both are ruled out before the
        // pointer is used below.
        if (U_FAILURE(status) || !made)
            return nullptr;
        made->setMaximumFractionDigits(0);
        // ICU rounds halves to the even neighbour unless told otherwise: 12.5 percent would be
        // written as 12, and with this mode it is 13.
        made->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
        slot = std::move(made);
    }
    return slot.get();
}

} // namespace

// Converting a double that is outside the range of quint64 is undefined in C++, so the ends are
// cut off before the cast. The cast itself drops the fraction: 2.9 gives 2, which is why the byte
// rate methods round first.
quint64 VitalsWords::wholeCount(double value)
{
    if (std::isnan(value) || value <= 0)
        return 0;
    // As a double this literal is 2^64, one more than the type can hold, so the test must be "at
    // least" and not "more than". It catches positive infinity too.
    if (value >= 18446744073709551615.0)
        return std::numeric_limits<quint64>::max();
    return quint64(value);
}

VitalsWords::Words VitalsWords::heat(std::optional<VitalsSnapshot::Thermal> thermal)
{
    if (!thermal)
        return { QStringLiteral("Not readable"), VitalsSnapshot::noHeatSensorLine() + u'.' };
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // here when a Thermal is added. Until it gets a case, such a value would end in the empty
    // Words below.
    switch (*thermal) {
    case VitalsSnapshot::Thermal::nominal:
        return { QStringLiteral("Normal"), QStringLiteral("The chip is running cool.") };
    case VitalsSnapshot::Thermal::fair:
        return { QStringLiteral("Warm"), QStringLiteral("The fans may run. Nothing is slowed down.") };
    case VitalsSnapshot::Thermal::serious:
        return { QStringLiteral("Hot"), QStringLiteral("The system is slowing the chip to cool it.") };
    case VitalsSnapshot::Thermal::critical:
        return { QStringLiteral("Very hot"),
                 QStringLiteral("The system is slowing everything down to cool it.") };
    }
    return {};
}

VitalsWords::Words VitalsWords::pressure(VitalsSnapshot::Pressure pressure)
{
    switch (pressure) {
    case VitalsSnapshot::Pressure::normal:
        return { QStringLiteral("Normal"), QStringLiteral("Apps have the memory they need.") };
    case VitalsSnapshot::Pressure::warning:
        return { QStringLiteral("Under pressure"),
                 QStringLiteral("The system is squeezing memory to make room: things can slow down.") };
    case VitalsSnapshot::Pressure::critical:
        return { QStringLiteral("Nearly full"), QStringLiteral("Apps slow down until something is closed.") };
    }
    return {};
}

// The order of the tests decides the word. A known holder wins over the timer, so a computer set
// never to sleep still reads "Kept awake" while an app holds it.
QString VitalsWords::awakeWord(const std::optional<VitalsSnapshot::Awake> &awake)
{
    if (!awake)
        return QStringLiteral("Reading");
    if (!awake->holders.isEmpty())
        return QStringLiteral("Kept awake");
    // An empty optional does not equal 0, so an unknown timer passes this test and is not taken
    // for "never".
    if (awake->sleepMinutes == 0)
        return QStringLiteral("Never sleeps");
    // Whether it can sleep depends on what keeps it awake, which could not be read.
    if (!awake->holdersRead)
        return sleepDelayText(std::nullopt);
    return QStringLiteral("Can sleep");
}

// Names only the first holder and counts the rest: three holders give "By", the first name, "and 2
// more". An empty list means that nothing holds the computer awake only if holdersRead is set;
// otherwise the answer is "Not known".
QString VitalsWords::awakeHolders(const std::optional<VitalsSnapshot::Awake> &awake)
{
    if (!awake)
        return QStringLiteral("Asking the system");
    if (awake->holders.isEmpty() && !awake->holdersRead)
        return sleepDelayText(std::nullopt);
    if (awake->holders.isEmpty())
        return QStringLiteral("Nothing is keeping it awake");
    if (awake->holders.size() == 1)
        return QStringLiteral("By ") + awake->holders.first().name;
    return QStringLiteral("By ") + awake->holders.first().name + QStringLiteral(" and ")
        + QString::number(awake->holders.size() - 1) + QStringLiteral(" more");
}

// Gives one or two lines to go with awakeHolders. With no holder known it says where the timers
// are set; with a holder it says what will happen once the holder lets go. For example, 15 minutes
// to sleep and 10 for the display give "Then it sleeps after 15 minutes without use." and, on the
// next line, "The display turns off after 10 minutes."
std::optional<QString> VitalsWords::sleepSettings(const std::optional<VitalsSnapshot::Awake> &awake,
                                                  const std::optional<QString> &pane, const QLocale &locale)
{
    if (!awake)
        return std::nullopt;
    const QString settings = pane ? QStringLiteral("Set in Settings, under ") + *pane + QStringLiteral(".")
                                  : QStringLiteral("Set by this computer's power settings.");
    if (awake->holders.isEmpty() && !awake->holdersRead)
        return settings;
    if (awake->holders.isEmpty())
        return settings + QStringLiteral("\nApps keep it awake only while they work.");
    // Each form of the sleep part ends in a line break because the display part is joined straight
    // after it.
    QString sleep;
    if (!awake->sleepMinutes)
        sleep = QStringLiteral("Then it sleeps as set.\n");
    else if (*awake->sleepMinutes == 0)
        sleep = QStringLiteral("Set never to sleep on its own.\n");
    else
        sleep = QStringLiteral("Then it sleeps after ") + minutesFull(*awake->sleepMinutes, locale)
            + QStringLiteral(" without use.\n");
    QString display;
    // With the display timer unknown, the second line falls back to saying where the settings are,
    // so the text never ends on the line break.
    if (!awake->displaySleepMinutes)
        display = settings;
    else if (*awake->displaySleepMinutes == 0)
        display = QStringLiteral("The display stays on.");
    else
        display = QStringLiteral("The display turns off after ")
            + minutesFull(*awake->displaySleepMinutes, locale) + QStringLiteral(".");
    return sleep + display;
}

// The charge is a fraction from 0 to 1. The limits lie about halfway between the quarters, so the
// nearest picture is chosen: 0.12 shows the empty one, 0.13 the 25 percent one and 0.88 the full
// one. While charging, one symbol stands for every level.
QString VitalsWords::batterySymbol(bool charging, double charge)
{
    if (charging)
        return QStringLiteral("battery.100percent.bolt");
    if (charge < 0.13)
        return QStringLiteral("battery.0percent");
    if (charge < 0.38)
        return QStringLiteral("battery.25percent");
    if (charge < 0.63)
        return QStringLiteral("battery.50percent");
    if (charge < 0.88)
        return QStringLiteral("battery.75percent");
    return QStringLiteral("battery.100percent");
}

QString VitalsWords::batteryState(const VitalsSnapshot::Power &power, const QLocale &locale)
{
    // An unknown charging state counts as not charging. This test must come before the one for
    // wall power, which would otherwise answer "not charging" for a battery that is filling.
    if (power.isCharging.value_or(false)) {
        if (!power.battery || !power.battery->minutesToFull)
            return QStringLiteral("Charging");
        return QStringLiteral("Charging, ") + minutesShort(*power.battery->minutesToFull, locale)
            + QStringLiteral(" to full");
    }
    if (power.onAC)
        return QStringLiteral("On power, not charging");
    if (!power.battery || !power.battery->minutesToEmpty)
        return QStringLiteral("On battery");
    return QStringLiteral("On battery, ") + minutesShort(*power.battery->minutesToEmpty, locale)
        + QStringLiteral(" left");
}

// Advice to have the battery serviced takes the place of the general explanation, and quotes the
// system's own words when there are any. No battery, or an unknown condition, gets the general
// text.
QString VitalsWords::batteryHealthNote(const std::optional<VitalsSnapshot::Power::Battery> &battery)
{
    using Condition = VitalsSnapshot::Power::Battery::Condition;
    if (battery && battery->condition == Condition::serviceRecommended) {
        const QString lead = QStringLiteral("The system recommends having the battery serviced.\n");
        if (battery->conditionWords)
            return lead + QStringLiteral("It says \u201C") + *battery->conditionWords
                + QStringLiteral("\u201D.");
        return lead + QStringLiteral("See Settings, under Power.");
    }
    return QStringLiteral(
        "Health is the most it holds now against new.\nThe system counts a cycle per full charge used.");
}

std::optional<QString>
VitalsWords::batteryCondition(const std::optional<VitalsSnapshot::Power::Battery> &battery)
{
    using Condition = VitalsSnapshot::Power::Battery::Condition;
    if (!battery)
        return std::nullopt;
    switch (battery->condition) {
    case Condition::normal:
        return QStringLiteral("Normal");
    case Condition::serviceRecommended:
        return QStringLiteral("Service Recommended");
    // An unknown condition gives no text at all, the same as having no battery, so the caller has
    // nothing to show rather than a guess.
    case Condition::unknown:
        break;
    }
    return std::nullopt;
}

// The sign becomes "In" or "Out" and the size is written without it: -12.4 gives "Out 12 W" and
// 3.26 gives "In 3.3 W". An empty result means there was no reading, while "None" means a reading
// with next to no flow.
std::optional<QString> VitalsWords::batteryFlow(std::optional<double> watts)
{
    if (!watts)
        return std::nullopt;
    const double w = *watts;
    // NaN has to be caught here by name: it fails every comparison, so it would otherwise be
    // written out as a flow. The 0.1 limit also keeps texts such as "In 0.0 W" from appearing.
    if (std::isnan(w) || std::abs(w) < 0.1)
        return QStringLiteral("None");
    const double size = std::abs(w);
    const QString lead = w > 0 ? QStringLiteral("In ") : QStringLiteral("Out ");
    if (size >= 10)
        return lead + vitalsWholeRound(size) + QStringLiteral(" W");
    return lead + QString::number(size, 'f', 1) + QStringLiteral(" W");
}

// Smaller values get more decimals so that small draws can still be told apart: 12.4 gives "12 W",
// 3.26 gives "3.3 W" and 0.04 gives "0.04 W". A missing reading is a dash, not a zero.
QString VitalsWords::wattsText(std::optional<double> watts)
{
    if (!watts)
        return QStringLiteral("\u2014");
    const double w = *watts;
    if (w >= 10)
        return vitalsWholeRound(w) + QStringLiteral(" W");
    if (w >= 0.1)
        return QString::number(w, 'f', 1) + QStringLiteral(" W");
    return QString::number(w, 'f', 2) + QStringLiteral(" W");
}

// For energy an empty list is taken as final, since the system may report none; for the other
// rankings it is taken to mean that the first figures are still to come.
QString VitalsWords::emptyNote(HealthRanking ranking)
{
    if (ranking == HealthRanking::energy)
        return QStringLiteral("The system reports no energy for apps on this computer.");
    return QStringLiteral("Reading\u2026");
}

QString VitalsWords::usingNote(HealthRanking ranking, const VitalsSnapshot &snapshot, const QLocale &locale)
{
    switch (ranking) {
    case HealthRanking::processor:
        return QStringLiteral(
            "Each app with its helpers, as a share of the computer, as the CPU figure counts "
            "it.");
    case HealthRanking::memory:
        return QStringLiteral(
            "The memory each app holds, its helpers included, as the system monitor counts it.");
    case HealthRanking::energy:
        return QStringLiteral(
            "Watts each app uses with its helpers. The system reports no energy for its own services.");
    case HealthRanking::disk:
        // The totals for all disks can be written only once there is a disk reading; until then
        // the note just explains the column.
        if (!snapshot.diskActivity)
            return QStringLiteral("Bytes each app reads and writes a second.");
        return QStringLiteral("All disks: reading ")
            + formatByteRate(snapshot.diskActivity->readPerSecond, locale) + QStringLiteral(", writing ")
            + formatByteRate(snapshot.diskActivity->writtenPerSecond, locale)
            + QStringLiteral(", the system's own work included.");
    }
    return {};
}

QString VitalsWords::noBattery()
{
    static const QString text = QStringLiteral("This computer has no battery: it runs on wall power.");
    return text;
}

// Seconds are cut to whole minutes, split into units, and units that are zero are left out. 90061
// seconds are 1501 minutes: 1 day, 1 hour and 1 minute, or 25 hours and 1 minute when days are not
// allowed. Negative or non-finite input gives an empty text, as does an ICU error.
QString VitalsWords::duration(double seconds, Units units, bool wide, int mostUnits, const QLocale &locale)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return {};
    qint64 minutes = qint64(seconds / 60);
    qint64 parts[3] = { 0, 0, 0 }; // days, hours, minutes
    if (units == Units::daysHoursMinutes) {
        parts[0] = minutes / 1440;
        minutes %= 1440;
    }
    parts[1] = minutes / 60;
    parts[2] = minutes % 60;

    UErrorCode status = U_ZERO_ERROR;
    std::vector<icu::Measure> measures;
    for (int i = 0; i < 3; ++i) {
        // Zero minutes are written only when no larger unit was, so 30 seconds become "0 min"
        // rather than nothing.
        const bool last = i == 2 && measures.empty();
        if (parts[i] == 0 && !last)
            continue;
        // The limit counts units written, not places passed: 1 day, 0 hours and 5 minutes with a
        // limit of 2 keeps both the day and the minutes. What is dropped is cut off, not rounded
        // into the unit before.
        if (mostUnits > 0 && int(measures.size()) >= mostUnits)
            break;
        icu::MeasureUnit *unit = i == 0 ? icu::MeasureUnit::createDay(status)
            : i == 1                    ? icu::MeasureUnit::createHour(status)
                                        : icu::MeasureUnit::createMinute(status);
        // The Measure takes ownership of the unit, so it is not deleted here. One status runs
        // through the whole loop: ICU calls do nothing once it holds an error, so a single check
        // afterwards is enough.
        measures.emplace_back(icu::Formattable(int64_t(parts[i])), unit, status);
    }
    if (U_FAILURE(status) || measures.empty())
        return {};
    const icu::MeasureFormat *format = vitalsMeasureFormat(englishLocaleName(locale), wide);
    if (!format)
        return {};
    icu::UnicodeString text;
    icu::FieldPosition position;
    format->formatMeasures(measures.data(), int32_t(measures.size()), text, position, status);
    if (U_FAILURE(status))
        return {};
    return icu_support::toQString(text);
}

QString VitalsWords::uptime(double seconds, const QLocale &locale)
{
    // NaN is replaced first because std::max would return it when it is the first argument. The
    // floor of 60 makes a fresh start read "1 minute", and the limit of one unit turns 1 day and 3
    // hours into "1 day". An infinite value makes duration return nothing, hence "a while".
    const QString written = duration(std::max(std::isnan(seconds) ? 0.0 : seconds, 60.0),
                                     Units::daysHoursMinutes, true, 1, locale);
    return QStringLiteral("Up for ") + (written.isEmpty() ? QStringLiteral("a while") : written);
}

QString VitalsWords::span(const QDateTime &start, const QDateTime &end, const QLocale &locale)
{
    // An end before the start gives a negative length, and Qt gives 0 when either time is invalid;
    // the floor turns both into one minute.
    const double seconds = std::max(double(start.msecsTo(end)) / 1000.0, 60.0);
    return duration(seconds, Units::daysHoursMinutes, false, 2, locale);
}

QString VitalsWords::sleepDelayText(std::optional<int> minutes, const QLocale &locale)
{
    if (!minutes)
        return QStringLiteral("Not known");
    if (*minutes == 0)
        return QStringLiteral("Never");
    return QStringLiteral("After ") + minutesFull(*minutes, locale);
}

// With days not allowed and no limit on units, 1500 minutes stay 25 hours. A negative count makes
// duration return nothing, so the plain fallback writes it.
QString VitalsWords::minutesShort(qint64 minutes, const QLocale &locale)
{
    const QString written = duration(double(minutes) * 60, Units::hoursMinutes, false, 0, locale);
    return written.isEmpty() ? vitalsMinutesFallback(minutes, false) : written;
}

QString VitalsWords::minutesFull(qint64 minutes, const QLocale &locale)
{
    const QString written = duration(double(minutes) * 60, Units::hoursMinutes, true, 0, locale);
    return written.isEmpty() ? vitalsMinutesFallback(minutes, true) : written;
}

QString VitalsWords::cores(const VitalsSnapshot::CPU &cpu, const QLocale &locale)
{
    const QString counted
        = OrvaneFormat::count(cpu.perCore.size(), QStringLiteral("core"), QStringLiteral("cores"), locale);
    // The split is shown only when both kinds are present; otherwise it would add nothing to the
    // total.
    if (cpu.performanceCores < 1 || cpu.efficiencyCores < 1)
        return counted;
    return OrvaneFormat::joined(
        { counted,
          OrvaneFormat::count(cpu.performanceCores, locale) + QStringLiteral(" performance, ")
              + OrvaneFormat::count(cpu.efficiencyCores, locale) + QStringLiteral(" efficiency") });
}

// Splits the loads by kind for display. Loads of P, E, P cores become a Performance group with the
// first and third and an Efficiency group with the second; within a group the original order is
// kept.
QList<VitalsWords::CoreGroup> VitalsWords::coreGroups(const VitalsSnapshot::CPU &cpu)
{
    using Kind = VitalsSnapshot::CoreKind;
    if (cpu.perCore.isEmpty())
        return {};
    // The two lists are paired by index, so kinds are used only when there is one for each load.
    // Without this check the lookup in the loop below could run past the end of kinds.
    const bool matches = cpu.kinds.size() == cpu.perCore.size();
    const bool mixed = matches && std::any_of(cpu.kinds.cbegin(), cpu.kinds.cend(), [&cpu](Kind kind) {
                           return kind != cpu.kinds.first();
                       });
    // When all cores are alike, or their kinds cannot be matched, a single group of unknown kind
    // holds every load.
    if (!mixed)
        return { CoreGroup { Kind::unknown, QStringLiteral("Cores"), cpu.perCore } };
    QList<CoreGroup> groups;
    const std::pair<Kind, QString> order[] = { { Kind::performance, QStringLiteral("Performance") },
                                               { Kind::efficiency, QStringLiteral("Efficiency") },
                                               { Kind::unknown, QStringLiteral("Other") } };
    for (const auto &[kind, title] : order) {
        CoreGroup group { kind, title, {} };
        for (qsizetype i = 0; i < cpu.perCore.size(); ++i)
            if (cpu.kinds.at(i) == kind)
                group.loads.append(cpu.perCore.at(i));
        if (!group.loads.isEmpty())
            groups.append(group);
    }
    return groups;
}

QString VitalsWords::percent(double value, const QLocale &locale)
{
    const icu::NumberFormat *format = vitalsPercentFormat(locale.name());
    if (!format)
        return vitalsWholeRound(value) + QStringLiteral("%");
    icu::UnicodeString text;
    // ICU's percent style multiplies by 100 itself, so 37 must go in as 0.37. NaN and infinity are
    // written as zero percent.
    format->format(std::isfinite(value) ? value / 100 : 0.0, text);
    return icu_support::toQString(text);
}

double VitalsWords::usedPercent(quint64 used, quint64 total)
{
    if (total == 0)
        return 0;
    // Both counts become doubles before the division, as whole-number division would give 0 for
    // anything below the total. The cap covers a used count that is larger than the total.
    return std::min(double(used) / double(total) * 100, 100.0);
}

QString VitalsWords::memorySize(quint64 bytes, const QLocale &locale)
{
    return OrvaneFormat::memory(bytes, locale);
}

QString VitalsWords::memoryUsed(const VitalsSnapshot::Memory &memory, const QLocale &locale)
{
    return memorySize(memory.usedBytes, locale) + QStringLiteral(" of ")
        + memorySize(memory.totalBytes, locale) + QStringLiteral(" used");
}

QString VitalsWords::formatByteRate(double bytesPerSecond, const QLocale &locale)
{
    // Rounding comes before wholeCount, which cuts fractions off: 1535.6 counts as 1536 bytes. NaN
    // and negative rates end up as 0.
    return OrvaneFormat::bytes(wholeCount(std::round(bytesPerSecond)), locale) + QStringLiteral("/s");
}

VitalsWords::RateParts VitalsWords::byteRateParts(double bytesPerSecond, const QLocale &locale)
{
    // Uses the same rounding as formatByteRate, so both start from the same whole count for one
    // rate.
    const design::ByteParts parts = OrvaneFormat::byteParts(wholeCount(std::round(bytesPerSecond)), locale);
    return { parts.figure, parts.unit + QStringLiteral("/s") };
}

// Reads the formatted figure back into a number, so that value and fractionDigits match the text
// that byteParts writes. "3.42" gives the value 3.42 with 2 digits. Parsing and the search for the
// decimal sign must use the locale the figure was written in.
VitalsWords::ByteFigure VitalsWords::byteFigure(quint64 bytes, const QLocale &locale)
{
    const design::ByteParts parts = OrvaneFormat::byteParts(bytes, locale);
    bool ok = false;
    double value = locale.toDouble(parts.figure, &ok);
    if (!ok)
        value = 0;
    if (value >= 100)
        return { parts.unit, 0, std::round(value) };
    QString separator = locale.decimalPoint();
    // Searching for an empty separator would match at position 0 and count the whole figure as
    // decimals.
    if (separator.isEmpty())
        separator = QStringLiteral(".");
    const qsizetype at = parts.figure.indexOf(separator);
    const int digits = at < 0 ? 0 : int(parts.figure.size() - at - separator.size());
    return { parts.unit, digits, value };
}

} // namespace orvane::machineui
