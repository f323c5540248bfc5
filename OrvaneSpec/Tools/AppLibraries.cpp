#include "OrvaneSpec/Tools/AppLibraries.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvane::appLibraries {

const QSet<QString> &packageExtensions()
{
    static const QSet<QString> extensions { "photoslibrary", "photolibrary", "migratedphotolibrary",
                                            "aplibrary",     "musiclibrary", "tvlibrary",
                                            "imovielibrary", "fcpbundle" };
    return extensions;
}

const QHash<QString, QString> &libraryFolderApps()
{
    static const QHash<QString, QString> apps { { QStringLiteral("photo booth library"),
                                                  QStringLiteral("com.apple.PhotoBooth") } };
    return apps;
}

const QSet<QString> &libraryFolderNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (auto it = libraryFolderApps().cbegin(); it != libraryFolderApps().cend(); ++it)
            set.insert(it.key());
        return set;
    }();
    return names;
}

namespace {
// Every whole-name library is this long in UTF-8 ("photo booth library").
constexpr size_t folderNameBytes = 19;
// No package extension is longer than this, dot included.
constexpr size_t longestExtensionBytes = 24;

// The texts of a set as bytes, for the test a walk makes of every name: a set's own look-up wants a
// text made of the name, and going through its buckets costs more than the few comparisons.
std::vector<QByteArray> asBytes(const QSet<QString> &texts)
{
    std::vector<QByteArray> bytes;
    for (const QString &text : texts)
        bytes.push_back(text.toUtf8());
    return bytes;
}

bool isAmong(const std::vector<QByteArray> &table, const char *lower, size_t size)
{
    return std::any_of(table.cbegin(), table.cend(), [&](const QByteArray &entry) {
        return size_t(entry.size()) == size && std::memcmp(entry.constData(), lower, size) == 0;
    });
}
} // namespace

bool isLibraryName(QStringView name)
{
    if (libraryFolderNames().contains(name.toString().toLower()))
        return true;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return false; // no extension, or a hidden name such as ".photoslibrary"
    return packageExtensions().contains(name.mid(dot + 1).toString().toLower());
}

bool isLibraryName(const char *name)
{
    const size_t length = std::strlen(name);
    if (length == folderNameBytes) {
        // Lowered in place when ASCII, as the extension below ("IMG_2024.05.123.JPG" is as long).
        char lower[folderNameBytes];
        bool ascii = true;
        for (size_t i = 0; i < length && ascii; ++i) {
            const auto byte = static_cast<unsigned char>(name[i]);
            ascii = byte < 0x80;
            lower[i] = byte >= 'A' && byte <= 'Z' ? char(byte + ('a' - 'A')) : char(byte);
        }
        static const std::vector<QByteArray> names = asBytes(libraryFolderNames());
        if (ascii ? isAmong(names, lower, length) : isLibraryName(QString::fromUtf8(name, qsizetype(length))))
            return true;
    }
    const char *dot = std::strrchr(name, '.');
    if (dot == nullptr || dot == name || size_t(name + length - dot) > longestExtensionBytes)
        return false;
    // Asked of every item a walk meets: an ASCII extension (nearly all) is lowered in place, without
    // making a text; any other takes the full lowering, which may make ASCII of it.
    char lower[longestExtensionBytes];
    qsizetype size = 0;
    for (const char *c = dot + 1; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x80)
            return packageExtensions().contains(QString::fromUtf8(dot + 1).toLower());
        lower[size++] = byte >= 'A' && byte <= 'Z' ? char(byte + ('a' - 'A')) : char(byte);
    }
    static const std::vector<QByteArray> known = asBytes(packageExtensions());
    return isAmong(known, lower, size_t(size));
}

bool isInsideLibrary(QStringView path)
{
    for (QStringView part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (isLibraryName(part))
            return true;
    }
    return false;
}

std::optional<QString> bundleID(QStringView libraryName)
{
    const auto found = libraryFolderApps().constFind(libraryName.toString().toLower());
    if (found == libraryFolderApps().cend())
        return std::nullopt;
    return *found;
}

} // namespace orvane::appLibraries
