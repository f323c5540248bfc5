// How one turn of the agent page reads its run: the sentence of the request (its first non-empty line),
// the files the request names (the lines under it, photos left out, relative lines completed with the
// home folder), and the label of where the run came from (a routine, Shortcuts, a page).
#pragma once

#include "OrvaneMachineUI/Runs/RunState.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::agentui {

namespace turnWords {

struct OriginLabel {
    QString title;
    QString symbol;
    QString accessibleName;
    bool operator==(const OriginLabel &) const = default;
};

QString sentence(const QString &request);
QStringList requestFiles(const QString &request, const QString &home);
std::optional<OriginLabel> originLabel(const machineui::RunState &run);

} // namespace turnWords

} // namespace orvane::agentui
