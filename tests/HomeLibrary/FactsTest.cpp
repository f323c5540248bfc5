#include "HomeLibrary/Facts.h"

#include "Platform/ContentTypes.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>

using namespace orvane::library;
using orvane::LibraryKind;
using orvane::testing::HomeBuilder;

TEST(LibraryFacts, readsFilesFoldersAndLinks)
{
    HomeBuilder home;
    home.file("Downloads/report.pdf", QByteArray("%PDF-1.4 hello"))
        .originUrl("Downloads/report.pdf", "https://files.example.com/report.pdf")
        .referrerUrl("Downloads/report.pdf", "https://example.com/page")
        .xattr("Downloads/report.pdf", "user.xdg.tags", "Work,Client Invoices")
        .folder("Documents/Plain")
        .folder("Documents/Thing.app/Contents")
        .file("Documents/Thing.app/Contents/bin", QByteArray(5000, 'x'))
        .file("Pictures/Screenshot from 2024-01-01.png", QByteArray("png"))
        .file("Pictures/screenshot lower.png", QByteArray("png"))
        .file("Pictures/Screenshot_2024.pdf", QByteArray("pdf"))
        .file("Applications/tool.desktop", QByteArray("[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n"))
        .symlink("Documents/link.pdf", "../Downloads/report.pdf");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();

    const std::optional<Facts> pdf = Facts::read(home.path("Downloads/report.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->name, "report.pdf");
    EXPECT_EQ(pdf->contentType, "com.adobe.pdf");
    EXPECT_EQ(pdf->size, 14u);
    EXPECT_EQ(pdf->whereFroms, QStringList({ "https://files.example.com/report.pdf", "https://example.com/page" }));
    EXPECT_EQ(pdf->tags, QStringList({ "Work", "Client Invoices" }));
    EXPECT_TRUE(pdf->modified);
    EXPECT_FALSE(pdf->isFolder);
    EXPECT_EQ(pdf->libraryKind(), LibraryKind::documents);

    EXPECT_FALSE(Facts::read(home.path("Documents/link.pdf")));
    EXPECT_FALSE(Facts::read(home.path("Documents/missing")));

    const std::optional<Facts> plain = Facts::read(home.path("Documents/Plain"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isFolder);
    EXPECT_FALSE(plain->isPackage);
    EXPECT_EQ(plain->contentType, "public.folder");

    const std::optional<Facts> bundle = Facts::read(home.path("Documents/Thing.app"));
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->isPackage);
    EXPECT_FALSE(bundle->isFolder);
    EXPECT_EQ(bundle->size, 5000u); // the files inside, added up

    const std::optional<Facts> library = Facts::read(home.path("Pictures/Nothing.photoslibrary"));
    ASSERT_TRUE(library); // known by its name alone
    EXPECT_TRUE(library->isPackage);
    EXPECT_EQ(library->size, 0u);

    EXPECT_TRUE(Facts::read(home.path("Pictures/Screenshot from 2024-01-01.png"))->isScreenshot);
    EXPECT_FALSE(Facts::read(home.path("Pictures/screenshot lower.png"))->isScreenshot);
    EXPECT_FALSE(Facts::read(home.path("Pictures/Screenshot_2024.pdf"))->isScreenshot);
    EXPECT_TRUE(hasScreenshotName("Screenshot_20240101.jpg"));

    const std::optional<Facts> app = Facts::read(home.path("Applications/tool.desktop"));
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->isPackage);
    EXPECT_EQ(app->libraryKind(), LibraryKind::apps);
}

TEST(LibraryFacts, extendedAttributeLimitsAndKinds)
{
    HomeBuilder home;
    home.file("a.bin", QByteArray("x"))
        .xattr("a.bin", "user.big", QByteArray(3000, 'a'))
        .file("b.bin", QByteArray("x"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    EXPECT_EQ(readExtendedAttribute(home.path("a.bin"), "user.big")->size(), 3000);
    EXPECT_FALSE(readExtendedAttribute(home.path("b.bin"), "user.big"));

    EXPECT_EQ(libraryKindOf(contentTypeForName("clip.M2TS", false), "clip.M2TS", std::nullopt), std::nullopt);
    EXPECT_EQ(libraryKindOf(contentTypeForName("clip.M2TS", false), "clip.M2TS", 3.0), LibraryKind::videos);
    EXPECT_EQ(nameExtension(".m2ts"), QString());
    EXPECT_EQ(libraryKindForContentType(contentTypeForName("app.jar", false)), std::nullopt);
    EXPECT_EQ(libraryKindForContentType(contentTypeForName("main.cpp", false)), std::nullopt);
    EXPECT_EQ(libraryKindForContentType(contentTypeForName("server.log", false)), std::nullopt);
    EXPECT_EQ(libraryKindForContentType(contentTypeForName("notes.md", false)), LibraryKind::documents);
    EXPECT_EQ(libraryKindForContentType(contentTypeForName("notes.txt", false)), LibraryKind::documents);
    EXPECT_EQ(libraryKindForContentType(contentTypeForName("a.zip", false)), LibraryKind::archives);

    const QStringList expanded = expandExtensions({ "JPG", "jpeg" });
    EXPECT_EQ(expanded.front(), "jpg");
    EXPECT_TRUE(expanded.contains("jpeg"));
    EXPECT_EQ(expanded.size(), QSet<QString>(expanded.begin(), expanded.end()).size());
    QSet<QString> set;
    EXPECT_TRUE(insertText(set, "a"));
    EXPECT_FALSE(insertText(set, "a"));
}

TEST(LibraryFacts, typesKeptByEndingMatchTheWholeNameLookup)
{
    // Names typed through the kept answers, in an order where an ending is met first by a plain name.
    const char *names[] = { "x.txt",   "CMakeLists.txt", "a.tar.gz",  "b.gz",       "Makefile", "makefile.am",
                            "README",  "README.md",      "x.md",      "lib.so.1",   "x.1",      "123.vdr",
                            "abc.vdr", "photo.JPG",      "photo.jpg", "notes.txt~", "meson.build", "x.build" };
    for (int round = 0; round < 2; ++round)
        for (const char *name : names)
            EXPECT_EQ(contentTypeForName(QString::fromUtf8(name), false),
                      orvane::platform::ContentType::forFileName(QString::fromUtf8(name)).identifier())
                << name;
}
