// The thumbnail helper and the freedesktop cache: a picture made by the helper is stored where and as
// the file manager expects it, the picture kept whole whatever its kind; a stale entry is ignored;
// damaged and hostile files give no picture and take only the helper down; a helper that hangs is
// stopped; one helper serves many pictures, and one that crashes or hangs on a picture costs that picture
// only.
#include "OrvaneDesign/Files/ThumbnailMaker.h"

#include "OrvaneCore/AddressSanitizer.h"
#include "Platform/ThumbnailCachePaths.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utime.h>
#include <zlib.h>

namespace orvane::design {
namespace {

class ThumbnailMakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options = ThumbnailMaker::Options::forSandbox(support.path());
        ASSERT_TRUE(QFileInfo::exists(options.helper)) << options.helper.toStdString();
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString picture(const QString &name, QSize size, const char *format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    std::optional<QImage> make(const QString &path, int pixels = 128)
    {
        return ThumbnailMaker::runHelper(options, path, {}, pixels, CancellationFlag()).image;
    }

    QTemporaryDir files;
    QTemporaryDir support;
    ThumbnailMaker::Options options;
};

// The helper is the program's own: beside it or in its installed helper folder, never where a build
// once left one.
TEST(ThumbnailHelperTest, IsFoundBesideTheProgramOrInItsInstalledFolderOnly)
{
    const QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath(QStringLiteral("usr/bin"));
    const QString beside = QDir(program).filePath(QStringLiteral("orvane-thumbnailer"));
    const QString installed = QDir::cleanPath(
        QDir(program).filePath(QStringLiteral(ORVANE_HELPER_FROM_PROGRAM "/orvane-thumbnailer")));
    ASSERT_TRUE(installed.startsWith(root.path()));
    struct Case {
        bool besideIsThere;
        bool installedIsThere;
        QString found;
    };
    const Case cases[] = {
        { true, true, beside },
        { false, true, installed },
        { true, false, beside },
        { false, false, beside },
    };
    for (const Case &each : cases) {
        for (const auto &[path, there] :
             { std::pair { beside, each.besideIsThere }, std::pair { installed, each.installedIsThere } }) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            ASSERT_TRUE(there ? file.open(QIODevice::WriteOnly) : !file.exists() || file.remove());
        }
        EXPECT_EQ(ThumbnailMaker::Options::helperFor(program), each.found)
            << each.besideIsThere << each.installedIsThere;
    }
    // The test program's own folder is laid out the same way: its helper is there.
    EXPECT_TRUE(QFileInfo::exists(ThumbnailMaker::Options::forHome().helper));
}

TEST_F(ThumbnailMakerTest, APictureMadeHereIsValidByTheFreedesktopKeys)
{
    const QString path = picture(QStringLiteral("wide picture.png"), QSize(400, 200), "png");
    const std::optional<QImage> made = make(path, 200);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->size(), QSize(256, 128)) << "fitted into the large size";

    const QString stored = ThumbnailMaker::cachedPath(options.cacheRoot, path, 200);
    EXPECT_TRUE(stored.contains(QStringLiteral("/thumbnails/large/")));
    QFile png(stored);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QHash<QByteArray, QByteArray> texts = ThumbnailMaker::pngTexts(png.readAll());
    EXPECT_EQ(texts.value("Thumb::URI"), QUrl::fromLocalFile(path).toEncoded());
    struct stat file { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
    EXPECT_EQ(texts.value("Thumb::MTime"), QByteArray::number(qint64(file.st_mtime)));
    EXPECT_EQ(QFileInfo(stored).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser);
    EXPECT_TRUE(ThumbnailMaker::readCached(options.cacheRoot, path, 200));

