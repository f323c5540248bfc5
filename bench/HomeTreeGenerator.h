// Makes home-like folder trees for the library benchmarks, in a temporary folder, from a fixed seed, so
// two runs measure the same tree.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace orvane::bench {

struct BenchArguments {
    QString folder; // empty: generate one
    qint64 files = 300'000;
    qint64 sets = 2'000;
    int iterations = 3;
    int threads = 0; // 0: the walk's default
};

// Takes the benchmark's own arguments out of argv: a folder, --files=N, --sets=N, --iterations=N,
// --threads=N (folders listed at once by the walk).
inline BenchArguments takeArguments(int &argc, char **argv)
{
    BenchArguments arguments;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--files="))
            arguments.files = arg.mid(8).toLongLong();
        else if (arg.startsWith("--sets="))
            arguments.sets = arg.mid(7).toLongLong();
        else if (arg.startsWith("--threads="))
            arguments.threads = std::max(1, arg.mid(10).toInt());
        else if (arg.startsWith("--iterations="))
            arguments.iterations = std::max(1, arg.mid(13).toInt());
        else if (!arg.startsWith("--"))
            arguments.folder = QString::fromLocal8Bit(arg);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return arguments;
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline bool sparseFile(const QString &path, qint64 size)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
}

// A size drawn from a log-normal spread: most files a few KiB, some megabytes.
inline qint64 realisticSize(QRandomGenerator &random)
{
    const double u1 = std::max(random.generateDouble(), 1e-12);
    const double u2 = random.generateDouble();
    const double normal = std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
    return std::clamp<qint64>(qint64(std::exp(9.5 + 2.2 * normal)), 0, 2'000'000'000);
}

// `files` files in nested folders under the usual top folders, names with the usual extensions, a few
// downloads carrying their origin address. Contents are sparse: the walk reads facts, not bytes.
inline bool makeWalkTree(const QString &root, qint64 files)
{
    QRandomGenerator random(20'261'216);
    static const char *tops[]
        = { "Documents", "Downloads", "Pictures", "Music", "Movies", "Desktop", "Projects" };
    static const char *extensions[]
        = { "pdf", "jpg", "png", "txt", "docx", "mp3", "mov", "zip", "md", "xlsx", "heic", "json" };
    QStringList folders;
    for (const char *top : tops)
        folders.append(root + u'/' + QLatin1String(top));
    // About 12 files a folder, folders nested up to six deep.
    const qint64 folderCount = std::max<qint64>(files / 12, qint64(std::size(tops)));
    while (folders.size() < folderCount) {
        const QString parent = folders.at(random.bounded(int(folders.size())));
        if (parent.count(u'/') - root.count(u'/') >= 6)
            continue;
        folders.append(parent + QStringLiteral("/folder %1").arg(folders.size()));
    }
    for (const QString &folder : folders)
        if (!QDir().mkpath(folder))
            return false;
    for (qint64 i = 0; i < files; ++i) {
        const QString folder = folders.at(random.bounded(int(folders.size())));
        const QString path = folder
            + QStringLiteral("/file %1.%2")
                  .arg(i)
                  .arg(QLatin1String(extensions[random.bounded(int(std::size(extensions)))]));
        if (!sparseFile(path, realisticSize(random)))
            return false;
        if (folder.contains(QLatin1String("/Downloads")) && random.bounded(3) == 0) {
            const QByteArray url = "https://files.example" + QByteArray::number(i % 50) + ".com/download/"
                + QByteArray::number(i);
            ::setxattr(QFile::encodeName(path).constData(), "user.xdg.origin.url", url.constData(),
                       size_t(url.size()), 0);
        }
    }
    return true;
}

inline QByteArray randomBytes(QRandomGenerator &random, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// `sets` groups of two or three equal files of at least 51,200 bytes spread over nested folders, plus as
// many files of a size some group has but other contents (half of them equal in the first 16 KiB), and
// small files that are never candidates. No hidden folders, no Library, no projects, no hard links.
inline bool makeDuplicateTree(const QString &root, qint64 sets)
{
    QRandomGenerator random(51'200);
    QStringList folders;
    for (const char *top : { "Documents", "Downloads", "Pictures", "Desktop" })
        for (int i = 0; i < 20; ++i)
            folders.append(root
                           + QStringLiteral("/%1/box %2/inner %3").arg(QLatin1String(top)).arg(i).arg(i % 4));
    for (const QString &folder : folders)
        if (!QDir().mkpath(folder))
            return false;
    auto place = [&](qint64 n) -> QString {
        return folders.at(random.bounded(int(folders.size()))) + QStringLiteral("/item %1.bin").arg(n);
    };
    qint64 n = 0;
    for (qint64 s = 0; s < sets; ++s) {
        const qint64 size = 51'200 + random.bounded(80'000) * 4;
        const QByteArray content = randomBytes(random, size);
        const int copies = 2 + int(random.bounded(2));
        for (int c = 0; c < copies; ++c)
            if (!writeFile(place(n++), content))
                return false;
        QByteArray decoy = content;
        const qint64 at = s % 2 ? size - 1 : 20'000 + random.bounded(int(size - 40'000));
        decoy[at] = char(decoy[at] ^ 0x5a);
        if (!writeFile(place(n++), decoy))
            return false;
    }
    for (qint64 i = 0; i < sets; ++i)
        if (!writeFile(place(n++), randomBytes(random, 4'096 + random.bounded(40'000))))
            return false;
    // Written back before measuring, as the files of a home folder are: dropping pages that are still
    // dirty from the cache would first write them.
    ::sync();
    return true;
}

// The folder to measure: the given one, or a walk tree of `arguments.files` files made in `temporary`.
// False when the tree could not be made.
inline bool treeToMeasure(BenchArguments &arguments, const QString &temporary)
{
    if (!arguments.folder.isEmpty())
        return true;
    arguments.folder = temporary;
    std::printf("making a tree of %lld files in %s\n", arguments.files, qPrintable(arguments.folder));
    if (makeWalkTree(arguments.folder, arguments.files))
        return true;
    std::fprintf(stderr, "could not make the tree\n");
    return false;
}

} // namespace orvane::bench
