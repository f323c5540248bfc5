/*
 * Runs the list, read, reveal and find tools on a small home folder built anew for each test, and
 * compares their answers word for word with the expected sentences, data and error kinds. Many
 * checks go through answer(), which works at once on a ToolCall and a Scope; plan() and run() are
 * coroutines, so the tests wait for them with QCoro::waitFor. The files must exist before the
 * scope is built from their paths. Clocks, time limits, the cloud check and the workspace are
 * passed into the tools, which lets a test stage a timeout or a missing download. Two later tests
 * stage real obstacles instead: paths too long to open, names that are not UTF-8, and a process
 * with no file descriptor left.
 */
#include "OrvaneTools/FileTools/FileTools.h"

#include "OrvaneTools/Selection/FileSelector.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "PdfMaker.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/SteppedCall.h"

#include <QCoroTask>
#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using Kind = ToolFailure::Kind;

namespace {

// Remembers what it was asked to show; everything else does nothing.
class RecordingWorkspace final : public MacWorkspace {
public:
    // One entry per call to revealInFinder, holding the URLs of that call, so the size counts the
    // calls and the order is theirs. RevealsInTheFileManager uses this to tell a plan, which must
    // add nothing, from a run.
    QList<QList<QUrl>> revealed;

    // The co_return in these stubs makes them coroutines that finish without waiting for anything.
    // They report no apps, no defaults and plain success.
    QCoro::Task<QList<MacApp>> runningApps() override { co_return {}; }
    QCoro::Task<QList<MacApp>> installedApps() override { co_return {}; }
    QCoro::Task<Outcome> open(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> open(QUrl, std::optional<QUrl>) override { co_return Done {}; }
    QCoro::Task<std::optional<QUrl>> defaultAppForFile(QUrl) override { co_return std::nullopt; }
    QCoro::Task<QList<QUrl>> appsToOpen(QUrl) override { co_return {}; }
    QCoro::Task<void> revealInFinder(QList<QUrl> items) override
    {
        revealed.append(items);
        // Without a co_return in its body this would not be a coroutine, and it would have to
        // build and return a Task itself.
        co_return;
    }
    QCoro::Task<bool> quit(MacApp) override { co_return true; }
    QCoro::Task<std::optional<QUrl>> defaultAppForLink(QUrl) override { co_return std::nullopt; }
    QCoro::Task<Outcome> openSettingsLink(QUrl) override { co_return Done {}; }
    QCoro::Task<std::optional<QSet<QString>>> settingsExtensions() override { co_return std::nullopt; }
    QCoro::Task<Outcome> openMapsLink(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openWebPage(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openWebSearch(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openSupportMail(QUrl) override { co_return Done {}; }
    QCoro::Task<Outcome> openInBackground(QUrl) override { co_return Done {}; }
};

// Takes the arguments by value and moves them into the ToolCall, so a test can write them as a
// braced list at the call. The name is read as Latin-1, which is enough for the ASCII tool names
// used here.
ToolCall call(const char *tool, JSONValue::Object arguments)
{
    return ToolCall { QString::fromLatin1(tool), std::move(arguments) };
}

// GoogleTest makes a new object of this class for each test, so files that one test adds or
// removes are not seen by the next. The counts, sizes and dates expected below follow from the
// files built in SetUp: one more file in Documents changes the sentences in several tests.
class FileToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both dates are in the system's own time zone at ten in the morning, so the day an answer
        // shows, such as 2026-09-01, is the same wherever the tests run.
        const QDateTime day1(QDate(2026, 9, 1), QTime(10, 0), QTimeZone::systemTimeZone());
        const QDateTime day2(QDate(2026, 9, 2), QTime(10, 0), QTimeZone::systemTimeZone());
        // Each modification time is set after its file is written, as writing would move it to the
        // present. The two .bin files share size and date on purpose, to show how ties are
        // ordered. The text of report.md holds both "budget" and "2026" while its name holds
        // neither, which lets a search tell a match in the text from one in the name.
        home.file("Documents/big.bin", QByteArray(2'000, 'b'))
            .modified("Documents/big.bin", day1)
            .file("Documents/also-big.bin", QByteArray(2'000, 'c'))
            .modified("Documents/also-big.bin", day1)
            .file("Documents/notes.txt", QByteArray("0123456789"))
            .modified("Documents/notes.txt", day2)
            .file("Documents/.hidden", QByteArray("h"))
            .file("Documents/Budget 2026.xlsx", QByteArray("x"))
            .modified("Documents/Budget 2026.xlsx", day1)
            .file("Documents/report.md", QByteArray("The budget for 2026 is here"))
            .modified("Documents/report.md", day2.addDays(1))
            .folder("Documents/Projects/Sub")
            .folder("Documents/Archive")
            .folder("Documents/Empty")
            .file("Holding/old.txt", QByteArray("old"));
        // Numbers are padded to three digits, so the names run from 000.txt to 149.txt. 150 files
        // are more than either limit met below: 100 items in a listing and 40 in a search.
        for (int i = 0; i < 150; ++i)
            home.file(QStringLiteral("Many/%1.txt").arg(i, 3, 10, QChar(u'0')), QByteArray("x"));
        // The chained builder calls are not checked one by one, so their outcome is looked at
        // here. A fatal failure in SetUp keeps GoogleTest from running the test body on half a
        // home folder.
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        // Documents and Many are the allowed folders, and answers that search everywhere name them
        // in this order. Holding is passed separately as the place for deleted items, and a path
        // inside it is refused even though it lies under the same root.
        scope = Scope(QUrl::fromLocalFile(home.root()),
                      { QUrl::fromLocalFile(home.path("Documents")), QUrl::fromLocalFile(home.path("Many")) },
                      {}, QUrl::fromLocalFile(home.path("Holding")));
    }

    HomeBuilder home;
    Scope scope;
};

TEST_F(FileToolsTest, ListsAFolder)
{
    const ListFolderTool tool;
    const auto listed = tool.answer(call("list_folder", { { "folder", "Documents" } }), scope);
    ASSERT_TRUE(listed) << listed.error().message.toStdString();
    // The five files are big.bin, also-big.bin, notes.txt, Budget 2026.xlsx and report.md; .hidden
    // is not counted. Their sizes add up to 2,000 + 2,000 + 10 + 1 + 27 = 4,038 bytes, shown as 4
    // KB. The two largest are equal in size, and also-big.bin is the one named.
    EXPECT_EQ(listed->digest,
              QString("Documents holds 8 items: 5 files (4 KB in all) and 3 folders. Largest file: "
                      "also-big.bin (2 KB). "
                      "Most recently changed: report.md (2026-09-03)."))
        << listed->digest.toStdString();
    const QStringList lines = listed->detail->split(u'\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Documents/Archive/ — folder")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[3], QString::fromUtf8("Documents/also-big.bin — 2 KB, changed 2026-09-01"));
    EXPECT_EQ(listed->count, 8);
    // The counts are also given as numbers in data, so that they need not be read out of the
    // sentence; both must agree.
    const JSONValue::Object data = *listed->data->objectValue();
    EXPECT_EQ(data.at("files"), JSONValue(5));
    EXPECT_EQ(data.at("folders"), JSONValue(3));
    EXPECT_EQ(data.at("items").arrayValue()->size(), 8);
    ASSERT_TRUE(listed->rich);
    EXPECT_EQ(listed->rich->filesFound()->total, 8);

    // A leading ~/ stands for the home root, and the answer still names the folder relative to it.
    // The whole data value is compared, so an empty folder must give total and items and no other
    // key, unlike the files and folders counts above.
    const auto empty = tool.answer(call("list_folder", { { "folder", "~/Documents/Empty" } }), scope);
    EXPECT_EQ(empty->digest, "Documents/Empty is empty.");
    EXPECT_EQ(
        *empty->data,
        JSONValue::fromPairs({ { "total", JSONValue(0) }, { "items", JSONValue(JSONValue::Array {}) } }));

    // With no file in the folder, the sentences on the largest and the latest file are left out.
    // The comparison covers the whole digest, so it also holds the singular forms "1 item" and "1
    // folder".
    const auto onlyFolders = tool.answer(call("list_folder", { { "folder", "Documents/Projects" } }), scope);
    EXPECT_EQ(onlyFolders->digest, "Documents/Projects holds 1 item: 0 files (0 bytes in all) and 1 folder.");

    // The limit of 100 cuts what is listed, not what is counted: files holds 100 entries while
    // total and count stay at 150.
    const auto many = tool.answer(call("list_folder", { { "folder", "Many" } }), scope);
    EXPECT_TRUE(many->digest.endsWith(" The first 100 are listed.")) << many->digest.toStdString();
    EXPECT_EQ(many->rich->filesFound()->files.size(), 100);
    EXPECT_EQ(many->rich->filesFound()->total, 150);
    EXPECT_EQ(many->count, 150);

    // One call that must fail, with the kind and the full message it must give.
    struct Bad {
        JSONValue::Object arguments;
        Kind kind;
        QString message;
    };
    // Missing, mistyped and unknown arguments are invalid, as is a path that names a file; a
    // well-formed path into Holding is refused instead. The last case lacks folder as well as
    // having an unknown path argument, and the message is about the unknown name, so that check
    // has to come first.
    for (const Bad &bad :
         { Bad { {},
                 Kind::invalid,
                 "list_folder needs folder. folder: The folder to list, e.g. Downloads or "
                 "Documents/Projects." },
           Bad { { { "folder", "Documents/notes.txt" } },
                 Kind::invalid,
                 "Documents/notes.txt is a file, not a folder. Its folder is Documents." },
           Bad { { { "folder", 3.5 } },
                 Kind::invalid,
                 "list_folder: folder must be one piece of text. folder: The folder to list, e.g. Downloads "
                 "or Documents/Projects." },
           Bad { { { "folder", "Holding" } },
                 Kind::refused,
                 "Holding is in the place where Orvane keeps deleted items for undo. It is managed by undo "
                 "and cannot be used directly." },
           Bad { { { "path", "x" } },
                 Kind::invalid,
                 "list_folder has no argument named \"path\". Its arguments are: folder." } }) {
        // The assertion must come before error() is read, since an answer that succeeded has no
        // error to look at.
        const auto answer = tool.answer(call("list_folder", bad.arguments), scope);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().kind, bad.kind);
        EXPECT_EQ(answer.error().message, bad.message);
    }

    // A folder whose contents are not on this machine is refused before it is listed.
    CloudFiles cloud = CloudFiles::standard();
    // Replaces the cloud check with one that calls just the path ending in /Archive a placeholder.
    // The folder itself is an ordinary one on disk, so the refusal can come from nothing but this
    // function.
    cloud.isPlaceholder = [](const QString &path) { return path.endsWith(u"/Archive"); };
    const auto remote
        = ListFolderTool(cloud).answer(call("list_folder", { { "folder", "Documents/Archive" } }), scope);
    ASSERT_FALSE(remote);
    EXPECT_EQ(remote.error().kind, Kind::precondition);
    EXPECT_EQ(
        remote.error().message,
        "Documents/Archive is in iCloud and not on this computer. Listing them would make the computer "
        "download "
        "them, and Orvane never downloads anything without it showing in the network ledger, so nothing "
        "was done. Tell the user to download them first in the file manager (copy them to a folder on "
        "this computer), then ask again.");

    // The coroutine runs the same work off the calling thread.
    ListFolderTool asynchronous;
    ToolContext context;
    context.scope = scope;
    EXPECT_EQ(
        QCoro::waitFor(asynchronous.run(call("list_folder", { { "folder", "Documents" } }), context))->digest,
        listed->digest);
    // Listing changes nothing, so its plan must succeed and hold no changes.
    EXPECT_TRUE(QCoro::waitFor(asynchronous.plan(call("list_folder", { { "folder", "Documents" } }), context))
                    ->isEmpty());
}

TEST_F(FileToolsTest, ReadsAFile)
{
    const ReadFileTool tool;
    const auto read = tool.answer(call("read_file", { { "path", "Documents/notes.txt" } }), scope);
    ASSERT_TRUE(read) << read.error().message.toStdString();
    EXPECT_EQ(read->digest, "Read Documents/notes.txt: plain text, 10 characters.");
    EXPECT_EQ(read->detail, "0123456789");
    const JSONValue::Object data = *read->data->objectValue();
    // cut says whether part of the text was held back. A plain text file has no pages key at all,
    // rather than a count of zero, so a reader of data has to check for the key first.
    EXPECT_EQ(data.at("cut"), JSONValue(false));
    EXPECT_EQ(data.count("pages"), 0u);

    // The limit is 4 characters, but the cut falls back to the last space within it: "The "
    // becomes "The", which is 3 characters. The digest gives the length of the whole text (27) and
    // the length handed over.
    const auto cut = ReadFileTool(4).answer(call("read_file", { { "path", "Documents/report.md" } }), scope);
    EXPECT_EQ(cut->digest,
              "Read Documents/report.md: Markdown, 27 characters. Only the first 3 characters are given; the "
              "rest was not read.");
    EXPECT_EQ(cut->detail, "The");

    // An empty file is a successful answer that says why there is no text, not a failure.
    home.file("Documents/empty.txt", QByteArray());
    EXPECT_EQ(tool.answer(call("read_file", { { "path", "Documents/empty.txt" } }), scope)->digest,
              "Documents/empty.txt: plain text. No text could be read: it is empty.");

    // The second PDF has three pages without any text, which is how a scan with no text layer
    // looks to the reader.
    home.file("Documents/report.pdf", makePDF({ "First page text", "Second page", "Third" }))
        .file("Documents/scan.pdf", makePDF({ "", "", "" }));
    const auto pdf
        = ReadFileTool(10).answer(call("read_file", { { "path", "Documents/report.pdf" } }), scope);
    ASSERT_TRUE(pdf) << pdf.error().message.toStdString();
    // The page texts have 15, 11 and 5 characters, 31 together; the other 4 of the 35 are what
    // joins the three pages, two characters at each of the two joins. The limit of 10 covers
    // "First page", and falling back to the last space leaves "First", 5 characters from page 1.
    EXPECT_EQ(pdf->digest,
              "Read Documents/report.pdf: PDF, 3 pages, 35 characters. Only the first 5 characters are given "
              "(page 1); "
              "the rest was not read.")
        << pdf->digest.toStdString();
    EXPECT_EQ(pdf->data->objectValue()->at("pages"), JSONValue(3));
    EXPECT_EQ(tool.answer(call("read_file", { { "path", "Documents/scan.pdf" } }), scope)->digest,
              "Documents/scan.pdf: PDF, 3 pages. No text could be read: it has no text layer, so it is "
              "probably a scan.");
    // Reading that stopped at its time limit before any text was found says so, never that the file has
    // no text.
    const ReadFileTool stopped(24'000, CloudFiles::standard(), std::chrono::milliseconds(0));
    // With a limit of zero, reading ends before any page has given text. The PDF with text and the
    // one without must then get the same sentence, because at that point nothing tells them apart.
    for (const char *path : { "Documents/report.pdf", "Documents/scan.pdf" }) {
        const auto unfinished = stopped.answer(call("read_file", { { "path", path } }), scope);
        ASSERT_TRUE(unfinished) << path;
        EXPECT_EQ(unfinished->digest,
                  QString::fromUtf8(path)
                      + ": PDF, 3 pages. No text could be read: reading stopped at its time limit before any "
                        "text was found.");
    }

    // The error lists what the folder holds, with a slash after a subfolder's name, so that the
    // next call can give a better path.
    const auto folder = tool.answer(call("read_file", { { "path", "Documents/Projects" } }), scope);
    EXPECT_EQ(folder.error().message,
              "Documents/Projects is a folder, not a file. Documents/Projects holds: Sub/. Give the path of "
              "a file, ending in its file name.");
    EXPECT_EQ(tool.answer(call("read_file", {}), scope).error().message,
              "read_file needs path. path: The document to read, as a path ending in its file name, e.g. "
              "Documents/notes.txt.");
}

TEST_F(FileToolsTest, RevealsInTheFileManager)
{
    // Shared with the tool, so the test can still look at revealed after the tool has used the
    // workspace.
    auto workspace = std::make_shared<RecordingWorkspace>();
    RevealInFinderTool tool(workspace);
    ToolContext context;
    context.scope = scope;
    const auto planned
        = QCoro::waitFor(tool.plan(call("reveal_in_finder", { { "path", "Documents/Projects" } }), context));
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->first().summary, "Show Documents/Projects in the file manager");
    EXPECT_EQ(planned->first().kind, Change::Kind::opened);
    // Planning only describes the change. Nothing may reach the workspace before run is called.
    EXPECT_TRUE(workspace->revealed.isEmpty());

    const auto shown
        = QCoro::waitFor(tool.run(call("reveal_in_finder", { { "path", "Documents/Projects" } }), context));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->digest, "Showed Documents/Projects in the file manager.");
    // The summary of a change has no full stop, while the digest is a sentence and ends with one.
    // The plan words the same change as "Show", the run as "Showed".
    EXPECT_EQ(shown->changes.first().summary, "Showed Documents/Projects in the file manager");
    ASSERT_EQ(workspace->revealed.size(), 1);
    // The URL of a folder ends in a slash; the URL of a file, checked next, does not.
    EXPECT_EQ(workspace->revealed[0],
              QList<QUrl> { QUrl::fromLocalFile(home.path("Documents/Projects") + u'/') });

    // A bare file name is enough here: notes.txt is not in the home root, and the tool finds it in
    // Documents.
    const auto file
        = QCoro::waitFor(tool.run(call("reveal_in_finder", { { "path", "notes.txt" } }), context));
    ASSERT_TRUE(file);
    EXPECT_EQ(workspace->revealed[1], QList<QUrl> { QUrl::fromLocalFile(home.path("Documents/notes.txt")) });

    // The refusal has to come before the workspace is called, which is why revealed still has its
    // two earlier entries at the end.
    const auto held
        = QCoro::waitFor(tool.run(call("reveal_in_finder", { { "path", "Holding/old.txt" } }), context));
    ASSERT_FALSE(held);
    EXPECT_EQ(held.error().failure().kind, Kind::refused);
    EXPECT_EQ(workspace->revealed.size(), 2);
}

TEST_F(FileToolsTest, FindsFiles)
{
    // Time stands still, so a slow machine never runs out of the search's time limit.
    const QDateTime start(QDate(2026, 9, 10), QTime(12, 0), QTimeZone::utc());
    // The clock is a function handed to the tool. It holds its own copy of start, so it does not
    // depend on the variable.
    const FindFilesTool tool([start] { return start; });
    // The *.xlsx in the middle of the words is taken out and used as a kind, and the words left on
    // both sides are joined to "budget 2026".
    const auto found = tool.answer(call("find_files", { { "words", "budget *.xlsx 2026" } }), scope);
    ASSERT_TRUE(found) << found.error().message.toStdString();
    EXPECT_TRUE(
        found->digest.startsWith("Found 1 item matching \"budget 2026\", kind .xlsx in Documents and Many"))
        << found->digest.toStdString();
    const auto words = tool.answer(call("find_files", { { "words", "budget 2026" } }), scope);
    ASSERT_TRUE(words);
    // Budget 2026.xlsx matches by its name, whatever the case of the letters. report.md matches by
    // its text, "The budget for 2026 is here", although the two words are not next to each other
    // there. The name match comes first.
    EXPECT_EQ(words->count, 2);
    const JSONValue::Array items = *words->data->objectValue()->at("items").arrayValue();
    EXPECT_EQ(items[0].objectValue()->at("match"), JSONValue("name"));
    EXPECT_EQ(items[1].objectValue()->at("match"), JSONValue("text"));
    EXPECT_TRUE(words->detail->split(u'\n')[1].endsWith(", the words are in its text"));
    EXPECT_EQ(words->data->objectValue()->at("source"), JSONValue("disk"));

    // Sizes are decimal: 0.001 MB is 1,000 bytes, shown as 1 KB. The two .bin files of 2,000 bytes
    // are above it and make 4 KB together; being equal, they are listed by name, also-big.bin
    // first.
    const auto big
        = tool.answer(call("find_files", { { "larger_than_mb", 0.001 }, { "folder", "Documents" } }), scope);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->digest, "Found 2 items matching larger than 1 KB in Documents, 4 KB in all.");
    EXPECT_EQ(big->data->objectValue()->at("items").arrayValue()->at(0).objectValue()->at("name"),
              JSONValue("also-big.bin"));

    // Archive, Empty and Projects are the three matches. Projects/Sub is also a folder but lies
    // one level down, so a search that ignored top_level_only would count four.
    const auto shallow = tool.answer(
        call("find_files", { { "kind", "folder" }, { "folder", "Documents" }, { "top_level_only", true } }),
        scope);
    EXPECT_EQ(shallow->count, 3);
    EXPECT_TRUE(shallow->digest.contains("in the top level of Documents"));

    // Finding nothing is a successful answer with a count of 0. As this search was complete, the
    // sentence carries no doubt.
    const auto none = tool.answer(call("find_files", { { "words", "zebra" } }), scope);
    EXPECT_EQ(none->digest, "No items match \"zebra\" in Documents and Many.");
    EXPECT_EQ(none->count, 0);
    // The limit is measured on the tool's clock: one that gains ten seconds at every look reads no text.
    int looks = 0;
    // Captures looks by reference, so the count goes on from call to call: the tool reads start,
    // then start plus 10 seconds, then plus 20.
    const FindFilesTool hurried([&] { return start.addSecs(10 * looks++); });
    EXPECT_EQ(hurried.answer(call("find_files", { { "words", "zebra" } }), scope)->digest,
              "No items match \"zebra\" in Documents and Many. The search ran out of time before it had "
              "looked everywhere, so this is not certain.");

    // A PDF whose reading stopped at its time limit is not dropped unsaid: it is counted and named.
    home.file("Documents/minutes.pdf", makePDF({ "The zebra crossing" }));
    const FindFilesTool stopped([start] { return start; }, CloudFiles::standard(),
                                std::chrono::milliseconds(0));
    EXPECT_EQ(
        stopped.answer(call("find_files", { { "words", "zebra" } }), scope)->digest,
        "No items match \"zebra\" in Documents and Many. Reading 1 file stopped at its time limit, so its "
        "text was searched only in part: Documents/minutes.pdf.");
    // The same search with the normal time limit finds the word in the PDF, which shows that the
    // limit alone hid it above.
    EXPECT_EQ(tool.answer(call("find_files", { { "words", "zebra" } }), scope)->count, 1);
    ASSERT_TRUE(QFile::remove(home.path("Documents/minutes.pdf")));

    // A search lists at most 40 matches, fewer than the 100 of a folder listing, but count still
    // gives the full 150.
    const auto many = tool.answer(call("find_files", { { "kind", "text" }, { "folder", "Many" } }), scope);
    EXPECT_EQ(many->count, 150);
    EXPECT_TRUE(many->digest.contains("; the first 40 are listed.")) << many->digest.toStdString();

    struct Bad {
        JSONValue::Object arguments;
        QString message;
    };
    for (const Bad &bad : {
             // A folder and top_level_only say where to look, not what for, so on their own they
             // are not a search. The size is checked at both ends: a negative one and one of a
             // thousand million megabytes get the same message.
             Bad { { { "folder", "Documents" }, { "top_level_only", true } },
                   "find_files needs something to look for: give words, kind, changed or larger_than_mb. To "
                   "see everything in one folder, use list_folder." },
             Bad { { { "larger_than_mb", -1 } },
                   "find_files: larger_than_mb must be a size in megabytes, such as 100." },
             Bad { { { "larger_than_mb", 1e9 } },
                   "find_files: larger_than_mb must be a size in megabytes, such as 100." },
             Bad { { { "kind", "my photos" } }, "\"my photos\" is not a kind find_files knows.…" },
             Bad { { { "changed", "2 weeks ago" } },
                   "\"2 weeks ago\" is not a time find_files understands.…" },
             Bad { { { "words", "x" }, { "folder", "/etc" } }, "/etc is outside the allowed folders.…" },
         }) {
        const auto answer = tool.answer(call("find_files", bad.arguments), scope);
        ASSERT_FALSE(answer);
        // An expected message that ends in … stands for the beginning of the real one: chopped(1)
        // takes the … off before the comparison. The others must match in full.
        if (bad.message.endsWith(u"…"))
            EXPECT_TRUE(answer.error().message.startsWith(bad.message.chopped(1)))
                << answer.error().message.toStdString();
        else
            EXPECT_EQ(answer.error().message, bad.message);
    }
}

TEST_F(FileToolsTest, SaysWhatItCouldNotReach)
{
    // A chain of folders that goes past the longest path, with a match at its end, and a file whose name
    // is not UTF-8 (its text would name the file beside it).
    home.folderChain("Documents/Deep", 25, QByteArray(200, 'd'), "zebra.txt", "zebra");
    home.file(QString::fromUtf8("Documents/coll\uFFFD.txt"), QByteArray("other"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // The name is put together as bytes and opened with the system call, because a QString cannot
    // hold the single byte 0xff. Decoded, that byte would turn into U+FFFD, giving exactly the
    // name of the file made just before.
    const int file
        = ::open(QByteArray(QFile::encodeName(home.path("Documents")) + "/coll\xff.txt").constData(),
                 O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ::close(file);

    const auto none = FindFilesTool().answer(
        call("find_files", { { "words", "zebra" }, { "folder", "Documents" } }), scope);
    ASSERT_TRUE(none);
    // The two items are the part of the chain that is too deep and the one file whose name is not
    // UTF-8. One reason would be worded alone; here both are named in one sentence.
    EXPECT_EQ(none->digest,
              "No items match \"zebra\" in Documents. The search could not look at 2 items nested deeper "
              "than the longest "
              "path the system opens or named in bytes that are not UTF-8, so this is not certain.");
    EXPECT_EQ(none->data->objectValue()->at("complete"), JSONValue(false));
    const auto found = FindFilesTool().answer(
        call("find_files", { { "words", "coll" }, { "folder", "Documents" } }), scope);
    ASSERT_TRUE(found);
    // "At least" replaces the plain count when part of the tree was not seen. The match is the
    // file with U+FFFD in its name; the one with the raw byte is among the 2 not looked at, so it
    // is not mistaken for its neighbour.
    EXPECT_TRUE(found->digest.startsWith("Found at least 1 item matching \"coll\" in Documents"))
        << found->digest.toStdString();
    EXPECT_TRUE(found->digest.endsWith(
        ". The search could not look at 2 items nested deeper than the longest path the system opens or "
        "named in bytes that are not UTF-8."))
        << found->digest.toStdString();

    const auto listed = ListFolderTool().answer(call("list_folder", { { "folder", "Documents" } }), scope);
    ASSERT_TRUE(listed);
    // The 8 items of SetUp, the Deep folder and the file with U+FFFD in its name make 10. The item
    // with the undecodable name is not in that number and is reported on its own.
    EXPECT_TRUE(listed->digest.startsWith("Documents holds 10 items")) << listed->digest.toStdString();
    EXPECT_TRUE(listed->digest.endsWith(" 1 item is not listed: its name is in bytes that are not UTF-8."))
        << listed->digest.toStdString();
}

// find_files and the selector with no descriptor left from the moment their walk first looks at a
// subfolder (so that it cannot be opened when the walk comes to enter it): a folder not read for the
// moment is no answer about what it holds, and the answer says the search is not whole, and why. Before,
// the walk dropped the folder without a word and the answer was whole. With descriptors to spare, each
// finds the file inside.
TEST(SearchNotWhole, AFolderNotReadForTheMomentIsSaidToBeNotSearched)
{
    // The test depends on stopping a call at a chosen moment, so where that cannot be done it is
    // skipped with the reason.
    if (const std::optional<QString> unavailable = steppingUnavailable())
        GTEST_SKIP() << unavailable->toStdString();
    HomeBuilder home;
    // One match beside the subfolder and one inside it, each a single byte, so the totals of 2
    // bytes and 1 byte show which of them was found.
    home.file("Documents/zebra.txt", QByteArray("z")).file("Documents/Sub/zebra inside.txt", QByteArray("i"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const Scope scope = withRootTargets(Scope(QUrl::fromLocalFile(home.root()),
                                              { QUrl::fromLocalFile(home.path("Documents")) }, {},
                                              QUrl::fromLocalFile(home.path("Holding"))));
    // One way of searching, with the text it must produce in both situations. The callers share
    // one form, names first and then whole or not whole, so the loop below can treat them alike.
    struct Caller {
        const char *name;
        std::function<QString()> call; // what the answer says: the names found, whether whole, its words
        QString whole; // with descriptors to spare
        QString notWhole; // with none left from the first look at Sub
    };
    const QList<Caller> callers {
        { "find_files",
          [&]() -> QString {
              const auto answer = FindFilesTool().answer(call("find_files", { { "words", "zebra" } }), scope);
              if (!answer)
                  return answer.error().message;
              QStringList names;
              for (const JSONValue &item :
                   answer->data->member("items")->arrayValue().value_or(JSONValue::Array {}))
                  names.append(item.member("name")->stringValue().value_or(QString()));
              names.sort(); // the order the answer ranks them in is not what this looks at
              // Three lines: the sorted names, whether the search was whole, and the digest.
              // Comparing them as one string catches an answer whose flag and sentence disagree.
              return names.join(u", ") + u'\n'
                  + (answer->data->member("complete") == JSONValue(true) ? u"whole" : u"not whole") + u'\n'
                  + answer->digest;
          },
          QStringLiteral(
              "zebra inside.txt, zebra.txt\nwhole\nFound 2 items matching \"zebra\" in Documents, 2 "
              "bytes in all."),
          QStringLiteral(
              "zebra.txt\nnot whole\nFound at least 1 item matching \"zebra\" in Documents, 1 byte "
              "in all. 1 folder could not be read just now (Too many open files (EMFILE)), so what "
              "it holds was not searched.") },
        { "the selector",
          [&]() -> QString {
              FileSelection selection;
              selection.deep = true;
              selection.names = { "zebra" };
              const FilesSelected chosen = FileSelector().selectNow(selection, scope, false);
              QStringList names;
              for (const SelectedFile &file : chosen.files)
                  names.append(file.name);
              names.sort();
              return names.join(u", ") + u'\n' + (chosen.isComplete ? u"whole" : u"not whole");
          },
          QStringLiteral("zebra inside.txt, zebra.txt\nwhole"), QStringLiteral("zebra.txt\nnot whole") },
    };
    for (const Caller &caller : callers) {
        SCOPED_TRACE(caller.name);
        QString said;
        // The first pass interferes with nothing and sets the standard: both files must be found
        // before the second pass can show that the lost one is due to the missing descriptors.
        Stepped stepped = stepThrough([&] { said = caller.call(); }, [](int) {});
        ASSERT_FALSE(stepped.startedThread);
        EXPECT_EQ(said, caller.whole) << said.toStdString();
        // Whether none was left is looked at as they are used up: the call gives back what it held later.
        std::unique_ptr<DescriptorsUsedUp> usedUp;
        bool full = false;
        stepped = stepThrough([&] { said = caller.call(); },
                              [&](int moment) {
                                  // Acts once, at the first moment reported for Documents/Sub. By
                                  // then the walk has already got as far as Documents, so the file
                                  // there is still found. The object is kept in usedUp, outside
                                  // the callback, to hold the descriptors until the call returns.
                                  if (moment == 0) {
                                      usedUp = std::make_unique<DescriptorsUsedUp>();
                                      full = usedUp->full();
                                  }
                              },
                              home.path("Documents/Sub"));
        // Gives the descriptors back before anything is checked and before the next caller runs.
        // full starts as false, so it also stays false when the callback was never reached, and
        // the next line then stops the test.
        usedUp.reset();
        ASSERT_TRUE(full) << "no descriptor was used up: the call never looked at Sub";
        ASSERT_FALSE(stepped.startedThread);
        EXPECT_EQ(said, caller.notWhole) << said.toStdString();
    }
}

TEST_F(FileToolsTest, WordsTheCloudNote)
{
    const FindFilesTool tool;
    // Parses the call without searching, so that the test can hand result() an answer it has
    // filled in itself.
    const auto request = tool.request(call("find_files", { { "words", "zebra" } }), scope);
    ASSERT_TRUE(request);
    const PathDoor door(scope);
    FileSearch::Answer answer;
    // Just this field is set; the others keep their defaults, which stand for a complete search
    // that found nothing.
    answer.cloudSkipped = 3;
    EXPECT_EQ(
        tool.result(*request, answer, door).digest,
        "No items match \"zebra\" in Documents and Many. 3 files in iCloud are not on this computer, so "
        "their text was not searched.");
    // The same answer is used again with a count of one, for the singular wording. Marking it
    // incomplete adds the sentence about time, which has to come before the one about iCloud.
    answer.cloudSkipped = 1;
    answer.complete = false;
    EXPECT_EQ(tool.result(*request, answer, door).digest,
              "No items match \"zebra\" in Documents and Many. The search ran out of time before it had "
              "looked everywhere, so this is "
              "not certain. 1 file in iCloud is not on this computer, so its text was not searched.");
}

} // namespace