    // The file changes: the entry names an older modification time and is no longer valid.
    const utimbuf later { file.st_atime, file.st_mtime + 60 };
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &later), 0);
    EXPECT_FALSE(ThumbnailMaker::readCached(options.cacheRoot, path, 200));
    // An entry of the cache names another file: not taken either.
    const QString other = picture(QStringLiteral("other.png"), QSize(10, 10), "png");
    ASSERT_TRUE(QFile::copy(stored, ThumbnailMaker::cachedPath(options.cacheRoot, other, 200)));
    EXPECT_FALSE(ThumbnailMaker::readCached(options.cacheRoot, other, 200));
    // Nor a link put at an entry's name, though it leads to a valid entry.
    const QString third = picture(QStringLiteral("third.png"), QSize(10, 10), "png");
    ASSERT_TRUE(make(third, 200));
    const QString thirdEntry = ThumbnailMaker::cachedPath(options.cacheRoot, third, 200);
    const QString aside = thirdEntry + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(thirdEntry, aside));
    ASSERT_TRUE(QFile::link(aside, thirdEntry));
    EXPECT_FALSE(ThumbnailMaker::readCached(options.cacheRoot, third, 200));
}

// The PNG rows of an entry, each with its filter byte in front; none when the PNG is damaged.
std::optional<QByteArray> pngRows(const QByteArray &png, qsizetype expected)
{
    QByteArray compressed;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto byte = [&png](qsizetype i) { return quint32(quint8(png[i])); };
        const quint32 length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (png.sliced(at + 4, 4) == "IDAT")
            compressed += png.sliced(at + 8, length);
        at += 12 + qsizetype(length);
    }
    QByteArray rows(expected, '\0');
    uLongf size = uLongf(rows.size());
    if (::uncompress(reinterpret_cast<Bytef *>(rows.data()), &size,
                     reinterpret_cast<const Bytef *>(compressed.constData()), uLong(compressed.size()))
            != Z_OK
        || size != uLongf(expected))
        return std::nullopt;
    return rows;
}

// What the helper writes keeps the picture as it was decoded, whatever its kind: its pixels, its
// transparency (not premultiplied in the file), grey as grey, its colour space; and it is written the fast
// way, every row after the first predicted from the row above.
TEST_F(ThumbnailMakerTest, APictureIsWrittenWholeAndFastWhateverItsKind)
{
    struct Case {
        const char *name;
        QImage::Format format;
        QColorSpace space;
        int channels; // in the PNG's rows
    };
    const Case cases[] = {
        { "opaque.png", QImage::Format_RGB32, QColorSpace(), 3 },
        { "see-through.png", QImage::Format_ARGB32, QColorSpace(), 4 },
        { "grey.png", QImage::Format_Grayscale8, QColorSpace(), 1 },
        { "wide gamut.png", QImage::Format_RGB32, QColorSpace(QColorSpace::DisplayP3), 3 },
    };
    const QSize size(64, 48);
    for (const Case &each : cases) {
        QImage source(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                source.setPixel(x, y, qRgba(x * 4, y * 5, (x + y) * 2, 40 + x * 3));
        source = source.convertToFormat(each.format);
        if (each.space.isValid())
            source.setColorSpace(each.space);
        const QString path = files.filePath(QString::fromLatin1(each.name));
        ASSERT_TRUE(source.save(path, "png")) << each.name;

        const std::optional<QImage> made = make(path);
        ASSERT_TRUE(made) << each.name;
        QFile entry(ThumbnailMaker::cachedPath(options.cacheRoot, path, 128));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << each.name;
        const QByteArray png = entry.readAll();
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(png, "png")) << each.name;
        for (const QImage &image : { *made, stored }) {
            ASSERT_EQ(image.size(), size) << each.name;
            EXPECT_EQ(image.hasAlphaChannel(), source.hasAlphaChannel()) << each.name;
            EXPECT_EQ(image.isGrayscale(), source.isGrayscale()) << each.name;
            EXPECT_EQ(image.colorSpace(), source.colorSpace()) << each.name;
            for (const QPoint at : { QPoint(0, 0), QPoint(17, 9), QPoint(63, 47) })
                EXPECT_EQ(image.pixel(at), source.pixel(at))
                    << each.name << " at " << at.x() << "," << at.y();
        }
        const qsizetype rowBytes = 1 + qsizetype(size.width()) * each.channels;
        const std::optional<QByteArray> rows = pngRows(png, rowBytes * size.height());
        ASSERT_TRUE(rows) << each.name;
        for (int y = 1; y < size.height(); ++y)
            EXPECT_EQ(int(rows->at(y * rowBytes)), 2) << each.name << ": row " << y << "'s filter";
    }
}

