// Every symbol name the QML of the application uses has an icon in the table, and the table's icons exist.
#include "OrvaneDesign/Icons/SymbolTable.h"

#include "OrvaneDesign/Icons/SymbolImages.h"

#include <QDirIterator>
#include <QFile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <functional>
#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Symbol names written in QML: `name:` inside a SymbolImage, and every `symbol:`/`symbolName:` value.
QSet<QString> symbolNamesIn(const QString &text)
{
    QSet<QString> names;
    // The lazy run cannot cross a closing brace, so a later item's name is not taken, while line
    // breaks and other properties before the name are passed over. The re delimiter is needed
    // because the pattern holds a bracket followed by a quote, which would end a plain raw string.
    static const QRegularExpression images(
        QString::fromLatin1(R"re(SymbolImage\s*\{[^}]*?\bname\s*:\s*"([^"]+)")re"));
    static const QRegularExpression properties(
        QString::fromLatin1(R"re(\b(?:symbol|symbolName)\s*:\s*"([^"]+)")re"));
    for (const QRegularExpression *pattern : { &images, &properties }) {
        auto matches = pattern->globalMatch(text);
        while (matches.hasNext())
            names.insert(matches.next().captured(1));
    }
    return names;
}

TEST(SymbolTableTest, FindsSymbolNamesTheWayQmlWritesThem)
{
    const QSet<QString> found = symbolNamesIn(
        QStringLiteral("SymbolImage {\n  pointSize: 20\n  name: \"lock.shield\"\n}\n"
                       "ListElement { symbol: \"house\" }\nproperty string symbolName: \"trash\""));
    // The outer brackets keep the macro from splitting its argument at the commas in the braces.
    EXPECT_EQ(found, (QSet<QString> { "lock.shield", "house", "trash" }));
}

TEST(SymbolTableTest, EveryNameUsedInQmlHasAnEntry)
{
    int files = 0;
    QStringList missing;
    QDirIterator walk(QStringLiteral(ORVANE_SOURCE_DIR), { QStringLiteral("*.qml") }, QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // The whole path is looked at, so everything under a folder whose name begins with build
        // is passed over before it is counted.
        if (path.contains(QStringLiteral("/build")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (const QString &name : symbolNamesIn(QString::fromUtf8(file.readAll()))) {
            if (!SymbolTable::iconName(name))
                missing << name + QStringLiteral(" (") + path + u')';
        }
    }
    // With no file read the list would be empty too, and the test would pass having checked
    // nothing.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

TEST(SymbolTableTest, TheTableNamesIconsOfTheThemeAndUnknownNamesDrawTheFallback)
{
    const struct {
        const char *symbol;
        const char *icon;
    } drawn[] = {
        { "house", "user-home" },
        { "eye.slash", "view-conceal" }, // a crossed-out eye, not the privacy settings' raised hand
    };
    for (const auto &row : drawn)
        EXPECT_EQ(SymbolTable::iconName(QString::fromLatin1(row.symbol)), QString::fromLatin1(row.icon))
            << row.symbol;
    EXPECT_EQ(SymbolTable::iconName("no.such.symbol"), std::nullopt);
    // One icon answers for the whole theme: without it the file checks are left out, while the
    // rows above and the fallback are still checked.
    const bool themeInstalled = !SymbolTable::iconFile(QStringLiteral("user-home")).isEmpty();
    if (themeInstalled) {
        for (const QString &symbol : SymbolTable::symbols())
            EXPECT_FALSE(SymbolTable::iconFile(*SymbolTable::iconName(symbol)).isEmpty())
                << symbol.toStdString();
    }

    SymbolImages images;
    QSize size;
    // %23 is an encoded #, so the colour asked for is #ff0000. Only alpha is looked at below,
    // since a fully transparent picture could have the right size as well.
    const QImage fallback
        = images.requestImage(QStringLiteral("no.such.symbol?color=%23ff0000"), &size, QSize(24, 24));
    EXPECT_EQ(size, QSize(24, 24));
    bool drewSomething = false;
    for (int y = 0; y < fallback.height() && !drewSomething; ++y)
        for (int x = 0; x < fallback.width() && !drewSomething; ++x)
            drewSomething = qAlpha(fallback.pixel(x, y)) > 0;
    EXPECT_TRUE(drewSomething);

    if (themeInstalled) {
        const QImage house
            = images.requestImage(QStringLiteral("house?color=%2300ff00"), &size, QSize(32, 32));
        ASSERT_FALSE(house.isNull());
        bool green = false;
        for (int y = 0; y < house.height() && !green; ++y)
            for (int x = 0; x < house.width() && !green; ++x) {
                const QRgb pixel = house.pixel(x, y);
                // Soft edges are partly transparent, so one fully covered pixel is looked for:
                // alpha 255, green 255 and red 0. A black icon left untinted has green 0 and
                // fails.
                green = qAlpha(pixel) == 255 && qGreen(pixel) == 255 && qRed(pixel) == 0;
            }
        EXPECT_TRUE(green) << "the icon is tinted in the asked colour";
    }
}

// A symbol's picture is drawn once for all the paints of an unchanged symbol (the scene graph paints an
// item again whenever it is told to or its texture is made anew); each change of name, colour or size
// draws it once more.
TEST(SymbolTableTest, ASymbolsPictureIsDrawnOnceForAllThePaintsOfAnUnchangedSymbol)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Static, so that the lambda can count without a capture, and set to 0 again for a repeated
    // run in the same process.
    static int drawn = 0;
    drawn = 0;
    SymbolItem::setDrawing([](const QString &symbol, const QColor &colour, const QSize &size) {
        ++drawn;
        return symbolImage(symbol, colour, size);
    });
    // The drawing is set for the whole class and would stay for later tests. Declared before the
    // window and the item, the guard runs after both are gone.
    const auto restore = qScopeGuard([] { SymbolItem::setDrawing(nullptr); });
    QQuickWindow window;
    window.resize(64, 64);
    // Declared after the window and so destroyed before it: the window's content item would
    // otherwise delete a child that lives on the stack.
    SymbolItem item(window.contentItem());
    item.setSize(QSizeF(24, 24));
    item.setName(QStringLiteral("house"));
    window.show();
    const struct {
        const char *step;
        std::function<void()> change;
        int drawnAfter;
    } steps[] = {
        { "the first paints", [] {}, 1 },
        { "the same name and colour set again",
          [&] {
              item.setName(QStringLiteral("house"));
              item.setColor(item.color());
          },
          1 },
        { "another colour", [&] { item.setColor(Qt::red); }, 2 },
        { "another size", [&] { item.setSize(QSizeF(32, 32)); }, 3 },
        { "another name", [&] { item.setName(QStringLiteral("eye.slash")); }, 4 },
    };
    for (const auto &step : steps) {
        step.change();
        // update() marks the item for painting even when nothing changed, and each grab paints the
        // window. Five steps of three grabs make 15 grabs but only 4 drawings, as drawnAfter is a
        // running total.
        for (int paint = 0; paint < 3; ++paint) {
            item.update();
            ASSERT_FALSE(window.grabWindow().isNull());
        }
        EXPECT_EQ(drawn, step.drawnAfter) << step.step;
    }
}

} // namespace
} // namespace orvane::design
