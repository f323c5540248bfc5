// Making sure a display exists before Qt is asked for one, so that a user without a display reads one
// sentence of ours instead of Qt's platform-plugin abort.
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <optional>

class QGuiApplication;

namespace orvane::quon {

// The variables that decide which display Qt opens.
struct DisplayEnvironment {
    QString platform; // QT_QPA_PLATFORM
    QString display; // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY

    static DisplayEnvironment from(const QProcessEnvironment &environment);
};

// The sentence for a process that has no display to open at all, or none when one is named.
std::optional<QString> missingDisplaySentence(const DisplayEnvironment &environment);

// The sentence for a display that is named but could not be opened.
QString unopenedDisplaySentence(const DisplayEnvironment &environment);

// Makes the application (a QApplication, which the tray icon needs). When Qt cannot open the display, the
// unopened-display sentence is written to stderr and the process ends with status 1; Qt's own messages from
// that attempt are not shown. When it can, those messages are passed on as usual.
std::unique_ptr<QGuiApplication> openGuiApplication(int &argc, char **argv,
                                                    const DisplayEnvironment &environment);

// Writes the sentence and a line break to stderr and answers `status`, for main() to return.
int exitWithSentence(const QString &sentence, int status);

} // namespace orvane::quon
