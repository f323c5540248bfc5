/*
 * Sorts files by what opening them would do, going from the cheapest evidence to the dearest. A
 * name's ending is looked up in fixed sets and the installers' list, then through the content type
 * it stands for; the type of the whole name is a second chance. Only when all of that finds
 * nothing does the strictest test turn to the disk, and it opens a file only after its mode and
 * location have passed.
 */
#include "OrvaneTools/Files/HandOver.h"

#include "OrvaneTools/Documents/Markdown.h"
#include "OrvaneTools/Files/SafeOpen.h"
#include "Platform/FileNames.h"
#include "Platform/Installers.h"
#include "Platform/OnThisMachine.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools::handOver {

namespace {

bool conformsToAny(const platform::ContentType &type, std::initializer_list<const char *> identifiers)
{
    for (const char *identifier : identifiers)
        if (type.conformsTo(QString::fromLatin1(identifier)))
            return true;
    return false;
}

} // namespace

const QSet<QString> &codeExtensions()
{
    static const QSet<QString> extensions {
        "app",
        "command",
        "tool",
        "terminal",
        "sh",
        "bash",
        "zsh",
        "csh",
        "ksh",
        "fish",
        "py",
        "rb",
        "pl",
        "php",
        "js",
        "mjs",
        "jar",
        "scpt",
        "scptd",
        "applescript",
        "workflow",
        "action",
        "shortcut",
        "mobileconfig",
        "prefpane",
        "osax",
        "kext",
        "plugin",
        "appex",
        "qlgenerator",
        "saver",
        "service",
        "dylib",
        "exe",
        "bat",
        "cmd",
        // What runs code on Linux.
        "desktop",
        "bin",
        // What runs code on Windows, which Wine or a file manager may hand a file to.
        "com",
        "scr",
        "msi",
        "dll",
        "vbs",
        "vbe",
        "wsf",
        "wsh",
        "ps1",
    };
    return extensions;
}

const QSet<QString> &webExtensions()
{
    static const QSet<QString> extensions { "html",    "htm",        "xhtml",  "xht",     "shtml",  "mhtml",
                                            "mht",     "webarchive", "svg",    "webloc",  "url",    "inetloc",
                                            "fileloc", "afploc",     "ftploc", "mailloc", "weblink" };
    return extensions;
}

// Code is tested before web, so a type that matches both groups is reported as runsCode. None
// means only that neither group matched.
std::optional<Risk> kindOf(const platform::ContentType &type)
{
    if (conformsToAny(type, { "public.executable", "public.script", "com.apple.application" }))
        return Risk::runsCode;
    // What shared-mime-info and the packages beside it name as programs, installers and scripts
    // without a type of the table's that runs (the table follows their aliases and sub-classes). Named
    // one by one: PostScript is a page description, not a script.
    static const QSet<QString> runnable {
        "application/x-sharedlib", "application/x-desktop",  "application/x-shellscript",
        "application/javascript",  "application/ecmascript", "text/vbscript",
        "application/x-vbscript",  "application/x-msi",      "application/x-ms-win-installer",
    };
    const QString mime = type.mimeType();
    // The substring covers a family of program types, such as application/x-executable and
    // application/x-pie-executable, without naming each.
    if (mime.contains(u"executable") || runnable.contains(mime))
        return Risk::runsCode;
    if (conformsToAny(type,
                      { "public.html", "com.apple.internet-location", "com.apple.web-internet-location",
                        "com.apple.webarchive", "public.svg-image", "com.apple.alias-file" }))
        return Risk::opensWeb;
    return std::nullopt;
}

std::optional<Risk> kindOfName(const QString &name)
{
    // The sets hold lower-case endings, so "Setup.EXE" has to be looked up as "exe".
    const QString extension = platform::extensionOf(name).toLower();
    if (extension.isEmpty())
        return std::nullopt;
    // Installers run code, the Mac's and this computer's alike; a disk image is mounted, not run.
    if (codeExtensions().contains(extension)
        || (extension != u"dmg" && platform::installerExtensions().contains(extension)))
        return Risk::runsCode;
    if (webExtensions().contains(extension))
        return Risk::opensWeb;
    // An ending in neither set is judged by its type. A disk image gets this far too, as the
    // installers' test lets it past.
    if (const std::optional<platform::ContentType> type = platform::ContentType::forExtension(extension))
        return kindOf(*type);
    return std::nullopt;
}

bool isRisky(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (kindOfName(name))
        return true;
    // A name without an ending gets no answer from kindOfName, so the type is also looked up from
    // the whole name.
    return kindOf(platform::ContentType::forFileName(name)).has_value();
}

bool isRiskyToHandOver(const QString &path)
{
    if (isRisky(path))
        return true;
    struct stat status { };
    // stat follows links, so a link is judged by its target. Folders usually carry execute bits as
    // well, for searching, hence the demand for a regular file. Mode 0644 ends here with false,
    // 0755 goes on.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        return false;
    // Every file of a vfat or NTFS drive carries an execute bit: only what the file holds decides.
    if (!platform::isOnThisMachine(path))
        return false;
    const auto opened = openForReading(path);
    if (!opened)
        return false;
    char head[4] = {};
    const ssize_t got = ::read(opened->get(), head, sizeof head);
    // The literal is split because E is a hex digit and would otherwise be taken into the \x7f
    // escape. Checking got covers short and failed reads: -1 or 1 fails both tests, while a file
    // holding just "#!" gives 2 and still counts.
    if (got >= 4
        && QByteArrayView(head, 4)
            == QByteArrayView("\x7f"
                              "ELF",
                              4))
        return true;
    return got >= 2 && head[0] == '#' && head[1] == '!';
}

bool sameKind(const QString &first, const QString &second)
{
    const QString a = first.toLower();
    const QString b = second.toLower();
    // Equal endings match even when no type is known for them: "xyz" and "XYZ" are one kind.
    if (a == b)
        return true;
    const std::optional<platform::ContentType> typeA = platform::ContentType::forExtension(a);
    const std::optional<platform::ContentType> typeB = platform::ContentType::forExtension(b);
    // Different endings need one shared, declared type; asking typeA alone is enough, since typeB
    // must equal it.
    return typeA && typeB && typeA->isDeclared() && *typeA == *typeB;
}

bool isUndeclaredEnding(const QString &extension)
{
    const QString lower = extension.toLower();
    // Answered before the lookup, so the result for Markdown does not depend on the content types.
    if (markdownExtensions().contains(lower))
        return false;
    const std::optional<platform::ContentType> type = platform::ContentType::forExtension(lower);
    return !type || !type->isDeclared();
}

} // namespace orvane::tools::handOver