TEST_F(ThumbnailMakerTest, DamagedAndHostileFilesGiveNoPicture)
{
    QByteArray jpeg;
    {
        const QString path = picture(QStringLiteral("full.jpg"), QSize(300, 300), "jpg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        jpeg = file.readAll();
    }
    QByteArray corrupt = jpeg.left(40) + QByteArray(200, '\xff');
    // A huge picture that compresses to almost nothing: decoding it whole would need gigabytes.
    const QString bomb = files.filePath(QStringLiteral("bomb.png"));
    {
        QImage huge(20'000, 20'000, QImage::Format_Mono);
        huge.fill(0);
        ASSERT_TRUE(huge.save(bomb, "png"));
    }
    const QString paths[] = {
        write(QStringLiteral("corrupt.jpg"), corrupt),
        write(QStringLiteral("truncated.pdf"),
              "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Ty"),
        write(QStringLiteral("empty.png"), {}),
        bomb,
    };
    for (const QString &path : paths) {
        const ThumbnailMade made = ThumbnailMaker::runHelper(options, path, {}, 128, CancellationFlag());
        EXPECT_FALSE(made.image) << path.toStdString();
        EXPECT_TRUE(made.lasting) << "a file that cannot be pictured stays so: " << path.toStdString();
        EXPECT_FALSE(QFile::exists(ThumbnailMaker::cachedPath(options.cacheRoot, path, 128)))
            << path.toStdString();
    }
    EXPECT_FALSE(ThumbnailMaker::runHelper(options, {}, corrupt, 128, CancellationFlag()).image);
    const std::optional<QImage> fromBytes
        = ThumbnailMaker::runHelper(options, {}, jpeg, 64, CancellationFlag()).image;
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->size(), QSize(128, 128)) << "the smallest size folder holds 128 pixels";
}

