// The launch options, read once from the command line.
#pragma once

#include "OrvaneCore/Expected.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvane::quon {

// Why the command line could not be read. The sentence is shown to the user as it is.
struct QuonLaunchError {
    QString sentence;

    bool operator==(const QuonLaunchError &) const = default;
};

// Only `sandbox` is set from the command line. The main window reads `size` and `sizeAsked`; the other
// fields are carried unchanged so the whole value can be handed on, and nothing acts on them.
struct QuonLaunch {
    std::optional<QString> sandbox; // the sandbox folder's path, absolute and clean: made so here alone
    QStringList play;
    std::optional<QUrl> capture;
    std::optional<QString> answer;
    std::optional<QString> appearance;
    bool standIns = false;
    std::optional<QString> page;
    bool floating = false; // the launch option "float", a keyword in C++
    bool minimize = false;
    QSizeF size { 1320.0, 880.0 };
    bool sizeAsked = false;

    bool operator==(const QuonLaunch &) const = default;

    // Reads the arguments that follow the application's name. The first "-sandbox" decides: the argument
    // after it is the sandbox folder, made absolute against `workingFolder` and clean. "-sandbox" with no
    // folder after it is an error rather than a silent run against the real home folder: whoever typed it
    // meant to keep the real files out of reach. Every other argument is ignored; whether the folder
    // exists is checked when the live services are made.
    static Expected<QuonLaunch, QuonLaunchError> parse(const QStringList &arguments,
                                                       const QString &workingFolder);
};

// The process's arguments after the application's name, decoded as file names are.
QStringList commandLineArguments(int argc, const char *const *argv);

} // namespace orvane::quon
