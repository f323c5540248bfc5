/*
 * Checks what the inspector shows of chosen files: the texts made from single facts, the facts
 * read from disk, the rows built from them, the model that brings them together and the choice of
 * what fills the preview box. The text functions run through tables of inputs, while
 * FileDetails::readNow works on real files in a temporary folder. InspectorModel shows the disk's
 * facts first and adds those of a slower reader when they come in. That reader runs away from the
 * test's thread, so the test can hold it back with a semaphore and let an older answer arrive
 * after a newer one.
 */
#include "HeldLibrary.h"
#include "OrvaneHomeUI/Inspector/FileDetails.h"
#include "OrvaneHomeUI/Inspector/InspectorModel.h"
#include "OrvaneHomeUI/Inspector/InspectorPreview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <semaphore>
#include <sys/xattr.h>

namespace orvane::homeui {
namespace {

using test::file;

// ---- file details ----------------------------------------------------------------------------------

TEST(FileDetailsTest, PureTexts)
{
    const test::DefaultLocale locale(test::english());
    using D = FileDetails;
    // The make goes in front of the model unless the model already carries it, compared without
    // regard to case. Blank texts count as missing and surrounding white space is trimmed; with
    // neither text there is no camera at all.
    const std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>> cameras[] = {
        { "Acme", "Acme Z9", "Acme Z9" },
        { "Acme", "Z9", "Acme Z9" },
        { "  ", "Z9", "Z9" },
        { "ACME", "Acme Z9", "Acme Z9" },
        { std::nullopt, std::nullopt, std::nullopt },
        { "Acme\n", std::nullopt, "Acme" },
    };
    for (const auto &[make, model, text] : cameras)
        EXPECT_EQ(D::cameraText(make, model), text);

    // Parts that are missing or zero are left out, and with none left there is no text. 0.004 s is
    // shown as 1/250 because 1 / 0.004 = 250.
    EXPECT_EQ(D::exposureText(1.8, 0.004, 200), QStringLiteral("ƒ/1.8 · 1/250 s · ISO 200"));
    EXPECT_EQ(D::exposureText(0, 2.5, 0), QStringLiteral("2.5 s"));
    EXPECT_EQ(D::exposureText(11, std::nullopt, std::nullopt), QStringLiteral("ƒ/11"));
    EXPECT_EQ(D::exposureText(std::nullopt, std::nullopt, std::nullopt), std::nullopt);
    // From one second up the time is given in seconds, below that as a fraction with the rounded
    // reciprocal, so a third of a second becomes 1/3 s. Zero and negative times have no text.
    const std::pair<double, std::optional<QString>> shutters[]
        = { { 1, "1.0 s" },       { 15, "15 s" },   { 0, std::nullopt },
            { -1, std::nullopt }, { 0.5, "1/2 s" }, { 1.0 / 3, "1/3 s" } };
    for (const auto &[seconds, text] : shutters)
        EXPECT_EQ(D::shutterText(seconds), text) << seconds;

    // Seconds are rounded before they are split up, so 59.5 carries over to 1:00. Hours appear
    // once there is at least one and are not limited to two digits: 360000 / 3600 = 100. Negative
    // and not-a-number values read as 0:00.
    const std::pair<double, const char *> durations[]
        = { { 3723.4, "1:02:03" }, { 59.5, "1:00" },         { -3, "0:00" },
            { 245, "4:05" },       { std::nan(""), "0:00" }, { 360000, "100:00:00" } };
    for (const auto &[seconds, text] : durations)
        EXPECT_EQ(D::durationText(seconds), QString::fromUtf8(text)) << seconds;

    // The fraction is cut off and not rounded: 4032.9 stays 4,032.
    EXPECT_EQ(D::dimensionsText(4032.9, 3024), QStringLiteral("4,032 × 3,024"));
    const std::pair<const char *, std::optional<QString>> hosts[] = {
        { "https://www.example.com/a", "example.com" },
        { "http://files.example.org", "files.example.org" },
        { "not an address", std::nullopt },
        { "mailto:someone@example.com", std::nullopt },
    };
    for (const auto &[address, host] : hosts)
        EXPECT_EQ(D::hostText(QString::fromUtf8(address)), host) << address;

    // Folders inside the home folder are named from there and others from the root. A slash at the
    // end of the home path makes no difference, and the root itself has no parts to name.
    EXPECT_EQ(D::folderText("/home/me", "/home/me/"), QStringLiteral("Home"));
    EXPECT_EQ(D::folderText("/home/me/Documents/Work", "/home/me"), QStringLiteral("Documents › Work"));
    EXPECT_EQ(D::folderText("/media/Disk/Photos", "/home/me"), QStringLiteral("media › Disk › Photos"));
    EXPECT_EQ(D::folderText("/", "/home/me"), QString());

    // Picture dates put colons between year, month and day as well. Nineteen characters cover date
    // and time, which leaves a time zone suffix, if there is one, out of the comparison.
    EXPECT_EQ(D::takenDate("2024:03:05 14:15:16")->toString(Qt::ISODate).left(19),
              QStringLiteral("2024-03-05T14:15:16"));
    EXPECT_EQ(D::takenDate("yesterday"), std::nullopt);
}

TEST(FileDetailsTest, PictureAndMediaFacts)
{
    FileDetails photo;
    FileDetails::ImageFacts facts;
    facts.width = 4032;
    facts.height = 3024;
    // Orientation 6 means the picture is shown turned by a quarter, so width and height change
    // places: 4032 × 3024 becomes 3024 × 4032.
    facts.orientation = 6;
    facts.lensModel = QStringLiteral("  50mm f/1.8 ");
    photo.applyImageFacts(facts);
    EXPECT_EQ(photo.dimensions, std::pair(3024.0, 4032.0));
    EXPECT_EQ(photo.lens, QStringLiteral("50mm f/1.8"));
    // Media facts fill gaps and do not replace what is there. The photo keeps its dimensions and
    // gains a duration, while the song below has no dimensions yet and takes them from here.
    photo.applyMediaFacts({ 12.5, std::pair(640.0, 480.0), QStringLiteral("T"), std::nullopt, std::nullopt });
    EXPECT_EQ(photo.dimensions, std::pair(3024.0, 4032.0)); // the picture's own dimensions stay
    EXPECT_EQ(photo.duration, 12.5);

    FileDetails song;
    song.applyMediaFacts({ std::nullopt, std::pair(1.0, 2.0), QStringLiteral("Title"),
                           QStringLiteral("Artist"), QStringLiteral("Album") });
    EXPECT_EQ(song.dimensions, std::pair(1.0, 2.0));
    EXPECT_EQ(song.artist, QStringLiteral("Artist"));
}

TEST(FileDetailsTest, ReadsTheDiskWithTheRecordAsFallBack)
{
    QTemporaryDir home;
    const QString root = QDir(home.path()).canonicalPath();
    // The box ends up with three entries: the folder "inner", one.txt and .hidden. The count
    // expected below is 2, since hidden files are not counted.
    QDir(root).mkpath(QStringLiteral("box/inner"));
    for (const char *name : { "box/.hidden", "box/one.txt" }) {
        QFile made(root + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("12345");
    }
    const FileDetails box = FileDetails::readNow(root + QStringLiteral("/box"), std::nullopt);
    EXPECT_TRUE(box.isFolder);
    EXPECT_EQ(box.kind, QStringLiteral("Folder"));
    EXPECT_EQ(box.itemCount, 2);
    // A folder gets a count of its items in place of a size.
    EXPECT_EQ(box.size, std::nullopt);
    EXPECT_EQ(box.folder, root);

    const QString text = root + QStringLiteral("/box/one.txt");
    const QByteArray origin = "https://www.example.com/one.txt";
    ::setxattr(text.toUtf8().constData(), "user.xdg.origin.url", origin.constData(), size_t(origin.size()),
               0);
    // The record says 999 bytes but the file holds 5, and the disk's value wins. The time of last
    // opening is taken from the record.
    FileItem record = file(text, 999);
    record.lastOpened = QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);
    const FileDetails one = FileDetails::readNow(text, record);
    EXPECT_FALSE(one.isFolder);
    EXPECT_EQ(one.size, 5u);
    EXPECT_EQ(one.itemCount, std::nullopt);
    EXPECT_EQ(one.lastOpened, record.lastOpened);
    EXPECT_TRUE(one.modified.has_value());
    if (!one.whereFrom.isEmpty()) { // the temporary folder's file system may not keep user attributes
        EXPECT_EQ(one.whereFrom.first(), QString::fromUtf8(origin));
    }

    const FileDetails gone = FileDetails::readNow(root + QStringLiteral("/gone.bin"), std::nullopt);
    // With neither a file nor a record there is still a general kind, while size and dates stay
    // absent rather than zero.
    EXPECT_EQ(gone.kind, QStringLiteral("Document"));
    EXPECT_EQ(gone.size, std::nullopt);
    EXPECT_EQ(gone.created, std::nullopt);
    // The file is gone, so the size comes from the record.
    const FileDetails fromRecord
        = FileDetails::readNow(root + QStringLiteral("/gone.bin"), file("/x/gone.bin", 77));
    EXPECT_EQ(fromRecord.size, 77u);

    // A desktop entry of Type=Link is an internet location by its contents; one that starts an app is not.
    const std::pair<const char *, bool> entries[] = {
        { "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n", true },
        { "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n", false },
    };
    for (const auto &[entry, link] : entries) {
        QFile made(root + QStringLiteral("/box/entry.desktop"));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly | QIODevice::Truncate));
        made.write(entry);
        // Closed before reading, because QFile buffers what is written and readNow opens the file
        // by its path. The same file is rewritten for each entry, so the name stays equal and the
        // contents alone decide.
        made.close();
        EXPECT_EQ(FileDetails::readNow(made.fileName(), std::nullopt).internetLocation, link) << entry;
    }
    EXPECT_FALSE(one.internetLocation) << "a text file is none";

