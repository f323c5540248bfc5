/*
 * Works out how the desktop's screenshot tool names its files and where it saves them, and tests
 * files against that. The value is built from a message catalogue and a Pictures folder. One
 * reading is shared by the whole process through an atomic pointer, filled at the first ask and
 * replaced on request; the functions at the end consult it.
 */
#include "Platform/DesktopScreenshots.h"

#include "Platform/MessageCatalogues.h"
#include "Platform/UserFolders.h"

#include <algorithm>
#include <atomic>

namespace orvane::platform {

namespace {

// The tool's catalogue and its messages, as its source writes them (gnome-shell's js/ui/screenshot.js):
// the name of a saved screenshot, whose id later releases write in title case, and the folder below
// Pictures it is saved into.
const QString toolDomain = QStringLiteral("gnome-shell");
const QString nameMessages[] = { QStringLiteral("Screenshot from %s"), QStringLiteral("Screenshot From %s") };
const QString folderMessage = QStringLiteral("Screenshots");

// Null means not read yet. As a function's static it is built at the first call, whatever the
// order of other globals.
std::atomic<std::shared_ptr<const DesktopScreenshots>> &reading()
{
    static std::atomic<std::shared_ptr<const DesktopScreenshots>> held;
    return held;
}

} // namespace

DesktopScreenshots DesktopScreenshots::read(const QStringList &languages, const QStringList &catalogueFolders,
                                            const QString &picturesFolder)
{
    DesktopScreenshots screenshots;
    QString folderName = folderMessage;
    if (const std::optional<MessageCatalogue> catalogue
        = findCatalogue(toolDomain, languages, catalogueFolders)) {
        // Two messages that translate alike leave one form, and a translation that gives no form
        // is passed over.
        for (const QString &message : nameMessages)
            if (const std::optional<QString> translated = catalogue->translation(message))
                if (const std::optional<ScreenshotNameForm> form = ScreenshotNameForm::of(*translated);
                    form && *form != ScreenshotNameForm::of(message) && !screenshots.names.contains(*form))
                    screenshots.names.append(*form);
        // A folder name holds no "/": a translation with one would name another place.
        if (const std::optional<QString> translated = catalogue->translation(folderMessage);
            translated && !translated->contains(u'/') && *translated != u"." && *translated != u"..")
            folderName = *translated;
    }
    // "/home/u/Bilder" with the translation "Fotos" gives "/home/u/Bilder/Fotos". An empty
    // Pictures folder leaves `folder` empty, and `saved` then goes by names alone.
    if (!picturesFolder.isEmpty())
        screenshots.folder = picturesFolder + u'/' + folderName;
    return screenshots;
}

DesktopScreenshots DesktopScreenshots::ofDesktop()
{
    return read(messageLanguages(), catalogueFolders(), UserFolderPlaces::read().pictures);
}

bool DesktopScreenshots::saved(const QString &path, const QString &name) const
{
    // For the folder "/p/Shots", "/p/Shots/a.png" passes, "/p/Shots2/a.png" fails at the slash and
    // "/p/Shots/x/a.png" at the search for a further one. The size test must come before the
    // indexing, which it keeps within the path.
    const bool inFolder = !folder.isEmpty() && path.size() > folder.size() + 1 && path.startsWith(folder)
        && path[folder.size()] == u'/' && path.indexOf(u'/', folder.size() + 1) < 0;
    if (!inFolder && std::none_of(names.cbegin(), names.cend(), [&](const ScreenshotNameForm &form) {
            return form.names(name);
        }))
        return false;
    // Lying in the folder or matching a form is not enough; the name must pass this test too.
    return isScreenshotFileName(name);
}

std::shared_ptr<const DesktopScreenshots> desktopScreenshots()
{
    std::shared_ptr<const DesktopScreenshots> held = reading().load();
    if (held)
        return held;
    auto made = std::make_shared<const DesktopScreenshots>(DesktopScreenshots::ofDesktop());
    // Two threads asking first both read; the first to finish is kept.
    if (reading().compare_exchange_strong(held, made))
        return made;
    // The failed exchange has put the stored reading into `held`, so this is not null.
    return held;
}

void readDesktopScreenshots()
{
    // Only the pointer is swapped: a caller still holding the earlier reading keeps it unchanged.
    reading().store(std::make_shared<const DesktopScreenshots>(DesktopScreenshots::ofDesktop()));
}

QString screenshotFolderOf(const QString &home)
{
    if (isUserHome(home))
        if (const std::shared_ptr<const DesktopScreenshots> desktop = desktopScreenshots();
            !desktop->folder.isEmpty())
            return desktop->folder;
    return UserFolderPlaces::plain(home).pictures + u'/' + folderMessage;
}

bool isLibraryScreenshot(const QString &path, const QString &name)
{
    // The English names are tried first, so a match there needs no reading of the desktop.
    return isLibraryScreenshotName(name) || desktopScreenshots()->saved(path, name);
}

} // namespace orvane::platform
