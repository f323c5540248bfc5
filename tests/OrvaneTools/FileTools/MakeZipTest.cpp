#include "ChangeHome.h"
#include "OrvaneTools/FileTools/MakeZipTool.h"
#include "Platform/FileTree.h"
#include "tests/Support/QtPrinting.h"

#include <QCoroTask>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using Kind = ToolFailure::Kind;

namespace {

// What Debian's unzip says of the archive: its entry names (-1) or its long listing.
QStringList zipInfo(const QString &archive, const QString &form)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable("unzip"), { "-Z", form, archive });
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// What unzip on this computer makes of the archive in the folder `into`: the files of the folder
// `folder` in it, by their names as bytes, with their contents.
// With `controls`, names keep the control characters unzip would otherwise take out of them.
QMap<QByteArray, QByteArray> unzipped(const QString &archive, const QString &into, const QString &folder,
                                      bool controls = false)
{
    QProcess unzip;
    unzip.start(QStandardPaths::findExecutable("unzip"),
                (controls ? QStringList { "-^" } : QStringList {})
                    + QStringList { "-q", archive, "-d", into });
    unzip.waitForFinished(60'000);
    const auto opened = platform::openFolderRefusingLinks(into + u'/' + folder);
    if (!std::holds_alternative<platform::FolderRef>(opened))
        return { { "<not unzipped>", {} } };
    const platform::FolderRef &made = std::get<platform::FolderRef>(opened);
    QMap<QByteArray, QByteArray> files;
    for (const QByteArray &name : made->entryNameBytes().value_or(QList<QByteArray> {})) {
        const platform::FileDescriptor file(
            ::openat(made->descriptor(), name.constData(), O_RDONLY | O_CLOEXEC));
        QByteArray bytes(4096, '\0');
        const ssize_t read = file ? ::read(file.get(), bytes.data(), size_t(bytes.size())) : -1;
        files.insert(name, read < 0 ? QByteArray("<unreadable>") : bytes.left(read));
    }
    return files;
}

JSONValue zipPaths(QStringList texts)
{
    JSONValue::Array array;
    for (const QString &text : texts)
        array.append(JSONValue(text));
    return JSONValue(array);
}

class MakeZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("unzip").isEmpty())
            GTEST_SKIP() << "unzip is not installed";
    }

    Expected<ToolResult, ToolError> run(JSONValue::Object arguments)
    {
        return QCoro::waitFor(tool.run({ "make_zip", std::move(arguments) }, h.context));
    }

    ChangeHome h;
    MakeZipTool tool;
};

} // namespace

TEST_F(MakeZipTest, OneFolderIsZippedAsItselfWithItsLinksStoredAsLinks)
{
    h.home.file("Documents/Handover/a.txt", QByteArray("hello"))
        .file("Documents/Handover/Sub/b.txt", QByteArray("b"))
        .symlink("Documents/Handover/toA", "a.txt")
        .file("Secret/key", QByteArray("private"))
        .symlink("Documents/Handover/out", h.path("Secret"));
    const auto made = run({ { "paths", "Documents/Handover" }, { "path", "Desktop/Hand.ZIP" } });
    ASSERT_TRUE(made) << made.error().failure().message.toStdString();
    EXPECT_EQ(made->digest, "Made Desktop/Hand.ZIP from Handover.");
    const QList<UndoStep> undo { undo::Remove { h.path("Desktop/Hand.ZIP"),
                                                ChangeHome::identity(h.path("Desktop/Hand.ZIP")) } };
    EXPECT_EQ(made->undo, undo);
    QStringList names = zipInfo(h.path("Desktop/Hand.ZIP"), "-1");
    names.sort();
    EXPECT_EQ(names,
              (QStringList { "Handover/", "Handover/Sub/", "Handover/Sub/b.txt", "Handover/a.txt",
                             "Handover/out", "Handover/toA" }));
    for (const QString &line : zipInfo(h.path("Desktop/Hand.ZIP"), "-l")) {
        if (line.endsWith("Handover/out") || line.endsWith("Handover/toA")) {
            EXPECT_TRUE(line.startsWith("lrwxrwxrwx")) << line.toStdString();
        }
    }
}

