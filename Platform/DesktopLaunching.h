// Stands in for NSWorkspace's launching and its default-app questions (LaunchServices): which app opens a
// type of file or a kind of link, every app that can, launching an app with files or addresses, and
// making an app the default. Linux has the freedesktop MIME-applications rules (mimeapps.list in the
// configuration and data folders, the MimeType of each desktop entry), which GIO's GDesktopAppInfo
// implements together with the Exec line's field codes; a program is always started directly, never
// through a shell. An app is named by its desktop entry's file; an AppImage is its own program.
// A link's kind is the type "x-scheme-handler/" followed by its scheme.
#pragma once

#include "OrvaneCore/Expected.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::platform {

class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;

    // The entry file of the app that opens the type by default; none when no app does.
    virtual std::optional<QString> defaultFor(const QString &type) const = 0;
    // The entry files of every app that can open the type, the default first.
    virtual QStringList allFor(const QString &type) const = 0;
    // Starts the app of `entry` with `addresses` (file addresses or links). The failure is one sentence.
    virtual Expected<Done, QString> launch(const QString &entry, const QStringList &addresses) = 0;
    // Makes the app of `entry` the default for each type, in order; stops at the first refusal.
    virtual Expected<Done, QString> setDefault(const QString &entry, const QStringList &types) = 0;
};

// The type of a local file as shared-mime-info names it ("application/pdf"), or of a link
// ("x-scheme-handler/https").
QString launchTypeOf(const QString &address);

class GioDesktopLauncher final : public DesktopLauncher {
public:
    std::optional<QString> defaultFor(const QString &type) const override;
    QStringList allFor(const QString &type) const override;
    Expected<Done, QString> launch(const QString &entry, const QStringList &addresses) override;
    Expected<Done, QString> setDefault(const QString &entry, const QStringList &types) override;
};

} // namespace orvane::platform