    // Nothing exists at this path, so the kind can come only from the name of the library folder
    // it lies in. The name shown is still that of the file itself.
    const FileDetails library = FileDetails::readNow(
        root + QStringLiteral("/Photos Library.photoslibrary/database/x.db"), std::nullopt);
    EXPECT_EQ(library.kind, QStringLiteral("Library"));
    EXPECT_EQ(library.name, QStringLiteral("x.db"));
    EXPECT_EQ(library.size, std::nullopt);
}

} // namespace
} // namespace orvane::homeui

namespace orvane::homeui {
namespace {

TEST(InspectorRowsTest, InformationRowsInOrderAndKindRows)
{
    const test::DefaultLocale locale(test::english());
    // Facts left unset, such as the lens or the duration, make no row, so the labels show both the
    // order and which rows are skipped.
    FileDetails photo;
    photo.kind = QStringLiteral("JPEG image");
    photo.size = 2000000;
    photo.onDisk = 3000000;
    photo.dimensions = std::pair(4032.0, 3024.0);
    photo.camera = QStringLiteral("Acme Z9");
    photo.exposure = QStringLiteral("ƒ/1.8");
    photo.title = QString(); // present but empty still makes its row
    photo.modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);
    QStringList labels;
    for (const auto &[label, value] : informationRows(photo))
        labels.append(label);
    EXPECT_EQ(labels,
              (QStringList { "Kind", "Size", "Dimensions", "Title", "Camera", "Exposure", "Modified" }));
    EXPECT_EQ(informationRows(photo)[1].second, QStringLiteral("2 MB, 3 MB on disk"));