TEST_F(MakeZipTest, SeveralItemsGoIntoAFolderNamedLikeTheArchive)
{
    h.home.file("Documents/A/Notes.txt", QByteArray("a"))
        .file("Documents/B/Notes.txt", QByteArray("b"))
        .file("Documents/C/notes.TXT", QByteArray("c"));
    const auto made
        = run({ { "paths",
                  zipPaths({ "Documents/A/Notes.txt", "Documents/B/Notes.txt", "Documents/C/notes.TXT" }) },
                { "path", "Desktop/Pair" } });
    ASSERT_TRUE(made) << made.error().failure().message.toStdString();
    EXPECT_EQ(made->digest, "Made Desktop/Pair.zip from 3 items.");
    QStringList names = zipInfo(h.path("Desktop/Pair.zip"), "-1");
    EXPECT_EQ(names, (QStringList { "Pair/", "Pair/Notes.txt", "Pair/Notes 2.txt", "Pair/notes 3.TXT" }));
}

TEST_F(MakeZipTest, RefusesTakenPlacesMissingFoldersAndBlankPaths)
{
    h.home.file("Documents/report.pdf").file("Desktop/Hand.zip");
    // A named pipe has no contents to keep: it is refused, also through a link, never stored as a folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(h.path("Documents/pipe.txt")).constData(), 0600), 0);
    h.home.symlink("Documents/pipe link", h.path("Documents/pipe.txt"));
    const auto planned = QCoro::waitFor(
        tool.plan({ "make_zip", { { "paths", "Documents/report.pdf" }, { "path", "Desktop/report.pdf" } } },
                  h.context));
    ASSERT_TRUE(planned) << planned.error().failure().message.toStdString();
    EXPECT_EQ(planned->first().path, h.path("Desktop/report.pdf.zip"));
    EXPECT_EQ(planned->first().summary, "Make report.pdf.zip from report.pdf");
    struct Refusal {
        JSONValue::Object arguments;
        Kind kind;
        QString message;
    };
    for (
        const Refusal &refusal :
        { Refusal {
              { { "paths", "Documents/report.pdf" }, { "path", "Desktop/Hand" } },
              Kind::precondition,
              "Desktop/Hand.zip already exists, so the archive cannot take that name. Choose another name." },
          Refusal { { { "paths", "Documents/report.pdf" }, { "path", "Desktop/Nope/x" } },
                    Kind::invalid,
                    "The archive goes into a folder that is already there." },
          Refusal {
              { { "paths", zipPaths({ " ", "" }) }, { "path", "Desktop/x" } },
              Kind::invalid,
              "make_zip needs paths. paths: The folder or the files to zip, each as a path ending in its own "
              "name, e.g. Desktop/Tidewick Handover." },
          Refusal {
              { { "paths", "Documents/pipe.txt" }, { "path", "Desktop/pipe" } },
              Kind::invalid,
              "Documents/pipe.txt is a named pipe, socket or device, not a file or folder, so it cannot "
              "be zipped." },
          Refusal {
              { { "paths", zipPaths({ "Documents/report.pdf", "Documents/pipe link" }) },
                { "path", "Desktop/pipe" } },
              Kind::invalid,
              "Documents/pipe link is a named pipe, socket or device, not a file or folder, so it cannot "
              "be zipped." },
          Refusal { { { "paths", "Documents/report.pdf" } },
                    Kind::invalid,
                    "make_zip needs path. path: Where the archive goes, as a path ending in its name, e.g. "
                    "Desktop/Tidewick Handover.zip." } }) {
        const auto refused = run(refusal.arguments);
        ASSERT_FALSE(refused) << refusal.message.toStdString();
        EXPECT_EQ(refused.error(), (ToolFailure { refusal.kind, refusal.message }));
    }
}

