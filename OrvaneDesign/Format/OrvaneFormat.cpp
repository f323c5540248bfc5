/*
 * Turns values into display texts by two routes: numbers and sizes go through QLocale and the size
 * helpers, while dates and lists go through ICU under an English locale derived from the caller's.
 * Larger texts are composed from smaller ones, so countAndSize rests on count, bytes and joined,
 * and gaugeBytes on byteParts, figure and bytes. A map of ICU date formatters behind a mutex
 * outlives the calls: day fills it, and the two cache methods count and empty it.
 */
#include "OrvaneDesign/Format/OrvaneFormat.h"

#include "OrvaneCore/LocaleSizes.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Library/Formats.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <vector>

namespace orvane::design {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

// Both sides hold UTF-16, so the units are taken over without conversion. QString copies them, so
// the result outlives the ICU string.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale englishIcuLocale(const QLocale &locale)
{
    return icu::Locale(englishLocaleName(locale).toUtf8().constData());
}

// Keyed by locale name, '|' and time zone id, as day builds it.
struct DayFormatters {
    std::map<QString, std::unique_ptr<icu::DateFormat>> byKey;
};

Mutex<DayFormatters> &dayFormatters()
{
    static Mutex<DayFormatters> formatters;
    return formatters;
}

} // namespace

QString OrvaneFormat::count(qint64 value, const QLocale &locale)
{
    return locale.toString(value);
}

QString OrvaneFormat::count(qint64 value, const QString &singular, const QString &plural,
                            const QLocale &locale)
{
    // 0 and -1 take the plural word as well.
    return count(value, locale) + u' ' + (value == 1 ? singular : plural);
}

QString OrvaneFormat::figure(double value, int decimals, const QLocale &locale)
{
    return locale.toString(value, 'f', std::max(decimals, 0));
}

QString OrvaneFormat::fixKilobytes(const QString &text)
{
    return fixedKilobytes(text);
}

QString OrvaneFormat::bytes(quint64 bytes, const QLocale &locale)
{
    return localeFileSize(bytes, locale);
}

QString OrvaneFormat::memory(quint64 bytes, const QLocale &locale)
{
    return localeMemorySize(bytes, locale);
}

ByteParts OrvaneFormat::byteParts(quint64 bytes, const QLocale &locale)
{
    const LocaleByteParts parts = localeFileSizeParts(bytes, locale);
    return { parts.figure, parts.unit };
}

QString OrvaneFormat::gaugeBytes(quint64 bytes, const QLocale &locale)
{
    const ByteParts parts = byteParts(bytes, locale);
    bool ok = false;
    const double value = locale.toDouble(parts.figure, &ok);
    // The figure is text in the caller's locale, so the same locale reads it back. A figure of
    // 123.4 is shown as 123, while 99.9, or a figure that does not parse, is left to bytes.
    if (!parts.figure.isEmpty() && ok && value >= 100.0)
        return figure(std::round(value), 0, locale) + u' ' + parts.unit;
    // Qualified because the parameter of the same name hides the method.
    return OrvaneFormat::bytes(bytes, locale);
}

QString OrvaneFormat::countAndSize(qint64 count, quint64 bytes, const QString &singular,
                                   const QString &plural, const QLocale &locale)
{
    return joined(
        { OrvaneFormat::count(count, singular, plural, locale), OrvaneFormat::bytes(bytes, locale) });
}

QString OrvaneFormat::joined(const std::vector<std::optional<QString>> &parts)
{
    QStringList kept;
    for (const auto &part : parts) {
        // Skipping empty parts avoids a doubled or trailing separator: "A", none, "B" gives "A ·
        // B", and no parts at all give an empty text.
        if (part && !part->isEmpty())
            kept.append(*part);
    }
    return kept.join(separator);
}

QString OrvaneFormat::joined(std::initializer_list<std::optional<QString>> parts)
{
    // The vector is spelled out to reach the other overload; passing `parts` itself would call
    // this one again without end.
    return joined(std::vector<std::optional<QString>>(parts));
}

