/*
 * Loads the application's modules on demand and looks up entries in them, keeping each handle by
 * file name for the life of the process.
 */
#include "Platform/HelperModules.h"

#include "Platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace orvane::platform {

QString helpersFolder(const QString &programFolder)
{
    return QDir::cleanPath(joinPath(programFolder, QStringLiteral(ORVANE_HELPERS_FROM_PROGRAM)));
}

void *helperModuleEntry(const QString &file, const char *entry)
{
    static std::mutex lock;
    // Each module once, a missing one too: a module that cannot be loaded is not asked for again.
    static QHash<QString, void *> modules;
    // Held through the load and the look-up, so two threads asking for a new module together load
    // it once.
    const std::lock_guard held(lock);
    auto found = modules.constFind(file);
    if (found == modules.cend()) {
        const QString path = joinPath(helpersFolder(QCoreApplication::applicationDirPath()), file);
        // RTLD_NOW makes an unresolved function fail here, where it is reported, not at some later
        // call into the module.
        void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            std::fprintf(stderr, "orvane-quon: %s cannot be loaded: %s\n", qPrintable(file), ::dlerror());
        found = modules.insert(file, module);
    }
    if (!*found)
        return nullptr;
    void *address = ::dlsym(*found, entry);
    if (!address)
        std::fprintf(stderr, "orvane-quon: %s has no entry %s\n", qPrintable(file), entry);
    return address;
}

} // namespace orvane::platform
