// Symbols' shapes kept drawn: every colour of a shape taken from the one kept drawing has the pixels of a
// symbol drawn from its SVG file, a later start (a new store over the same folder) parses no SVG file,
// and a changed file or a damaged kept picture is drawn anew. Over small SVG files of the test's own,
// and the theme's symbols where the theme is installed.
#include "OrvaneDesign/Icons/IconPictures.h"
#include "OrvaneDesign/Icons/SymbolImages.h"
#include "OrvaneDesign/Icons/SymbolTable.h"
#include "tests/Support/FifoWatch.h"
#include "tests/Support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvane::design {
namespace {

// An SVG file's symbol as it is drawn from the file itself: scaled as it is read, then coloured.
QImage drawnFromFile(const QString &file, const QColor &colour, QSize size)
{
    QImageReader reader(file, "svg");
    reader.setScaledSize(size);
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

void expectSameSymbol(const QImage &got, const QImage &drawn)
{
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(got.size(), drawn.size());
    EXPECT_EQ(got.format(), drawn.format());
    EXPECT_EQ(got.devicePixelRatio(), drawn.devicePixelRatio());
    EXPECT_TRUE(got == drawn);
}

// Shapes with soft edges, a hole, a part seen through and a stroke, so that every alpha level counts.
const char *const shapes[] = {
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><path fill-rule="evenodd" )"
    R"(d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 3a4 4 0 1 0 0 8 4 4 0 0 0 0-8z"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect x="1.5" y="2.25" width="9" )"
    R"(height="5" rx="1.3" opacity="0.35"/><path d="M3 14L13 3" stroke="#000" stroke-width="1.7" )"
    R"(fill="none"/></svg>)",
};

// The colour seen through comes first: a shape coloured in place would thin every colour after it.
const QColor colours[]
    = { QColor(0, 128, 255, 100), QColor(255, 0, 0), QColor(0x20, 0x21, 0x24), QColor(255, 255, 255) };
const QSize sizes[] = { { 16, 16 }, { 24, 24 }, { 33, 33 }, { 20, 28 } };

class SymbolPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid() && m_cache.isValid());
        for (const char *shape : shapes) {
            m_svgs.append(m_files.filePath(QStringLiteral("shape-%1-symbolic.svg").arg(m_svgs.size())));
            ASSERT_TRUE(test::writeFileBytes(m_svgs.constLast(), shape));
        }
    }
    void TearDown() override { IconPictures::setShared(nullptr); }

    // What a start finds: the kept pictures of the folder, nothing held yet.
    IconPictures &start()
    {
        IconPictures::setShared(std::make_unique<IconPictures>(m_cache.path()));
        return IconPictures::shared();
    }
    QStringList kept() const { return QDir(m_cache.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir m_files;
    QTemporaryDir m_cache;
    QStringList m_svgs;
};

TEST_F(SymbolPicturesTest, EveryColourHasTheFilesPixelsAndALaterStartParsesNoFile)
{
    const int shapesDrawn = int(m_svgs.size() * std::size(sizes));
    for (const bool later : { false, true }) {
        SCOPED_TRACE(later ? "a later start" : "the first start");
        IconPictures &pictures = start();
        const int parsedBefore = symbolFilesParsed();
        for (const QString &file : m_svgs)
            for (const QSize size : sizes)
                for (const QColor &colour : colours) {
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3x%4")
                                     .arg(QFileInfo(file).fileName(), colour.name(QColor::HexArgb))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .toStdString());
                    expectSameSymbol(symbolFileImage(file, colour, size), drawnFromFile(file, colour, size));
                }
        // One shape for each file and size, whatever the colours.
        EXPECT_EQ(symbolFilesParsed() - parsedBefore, later ? 0 : shapesDrawn);
        EXPECT_EQ(pictures.drawnCount(), later ? 0 : shapesDrawn);
        EXPECT_EQ(pictures.readCount(), later ? shapesDrawn : 0);
        EXPECT_EQ(kept().size(), shapesDrawn);
    }
}

// The theme's own symbols, as the views ask for them by name, at sizes and in colours the views use
// (a menu's 16, a sidebar's 20, a card's 28 and 32 at twice the pixels; the text of either appearance
// and the accent seen through). Only the symbols asked for are parsed, once for each size.
TEST_F(SymbolPicturesTest, TheThemesSymbolsHaveTheirFilesPixelsAndOnlyThoseAskedForAreParsed)
{
    if (SymbolTable::iconFile(QStringLiteral("user-home")).isEmpty())
        GTEST_SKIP() << "the Adwaita icon theme is not installed";
    // "arrow.right" and "arrow.right.circle" are one icon: its shape is parsed once for both.
    const char *const asked[] = { "house",     "gearshape", "magnifyingglass", "trash",
                                  "eye.slash", "cpu",       "arrow.right",     "arrow.right.circle" };
    const int sides[] = { 13, 16, 20, 28, 64 };
    const QColor themeColours[]
        = { QColor(0x1d, 0x1d, 0x1f), QColor(255, 255, 255, 217), QColor(10, 132, 255, 200) };
    QSet<QString> files;
    for (const char *symbol : asked)
        files.insert(SymbolTable::iconFile(*SymbolTable::iconName(QString::fromLatin1(symbol))));
    ASSERT_EQ(files.size(), qsizetype(std::size(asked)) - 1);
    const int shapesDrawn = int(files.size() * std::size(sides));
    for (const bool later : { false, true }) {
        SCOPED_TRACE(later ? "a later start" : "the first start");
        IconPictures &pictures = start();
        const int parsedBefore = symbolFilesParsed();
        for (const char *symbol : asked)
            for (const int side : sides)
                for (const QColor &colour : themeColours) {
                    const QString file
                        = SymbolTable::iconFile(*SymbolTable::iconName(QString::fromLatin1(symbol)));
                    SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                                     .arg(QString::fromLatin1(symbol), colour.name(QColor::HexArgb))
                                     .arg(side)
                                     .toStdString());
                    expectSameSymbol(symbolImage(QString::fromLatin1(symbol), colour, { side, side }),
                                     drawnFromFile(file, colour, { side, side }));
                }
        EXPECT_EQ(symbolFilesParsed() - parsedBefore, later ? 0 : shapesDrawn);
        EXPECT_EQ(pictures.drawnCount(), later ? 0 : shapesDrawn);
        EXPECT_EQ(pictures.readCount(), later ? shapesDrawn : 0);
        EXPECT_EQ(kept().size(), shapesDrawn) << "a symbol not asked for was drawn";
    }
}

