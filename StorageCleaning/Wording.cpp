/*
 * Turns values handed in by the caller into finished English phrases, keeping no state but one
 * constant word list; day counts other than one go through groupedNumber.
 */
#include "StorageCleaning/Wording.h"

#include <cmath>

namespace orvane::storage {

QString daysAgo(const QDateTime &date, const QDateTime &now)
{
    const double seconds = double(date.msecsTo(now)) / 1000.0;
    // Whole 24-hour spans, not calendar days: 47 hours gives 1, and a date later than `now` gives
    // a negative count, which reads as "today".
    const qint64 days = qint64(std::floor(seconds / 86400.0));
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("1 day ago");
    return groupedNumber(days) + QStringLiteral(" days ago");
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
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
    // Only a listed first word, matched whole and by case, is lowered, so "PDF files" keeps its
    // capitals.
    if (!lowered.contains(title.left(end)))
        return title;
    return title.left(1).toLower() + title.mid(1);
}

QString trashAdvice(const std::optional<platform::TrashEmptying> &emptying)
{
    const QString byHand = QStringLiteral("Choose Empty Trash in the file manager");
    // Without a value the advice stops at emptying by hand and mentions no setting.
    if (!emptying)
        return byHand + u'.';
    if (!emptying->on)
        return byHand
            + QStringLiteral(", or turn on the emptying of old files in the desktop's privacy settings (File "
                             "History & Trash).");
    return byHand + QStringLiteral(". The Trash is emptied of files older than ")
        + (emptying->days == 1 ? QStringLiteral("1 day")
                               : groupedNumber(emptying->days) + QStringLiteral(" days"))
        + QStringLiteral(" by itself.");
}

} // namespace orvane::storage
