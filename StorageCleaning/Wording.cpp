#include "StorageCleaning/Wording.h"

#include <cmath>
#include <cstdio>

namespace orvane::storage {
namespace {

// C-style fixed formatting with a point, then trailing zeros and a trailing point dropped.
QString decimals(double value, int places)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    QString text = QString::fromLatin1(buffer);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

QString formatByteCount(qint64 n)
{
    if (n < 0)
        return QStringLiteral("0 bytes");
    if (n == 1)
        return QStringLiteral("1 byte");
    if (n < 1000)
        return QString::number(n) + QStringLiteral(" bytes");
    if (n < 999'500)
        return QString::number((n + 500) / 1000) + QStringLiteral(" KB");
    if (n < 999'950'000)
        return decimals(double(n) / 1e6, 1) + QStringLiteral(" MB");
    if (n < 9'995'000'000)
        return decimals(double(n) / 1e9, 2) + QStringLiteral(" GB");
    if (n < 999'995'000'000)
        return decimals(double(n) / 1e9, 1) + QStringLiteral(" GB");
    return decimals(double(n) / 1e12, 2) + QStringLiteral(" TB");
}

QString groupedNumber(qint64 number)
{
    const bool negative = number < 0;
    const QString digits = QString::number(negative ? -(number + 1) + quint64(1) : quint64(number));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString daysAgo(const QDateTime &date, const QDateTime &now)
{
    const double seconds = double(date.msecsTo(now)) / 1000.0;
    const qint64 days = qint64(std::floor(seconds / 86400.0));
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("1 day ago");
    return groupedNumber(days) + QStringLiteral(" days ago");
}

QString listNames(const QStringList &names, int limit)
{
    if (names.isEmpty())
        return QString();
    const qsizetype count = names.size();
    if (count <= limit) {
        if (count == 1)
            return names.first();
        return names.mid(0, count - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
    }
    return names.mid(0, limit).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + groupedNumber(count - limit) + QStringLiteral(" more");
}

QString titleInSentence(const QString &title)
{
    if (title.isEmpty())
        return title;
    qsizetype end = 0;
    while (end < title.size() && !title[end].isSpace())
        ++end;
    static const QStringList lowered { "App",   "Web",   "Old",    "Tool",      "Tools",  "Other",
                                       "Crash", "Saved", "Caches", "Simulator", "System", "The" };
    if (!lowered.contains(title.left(end)))
        return title;
    return title.left(1).toLower() + title.mid(1);
}

} // namespace orvane::storage
