// The wording the agent tools add to the shared one (OrvaneCore/Wording.h: counts, sizes, lists
// of names): percentages, durations, days and excerpts of long texts, and the folding by which the
// tools compare what was typed with the names of files, folders and apps. The forms are fixed English
// forms, independent of the locale, as the agent reads them. Pure functions: any thread may call them.
#pragma once

#include "OrvaneCore/Wording.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace orvane::tools {

// Canonical composition, lower case (no locale), and every space separator or tab made a plain
// space. Nothing is trimmed or collapsed; line breaks stay.
QString foldForMatching(const QString &text);

// The text cut to at most `limit` user-perceived characters: at the last line break within the last
// 200 characters, else at the last plain space within the last 40, else at the limit. No mark is added.
QString clipText(const QString &text, qint64 limit);

// The day of the date in the zone's Gregorian calendar, as "2026-10-01".
QString dayText(const QDateTime &date, const QTimeZone &zone = QTimeZone::systemTimeZone());

// A fraction as a whole percentage, "43%"; below 0 (or not a number) is 0%, above 1 is 100%.
QString percentText(double fraction);

// The count, grouped, and the word for one or for many: "1 minute", "1,024 items".
QString plural(qint64 count, const char *one, const char *many);

// "0 minutes", "1 hour 1 minute", "1 day 1 hour".
QString durationText(double seconds);

} // namespace orvane::tools
