#include "Platform/Rendering.h"

#include <unistd.h>

namespace orvane::platform {

namespace {

// Mesa's reading of a true switch; any other value, or none, leaves its own choice.
bool mesaSwitchIsOn(const QString &value)
{
    const QString word = value.trimmed().toLower();
    return word == u"1" || word == u"t" || word == u"true" || word == u"y" || word == u"yes";
}

bool mesaToldToDrawInSoftware(const QProcessEnvironment &environment)
{
    if (mesaSwitchIsOn(environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"))))
        return true;
    const QString driver = environment.value(QStringLiteral("GALLIUM_DRIVER")).trimmed();
    return driver == u"llvmpipe" || driver == u"softpipe";
}

// A device node that this process may use: a user outside the "render" group is refused one, and Mesa
// then draws in software.
bool usableNode(const QByteArray &path)
{
    return ::access(path.constData(), R_OK | W_OK) == 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool hasNodeStartingWith(const SystemRoot &root, const QByteArray &folder, const QByteArray &prefix)
{
    for (const QByteArray &name : procfs::folderEntries(root.path(folder))) {
        // The device's number follows the prefix: "nvidia0", not "nvidiactl" or "nvidia-modeset".
        if (name.size() > prefix.size() && name.startsWith(prefix) && isDigit(name.at(prefix.size()))
            && usableNode(root.path(folder + '/' + name)))
            return true;
    }
    return false;
}

} // namespace

bool hasGraphicsHardware(const SystemRoot &root, const QProcessEnvironment &environment)
{
    if (mesaToldToDrawInSoftware(environment))
        return false;
    // NVIDIA's own driver draws through its devices even where it makes no DRM node.
    return hasNodeStartingWith(root, "dev/dri", "renderD") || hasNodeStartingWith(root, "dev", "nvidia");
}

} // namespace orvane::platform
