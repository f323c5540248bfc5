// A time window of one side read from words ("today", "last 7 days", "older than 90 days",
// "since 2026-10-01"), tested against an item's latest activity and worded back for a sentence.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneTools/Files/FileFacts.h"

#include <QDateTime>
#include <QTimeZone>

namespace orvane::tools {

struct DateFilter {
    enum class Side { since, before };

    Side side = Side::since;
    QDateTime date;

    // `zone` decides the start of a day and the meaning of a written day.
    static Expected<DateFilter, ToolFailure> fromWords(const QString &words, const QDateTime &now,
                                                       const QTimeZone &zone);

    // since: latest activity at or after the date; before: strictly before. No activity: outside.
    bool matches(const FileFacts &facts) const;
    // "changed or opened since 2026-10-01", "not changed or opened since 2026-07-17".
    QString description(const QTimeZone &zone) const;

    bool operator==(const DateFilter &) const = default;
};

} // namespace orvane::tools
