// An icon theme of the test's own, the only one Qt searches while it lives: a square picture for each
// name given, none for any other (the offscreen platform searches no folder of this computer's themes at
// all). The theme and its folders Qt searched before come back at its end.
#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmapCache>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::test {

class ScopedIconTheme {
public:
    explicit ScopedIconTheme(const QStringList &names)
        : m_savedPaths(QIcon::themeSearchPaths())
        , m_savedTheme(QIcon::themeName())
    {
        EXPECT_TRUE(m_folder.isValid());
        const QDir themes(m_folder.path());
        EXPECT_TRUE(themes.mkpath(QStringLiteral("own/32x32/all")));
        QFile index(themes.filePath(QStringLiteral("own/index.theme")));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Own\nDirectories=32x32/all\n\n"
                    "[32x32/all]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        index.close();
        QImage square(32, 32, QImage::Format_ARGB32);
        square.fill(QColor(40, 120, 200));
        for (const QString &name : names)
            EXPECT_TRUE(
                square.save(themes.filePath(QStringLiteral("own/32x32/all/") + name + ".png"), "PNG"));
        // Qt keeps what it loaded until the theme is set again.
        QPixmapCache::clear();
        QIcon::setThemeSearchPaths({ m_folder.path() });
        QIcon::setThemeName(QStringLiteral("own"));
    }
    ~ScopedIconTheme()
    {
        QPixmapCache::clear();
        QIcon::setThemeSearchPaths(m_savedPaths);
        QIcon::setThemeName(m_savedTheme);
    }
    ScopedIconTheme(const ScopedIconTheme &) = delete;
    ScopedIconTheme &operator=(const ScopedIconTheme &) = delete;

private:
    QTemporaryDir m_folder;
    QStringList m_savedPaths;
    QString m_savedTheme;
};

} // namespace orvane::test
