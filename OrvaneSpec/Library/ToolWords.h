// Short English phrases for the agent's tools ("adding an event", "moving files"), and lists of them
// for a sentence.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

struct ToolWords {
    ToolWords() = delete;

    // The tool's phrase; a tool the table lacks reads as its name with spaces for "_".
    static QString plain(const QString &tool);
    // The phrase with its first character in upper case, for the start of a sentence.
    static QString opening(const QString &tool);
    // A parameter name with spaces for "_".
    static QString parameter(const QString &name);
    // The phrases, each once, as "a, b and c"; past `limit` of them, "a, b and 3 more".
    static QString list(const QStringList &tools, int limit);
};

} // namespace orvane
