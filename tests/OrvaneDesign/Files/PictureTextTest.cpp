// The text in a picture: the helper finds the words of a picture drawn here, in reading order with their
// boxes, and reads nothing out of what is not a picture; its answer is checked word by word; a
// selection of words becomes text with spaces and line breaks.
#include "OrvaneDesign/Files/PictureText.h"

#include "OrvaneDesign/Files/ThumbnailMaker.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

class PictureTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        helper = ThumbnailMaker::Options::forHome().helper;
        ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    }

    std::optional<PictureText> read(const QString &path)
    {
        // Generous: the helper may start slowly on a loaded machine, and nothing here waits for it.
        return PictureText::read(path, helper, std::chrono::seconds(120), CancellationFlag());
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString helper;
    QTemporaryDir files;
};

TEST_F(PictureTextTest, TheHelperFindsTheWordsOfAPictureInReadingOrder)
{
    // Two lines of large dark print on a light page, the second indented.
    QImage page(1000, 360, QImage::Format_RGB32);
    page.fill(QColor(250, 248, 240));
    {
        QPainter painter(&page);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(64);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 30));
        painter.drawText(60, 130, QStringLiteral("QUIET HARBOR"));
        painter.drawText(160, 270, QStringLiteral("MORNING TIDE"));
    }
    const QString path = files.filePath(QStringLiteral("sign.png"));
    ASSERT_TRUE(page.save(path));

    const std::optional<PictureText> found = read(path);
    ASSERT_TRUE(found);
    QStringList texts;
    for (const PictureWord &word : found->words)
        texts.append(word.text);
    ASSERT_EQ(texts, (QStringList { "QUIET", "HARBOR", "MORNING", "TIDE" }));
    EXPECT_EQ(found->words[0].line, found->words[1].line);
    EXPECT_LT(found->words[1].line, found->words[2].line);
    // The boxes lie where the words were drawn, as fractions of the picture.
    EXPECT_NEAR(found->words[0].box.left(), 60.0 / 1000, 0.03);
    EXPECT_NEAR(found->words[2].box.left(), 160.0 / 1000, 0.03);
    EXPECT_LT(found->words[0].box.right(), found->words[1].box.left());
    EXPECT_LT(found->words[0].box.bottom(), found->words[2].box.top());
    EXPECT_EQ(PictureText::textOf(found->words, 1, 3), QStringLiteral("HARBOR\nMORNING TIDE"));

    // Nothing is read out of a text file, a damaged picture, a folder or a missing file.
    EXPECT_FALSE(read(write(QStringLiteral("notes.txt"), "QUIET HARBOR")));
    EXPECT_FALSE(
        read(write(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + "not a picture")));
    EXPECT_FALSE(read(files.path()));
    EXPECT_FALSE(read(files.filePath(QStringLiteral("gone.png"))));

    // A blank picture holds no words.
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString blankPath = files.filePath(QStringLiteral("blank.png"));
    ASSERT_TRUE(blank.save(blankPath));
    const std::optional<PictureText> none = read(blankPath);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->words.isEmpty());
}

TEST(PictureTextAnswerTest, OnlySoundWordsAreTaken)
{
    struct Case {
        const char *json;
        std::optional<int> words; // none: not an answer at all
    };
    const Case cases[] = {
        { R"({"words": [{"text": "Hi", "x": 0.1, "y": 0.2, "width": 0.3, "height": 0.1, "line": 0}]})", 1 },
        { R"({"words": []})", 0 },
        { R"([1, 2])", std::nullopt },
        { R"({"words": {"text": "Hi"}})", std::nullopt },
        { "not json", std::nullopt },
        // A box past the picture's edge, of no size, or below zero.
        { R"({"words": [{"text": "Hi", "x": 0.8, "y": 0.2, "width": 0.3, "height": 0.1, "line": 0}]})", 0 },
        { R"({"words": [{"text": "Hi", "x": 0.1, "y": 0.2, "width": 0, "height": 0.1, "line": 0}]})", 0 },
        { R"({"words": [{"text": "Hi", "x": -0.1, "y": 0.2, "width": 0.3, "height": 0.1, "line": 0}]})", 0 },
        // No text, text of another type, a broken line number.
        { R"({"words": [{"text": "  ", "x": 0.1, "y": 0.2, "width": 0.3, "height": 0.1, "line": 0}]})", 0 },
        { R"({"words": [{"text": 7, "x": 0.1, "y": 0.2, "width": 0.3, "height": 0.1, "line": 0}]})", 0 },
        { R"({"words": [{"text": "Hi", "x": 0.1, "y": 0.2, "width": 0.3, "height": 0.1, "line": 0.5}]})", 0 },
        { R"({"words": [{"text": "Hi", "x": 0.1, "y": 0.2, "width": 0.3, "height": 0.1}]})", 0 },
        // Lines go forward only: a word placed back on an earlier line is left out.
        { R"({"words": [{"text": "a", "x": 0.1, "y": 0.5, "width": 0.1, "height": 0.1, "line": 2},
                        {"text": "b", "x": 0.1, "y": 0.1, "width": 0.1, "height": 0.1, "line": 1},
                        {"text": "c", "x": 0.1, "y": 0.7, "width": 0.1, "height": 0.1, "line": 3}]})",
          2 },
    };
    for (const Case &c : cases) {
        const std::optional<PictureText> text = PictureText::fromJson(QByteArray(c.json));
        ASSERT_EQ(text.has_value(), c.words.has_value()) << c.json;
        if (text) {
            EXPECT_EQ(text->words.size(), *c.words) << c.json;
        }
    }
}

TEST(PictureTextAnswerTest, ASelectionReadsInOrderWithSpacesAndLineBreaks)
{
    const QList<PictureWord> words = {
        { QStringLiteral("Open"), {}, 0 }, { QStringLiteral("daily"), {}, 0 },
        { QStringLiteral("9"), {}, 1 },    { QStringLiteral("to"), {}, 1 },
        { QStringLiteral("5"), {}, 1 },    { QStringLiteral("Closed"), {}, 3 },
    };
    struct Case {
        int first;
        int last;
        const char *text;
    };
    const Case cases[] = {
        { 0, 0, "Open" },          { 0, 4, "Open daily\n9 to 5" },
        { 4, 1, "daily\n9 to 5" }, // dragged backwards
        { 3, 99, "to 5\nClosed" }, // past the end
        { -5, 0, "Open" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureText::textOf(words, c.first, c.last), QString::fromUtf8(c.text))
            << c.first << "…" << c.last;
    EXPECT_TRUE(PictureText::textOf({}, 0, 3).isEmpty());
}

} // namespace
} // namespace orvane::design