TEST_F(ThumbnailMakerTest, AHelperThatHangsIsStopped)
{
    const QString hanging = write(QStringLiteral("hang.sh"), "#!/bin/sh\nexec sleep 600\n");
    QFile::setPermissions(hanging, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    options.helper = hanging;
    options.timeLimit = std::chrono::milliseconds(300);
    const ThumbnailMade late = ThumbnailMaker::runHelper(
        options, picture(QStringLiteral("p.png"), QSize(10, 10), "png"), {}, 128, CancellationFlag());
    EXPECT_FALSE(late.image);
    EXPECT_FALSE(late.lasting) << "out of time says nothing about the file";

    // Cancelled before it ends: stopped as well.
    options.timeLimit = std::chrono::milliseconds(600'000);
    CancellationFlag cancel;
    cancel.cancel();
    EXPECT_FALSE(
        ThumbnailMaker::runHelper(options, files.filePath(QStringLiteral("p.png")), {}, 128, cancel).image);
}

// The helper (built with the tests) aborts or hangs on a file whose name holds the mark given in these
// variables.
TEST_F(ThumbnailMakerTest, AHelperThatCrashesOrHangsCostsThatPictureOnly)
{
    ThumbnailMaker::endIdleHelpers();
    qputenv("ORVANE_THUMBNAILER_TEST_CRASH", "crashes-here");
    qputenv("ORVANE_THUMBNAILER_TEST_HANG", "hangs-here");
    options.timeLimit = std::chrono::milliseconds(4'000);
    struct Case {
        QString name;
        bool pictured;
        bool lasting;
        bool sameHelper; // served by the helper of the picture before
    };
    const Case cases[] = {
        { QStringLiteral("first.png"), true, true, false },
        { QStringLiteral("second.png"), true, true, true },
        { QStringLiteral("crashes-here.png"), false, true, true },
        { QStringLiteral("after the crash.png"), true, true, false },
        { QStringLiteral("then.png"), true, true, true },
        { QStringLiteral("hangs-here.png"), false, false, true },
        { QStringLiteral("after the hang.png"), true, true, false },
    };
    int started = ThumbnailMaker::helpersStarted();
    for (const Case &one : cases) {
        const ThumbnailMade made = ThumbnailMaker::runHelper(
            options, picture(one.name, QSize(300, 200), "png"), {}, 128, CancellationFlag());
        EXPECT_EQ(bool(made.image), one.pictured) << one.name.toStdString();
        EXPECT_EQ(made.lasting, one.lasting) << one.name.toStdString();
        const int now = ThumbnailMaker::helpersStarted();
        EXPECT_EQ(now == started, one.sameHelper) << one.name.toStdString();
        started = now;
    }
    qunsetenv("ORVANE_THUMBNAILER_TEST_CRASH");
    qunsetenv("ORVANE_THUMBNAILER_TEST_HANG");
    ThumbnailMaker::endIdleHelpers();
}

// A helper without fonts sends a picture that may draw text on to one with them; both stay for more.
TEST_F(ThumbnailMakerTest, APictureThatDrawsTextIsMadeByAHelperWithFonts)
{
    ThumbnailMaker::endIdleHelpers();
    const QString svg = write(QStringLiteral("label.svg"),
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                              "<rect width=\"200\" height=\"100\" fill=\"white\"/>"
                              "<text x=\"10\" y=\"60\" font-size=\"40\">Label</text></svg>");
    const int before = ThumbnailMaker::helpersStarted();
    const std::optional<QImage> drawn = make(svg);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), QSize(128, 64));
    EXPECT_EQ(ThumbnailMaker::helpersStarted(), before + 2) << "one without fonts, then one with them";
    EXPECT_TRUE(make(svg));
    EXPECT_TRUE(make(picture(QStringLiteral("plain.png"), QSize(20, 20), "png")));
    EXPECT_EQ(ThumbnailMaker::helpersStarted(), before + 2) << "both served again";
    ThumbnailMaker::endIdleHelpers();
}

TEST_F(ThumbnailMakerTest, TheMakerAnswersFromTheCacheAndTheHelperAndNeverForLibraries)
{
    ThumbnailMaker maker(options);
    const QString path = picture(QStringLiteral("photo.jpg"), QSize(640, 480), "jpg");
    const QString library = files.filePath(QStringLiteral("Photos Library.photoslibrary"));
    ASSERT_TRUE(QDir().mkpath(library));
    const QString inside
        = picture(QStringLiteral("Photos Library.photoslibrary/x.png"), QSize(10, 10), "png");
    struct MadeAnswer {
        bool came = false;
        std::optional<QImage> image;
    };
    const auto ask = [&](const QString &file, int pixels) {
        auto answer = std::make_shared<MadeAnswer>();
        maker.make(QUrl::fromLocalFile(file), pixels, false, CancellationFlag(),
                   [answer](ThumbnailMade made) {
                       answer->image = std::move(made.image);
                       answer->came = true;
                   });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->came; }, 20'000));
        return answer->image;
    };
    const std::optional<QImage> first = ask(path, 512);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(512, 384));
    EXPECT_TRUE(QFile::exists(ThumbnailMaker::cachedPath(options.cacheRoot, path, 512)));
    EXPECT_FALSE(ask(inside, 128));
    EXPECT_FALSE(ask(files.filePath(QStringLiteral("missing.png")), 128));
}

// The fail folder the first helper kept in the shared cache is taken by nothing any more: a maker removes
// it before its first picture, through the open "fail" folder. The current one and other programs' stay,
// and a link at the old name goes as a link, what it points at untouched.
TEST_F(ThumbnailMakerTest, TheFirstHelpersFailFolderIsRemovedAndNothingElse)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(outside.filePath(QStringLiteral("kept"))));
    const QString outsideFile = outside.filePath(QStringLiteral("kept/a.png"));
    ASSERT_TRUE(QFile(outsideFile).open(QIODevice::WriteOnly));
    const QString fail = options.cacheRoot + QStringLiteral("/fail/");
    const QString current
        = QFileInfo(platform::thumbnails::failedPath(options.cacheRoot, QStringLiteral("/x"))).path();
    ASSERT_TRUE(current.startsWith(fail)) << current.toStdString();
    const QString folders[] = { fail + QStringLiteral("orvane-thumbnailer/deeper"), current,
                                fail + QStringLiteral("gnome-thumbnail-factory") };
    for (const QString &folder : folders) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile(folder + QStringLiteral("/0123.png")).open(QIODevice::WriteOnly));
    }
    const auto askOnce = [this](ThumbnailMaker &maker) {
        auto came = std::make_shared<std::atomic<bool>>(false);
        maker.make(QUrl::fromLocalFile(files.filePath(QStringLiteral("missing.png"))), 128, false,
                   CancellationFlag(), [came](ThumbnailMade) { *came = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return came->load(); }, 20'000));
    };
    {
        ThumbnailMaker maker(options);
        askOnce(maker);
    }
    EXPECT_FALSE(QFileInfo::exists(fail + QStringLiteral("orvane-thumbnailer"))) << "removed whole";
    EXPECT_TRUE(QFileInfo::exists(current + QStringLiteral("/0123.png"))) << "the current one stays";
    EXPECT_TRUE(QFileInfo::exists(fail + QStringLiteral("gnome-thumbnail-factory/0123.png")))
        << "another program's stays";

    ASSERT_TRUE(
        QFile::link(outside.filePath(QStringLiteral("kept")), fail + QStringLiteral("orvane-thumbnailer")));
    {
        ThumbnailMaker maker(options);
        askOnce(maker);
    }
    EXPECT_FALSE(QFileInfo(fail + QStringLiteral("orvane-thumbnailer")).isSymLink()) << "the link went";
    EXPECT_TRUE(QFileInfo::exists(outsideFile)) << "what it pointed at stays";
}

