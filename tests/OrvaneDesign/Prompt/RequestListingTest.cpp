// Files attached to a request: the composed request, each file's line, which handed-over files are
// attached, and the last character of a text.
#include "OrvaneDesign/Prompt/RequestListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

QUrl local(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

TEST(RequestListingTest, TheRequestNamesEachFileOnALineUnderTheWords)
{
    const QUrl one = local(QStringLiteral("/home/me/Report.pdf"));
    // A line break in the name would split the entry over two lines, so this file is left out of
    // the request.
    const QUrl broken = local(QStringLiteral("/home/me/two\nlines.txt"));
    // The space at the end would be lost to the eye, so this path is put in quotes; the next one
    // has quotes only inside the name and stays bare.
    const QUrl spaced = local(QStringLiteral("/home/me/Notes "));
    const QUrl quoted = local(QStringLiteral("/home/me/a \"b\".txt"));
    // White space around the words is trimmed, and blank words give an empty request even with
    // files attached. When every file is left out, as in the last case, no line break trails the
    // words.
    const struct {
        QString text;
        QList<QUrl> files;
        QString request;
    } cases[] = {
        { QStringLiteral("   "), { one, spaced }, QString() },
        { QStringLiteral(" \n Summarize \r\n"), {}, QStringLiteral("Summarize") },
        { QStringLiteral(" Summarize "), { broken, one }, QStringLiteral("Summarize\n/home/me/Report.pdf") },
        { QStringLiteral("Compare"),
          { spaced, quoted },
          QStringLiteral("Compare\n\"/home/me/Notes \"\n/home/me/a \"b\".txt") },
        { QStringLiteral("Only words"), { broken }, QStringLiteral("Only words") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(RequestListing::prompt(c.text, c.files), c.request) << c.text.toStdString();

    // Other characters that end a line count as well as "\n": the line separator, the next-line
    // control and the vertical tab each leave the file without a line.
    for (const QString &breaking :
         { QStringLiteral("\u2028"), QStringLiteral("\u0085"), QStringLiteral("\v") })
        EXPECT_EQ(RequestListing::fileLine(local(QStringLiteral("/a") + breaking + QStringLiteral("b"))),
                  std::nullopt);
    EXPECT_EQ(RequestListing::fileLine(local(QStringLiteral("/home/me/\u00A0odd"))),
              QStringLiteral("/home/me/\u00A0odd")); // white space inside, not at an end
}

TEST(RequestListingTest, PathLinesAreRelativeToTheFolderAndQuotedWhenUnclear)
{
    // The folder must match up to a slash: "/home/ann" is no folder of "/home/anna/Plan.pdf",
    // which stays absolute. Quoting is judged on the shortened path, so "/home/ann/ Plan.pdf"
    // becomes " Plan.pdf" and needs quotes for its leading space. A path with a line separator is
    // quoted here, where fileLine gives nothing.
    const struct {
        const char *path;
        const char *folder;
        QString line;
    } rows[] = {
        { "/home/ann/Documents/Plan.pdf", "/home/ann/", QStringLiteral("Documents/Plan.pdf") },
        { "/home/ann/Documents/Plan.pdf", "/home/ann", QStringLiteral("Documents/Plan.pdf") },
        { "/home/anna/Plan.pdf", "/home/ann", QStringLiteral("/home/anna/Plan.pdf") },
        { "/media/Backup/Plan.pdf", "/home/ann", QStringLiteral("/media/Backup/Plan.pdf") },
        { "/home/ann/ Plan.pdf", "/home/ann", QStringLiteral("\" Plan.pdf\"") },
        { "/home/ann/Plan.pdf\u2028x", "", QStringLiteral("\"/home/ann/Plan.pdf\u2028x\"") },
        { "", "/home/ann", QString() },
        { "/etc/hosts", "/", QStringLiteral("etc/hosts") }, // the root's items are relative to it too
        { "/home/ann", "/home/ann", QString() }, // the folder itself, with or without its slash
        { "/home/ann/", "/home/ann", QString() },
    };
    for (const auto &row : rows)
        EXPECT_EQ(RequestListing::pathLine(QString::fromUtf8(row.path), QString::fromUtf8(row.folder)),
                  row.line)
            << row.path;
    // A fixed locale keeps the grouping in "1,200" the same on every machine.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(RequestListing::duplicatesSentence(1, en),
              "Delete this 1 extra copy of duplicate files. One copy of each stays where it is.");
    EXPECT_EQ(RequestListing::duplicatesSentence(1200, en),
              "Delete these 1,200 extra copies of duplicate files. One copy of each stays where it is.");
}

TEST(RequestListingTest, OnlyExistingFilesNotYetAttachedAreTaken)
{
    QTemporaryDir folder;
    const QString root = folder.path();
    // The folder has to exist for "sub/../a.txt" to lead to a file on disk, and it is offered as
    // an attachment itself.
    QDir(root).mkdir(QStringLiteral("sub"));
    for (const char *name : { "a.txt", "b.txt" }) {
        QFile made(root + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QUrl a = local(root + QStringLiteral("/a.txt"));
    const QUrl b = local(root + QStringLiteral("/b.txt"));
    const QUrl aAgain = local(root + QStringLiteral("/sub/../a.txt"));
    const QUrl gone = local(root + QStringLiteral("/gone.txt"));
    const QUrl web(QStringLiteral("https://example.com/a.txt"));
    const QUrl folderUrl = local(root + QStringLiteral("/sub"));

    // Files are compared by where they lead, not by spelling. With a attached, { b, b, aAgain }
    // gives b once: the second b repeats the first, and aAgain is a by another path. A web address
    // and a file that does not exist are dropped, while a folder is taken.
    const struct {
        QList<QUrl> adding;
        QList<QUrl> attached;
        QList<QUrl> taken;
    } cases[] = {
        { { web, gone }, {}, {} },
        { { a }, { a }, {} },
        { { aAgain }, { a }, {} },
        { { b, b, aAgain }, { a }, { b } },
        { { folderUrl, a }, {}, { folderUrl, a } },
        { { aAgain, a }, {}, { aAgain } }, // kept as given, not standardized
    };
    for (const auto &c : cases)
        EXPECT_EQ(RequestListing::accepted(c.adding, c.attached), c.taken);

    // Every occurrence of the file goes, not just the first.
    EXPECT_EQ(RequestListing::without({ a, b, a }, a), QList<QUrl> { b });
    // Names are listed from the given position on, so 1 skips a.txt; a start past the end gives an
    // empty text.
    EXPECT_EQ(RequestListing::namesFrom({ a, b, folderUrl }, 1), QStringLiteral("b.txt, sub"));
    EXPECT_EQ(RequestListing::namesFrom({ a }, 2), QString());
}

TEST(RequestListingTest, LastCharacterIsAWholeGrapheme)
{
    EXPECT_EQ(RequestListing::lastCharacter(QString()), std::nullopt);
    EXPECT_EQ(RequestListing::lastCharacter(QStringLiteral("ask")), QStringLiteral("k"));
    // Three emoji held together by two zero-width joiners, eight UTF-16 units in all. Taking only
    // the last unit would return half of a surrogate pair.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    EXPECT_EQ(RequestListing::lastCharacter(QStringLiteral("hi ") + family), family);
    // The accent is a combining character of its own, so the last character is two units long.
    EXPECT_EQ(RequestListing::lastCharacter(QStringLiteral("cafe\u0301")), QStringLiteral("e\u0301"));
}

} // namespace
} // namespace orvane::design
