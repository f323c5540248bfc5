// The text of pictures and PDFs for copying: the reading order of recognised words, the sentence that
// reports a copy and its noun, the gathering of several files' texts, and the helper's reading of real
// files (words drawn in Inter, PDFs with and without a text layer, pages too large to draw, a locked
// PDF, a picture that declares an enormous size, the recogniser module beside the helper or missing, no
// library taken from the folder the helper runs in).
#include "OrvaneDesign/Media/ImageText.h"

#include "OrvaneDesign/Files/PictureText.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneDesign/Media/CopyTextWords.h"
#include "OrvaneDesign/Media/TextLines.h"
#include "OrvaneDesign/Thumbnailer/Recogniser.h"
#include "tests/Support/QtPrinting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

namespace orvane::design {
namespace {

using imageText::Piece;

Piece imageTextPiece(const char *text, double x, double y, double width, double height)
{
    return { QString::fromUtf8(text), QRectF(x, y, width, height) };
}

TEST(ImageTextTest, PiecesAreReadTopLineFirstAndLeftToRight)
{
    struct Case {
        const char *name;
        QList<Piece> pieces;
        const char *text;
    };
    const Case cases[] = {
        { "none", {}, "" },
        { "blank pieces are left out",
          { imageTextPiece(" \t ", 0.1, 0.5, 0.1, 0.1), imageTextPiece("\u3000", 0.3, 0.5, 0.1, 0.1) },
          "" },
        { "a line of two words, the right one found first",
          { imageTextPiece("world", 0.5, 0.50, 0.2, 0.1), imageTextPiece("hello", 0.1, 0.52, 0.2, 0.1) },
          "hello world" },
        { "middles apart by less than half the taller box join",
          { imageTextPiece("left", 0.1, 0.50, 0.1, 0.10), imageTextPiece("right", 0.3, 0.46, 0.1, 0.10) },
          "left right" },
        { "middles apart by half the taller box start a new line",
          { imageTextPiece("upper", 0.3, 0.50, 0.1, 0.10), imageTextPiece("lower", 0.1, 0.45, 0.1, 0.10) },
          "upper\nlower" },
        { "higher lines come first whatever the order found",
          { imageTextPiece("third", 0.1, 0.1, 0.2, 0.05), imageTextPiece("first", 0.1, 0.9, 0.2, 0.05),
            imageTextPiece("second", 0.1, 0.5, 0.2, 0.05) },
          "first\nsecond\nthird" },
        { "the text of a piece is kept as it was found",
          { imageTextPiece(" a b ", 0.1, 0.5, 0.1, 0.1), imageTextPiece("c", 0.3, 0.5, 0.1, 0.1) },
          " a b  c" },
        { "a line is judged by its last piece, so a sloping line stays one",
          { imageTextPiece("one", 0.1, 0.50, 0.1, 0.1), imageTextPiece("two", 0.3, 0.46, 0.1, 0.1),
            imageTextPiece("three", 0.5, 0.42, 0.1, 0.1) },
          "one two three" },
    };
    for (const Case &each : cases)
        EXPECT_EQ(imageText::lines(each.pieces), QString::fromUtf8(each.text)) << each.name;
}

TEST(ImageTextTest, TheSentenceCountsWhatWasCopied)
{
    const copyTextWords::Noun images { QStringLiteral("image"), QStringLiteral("images") };
    const copyTextWords::Noun pdfs { QStringLiteral("PDF"), QStringLiteral("PDFs") };
    const copyTextWords::Noun files { QStringLiteral("file"), QStringLiteral("files") };
    struct Case {
        int withText;
        int read;
        copyTextWords::Noun noun;
        const char *sentence;
    };
    const Case cases[] = {
        { 1, 1, pdfs, "Copied the text of the PDF" },
        { 3, 3, images, "Copied the text of 3 images" },
        { 2, 3, images, "Copied the text of 2 of 3 images" },
        { 0, 1, images, "No text found in this image" },
        { 0, 2, files, "No text found in these 2 files" },
        { 0, 0, images, "No text found in these 0 images" },
    };
    for (const Case &each : cases)
        EXPECT_EQ(copyTextWords::sentence({ QString(), each.withText, each.read }, each.noun),
                  QString::fromUtf8(each.sentence))
            << each.withText << " of " << each.read;
}

TEST(ImageTextTest, TheNounNamesWhatEveryFileIs)
{
    struct Case {
        QStringList names;
        const char *singular;
    };
    const Case cases[] = {
        { {}, "image" },
        { { "a.png", "b.JPG", "c.svg" }, "image" },
        { { "a.pdf", "b.pdf" }, "PDF" },
        { { "a.png", "b.pdf" }, "file" },
        { { "a.png", "notes.txt" }, "file" },
        { { "a.png", "no-type" }, "file" },
    };
    for (const Case &each : cases) {
        QList<QUrl> urls;
        for (const QString &name : each.names)
            urls.append(QUrl::fromLocalFile(QStringLiteral("/home/someone/") + name));
        EXPECT_EQ(copyTextWords::noun(urls).singular, QString::fromUtf8(each.singular))
            << each.names.join(u' ').toStdString();
    }
    EXPECT_EQ(copyTextWords::noun({ QUrl(QStringLiteral("https://example.org/a.pdf")) }).plural,
              QStringLiteral("PDFs"));

    // A folder is a folder whatever its name says.
    QTemporaryDir home;
    for (const char *folder : { "Holiday.png", "Scans.pdf" })
        ASSERT_TRUE(QDir(home.path()).mkdir(QString::fromUtf8(folder)));
    const auto at
        = [&home](const char *name) { return QUrl::fromLocalFile(home.filePath(QString::fromUtf8(name))); };
    struct Held {
        QList<QUrl> urls;
        const char *singular;
    };
    const Held held[] = {
        { { at("Holiday.png") }, "file" },
        { { at("Holiday.png"), at("beach.png") }, "file" },
        { { at("Scans.pdf"), at("letter.pdf") }, "file" },
        { { at("beach.png"), at("shore.jpg") }, "image" },
    };
    for (const Held &each : held)
        EXPECT_EQ(copyTextWords::noun(each.urls).singular, QString::fromUtf8(each.singular))
            << each.urls.first().fileName().toStdString() << " and " << each.urls.size() - 1 << " more";
}

TEST(ImageTextTest, ReadingGathersTheTextsOfTheReadableFilesInOrder)
{
    QTemporaryDir home;
    QDir(home.path()).mkdir(QStringLiteral("Pictures.png"));
    // A pipe named like a picture: nothing to read, and its opening would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    const auto at
        = [&home](const char *name) { return QUrl::fromLocalFile(home.filePath(QString::fromUtf8(name))); };
    // What each readable file holds; a missing entry is a file that fails.
    const QHash<QString, QString> held {
        { QStringLiteral("one.png"), QStringLiteral("\n\n  First text \n") },
        { QStringLiteral("blank.png"), QStringLiteral(" \n\t ") },
        { QStringLiteral("two.pdf"), QStringLiteral("Second\n\ntext\n") },
    };
    QStringList asked;
    const imageText::Reader reader = [&](const QString &path) -> std::optional<QString> {
        asked.append(QFileInfo(path).fileName());
        const auto found = held.find(QFileInfo(path).fileName());
        return found == held.end() ? std::nullopt : std::optional<QString>(*found);
    };
    struct Case {
        const char *name;
        QList<QUrl> urls;
        imageText::Reading reading;
        QStringList asked;
    };
    const Case cases[] = {
        { "nothing", {}, { QString(), 0, 0 }, {} },
        { "nothing readable: a web address, a folder, a text file, a drawing and a pipe",
          { QUrl(QStringLiteral("https://example.org/one.png")), at("Pictures.png"), at("notes.txt"),
            at("logo.svg"), at("pipe.png") },
          { QString(), 0, 0 },
          {} },
        { "texts trimmed and a blank line between them",
          { at("one.png"), at("notes.txt"), at("two.pdf") },
          { QStringLiteral("First text\n\nSecond\n\ntext"), 2, 2 },
          { "one.png", "two.pdf" } },
        { "a blank text and a failure count as read without text",
          { at("blank.png"), at("broken.jpg"), at("one.png") },
          { QStringLiteral("First text"), 1, 3 },
          { "blank.png", "broken.jpg", "one.png" } },
    };
    for (const Case &each : cases) {
        asked.clear();
        EXPECT_EQ(imageText::read(each.urls, reader), each.reading) << each.name;
        EXPECT_EQ(asked, each.asked) << each.name;
    }
}

// The helper reading real files, as the application has it do.
class ImageTextFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        helper = ThumbnailMaker::Options::forHome().helper;
        ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    }