TEST_F(SymbolPicturesTest, AChangedFileIsDrawnAnewInTheRunAndAtALaterStart)
{
    const QString file = m_svgs.constFirst();
    const QSize size(24, 24);
    const QImage before = drawnFromFile(file, Qt::black, size);
    start();
    expectSameSymbol(symbolFileImage(file, Qt::black, size), before);

    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        { "other bytes", [&] { ASSERT_TRUE(test::writeFileBytes(file, shapes[1])); } },
        { "the same bytes at another time",
          [&] {
              const timespec times[2] = { { 0, UTIME_OMIT }, { 1'000'000, 0 } };
              ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
          } },
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.change);
        change.make();
        const QImage now = drawnFromFile(file, Qt::black, size);
        int parsed = symbolFilesParsed();
        expectSameSymbol(symbolFileImage(file, Qt::black, size), now);
        EXPECT_EQ(symbolFilesParsed() - parsed, 1) << "the held shape of the old file was taken";

        parsed = symbolFilesParsed();
        IconPictures &later = start();
        expectSameSymbol(symbolFileImage(file, Qt::black, size), now);
        EXPECT_EQ(symbolFilesParsed() - parsed, 0);
        EXPECT_EQ(later.readCount(), 1);
    }
    EXPECT_FALSE(drawnFromFile(file, Qt::black, size) == before) << "the change drew other pixels";
}

// A kept file is outside input: one damaged, cut, another shape's, or no file at all is not taken; the
// shape is drawn from its SVG file again and kept whole for the next start.
TEST_F(SymbolPicturesTest, ADamagedKeptShapeIsDrawnAgainAndKeptWhole)
{
    const QString file = m_svgs.constFirst();
    const QString other = m_svgs.constLast();
    const QSize size(24, 24);
    const QColor colour(200, 30, 90);
    start();
    symbolFileImage(other, colour, size);
    const QStringList otherKept = kept();
    ASSERT_EQ(otherKept.size(), 1);
    const QByteArray otherBytes = test::readFileBytes(QDir(m_cache.path()).filePath(otherKept.constFirst()));
    ASSERT_FALSE(otherBytes.isEmpty());
    symbolFileImage(file, colour, size);
    QStringList names = kept();
    names.removeOne(otherKept.constFirst());
    ASSERT_EQ(names.size(), 1);
    const QString keptFile = QDir(m_cache.path()).filePath(names.constFirst());
    const QByteArray whole = test::readFileBytes(keptFile);
    ASSERT_FALSE(whole.isEmpty());

    QByteArray flipped = whole;
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x01);
    const struct {
        const char *damage;
        std::function<void()> make;
        bool fifo = false;
    } damages[] = {
        { "a flipped bit", [&] { ASSERT_TRUE(test::writeFileBytes(keptFile, flipped)); } },
        { "cut short", [&] { ASSERT_TRUE(test::writeFileBytes(keptFile, whole.first(whole.size() / 3))); } },
        { "another shape's picture", [&] { ASSERT_TRUE(test::writeFileBytes(keptFile, otherBytes)); } },
        { "a FIFO",
          [&] {
              ASSERT_TRUE(QFile::remove(keptFile));
              ASSERT_EQ(::mkfifo(QFile::encodeName(keptFile).constData(), 0600), 0);
          },
          true },
    };
    for (const auto &damage : damages) {
        SCOPED_TRACE(damage.damage);
        damage.make();
        int parsed = symbolFilesParsed();
        start();
        std::optional<test::FifoWatch> watch;
        if (damage.fifo)
            watch.emplace(QStringList { keptFile });
        expectSameSymbol(symbolFileImage(file, colour, size), drawnFromFile(file, colour, size));
        if (watch)
            EXPECT_FALSE(watch->released()) << "the kept FIFO was opened waiting for a writer";
        watch.reset();
        EXPECT_EQ(symbolFilesParsed() - parsed, 1);

        parsed = symbolFilesParsed();
        IconPictures &next = start();
        expectSameSymbol(symbolFileImage(file, colour, size), drawnFromFile(file, colour, size));
        EXPECT_EQ(symbolFilesParsed() - parsed, 0) << "the shape drawn again was not kept whole";
        EXPECT_EQ(next.readCount(), 1);
    }
}

// A file that is no SVG, or none at all, draws no shape and keeps nothing.
TEST_F(SymbolPicturesTest, AFileThatDrawsNothingKeepsNothing)
{
    const QString broken = m_files.filePath(QStringLiteral("broken-symbolic.svg"));
    ASSERT_TRUE(test::writeFileBytes(broken, "<svg"));
    start();
    for (const QString &file : { broken, m_files.filePath(QStringLiteral("gone-symbolic.svg")) }) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(symbolFileImage(file, Qt::black, { 16, 16 }).isNull());
    }
    EXPECT_TRUE(kept().isEmpty());
}

} // namespace
} // namespace orvane::design