// Sparse files make the largest total cheap to hold on disk.
TEST_F(MakeZipTest, ZipsUpToOnePointFiveBillionBytes)
{
    h.home.file("Documents/Big/first", 750'000'000).file("Documents/Big/second", 750'000'000);
    ASSERT_TRUE(h.home.ok()) << h.home.errorText().toStdString();
    const auto made = run({ { "paths", "Documents/Big" }, { "path", "Desktop/Big" } });
    ASSERT_TRUE(made) << made.error().failure().message.toStdString();
    int large = 0;
    for (const QString &line : zipInfo(h.path("Desktop/Big.zip"), "-l"))
        large += line.contains(" 750000000 ") ? 1 : 0;
    EXPECT_EQ(large, 2);

    h.home.file("Documents/Big/one more", QByteArray("x"));
    const auto refused = run({ { "paths", "Documents/Big" }, { "path", "Desktop/Bigger" } });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              (ToolFailure { Kind::refused,
                             "That is 1.5 GB to zip, more than Orvane zips in one go (1.5 GB). In the "
                             "file manager, select it, then choose Compress in the right-click menu." }));
}

// A folder's pipes and sockets hold nothing a ZIP can keep: they are left out, and the answer names
// them, so that nobody deletes the folder believing all of it is in the archive.
TEST_F(MakeZipTest, NamesWhatAFolderHoldsThatAZipCannotKeep)
{
    h.home.file("Documents/Box/a.txt", QByteArray("a")).folder("Documents/Box/Sub");
    ASSERT_EQ(::mkfifo(QFile::encodeName(h.path("Documents/Box/pipe")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(h.path("Documents/Box/Sub/queue")).constData(), 0600), 0);
    const auto made = run({ { "paths", "Documents/Box" }, { "path", "Desktop/Box" } });
    ASSERT_TRUE(made) << made.error().failure().message.toStdString();
    EXPECT_TRUE(
        made->digest
            == "Made Desktop/Box.zip from Box. Left out: Box/pipe and Box/Sub/queue, named pipes, "
               "sockets or devices, which hold nothing a ZIP can keep."
        || made->digest
            == "Made Desktop/Box.zip from Box. Left out: Box/Sub/queue and Box/pipe, named pipes, sockets "
               "or devices, which hold nothing a ZIP can keep.")
        << made->digest.toStdString();
    QStringList names = zipInfo(h.path("Desktop/Box.zip"), "-1");
    names.sort();
    EXPECT_EQ(names, (QStringList { "Box/", "Box/Sub/", "Box/a.txt" }));
}

// An allowed folder is zipped as itself, and its size is held to the same limit, with the same sentence.
TEST_F(MakeZipTest, AnAllowedFolderIsZippedAsItself)
{
    h.home.file("Documents/a.txt", QByteArray("a")).file("Documents/Sub/b.txt", QByteArray("b"));
    ASSERT_TRUE(h.home.ok()) << h.home.errorText().toStdString();
    h.context.scope = withRootTargets(h.scope); // as a run takes it when it begins
    const auto made = run({ { "paths", "Documents" }, { "path", "Desktop/d.zip" } });
    ASSERT_TRUE(made) << made.error().failure().message.toStdString();
    EXPECT_EQ(made->digest, "Made Desktop/d.zip from Documents.");
    QStringList names = zipInfo(h.path("Desktop/d.zip"), "-1");
    names.sort();
    EXPECT_EQ(names,
              (QStringList { "Documents/", "Documents/Sub/", "Documents/Sub/b.txt", "Documents/a.txt" }));

    h.home.file("Documents/Big/whole", 1'500'000'001);
    const auto refused = run({ { "paths", "Documents" }, { "path", "Desktop/e.zip" } });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              (ToolFailure { Kind::refused,
                             "That is 1.5 GB to zip, more than Orvane zips in one go (1.5 GB). In the "
                             "file manager, select it, then choose Compress in the right-click menu." }));
}

// A name is stored as the bytes the file system holds: two that are not UTF-8 and would read alike as
// text, and one beginning with a byte-order mark beside the same name without it, each come back out of
// the archive, as unzip on this computer makes it, as its own bytes with its own contents.
TEST_F(MakeZipTest, KeepsEachNameAsItsBytes)
{
    const QList<QByteArray> odd { "caf\xE9.txt", "caf\xE8.txt", "\xEF\xBB\xBFnotes.txt", "notes.txt" };
    h.home.folder("Documents/Odd");
    const auto folder = platform::openFolderRefusingLinks(h.path("Documents/Odd"));
    ASSERT_TRUE(std::holds_alternative<platform::FolderRef>(folder));
    QMap<QByteArray, QByteArray> files;
    for (const QByteArray &name : odd) {
        const QByteArray contents = "file " + name.toHex();
        ASSERT_EQ(platform::writeNewFileAt(std::get<platform::FolderRef>(folder)->descriptor(), name,
                                           contents, 0644),
                  0);
        files.insert(name, contents);
    }
    const auto made = run({ { "paths", "Documents/Odd" }, { "path", "Desktop/odd.zip" } });
    ASSERT_TRUE(made) << made.error().failure().message.toStdString();
    EXPECT_EQ(unzipped(h.path("Desktop/odd.zip"), h.path("Out"), "Odd"), files);

    // Several items go under their own names: the byte-order mark stays part of one, so neither is renamed.
    const auto two = run({ { "paths",
                             zipPaths({ QString::fromUtf8("Documents/Odd/\xEF\xBB\xBFnotes.txt"),
                                        "Documents/Odd/notes.txt" }) },
                           { "path", "Desktop/two.zip" } });
    ASSERT_TRUE(two) << two.error().failure().message.toStdString();
    EXPECT_EQ(
        unzipped(h.path("Desktop/two.zip"), h.path("Out"), "two"),
        (QMap<QByteArray, QByteArray> { { "\xEF\xBB\xBFnotes.txt", files.value("\xEF\xBB\xBFnotes.txt") },
                                        { "notes.txt", files.value("notes.txt") } }));
}

// A name with a control character in it (a bell, an escape; a tab too) is kept as its bytes, in a folder
// zipped whole as in one of several items, where the archive refused the whole folder with "Invalid
// argument", naming an entry of the archive the person never saw.
TEST_F(MakeZipTest, KeepsANameWithAControlCharacterAsItsBytes)
{
    const QList<QByteArray> odd { "bell\x07.txt", "tab\there.txt", "esc\x1b[1m.txt", "caf\xC3\xA9\x01.txt" };
    h.home.folder("Documents/Odd");
    const auto folder = platform::openFolderRefusingLinks(h.path("Documents/Odd"));
    ASSERT_TRUE(std::holds_alternative<platform::FolderRef>(folder));
    QMap<QByteArray, QByteArray> files;
    for (const QByteArray &name : odd) {
        const QByteArray contents = "file " + name.toHex();
        ASSERT_EQ(platform::writeNewFileAt(std::get<platform::FolderRef>(folder)->descriptor(), name,
                                           contents, 0644),
                  0);
        files.insert(name, contents);
    }
    ASSERT_EQ(::mkdirat(std::get<platform::FolderRef>(folder)->descriptor(), "in\x02side", 0755), 0);

    const auto made = run({ { "paths", "Documents/Odd" }, { "path", "Desktop/odd.zip" } });
    ASSERT_TRUE(made) << made.error().failure().message.toStdString();
    QMap<QByteArray, QByteArray> expected = files;
    expected.insert("in\x02side", "<unreadable>");
    EXPECT_EQ(unzipped(h.path("Desktop/odd.zip"), h.path("Out"), "Odd", true), expected);

    const auto two
        = run({ { "paths", zipPaths({ "Documents/Odd/bell\x07.txt", "Documents/Odd/in\x02side" }) },
                { "path", "Desktop/two.zip" } });
    ASSERT_TRUE(two) << two.error().failure().message.toStdString();
    EXPECT_EQ(unzipped(h.path("Desktop/two.zip"), h.path("Out"), "two", true),
              (QMap<QByteArray, QByteArray> { { "bell\x07.txt", files.value("bell\x07.txt") },
                                              { "in\x02side", "<unreadable>" } }));
}