    std::optional<QString> text(const QString &path)
    {
        // Generous: a loaded machine recognises slowly.
        return imageText::text(path, helper, std::chrono::seconds(300), CancellationFlag());
    }

    // Words in large dark print on white, one line each.
    static QImage printed(const QStringList &lines, QSize size)
    {
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(56);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor(15, 15, 20));
        for (int line = 0; line < lines.size(); ++line)
            painter.drawText(50, 110 + line * 110, lines.at(line));
        return page;
    }

    // A PDF of pages of the given size in points, each drawn by `draw` with the page's number.
    QString pdf(const QString &name, int pages, QSizeF points,
                const std::function<void(QPainter &, int)> &draw)
    {
        const QString path = files.filePath(name);
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(points, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                writer.newPage();
            draw(painter, page);
        }
        painter.end();
        return path;
    }

    QString helper;
    QTemporaryDir files;
};

TEST_F(ImageTextFilesTest, WordsDrawnInInterAreReadBackInOrder)
{
    const QString path = files.filePath(QStringLiteral("note.png"));
    ASSERT_TRUE(printed({ QStringLiteral("QUIET HARBOR"), QStringLiteral("MORNING TIDE") }, QSize(900, 300))
                    .save(path));
    EXPECT_EQ(text(path), std::optional<QString>(QStringLiteral("QUIET HARBOR\nMORNING TIDE")));
}