    FileDetails folder;
    folder.kind = QStringLiteral("Folder");
    folder.isFolder = true;
    folder.itemCount = 12;
    // A folder has its number of items in the second row, where the photo above has its size.
    EXPECT_EQ(informationRows(folder)[1], std::pair(QStringLiteral("Contains"), QStringLiteral("12 items")));

    // Files are gathered by their kind, each row holding the count and the name of the kind. A
    // count above one takes the plural: three pictures end in "s" and two folders read "Folders",
    // while a single one stays "Folder".
    const QList<FileItem> files { test::file("/a.png", 1, "public.png"),
                                  test::file("/b.png", 1, "public.png"),
                                  test::file("/c.png", 1, "public.png"),
                                  test::file("/d", 0, "public.folder") };
    const auto rows = kindRows(files);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].first, QStringLiteral("3"));
    EXPECT_TRUE(rows[0].second.endsWith(u's'));
    EXPECT_EQ(rows[1], std::pair(QStringLiteral("1"), QStringLiteral("Folder")));
    EXPECT_EQ(
        kindRows({ test::file("/d", 0, "public.folder"), test::file("/e", 0, "public.folder") })[0].second,
        QStringLiteral("Folders"));
}

} // namespace
} // namespace orvane::homeui

namespace orvane::homeui {
namespace {

// Gives the value of the first row with this label. A missing row and a row with an empty value
// both come back as an empty text, so a test can wait for a row by waiting until the text is no
// longer empty.
QString rowValue(const InspectorModel &model, const QString &label)
{
    for (const QVariant &row : model.rows()) {
        const QVariantMap map = row.toMap();
        if (map.value(QStringLiteral("label")).toString() == label)
            return map.value(QStringLiteral("value")).toString();
    }
    return {};
}

TEST(InspectorModelTest, PictureFactsArriveLaterAndAnOlderChoicesAnswerIsDropped)
{
    const test::DefaultLocale locale(test::english());
    QTemporaryDir home;
    const QString first = home.filePath(QStringLiteral("first.jpg"));
    const QString second = home.filePath(QStringLiteral("second.jpg"));
    for (const QString &path : { first, second }) {
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("picture");
    }

    // The first file's facts are held back until the second file is shown and its facts are in.
    std::binary_semaphore release(0);
    // Atomic because the reader sets them on its own thread while the test reads them here. These
    // and the semaphore are declared before the model, whose reader holds them by reference.
    std::atomic<bool> firstAsked = false;
    std::atomic<bool> firstCancelled = false;
    InspectorModel model(nullptr, home.path());
    // Both files get the same size and make and differ in the camera's model, so the Camera row
    // tells whose facts are shown. The facts come from here alone, as the files on disk hold no
    // real picture.
    model.setFactsReader([&](const QString &path, const CancellationFlag &cancel) {
        design::FileFacts facts;
        facts.picture = design::PictureFacts {};
        facts.picture->width = 4032;
        facts.picture->height = 3024;
        facts.picture->make = QStringLiteral("Acme");
        facts.picture->model = path == first ? QStringLiteral("First") : QStringLiteral("Second");
        // The first file's reading alone waits. The second one's must be able to run and finish
        // meanwhile, so one held reading may not block the next.
        if (path == first) {
            firstAsked = true;
            release.acquire();
            // Read after the wait, by when the second file has been shown, so it tells whether
            // showing that file cancelled this older reading.
            firstCancelled = cancel.isCancelled();
        }
        return facts;
    });

    model.show({ file(first, 7) });
    // Waits until the first reading has really begun; otherwise the second file could take its
    // place before there was an older answer to drop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstAsked.load(); }, 30'000));
    // The disk's facts are shown while the helper's are still out.
    EXPECT_TRUE(model.hasDetails());
    EXPECT_TRUE(model.isReading());
    EXPECT_EQ(rowValue(model, QStringLiteral("Camera")), QString());

    model.show({ file(second, 7) });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !rowValue(model, QStringLiteral("Camera")).isEmpty(); }, 30'000));
    EXPECT_EQ(rowValue(model, QStringLiteral("Camera")), QStringLiteral("Acme Second"));
    EXPECT_EQ(rowValue(model, QStringLiteral("Dimensions")), QStringLiteral("4,032 × 3,024"));
    // The first reading is still held at this point, yet the model no longer counts as reading:
    // only the shown file's answer matters.
    EXPECT_FALSE(model.isReading());

