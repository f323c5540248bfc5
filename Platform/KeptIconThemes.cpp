#include "Platform/KeptIconThemes.h"

#include "OrvaneCore/ByteReader.h"
#include "OrvaneCore/FileReading.h"
#include "Platform/FileTree.h"
#include "Platform/OpenFolder.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform::keptthemes {

namespace {

// The layout's mark and number; a file of another layout (an older or newer build's) is read as none.
constexpr char layoutMark[8] = { 'O', 'Q', 'T', 'H', 'E', 'M', 'E', 'S' };
constexpr quint32 layoutNumber = 1;
// Written in this computer's byte order: a file from a computer of the other order is refused by it.
constexpr quint32 orderProbe = 0x01020304;
// Against damage (a cut write, a bad block), not against another user, whom the file's owner and mode
// keep out: the quickest of Qt's digests, as a later start reads the whole file.
constexpr auto digestKind = QCryptographicHash::Md4;
constexpr qsizetype pathLimit = 4096;
constexpr qsizetype nameLimit = 255; // the longest name Linux file systems hold
constexpr qsizetype textLimit = 4096; // a theme's name or a folder's relative path in an index
constexpr qsizetype indexLimit = 4096; // the themes inherited and the folders of one index

enum class Found : quint8 { nothing = 0, unreadable = 1, listed = 2 };

template <typename T> void put(QByteArray &bytes, T value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void putBytes(QByteArray &bytes, QByteArrayView part)
{
    put(bytes, quint32(part.size()));
    bytes.append(part);
}

void putStamp(QByteArray &bytes, const IconThemeDisk::Stamp &stamp)
{
    put(bytes, stamp.modified);
    put(bytes, stamp.changed);
    put(bytes, stamp.inode);
    put(bytes, stamp.device);
    put(bytes, stamp.size);
}

void putNames(QByteArray &bytes, const std::vector<QByteArrayView> &names)
{
    put(bytes, quint32(names.size()));
    for (const QByteArrayView name : names) {
        put(bytes, quint16(name.size()));
        bytes.append(name);
    }
}

// What a reader would refuse is never written: the file would be read as none at all.
bool keepable(const QByteArray &path)
{
    return !path.isEmpty() && path.size() <= pathLimit && path.front() == '/' && !path.contains('\0');
}

bool keepable(const ThemeIndex &index)
{
    const auto text = [](const QString &each) {
        const QByteArray bytes = each.toUtf8();
        return bytes.size() <= textLimit && !bytes.contains('\0');
    };
    return qsizetype(index.inherits.size()) <= indexLimit && qsizetype(index.folders.size()) <= indexLimit
        && std::all_of(index.inherits.cbegin(), index.inherits.cend(), text)
        && std::all_of(index.folders.cbegin(), index.folders.cend(),
                       [&text](const auto &folder) { return text(folder.first); });
}

bool keepable(const std::vector<QByteArrayView> &names)
{
    return std::all_of(names.cbegin(), names.cend(), [](QByteArrayView name) {
        return !name.isEmpty() && name.size() <= nameLimit && name != "." && name != ".."
            && !name.contains('/') && !name.contains('\0');
    });
}

// The kept file's values in turn; `ok` stays false once anything ran past the end or broke a bound.
struct Reader : ByteReader {
    // A count of items that each take at least `least` bytes: more than what is left could hold is a
    // damaged count, refused before anything is made for it.
    quint32 count(qsizetype least)
    {
        const auto value = get<quint32>();
        if (ok && qsizetype(value) > (bytes.size() - at) / least)
            ok = false;
        return ok ? value : 0;
    }
    QString path()
    {
        const QByteArray path = take(get<quint32>()).toByteArray();
        if (!ok || !keepable(path)) {
            ok = false;
            return {};
        }
        return QFile::decodeName(path);
    }
    IconThemeDisk::Stamp stamp()
    {
        IconThemeDisk::Stamp stamp;
        stamp.modified = get<qint64>();
        stamp.changed = get<qint64>();
        stamp.inode = get<quint64>();
        stamp.device = get<quint64>();
        stamp.size = get<qint64>();
        return stamp;
    }
    std::vector<QByteArrayView> names()
    {
        std::vector<QByteArrayView> names(count(sizeof(quint16) + 1));
        for (QByteArrayView &name : names)
            name = take(get<quint16>());
        if (!ok || !keepable(names)) {
            ok = false;
            return {};
        }
        return names;
    }
    QString text()
    {
        const QByteArrayView part = take(get<quint32>());
        if (!ok || part.size() > textLimit || part.contains('\0')) {
            ok = false;
            return {};
        }
        return QString::fromUtf8(part);
    }
    ThemeIndex index()
    {
        ThemeIndex index;
        const quint32 inherits = count(sizeof(quint32));
        for (quint32 each = 0; each < inherits && ok && each < indexLimit; ++each)
            index.inherits.append(text());
        const quint32 folders = count(sizeof(quint32) + sizeof(qint32));
        for (quint32 each = 0; each < folders && ok && each < indexLimit; ++each) {
            QString folder = text();
            index.folders.emplace_back(std::move(folder), get<qint32>());
        }
        if (inherits > indexLimit || folders > indexLimit)
            ok = false;
        return index;
    }
};

// Counts the entries written after it, once they are.
struct CountSlot {
    QByteArray &bytes;
    qsizetype at = bytes.size();
    quint32 count = 0;
    explicit CountSlot(QByteArray &into)
        : bytes(into)
    {
        put(bytes, quint32(0));
    }
    ~CountSlot() { std::memcpy(bytes.data() + at, &count, sizeof count); }
};

} // namespace

QByteArray encode(const Contents &contents)
{
    QByteArray bytes(layoutMark, sizeof layoutMark);
    put(bytes, layoutNumber);
    put(bytes, orderProbe);
    {
        CountSlot written(bytes);
        for (const Folder &folder : contents.folders) {
            const QByteArray path = QFile::encodeName(folder.path);
            if (!keepable(path) || !keepable(folder.files) || !keepable(folder.folders))
                continue;
            ++written.count;
            putBytes(bytes, path);
            const Found found = !folder.stamp ? Found::nothing
                : folder.listed               ? Found::listed
                                              : Found::unreadable;
            put(bytes, quint8(found));
            if (folder.stamp)
                putStamp(bytes, *folder.stamp);
            if (found == Found::listed) {
                putNames(bytes, folder.files);
                putNames(bytes, folder.folders);
            }
        }
    }
    {
        CountSlot written(bytes);
        for (const Index &index : contents.indexes) {
            const QByteArray path = QFile::encodeName(index.path);
            if (!keepable(path) || !keepable(index.index))
                continue;
            ++written.count;
            putBytes(bytes, path);
            putStamp(bytes, index.stamp);
            put(bytes, quint32(index.index.inherits.size()));
            for (const QString &theme : index.index.inherits)
                putBytes(bytes, theme.toUtf8());
            put(bytes, quint32(index.index.folders.size()));
            for (const auto &[folder, size] : index.index.folders) {
                putBytes(bytes, folder.toUtf8());
                put(bytes, qint32(size));
            }
        }
    }
    bytes += QCryptographicHash::hash(bytes, digestKind);
    return bytes;
}

std::optional<Contents> decode(QByteArray bytes)
{
    const qsizetype digestSize = QCryptographicHash::hashLength(digestKind);
    if (bytes.size() < digestSize || bytes.size() > fileLimit)
        return std::nullopt;
    const qsizetype body = bytes.size() - digestSize;
    // A damaged or cut file does not match its digest.
    if (QCryptographicHash::hash(QByteArrayView(bytes).first(body), digestKind)
        != QByteArrayView(bytes).sliced(body))
        return std::nullopt;
    Contents contents;
    contents.bytes = std::move(bytes);
    Reader reader { { QByteArrayView(contents.bytes).first(body) } };
    if (reader.take(sizeof layoutMark) != QByteArrayView(layoutMark, sizeof layoutMark)
        || reader.get<quint32>() != layoutNumber || reader.get<quint32>() != orderProbe)
        return std::nullopt;
    // The least each entry takes: a path's length and one byte of it, and what follows it.
    contents.folders.resize(reader.count(sizeof(quint32) + 1 + sizeof(quint8)));
    for (Folder &folder : contents.folders) {
        folder.path = reader.path();
        const auto found = reader.get<quint8>();
        if (found > quint8(Found::listed))
            return std::nullopt;
        if (found != quint8(Found::nothing))
            folder.stamp = reader.stamp();
        folder.listed = found == quint8(Found::listed);
        if (folder.listed) {
            folder.files = reader.names();
            folder.folders = reader.names();
        }
        if (!reader.ok)
            return std::nullopt;
    }
    contents.indexes.resize(reader.count(3 * sizeof(quint32) + 1 + 5 * sizeof(qint64)));
    for (Index &index : contents.indexes) {
        index.path = reader.path();
        index.stamp = reader.stamp();
        index.index = reader.index();
        if (!reader.ok)
            return std::nullopt;
    }
    if (!reader.ok || !reader.atEnd())
        return std::nullopt;
    return contents;
}

std::optional<Contents> read(const QString &folder, const char *name)
{
    const auto opened = openFolderRefusingLinks(folder);
    const auto *open = std::get_if<FolderRef>(&opened);
    if (!open)
        return std::nullopt;
    Expected<OpenedFile, FileReadFailure> file = openFileToRead(
        (*open)->descriptor(), name, { .links = FileToRead::Links::refuse, .sizeLimit = fileLimit });
    // Only this user's own file, which no one else could have written into.
    if (!file || file->facts.st_uid != ::geteuid() || (file->facts.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return std::nullopt;
    Expected<QByteArray, FileReadFailure> bytes = readToEnd(*file, fileLimit);
    if (!bytes)
        return std::nullopt;
    return decode(std::move(bytes).value());
}

bool write(const QString &folder, const char *name, const Contents &contents)
{
    auto opened = openOrMakeFolder(folder);
    const auto *open = std::get_if<FolderRef>(&opened);
    if (!open)
        return false;
    ::fchmod((*open)->descriptor(), 0700);
    const QByteArray bytes = encode(contents);
    return bytes.size() <= fileLimit && replaceFileAt((*open)->descriptor(), name, bytes, 0600) == 0;
}

} // namespace orvane::platform::keptthemes
