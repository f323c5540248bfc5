#include "OrvaneTools/Wording/ToolWording.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace orvane::tools {

namespace {

bool isLineBreak(char32_t scalar)
{
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

// The positions where the text's user-perceived characters begin, and its end; at most `most` + 1
// positions are collected.
QList<qsizetype> characterBounds(const QString &text, qint64 most)
{
    QList<qsizetype> bounds { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (qint64(bounds.size()) <= most) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        bounds.append(next);
    }
    if (bounds.last() != text.size() && qint64(bounds.size()) <= most)
        bounds.append(text.size());
    return bounds;
}

// The code point that begins at `at`; only the one or two code units there are looked at.
char32_t firstScalar(const QString &text, qsizetype at)
{
    const QChar first = text.at(at);
    if (first.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(at + 1));
    return first.unicode();
}

} // namespace

QString plural(qint64 count, const char *one, const char *many)
{
    return groupedNumber(count) + u' ' + QString::fromLatin1(count == 1 ? one : many);
}

QString foldForMatching(const QString &text)
{
    const QString folded = text.normalized(QString::NormalizationForm_C).toLower();
    QString result;
    result.reserve(folded.size());
    for (const char32_t scalar : folded.toUcs4()) {
        if (scalar == U'\t' || QChar::category(scalar) == QChar::Separator_Space)
            result.append(u' ');
        else
            result.append(QString::fromUcs4(&scalar, 1));
    }
    return result;
}

QString clipText(const QString &text, qint64 limit)
{
    if (limit < 0)
        limit = 0;
    const QList<qsizetype> bounds = characterBounds(text, limit + 1);
    const qint64 characters = bounds.size() - 1;
    if (characters <= limit)
        return text;
    // bounds[i] is where character i begins; the prefix ends at bounds[limit].
    for (qint64 i = limit - 1; i >= 0; --i) {
        if (!isLineBreak(firstScalar(text, bounds[i])))
            continue;
        if (limit - i <= 200)
            return text.left(bounds[i]);
        break;
    }
    for (qint64 i = limit - 1; i >= 0; --i) {
        if (bounds[i + 1] - bounds[i] != 1 || text.at(bounds[i]) != u' ')
            continue;
        if (limit - i <= 40)
            return text.left(bounds[i]);
        break;
    }
    return text.left(bounds[limit]);
}

QString dayText(const QDateTime &date, const QTimeZone &zone)
{
    const QDate day = date.toTimeZone(zone).date();
    if (!day.isValid())
        return QStringLiteral("0000-00-00");
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QString percentText(double fraction)
{
    if (!(fraction >= 0))
        return QStringLiteral("0%");
    return QString::number(qint64(std::round(std::min(fraction, 1.0) * 100))) + u'%';
}

QString durationText(double seconds)
{
    const qint64 s = seconds > 0 && std::isfinite(seconds) ? qint64(seconds) : 0;
    if (s < 86'400) {
        if (s < 3600)
            return plural(s / 60, "minute", "minutes");
        QString text = plural(s / 3600, "hour", "hours");
        if (const qint64 minutes = (s % 3600) / 60; minutes >= 1)
            text += u' ' + plural(minutes, "minute", "minutes");
        return text;
    }
    QString text = plural(s / 86'400, "day", "days");
    if (const qint64 hours = (s % 86'400) / 3600; hours >= 1)
        text += u' ' + plural(hours, "hour", "hours");
    return text;
}

} // namespace orvane::tools
