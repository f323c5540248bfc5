// The small wordings storage sentences add to the shared ones (OrvaneCore/Wording.h: byte counts
// in the sentence style, grouped numbers, name lists), in fixed English forms independent of the locale.
#pragma once

#include "OrvaneCore/Wording.h"
#include "Platform/DesktopSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::storage {

// "today", "1 day ago", "12 days ago".
QString daysAgo(const QDateTime &date, const QDateTime &now);
// The text between double quotation marks, as sentences name what was asked for.
QString quoted(const QString &text);
// A category title for use inside a sentence: "App caches" becomes "app caches".
QString titleInSentence(const QString &title);

// The Trash's advice by what the desktop is set to: emptying it by hand, and the emptying of old files by
// itself where the desktop has it (on: after how many days; off: where to turn it on).
QString trashAdvice(const std::optional<platform::TrashEmptying> &emptying);

} // namespace orvane::storage