QString OrvaneFormat::day(const QDateTime &date, const QLocale &locale, const QTimeZone &timeZone)
{
    const QString key = locale.name() + u'|' + QString::fromUtf8(timeZone.id());
    // The lock is held through the formatting too: an ICU DateFormat must not be used by two
    // threads at once, and forgetDayFormatters could otherwise destroy the formatter in use.
    return dayFormatters().withLock([&](DayFormatters &cache) {
        auto found = cache.byKey.find(key);
        if (found == cache.byKey.end()) {
            std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(
                icu::DateFormat::kMediumRelative, icu::DateFormat::kShort, englishIcuLocale(locale)));
            // Nothing is cached on this path, so the next call tries ICU again.
            if (!formatter)
                return locale.toString(date.toTimeZone(timeZone), QLocale::ShortFormat);
            // "Today" and "Yesterday" stand at the start of the text.
            UErrorCode status = U_ZERO_ERROR;
            formatter->setContext(UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
            // The formatter takes ownership of the zone. It is set once, which is why the time
            // zone has to be part of the key.
            formatter->adoptTimeZone(
                icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone.id().constData())));
            found = cache.byKey.emplace(key, std::move(formatter)).first;
        }
        icu::UnicodeString text;
        // ICU counts time as milliseconds since the epoch in a double, so the date needs no
        // conversion to the zone first.
        found->second->format(double(date.toMSecsSinceEpoch()), text);
        return fromIcu(text);
    });
}

int OrvaneFormat::cachedDayFormatters()
{
    return dayFormatters().withLock([](DayFormatters &cache) { return int(cache.byKey.size()); });
}

void OrvaneFormat::forgetDayFormatters()
{
    dayFormatters().withLock([](DayFormatters &cache) { cache.byKey.clear(); });
}

QString OrvaneFormat::ago(const QDateTime &date, const QDateTime &reference, const QLocale &locale)
{
    return RelativeDate::ago(date, reference, locale);
}

QString OrvaneFormat::greeting(const QDateTime &date, const QTimeZone &timeZone)
{
    // The hour is read in the given zone, not the date's own. Hours 0 to 4 are late, 5 to 11
    // morning, 12 to 16 afternoon, and the rest evening.
    const int hour = date.toTimeZone(timeZone).time().hour();
    if (hour < 5)
        return QStringLiteral("Up late?");
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour < 17)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString OrvaneFormat::shortKind(const QString &name, const QString &contentType)
{
    // Only the last path component counts, so a dot in a folder's name yields no extension.
    const QString extension = platform::extensionOf(name.section(u'/', -1));
    const auto type = platform::ContentType::withIdentifier(contentType);
    // An extension of up to five characters wins, so "jpeg" becomes "JPEG"; a longer one, or a
    // bundle type, goes on to the description. An unknown type does not block the extension.
    if (!extension.isEmpty() && extension.size() <= 5
        && (!type || !type->conformsTo(QStringLiteral("com.apple.bundle"))))
        return extension.toUpper();
    const auto description = type ? type->localizedDescription() : std::nullopt;
    // Without a description even a long extension is used, and the label is empty when there is
    // none.
    if (!description || description->isEmpty())
        return extension.toUpper();
    // Only the first letter is raised; the rest keeps its own capitals.
    return description->left(1).toUpper() + description->mid(1);
}

std::optional<QString> OrvaneFormat::kindDescription(const QString &contentType)
{
    const auto type = platform::ContentType::withIdentifier(contentType);
    return type ? type->localizedDescription() : std::nullopt;
}

std::optional<QString> OrvaneFormat::englishList(const QStringList &texts, const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale english(englishLocaleName(locale).toUtf8().constData());
    std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(english, status));
    if (U_FAILURE(status) || !formatter)
        return std::nullopt;
    std::vector<icu::UnicodeString> items;
    items.reserve(size_t(texts.size()));
    // The length is passed along, so a text with a null character inside is not cut short.
    for (const QString &text : texts)
        items.emplace_back(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    icu::UnicodeString out;
    formatter->format(items.data(), int32_t(items.size()), out, status);
    // An empty list of texts ends here as none, not as an empty text.
    if (U_FAILURE(status) || out.isEmpty())
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace orvane::design
