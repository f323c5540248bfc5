// The one list of actions the application shows for files (Preview, Open, Open With, Show in File Manager,
// Copy, Copy Path, Copy Text, Share, Pin or Unpin, Ask, Delete), worked out as a pure function of the
// files, what is known of them on disk, the caller's own actions and the file commands; and the apps
// offered to open one file with. The views draw what these give.
#pragma once

#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneSpec/Agent/AgentAvailability.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace orvane::design {

// What is known of one given file on disk. Read without opening the file: whether something is there,
// whether it is a plain folder (a directory that is no package), and its content type.
struct FileMenuFacts {
    bool exists = false;
    bool isPlainFolder = false;
    std::optional<QString> contentType;

    // Looks at the path (off the main thread: a slow mount must not hold the window).
    static FileMenuFacts read(const QUrl &file);

    bool operator==(const FileMenuFacts &) const = default;
};

struct FileMenuEntry {
    enum class Kind {
        quickLook,
        open,
        openWith,
        reveal,
        copy,
        copyPath,
        copyText,
        share,
        pin,
        unpin,
        ask,
        remove
    };

    Kind kind = Kind::open;
    QString title;
    QString symbol;
    bool dividerBefore = false;
    bool destructive = false;
    QList<QUrl> files; // the files the entry acts on

    bool operator==(const FileMenuEntry &) const = default;
};

struct FileMenuInput {
    QList<QUrl> files; // as the caller gives them; titles count every one of them
    QList<FileMenuFacts> facts; // one per file, in the same order; a file without facts does not exist
    bool hasPreview = false; // the caller offers Preview (Space)
    bool hasOpen = false; // the caller's own Open
    bool hasAsk = false; // the caller's own Ask
    std::optional<AgentAvailability> agentUnavailable;
};

QList<FileMenuEntry> fileMenuEntries(const FileMenuInput &input, const FileCommands &commands,
                                     const QLocale &locale = QLocale());

// Whether the type is read for Copy Text: a picture that is not SVG, or a PDF.
bool hasReadableText(const QString &contentType);

// One app offered to open a file with.
struct OpenWithApp {
    QUrl app;
    QString name;
    bool isDefault = false;

    bool operator==(const OpenWithApp &) const = default;
};

// The apps offered for a file: none inside an app's private library; else the default app first, then
// the other apps that are desktop entries in the file manager's name order; one app per display name;
// at most 20.
QList<OpenWithApp> openWithApps(const QUrl &file, const std::optional<QUrl> &defaultApp,
                                const QList<QUrl> &apps,
                                const std::function<QString(const QUrl &app)> &displayName);

// The display name of an app: its desktop entry's Name, else its file name without the ending.
QString appDisplayName(const QUrl &app);

} // namespace orvane::design