TEST_F(ImageTextFilesTest, AnSvgPictureIsReadWithTheTextItDraws)
{
    // Decoding it draws text, which needs fonts in the helper.
    const QString path = files.filePath(QStringLiteral("sign.svg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="300">)"
        R"(<rect width="900" height="300" fill="white"/>)"
        R"(<text x="50" y="180" font-size="90" font-family="Inter" font-weight="600">LANTERN</text></svg>)");
    file.close();
    EXPECT_EQ(text(path), std::optional<QString>(QStringLiteral("LANTERN")));
}

TEST_F(ImageTextFilesTest, APictureTurnedByItsOrientationIsReadUpright)
{
    // Stored a quarter turn to the left, with the orientation that turns it back.
    const QImage upright = printed({ QStringLiteral("NORTH STAR") }, QSize(700, 200));
    const QString path = files.filePath(QStringLiteral("turned.jpg"));
    {
        QImageWriter writer(path);
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        ASSERT_TRUE(writer.write(upright.transformed(QTransform().rotate(-90))));
    }
    EXPECT_EQ(text(path), std::optional<QString>(QStringLiteral("NORTH STAR")));
}

// A PNG that declares a picture of width × height and holds one tiny compressed row of data.
QByteArray imageTextHugePng(quint32 width, quint32 height)
{
    const auto chunk = [](const QByteArray &type, const QByteArray &body) -> QByteArray {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(body.size()), out.data());
        const QByteArray typed = type + body;
        QByteArray crc(4, '\0');
        qToBigEndian(
            quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
            crc.data());
        return QByteArray(out + typed + crc);
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits
    header[9] = 0; // gray
    QByteArray row(1 + 64, '\0');
    QByteArray packed(int(compressBound(uLong(row.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef *>(row.constData()), uLong(row.size()));
    packed.truncate(int(packedSize));
    return QByteArray(QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed)
                      + chunk("IEND", {}));
}

// A gray picture of width × height pixels with one word in print large enough to survive its scaling.
QByteArray imageTextLargePrint(int width, int height)
{
    QImage picture(width, height, QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(900);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(400, 2800, QStringLiteral("HARBOR"));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return png;
}

TEST_F(ImageTextFilesTest, APictureIsDecodedOnlyWhenItDeclaresFewerThanFortyMillionPixels)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *text;
    };
    const Case cases[] = {
        { "below.png", imageTextLargePrint(7'999, 5'000), "HARBOR" },
        { "forty-million.png", imageTextLargePrint(8'000, 5'000), "" },
        { "huge.png", imageTextHugePng(100'000, 100'000), "" },
        { "not-a-picture.png", QByteArray("plain words, no picture"), "" },
    };
    for (const Case &each : cases) {
        QFile file(files.filePath(QString::fromUtf8(each.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(each.bytes);
        file.close();
        EXPECT_EQ(text(file.fileName()), std::optional<QString>(QString::fromUtf8(each.text))) << each.name;
    }
}

// A thread the helper cannot start (here: every thread's stack larger than a process's whole address
// space, which no kernel grants, with or without a limit of its own) ends the helper as one that failed
// this once. Qt's pool drops the work it gave such a
// thread, so the scaling of a large picture, which waits for that work, would wait for good.
TEST_F(ImageTextFilesTest, AHelperWhoseThreadsCannotStartEndsInsteadOfWaiting)
{
    QFile file(files.filePath(QStringLiteral("wide.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(imageTextLargePrint(4'000, 2'500));
    file.close();
    QProcess helperRun;
    helperRun.setChildProcessModifier([] {
        const rlimit stack { rlim_t(1) << 47, RLIM_INFINITY };
        ::setrlimit(RLIMIT_STACK, &stack);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    helperRun.setProcessEnvironment(environment);
    helperRun.start(helper, { QStringLiteral("--read-text"), file.fileName() });
    ASSERT_TRUE(helperRun.waitForStarted());
    // Generous: the helper either ends at its first thread or waits for good.
    const bool ended = helperRun.waitForFinished(120'000);
    if (!ended) {
        helperRun.kill();
        helperRun.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the helper waited for work its pool never started";
    EXPECT_EQ(helperRun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helperRun.exitCode(), 70);
    EXPECT_TRUE(helperRun.readAllStandardOutput().isEmpty());
}

TEST_F(ImageTextFilesTest, EveryModeThatDecodesAPictureChecksItsDeclaredSizeFirst)
{
    // Live Text's words (--text) and the thumbnail of a file or of bytes on standard input (--size), as
    // the text reading and the shrinking already do: a picture that declares 40 million pixels or more is
    // never decoded, one that declares fewer is.
    const auto write = [this](const char *name, const QByteArray &bytes) {
        QFile file(files.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QByteArray small;
    {
        QBuffer buffer(&small);
        buffer.open(QIODevice::WriteOnly);
        printed({ QStringLiteral("QUIET HARBOR") }, QSize(900, 300)).save(&buffer, "png");
    }
    const QByteArray forty = imageTextLargePrint(8'000, 5'000);
    const QByteArray huge = imageTextHugePng(100'000, 100'000);
    const struct {
        const char *name;
        QStringList mode;
        QByteArray bytes;
        bool onInput;
        bool decoded;
    } cases[] = {
        { "small.png", { "--text" }, small, false, true },
        { "forty.png", { "--text" }, forty, false, false },
        { "huge.png", { "--text" }, huge, false, false },
        { "small.png", { "--size", "256" }, small, false, true },
        { "forty.png", { "--size", "256" }, forty, false, false },
        { "huge.png", { "--size", "256" }, huge, false, false },
        { "small.png", { "--size", "256" }, small, true, true },
        { "forty.png", { "--size", "256" }, forty, true, false },
        { "huge.png", { "--size", "256" }, huge, true, false },
    };
    ThumbnailMaker::Options options;
    options.helper = helper;
    options.timeLimit = std::chrono::seconds(300);
    for (const auto &each : cases) {
        const QString path = write(each.name, each.bytes);
        const auto run
            = ThumbnailMaker::runProgram(options, each.mode + QStringList { each.onInput ? "-" : path },
                                         each.onInput ? each.bytes : QByteArray(), CancellationFlag());
        EXPECT_EQ(run.end == ThumbnailMaker::HelperRun::End::finished, each.decoded)
            << each.name << " " << each.mode.join(u' ').toStdString() << (each.onInput ? " from input" : "");
    }
}

TEST_F(ImageTextFilesTest, APdfIsReadFromItsTextLayerUpTo200Pages)
{
    const QString path
        = pdf(QStringLiteral("long.pdf"), 250, QSizeF(300, 200), [](QPainter &painter, int page) {
              painter.setFont(QFont(QStringLiteral("Inter"), 14));
              painter.drawText(20, 60, QStringLiteral("Sheet%1end").arg(page));
          });
    const std::optional<QString> found = text(path);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->startsWith(QStringLiteral("Sheet1end\n\nSheet2end\n\n")))
        << found->left(80).toStdString();
    EXPECT_TRUE(found->endsWith(QStringLiteral("Sheet200end"))) << found->right(80).toStdString();
    EXPECT_FALSE(found->contains(QStringLiteral("Sheet201end")));
}

TEST_F(ImageTextFilesTest, AScannedPdfHasItsFirstTenPagesRecognised)
{
    const QString path
        = pdf(QStringLiteral("scanned.pdf"), 30, QSizeF(400, 120), [](QPainter &painter, int page) {
              painter.drawImage(QRectF(0, 0, 400, 120),
                                printed({ QStringLiteral("PAGE %1").arg(page) }, QSize(800, 240)));
          });
    const std::optional<QString> found = text(path);
    ASSERT_TRUE(found);
    QStringList pages;
    for (const QRegularExpressionMatch &match :
         QRegularExpression(QStringLiteral("PAGE (\\d+)")).globalMatch(*found))
        pages.append(match.captured(1));
    EXPECT_EQ(pages, QStringList({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }))
        << found->toStdString();
}

TEST_F(ImageTextFilesTest, APageIsDrawnOnlyBelowFortyMillionPixels)
{
    // 3000 points draw at 6250 × 6250 pixels (39,062,500); 3100 points would pass 40 million.
    struct Case {
        double side;
        const char *text;
    };
    const Case cases[] = { { 3000, "WIDE FIELD" }, { 3100, "" } };
    for (const Case &each : cases) {
        const QString path
            = pdf(QStringLiteral("page-%1.pdf").arg(each.side), 1, QSizeF(each.side, each.side),
                  [](QPainter &painter, int) {
                      painter.drawImage(QRectF(100, 100, 1200, 400),
                                        printed({ QStringLiteral("WIDE FIELD") }, QSize(900, 300)));
                  });
        EXPECT_EQ(text(path), std::optional<QString>(QString::fromUtf8(each.text))) << each.side;
    }
}

TEST_F(ImageTextFilesTest, ALockedPdfGivesNoTextAndStillCountsAsRead)
{
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    const QString open = pdf(QStringLiteral("open.pdf"), 1, QSizeF(300, 200), [](QPainter &painter, int) {
        painter.drawText(20, 60, QStringLiteral("Secret words"));
    });
    const QString locked = files.filePath(QStringLiteral("locked.pdf"));
    ASSERT_EQ(
        QProcess::execute(qpdf,
                          { QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                            QStringLiteral("256"), QStringLiteral("--"), open, locked }),
        0);
    const imageText::Reading reading = imageText::read({ QUrl::fromLocalFile(locked) },
                                                       [this](const QString &path) { return text(path); });
    EXPECT_EQ(reading, (imageText::Reading { QString(), 0, 1 }));
    EXPECT_EQ(text(open), std::optional<QString>(QStringLiteral("Secret words")));
}

// The recogniser module is looked for in the helper's own folder, wherever that is. Without it only
// recognising fails, the way a failing recogniser does, for the text of files and the picture view's
// words alike; a PDF's text layer is still read.
TEST_F(ImageTextFilesTest, TheRecogniserIsLoadedFromBesideTheHelperOnlyToRecognise)
{
    const QString module = QFileInfo(helper).dir().filePath(QStringLiteral(ORVANE_RECOGNISER_MODULE));
    ASSERT_TRUE(QFileInfo::exists(module)) << module.toStdString();
    const QImage sign = printed({ QStringLiteral("QUIET HARBOR") }, QSize(900, 300));
    const QString picture = files.filePath(QStringLiteral("sign.png"));
    ASSERT_TRUE(sign.save(picture));
    const QString layer = pdf(QStringLiteral("layer.pdf"), 1, QSizeF(300, 200), [](QPainter &painter, int) {
        painter.setFont(QFont(QStringLiteral("Inter"), 14));
        painter.drawText(20, 60, QStringLiteral("Plain layer words"));
    });
    const QString scanned
        = pdf(QStringLiteral("scanned.pdf"), 1, QSizeF(450, 150),
              [&sign](QPainter &painter, int) { painter.drawImage(QRectF(0, 0, 450, 150), sign); });
    struct Case {
        bool withModule;
        QString path;
        std::optional<QString> text;
    };
    const std::optional<QString> failed;
    const Case cases[] = {
        { false, layer, QStringLiteral("Plain layer words") },
        { false, picture, failed },
        { false, scanned, failed },
        { true, layer, QStringLiteral("Plain layer words") },
        { true, picture, QStringLiteral("QUIET HARBOR") },
        { true, scanned, QStringLiteral("QUIET HARBOR") },
    };
    for (const Case &each : cases) {
        const QTemporaryDir elsewhere;
        const QString moved = QDir(elsewhere.path()).filePath(QStringLiteral("orvane-thumbnailer"));
        ASSERT_TRUE(QFile::copy(helper, moved));
        if (each.withModule) {
            ASSERT_TRUE(QFile::copy(
                module, QDir(elsewhere.path()).filePath(QStringLiteral(ORVANE_RECOGNISER_MODULE))));
        }
        const QString name = QFileInfo(each.path).fileName() + (each.withModule ? " with" : " without");
        EXPECT_EQ(imageText::text(each.path, moved, std::chrono::seconds(300), CancellationFlag()), each.text)
            << name.toStdString();
        if (each.path != picture)
            continue;
        const std::optional<PictureText> words
            = PictureText::read(each.path, moved, std::chrono::seconds(300), CancellationFlag());
        ASSERT_EQ(words.has_value(), each.withModule) << name.toStdString();
        if (words) {
            QStringList found;
            for (const PictureWord &word : words->words)
                found.append(word.text);
            EXPECT_EQ(found, QStringList({ "QUIET", "HARBOR" }));
        }
    }
}

TEST_F(ImageTextFilesTest, TheHelperAndItsRecogniserLoadNoLibraryFromTheFolderTheyRunIn)
{
    // Files named after libraries the helper and the recogniser load: a loader that searched the current
    // folder would fail on them (and would run a real library put there).
    const QTemporaryDir hostile;
    for (const char *name : { "libQt6Core.so.6", "libpng16.so.16", "libz.so.1", "libtesseract.so.5" }) {
        QFile file(QDir(hostile.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    const QString path = files.filePath(QStringLiteral("lantern.png"));
    ASSERT_TRUE(printed({ QStringLiteral("LANTERN") }, QSize(600, 200)).save(path));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(hostile.path()));
    const std::optional<QString> found = text(path);
    QDir::setCurrent(before);
    EXPECT_EQ(found, std::optional<QString>(QStringLiteral("LANTERN")));
}

} // namespace
} // namespace orvane::design
