// The gallery's recorded forms of the reply cards about the computer (routine, reading, balancing,
// storage), of a run's changes and of duplicate sets, and reply actions that record nothing. Paths
// written "~/Pictures/a.png" are that file of the gallery's folder.
#pragma once

#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneSpec/Tools/RichResult.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace orvane::shot {

// {"routine": {"when", "work", "isArrival", "folder", "nextHours", "whileClosed"}},
// {"mac": {"cpu", "cores": [performance, efficiency], "memory": [usedGB, totalGB], "disk": [availableGB,
// totalGB], "processes": [["Safari", 34.2], …], "apps": [[…]], "historySeconds", "historySamples"}},
// {"balance": {"before"/"after": {"performance", "processor", "usedGB", "totalGB", "pressure"}, "moved":
// [{"name", "processes", "cpuPercent", "app"}], "quit"/"stillOpen": [{"name", "bundle", "memoryMB",
// "unusedMinutes"}], "putBack", "score": [before, after]}} or {"storage": {"totalGB", "availableGB",
// "partial", "categories": [{"id", "title", "explanation", "safety", "GB", "items", "readyGB", "note",
// "restNote", "folder", "byItsOwnTool"}]}}; any other kind in the result's own JSON form ({"weather":
// {"_0": …}}), where {"picture": "World/a.png"} stands for that file's bytes and {"daysAgo": 2, "time":
// "09:30"} for that local time so many days before today; none for what does not read.
std::optional<RichResult> recordedCard(const QJsonObject &recorded, const QString &folder);

// {"changes": [{"id": 1, "kind", "path", "from", "summary", "bytes", "item": {"domain", "kind"},
// "isFolder"}]} held for the changes gallery (ids 1, 2, … become "00000000-…-000000000001"), or
// {"duplicates": [{"fingerprint", "copies": ["~/a.jpg", …]}]} held for the duplicates card, sizes and
// dates read from the folder; none for another form.
std::optional<QVariant> recordedHeld(const QJsonObject &object, const QString &folder);

// Every action set, doing nothing, so that every control a card has shows.
design::ReplyActions recordingActions();

} // namespace orvane::shot
