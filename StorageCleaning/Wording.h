// The small wordings every storage sentence uses, in fixed English forms independent of the locale.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvane::storage {

// 1 byte, 12 bytes, 340 KB, 1.5 MB, 2.25 GB, 10 GB, 1 TB (units of 1000).
QString formatByteCount(qint64 bytes);
// "today", "1 day ago", "12 days ago".
QString daysAgo(const QDateTime &date, const QDateTime &now);
// "a, b and c"; past the limit "a, b and 3 more".
QString listNames(const QStringList &names, int limit);
// 1234567 as "1,234,567".
QString groupedNumber(qint64 number);
// A category title for use inside a sentence: "App caches" becomes "app caches".
QString titleInSentence(const QString &title);

} // namespace orvane::storage
