// Conversions between Qt's values and ICU's, for the formatters that need ICU (included by .cpp
// files only, so that ICU stays out of the module's headers).
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace orvane::icu_support {

inline QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

inline icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

inline UDate toUDate(const QDateTime &date)
{
    return UDate(date.toMSecsSinceEpoch());
}

inline icu::Locale locale(const QString &name)
{
    return icu::Locale(name.toLatin1().constData());
}

// The zone by its identifier; a zone ICU does not know by name keeps its offset from Greenwich.
std::unique_ptr<icu::TimeZone> timeZone(const QTimeZone &zone);

} // namespace orvane::icu_support