// A file the helper could not picture is remembered in the cache while it stays as it is: a later start
// asks no helper for it. A changed file is asked again. A movie, whose frame another program makes, is
// never remembered so; without that program no helper is asked for it at all.
TEST_F(ThumbnailMakerTest, AFileWithoutPictureStartsNoHelperAgainUntilItChanges)
{
    ThumbnailMaker::endIdleHelpers();
    const QString broken = write(QStringLiteral("broken.jpg"), QByteArray(80, 'x'));
    const QString movie = write(QStringLiteral("clip.mp4"), QByteArray(80, 'x'));
    // A PATH of its own, with or without a frame program that finds no frame.
    QTemporaryDir programs;
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    const QString framer = programs.filePath(QStringLiteral("ffmpegthumbnailer"));
    {
        QFile script(framer);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 1\n");
    }
    ASSERT_TRUE(QFile::setPermissions(framer, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto ask = [&](const QString &file) {
        auto came = std::make_shared<std::optional<ThumbnailMade>>();
        ThumbnailMaker(options).make(QUrl::fromLocalFile(file), 128, false, CancellationFlag(),
                                     [came](ThumbnailMade made) { *came = std::move(made); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return came->has_value(); }, 20'000));
        ThumbnailMaker::endIdleHelpers();
        return came->has_value() && !(*came)->image && (*came)->lasting;
    };
    const struct {
        QString path;
        bool framer;
        bool remembered;
        int firstHelpers;
        int laterHelpers;
    } cases[] = { { broken, true, true, 1, 0 }, { movie, true, false, 1, 1 }, { movie, false, false, 0, 0 } };
    for (const auto &one : cases) {
        qputenv("PATH", QFile::encodeName(one.framer ? programs.path() : files.path()));
        const QString named = one.path + (one.framer ? QStringLiteral(" with a frame program") : QString());
        const int before = ThumbnailMaker::helpersStarted();
        EXPECT_TRUE(ask(one.path)) << named.toStdString();
        EXPECT_EQ(ThumbnailMaker::helpersStarted(), before + one.firstHelpers) << named.toStdString();
        EXPECT_EQ(ThumbnailMaker::knownWithoutPicture(options.cacheRoot, one.path), one.remembered)
            << named.toStdString();
        EXPECT_TRUE(ask(one.path)) << named.toStdString();
        EXPECT_EQ(ThumbnailMaker::helpersStarted(), before + one.firstHelpers + one.laterHelpers)
            << "asked again: " << named.toStdString();
    }
    EXPECT_FALSE(QFile::exists(ThumbnailMaker::cachedPath(options.cacheRoot, broken, 128)));

    struct stat file { };
    ASSERT_EQ(::stat(QFile::encodeName(broken).constData(), &file), 0);
    const utimbuf later { file.st_atime, file.st_mtime + 60 };
    ASSERT_EQ(::utime(QFile::encodeName(broken).constData(), &later), 0);
    EXPECT_FALSE(ThumbnailMaker::knownWithoutPicture(options.cacheRoot, broken)) << "the file changed";
    const int before = ThumbnailMaker::helpersStarted();
    EXPECT_TRUE(ask(broken));
    EXPECT_EQ(ThumbnailMaker::helpersStarted(), before + 1);
    EXPECT_TRUE(ThumbnailMaker::knownWithoutPicture(options.cacheRoot, broken)) << "remembered as it is now";
}

// Only what the readers report of the file itself is remembered as "no picture": data that is no picture,
// a format none reads. A read error, memory that ran out or a file written while it was read is tried again
// later: nothing is kept for it, neither a picture nor the mark of none. (The helper, built with the tests,
// fails to read, or writes to, a file whose name holds the mark given in these variables.)
TEST_F(ThumbnailMakerTest, OnlyAFileThatIsNoPictureIsRememberedAsOne)
{
    ThumbnailMaker::endIdleHelpers();
    qputenv("ORVANE_THUMBNAILER_TEST_UNREADABLE", "unreadable");
    qputenv("ORVANE_THUMBNAILER_TEST_WRITTEN", "being written");
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    const auto restore = qScopeGuard([&] {
        qunsetenv("ORVANE_THUMBNAILER_TEST_UNREADABLE");
        qunsetenv("ORVANE_THUMBNAILER_TEST_WRITTEN");
        qputenv("ASAN_OPTIONS", sanitizer);
        ThumbnailMaker::endIdleHelpers();
    });
    struct Case {
        const char *what;
        QString path;
        bool lasting; // remembered, and answered as lasting
        bool tightMemory = false;
    };
    QList<Case> cases = {
        { "invalid data", write(QStringLiteral("broken.jpg"), QByteArray(80, 'x')), true },
        { "a format none reads", write(QStringLiteral("words.png"), "plain words, no picture\n"), true },
        { "a read error", picture(QStringLiteral("unreadable.png"), QSize(40, 30), "png"), false },
        { "written while read", picture(QStringLiteral("being written.png"), QSize(40, 30), "png"), false },
        { "invalid while written", write(QStringLiteral("being written.jpg"), QByteArray(80, 'x')), false },
    };
#if ORVANE_ADDRESS_SANITIZER
    // The sanitizer's allocator stands in for the helper's memory limit (which it cannot take): a large
    // allocation fails as it would on a machine short of memory. The declared size is well below the
    // helper's own limit.
    const QString large = files.filePath(QStringLiteral("large.tif"));
    {
        QImage image(3000, 3000, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QImageWriter writer(large, "tiff");
        writer.setCompression(1);
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    }
    cases.append({ "memory that ran out", large, false, true });
#endif
    for (const Case &one : cases) {
        SCOPED_TRACE(one.what);
        if (one.tightMemory) {
            ThumbnailMaker::endIdleHelpers();
            qputenv("ASAN_OPTIONS", sanitizer + ":allocator_may_return_null=1:max_allocation_size_mb=16");
        }
        const ThumbnailMade made = ThumbnailMaker::runHelper(options, one.path, {}, 128, CancellationFlag());
        EXPECT_FALSE(made.image);
        EXPECT_EQ(made.lasting, one.lasting);
        EXPECT_EQ(ThumbnailMaker::knownWithoutPicture(options.cacheRoot, one.path), one.lasting);
        EXPECT_FALSE(QFile::exists(ThumbnailMaker::cachedPath(options.cacheRoot, one.path, 128)));
    }
    // The large picture itself is fine: with memory to spare it is made.
#if ORVANE_ADDRESS_SANITIZER
    ThumbnailMaker::endIdleHelpers();
    qputenv("ASAN_OPTIONS", sanitizer);
    EXPECT_TRUE(make(files.filePath(QStringLiteral("large.tif"))));
#endif
}

// This process's children that run the helper, ended ones that were not reaped included.
QList<qint32> helperChildren()
{
    QList<qint32> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint32 pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.mid(open + 1, close - open - 1) == "orvane-thumbnai" && fields.size() > 1
            && fields.at(1).toInt() == ::getpid())
            found.append(pid);
    }
    return found;
}

// A helper that ends itself after its idle time is reaped when it ends: no defunct helper stays behind
// until the next request, and the next request is served by a fresh one.
TEST_F(ThumbnailMakerTest, AHelperThatEndsItselfIsReaped)
{
    ThumbnailMaker::endIdleHelpers();
    ASSERT_EQ(helperChildren(), QList<qint32> {}) << "no helper is left from before";
    // The helper, built with the tests, ends itself this soon after its last request.
    qputenv("ORVANE_THUMBNAILER_TEST_IDLE_MS", "100");
    const auto restore = qScopeGuard([] {
        qunsetenv("ORVANE_THUMBNAILER_TEST_IDLE_MS");
        ThumbnailMaker::endIdleHelpers();
    });
    const int before = ThumbnailMaker::helpersStarted();
    ASSERT_TRUE(make(picture(QStringLiteral("first.png"), QSize(20, 20), "png")));
    ASSERT_EQ(ThumbnailMaker::helpersStarted(), before + 1) << "a helper made it";
    EXPECT_TRUE(QTest::qWaitFor([] { return helperChildren().isEmpty(); }, 20'000))
        << "left behind: " << QString::number(helperChildren().value(0)).toStdString();
    EXPECT_TRUE(make(picture(QStringLiteral("second.png"), QSize(20, 20), "png")));
    EXPECT_EQ(ThumbnailMaker::helpersStarted(), before + 2) << "a fresh helper served the next";
}

// An idle helper told to end ends by itself, at once: the end of its input reaches it although the
// thread that reaps the idle helpers waits on their sockets meanwhile (a socket another thread waits on
// stays open until that wait returns). Given a minute before it is killed, it is gone long before.
TEST_F(ThumbnailMakerTest, AnIdleHelperToldToEndEndsAtOnce)
{
    ThumbnailMaker::endIdleHelpers();
    ASSERT_EQ(helperChildren(), QList<qint32> {}) << "no helper is left from before";
    ASSERT_TRUE(make(picture(QStringLiteral("first.png"), QSize(20, 20), "png")));
    ASSERT_EQ(helperChildren().size(), 1);
    std::thread ending([] { ThumbnailMaker::endIdleHelpers(std::chrono::minutes(1)); });
    const bool gone = QTest::qWaitFor([] { return helperChildren().isEmpty(); }, 20'000);
    for (const qint32 pid : helperChildren())
        ::kill(pid, SIGKILL);
    ending.join();
    EXPECT_TRUE(gone) << "the helper did not see the end of its input";
}

// A helper that is slow to end holds up no other request: while one is given its time to end, the
// next picture is made by another. The helper, built with the tests, is told to linger at its end
// (until killed) and marks when it has been told; the end is given a minute, so that the request that
// comes meanwhile is over long before it.
TEST_F(ThumbnailMakerTest, AHelperSlowToEndHoldsUpNoOtherRequest)
{
    ThumbnailMaker::endIdleHelpers();
    ASSERT_EQ(helperChildren(), QList<qint32> {}) << "no helper is left from before";
    const QString told = files.filePath(QStringLiteral("told to end"));
    qputenv("ORVANE_THUMBNAILER_TEST_LINGER", QFile::encodeName(told));
    const auto restore = qScopeGuard([] { qunsetenv("ORVANE_THUMBNAILER_TEST_LINGER"); });
    ASSERT_TRUE(make(picture(QStringLiteral("first.png"), QSize(20, 20), "png")));
    const QList<qint32> lingering = helperChildren();
    ASSERT_EQ(lingering.size(), 1);
    qunsetenv("ORVANE_THUMBNAILER_TEST_LINGER"); // the next helper ends when told

    std::atomic<bool> ended = false;
    std::thread ending([&ended] {
        ThumbnailMaker::endIdleHelpers(std::chrono::minutes(1));
        ended = true;
    });
    const auto join = qScopeGuard([&] {
        ::kill(lingering.first(), SIGKILL);
        ending.join();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(told); }, 20'000)) << "the helper was told";

    const int before = ThumbnailMaker::helpersStarted();
    EXPECT_TRUE(make(picture(QStringLiteral("second.png"), QSize(20, 20), "png")));
    EXPECT_EQ(ThumbnailMaker::helpersStarted(), before + 1) << "made by a helper of its own";
    EXPECT_FALSE(ended.load()) << "the lingering helper was still given its time";
    EXPECT_EQ(::kill(lingering.first(), 0), 0) << "and still ran";
}

} // namespace
} // namespace orvane::design