    release.release();
    // The flag is set just before the reader returns its facts, so the late answer may still be on
    // its way. Dropping it changes nothing that could be waited for, so a short fixed wait gives
    // it time to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstCancelled.load(); }, 30'000));
    QTest::qWait(50);
    EXPECT_EQ(rowValue(model, QStringLiteral("Camera")), QStringLiteral("Acme Second"));

    // Several files show no facts of one.
    model.show({ file(first, 7), file(second, 7) });
    EXPECT_FALSE(model.hasDetails());
}

} // namespace
} // namespace orvane::homeui

namespace orvane::homeui {
namespace {

TEST(InspectorPreviewTest, WhatFillsThePreviewBox)
{
    // The extension counts beside the content type: Logo.SVG gets a thumbnail although its type
    // says JPEG, and Shot.png is a picture without any type. Files inside a photo library get a
    // thumbnail even when they are pictures, as do web pages, playlists and links. The two desktop
    // entries share one type, so the flag for an internet location is what tells them apart.
    const struct {
        const char *path;
        const char *contentType;
        InspectorPreview::Kind kind;
        bool internetLocation = false; // by its contents, as its details say
    } cases[] = {
        { "/h/Pictures/Beach.jpg", "public.jpeg", InspectorPreview::Kind::picture },
        { "/h/Pictures/Shot.png", "", InspectorPreview::Kind::picture }, // the type from the extension
        { "/h/Pictures/Logo.SVG", "public.jpeg", InspectorPreview::Kind::thumbnail },
        { "/h/Pictures/logo", "public.svg-image", InspectorPreview::Kind::thumbnail },
        { "/h/Pictures/Photos Library.photoslibrary/originals/1.jpg", "public.jpeg",
          InspectorPreview::Kind::thumbnail },
        { "/h/Documents/Notes.pdf", "com.adobe.pdf", InspectorPreview::Kind::preview },
        { "/h/Documents", "public.folder", InspectorPreview::Kind::preview },
        { "/h/Movies/Clip.mp4", "public.mpeg-4", InspectorPreview::Kind::preview },
        { "/h/Downloads/page.html", "public.html", InspectorPreview::Kind::thumbnail },
        { "/h/Music/list.m3u8", "", InspectorPreview::Kind::thumbnail },
        { "/h/Desktop/site.webloc", "", InspectorPreview::Kind::thumbnail },
        { "/h/Desktop/site.url", "", InspectorPreview::Kind::thumbnail },
        // Desktop entries outside an applications folder, of Type=Link and of another type.
        { "/h/Desktop/site.desktop", "org.freedesktop.mime.application.x-desktop",
          InspectorPreview::Kind::thumbnail, true },
        { "/h/Desktop/tool.desktop", "org.freedesktop.mime.application.x-desktop",
          InspectorPreview::Kind::preview },
        { "/h/Desktop/README", "", InspectorPreview::Kind::thumbnail }, // no type at all
    };
    for (const auto &c : cases)
        EXPECT_EQ(InspectorPreview::previewKind(QString::fromUtf8(c.path), QString::fromUtf8(c.contentType),
                                                c.internetLocation),
                  c.kind)
            << c.path;

    // The results fit a side of at least 320 times the scale, held between 256 and 2048. So 200
    // counts as 320 and gives 640 at scale 2, 1500 × 2 = 3000 is cut to 2048, and 320 × 0.5 = 160
    // is raised to 256. A missing scale counts as 2.
    EXPECT_EQ(InspectorPreview::displayPixels(200, 2.0), 640);
    EXPECT_EQ(InspectorPreview::displayPixels(1500, 2.0), 2048);
    EXPECT_EQ(InspectorPreview::displayPixels(100, std::nullopt), 640);
    EXPECT_EQ(InspectorPreview::displayPixels(400, 1.0), 400);
    EXPECT_EQ(InspectorPreview::displayPixels(320, 0.5), 256);
}

} // namespace
} // namespace orvane::homeui
