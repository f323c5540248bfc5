// Stands in for what putting an update in place needs of macOS: unpacking an Apple Archive, static code
// objects with code requirements (Developer ID signature, notarisation), the file manager's item
// replacement, and the running macOS version. Linux has no code signatures and no notarisation, so
// its answer is that an update cannot be installed here: the updater then downloads nothing.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/SystemError.h"

#include <QString>

#include <optional>

namespace orvane::platform {

struct SystemVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
    bool operator==(const SystemVersion &) const = default;
};

// Code-signing checks by their macOS flags.
enum class CodeCheck {
    developerID, // all architectures, nested code, strict, restricted symbolic links, no network
    notarisation, // no network
};

class UpdateInstalling {
public:
    virtual ~UpdateInstalling() = default;

    // Whether this platform can check an update's code signature and notarisation, and so may download,
    // unpack and install one.
    virtual bool canInstallUpdates() const = 0;

    // The macOS version an update's minimum macOS version is compared with.
    virtual SystemVersion systemVersion() const = 0;

    // Unpacks the archive file into the folder (which exists). False when it cannot be read.
    virtual bool unpack(const QString &archive, const QString &destination) const = 0;

    // Whether a code object can be made for the unpacked application at all.
    virtual bool canReadCode(const QString &app) const = 0;

    // Checks the unpacked application's code against a requirement text: nothing when it passes, else
    // the reason, which ends with a full stop.
    virtual std::optional<QString> checkCode(const QString &app, const QString &requirement,
                                             CodeCheck check) const = 0;

    // Puts `replacement` in the place of `original` in one step; the original item is gone afterwards.
    virtual Expected<Done, SystemError> replaceItem(const QString &original,
                                                    const QString &replacement) const = 0;

    // This machine's answer.
    static const UpdateInstalling &system();
};

} // namespace orvane::platform
