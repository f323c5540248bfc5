#include "Platform/UpdateInstalling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>

namespace orvane::platform {

namespace {

class LinuxUpdateInstalling final : public UpdateInstalling {
public:
    bool canInstallUpdates() const override { return false; }

    // The lowest macOS version this application supports: an update's minimum system version is
    // judged as if it ran there.
    SystemVersion systemVersion() const override { return { 14, 0, 0 }; }

    // Apple Archive has no reader here.
    bool unpack(const QString &, const QString &) const override { return false; }

    bool canReadCode(const QString &) const override { return false; }

    std::optional<QString> checkCode(const QString &, const QString &, CodeCheck) const override
    {
        return QStringLiteral("code signatures cannot be checked on this system.");
    }

    Expected<Done, SystemError> replaceItem(const QString &original,
                                            const QString &replacement) const override
    {
        // Exchange the two in one step, then remove what is now at the replacement's old place.
        const QByteArray from = QFile::encodeName(replacement);
        const QByteArray to = QFile::encodeName(original);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0)
            return unexpected(SystemError::last());
        const QFileInfo old(replacement);
        if (old.isDir() && !old.isSymLink())
            QDir(replacement).removeRecursively();
        else
            QFile::remove(replacement);
        return Done {};
    }
};

} // namespace

const UpdateInstalling &UpdateInstalling::system()
{
    static const LinuxUpdateInstalling installing;
    return installing;
}

} // namespace orvane::platform
