/*
 * Drives the tools that create, write, move, copy, rename and trash items against a test home
 * folder and compares their answers word for word. Most tests build a ChangeHome, fill it with
 * files, and hand expectCalls a table of calls that run in order on that one home, so a row can
 * depend on what earlier rows changed or left alone. Where a test also calls plan, it checks that
 * the announced summaries and byte counts are right, in two cases also that the disk is still
 * untouched. Checks after the table look at the disk itself, because a correct digest does not
 * prove a correct change.
 */
#include "OrvaneTools/FileTools/FileChangeTools.h"

#include "ChangeHome.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using Kind = ToolFailure::Kind;

namespace {

// One call and what it must give: the digest, or a failure of the kind with the message.
struct Call {
    // The defaults let a row for a successful call consist of arguments and digest alone; a
    // refused call adds its kind, and a misdirected one also a tool name.
    Call(JSONValue::Object arguments_, QString expected_, std::optional<Kind> kind_ = std::nullopt,
         const char *tool_ = nullptr)
        : arguments(std::move(arguments_))
        , expected(std::move(expected_))
        , kind(kind_)
        , tool(tool_)
    {
    }
    JSONValue::Object arguments;
    QString expected;
    // Empty means the call must succeed, not that the kind is unchecked.
    std::optional<Kind> kind;
    const char *tool; // another tool's name, for a misdirected call
};

// Runs the rows one after another on the same home. Reordering a table can change its results,
// since files made or moved by one row are what the next row finds.
void expectCalls(Tool &tool, ChangeHome &h, const QList<Call> &calls)
{
    for (const Call &call : calls) {
        // A row without a tool name is addressed to the tool under test by the name in its own
        // spec.
        const ToolCall toolCall { call.tool ? QString(call.tool) : tool.spec().name, call.arguments };
        const auto result = QCoro::waitFor(tool.run(toolCall, h.context));
        // Holds the digest or the failure message, whichever came back, so a call that ends the
        // wrong way shows its actual text in the mismatch.
        const QString seen = result ? result->digest : result.error().failure().message;
        EXPECT_EQ(seen, call.expected);
        // Success is mapped to an empty optional and compared with the row's kind, which catches
        // both a failure where success was due and a failure of the wrong kind.
        EXPECT_EQ(result ? std::nullopt : std::optional(result.error().failure().kind), call.kind)
            << seen.toStdString();
        if (result) {
            // A successful call must report as many undo steps as changes; two empty lists pass as
            // well.
            EXPECT_EQ(result->changes.size(), result->undo.size()) << seen.toStdString();
        }
    }
}

// Builds the array form of the paths argument. Some rows pass a plain string instead, which the
// tools must accept as a list of one.
JSONValue list(QStringList texts)
{
    JSONValue::Array array;
    for (const QString &text : texts)
        array.append(JSONValue(text));
    return JSONValue(array);
}

} // namespace

TEST(FileChangeToolsTest, MakeFolder)
{
    ChangeHome h;
    h.home.folder("Documents/Old").file("Documents/file.txt");
    MakeFolderTool tool;
    // Planning comes before the run on the same path, because the check below that Documents/A is
    // absent would fail once the folders had been made.
    const auto planned
        = QCoro::waitFor(tool.plan({ "make_folder", { { "path", "Documents/A/B/C" } } }, h.context));
    ASSERT_TRUE(planned);
    QStringList wills;
    for (const Change &change : *planned)
        wills.append(change.summary);
    // Documents exists already, so the plan holds one change for each of the three missing
    // folders, outermost first, the order in which they can be created.
    EXPECT_EQ(wills,
              (QStringList { "Create the folder Documents/A", "Create the folder Documents/A/B",
                             "Create the folder Documents/A/B/C" }));
    EXPECT_FALSE(QFile::exists(h.path("Documents/A")));
    // The digest counts just the parents that had to be made: A and A/B give 2 for the first row,
    // X gives 1 for the second. An existing folder is a success that creates nothing, while an
    // existing file of that name is a failure. A path of blanks is answered like a missing one.
    expectCalls(
        tool, h,
        { { { { "path", "Documents/A/B/C" } },
            "Created the folder Documents/A/B/C and the 2 folders above it." },
          { { { "path", "Documents/X/Y" } }, "Created the folder Documents/X/Y and the 1 folder above it." },
          { { { "path", "Documents/Old" } }, "Documents/Old already exists, so nothing was created." },
          { { { "path", "Documents/file.txt" } },
            "Documents/file.txt already exists and is a file, so a folder cannot take that name. Choose "
            "another name.",
            Kind::precondition },
          { { { "path", "  " } },
            "make_folder needs path. path: Where the new folder goes, as a path ending in its new name, e.g. "
            "Documents/Invoices.",
            Kind::invalid } });
    EXPECT_TRUE(QFileInfo(h.path("Documents/A/B/C")).isDir());
}

TEST(FileChangeToolsTest, WriteTextFile)
{
    ChangeHome h;
    // The file plain has no ending, so that a later row asking for Desktop/plain can show that
    // .txt is added and the existing file is left alone.
    h.home.folder("Desktop/Sub").file("Desktop/plain", QByteArray("p")).file("Desktop/taken.txt");
    WriteTextFileTool tool;
    // Exactly at the limit, so this text must be accepted and the same text with one more
    // character refused.
    const QString longest(WriteTextFileTool::maxCharacters, u'x');
    // The first row lists what Desktop holds, so it must run before rows that add files. The
    // refused long.txt row must leave no file behind, or the accepted one after it would meet an
    // existing name. Character counts leave out trailing line feeds, so "Buy milk" gives 8, and a
    // letter e followed by a combining accent counts as 1.
    expectCalls(
        tool, h,
        { { { { "path", "Desktop/New/x.txt" }, { "text", "hi" } },
            "The folder Desktop/New does not exist. Create it first with make_folder, or put the file in a "
            "folder "
            "that exists. Desktop holds: plain, Sub/ and taken.txt.",
            Kind::precondition },
          { { { "path", "Desktop/a.pdf" } },
            "write_text_file creates plain-text files only (.csv, .json, .log, .markdown, .md, .text, .tsv, "
            ".txt), "
            "and .pdf is not one. Use one of those endings, or tell the user that kind of file cannot be "
            "written.",
            Kind::invalid },
          { { { "path", "Desktop/" }, { "text", "hi" } },
            "Desktop/ names a folder. Give the path of the new file, ending in its name, e.g. "
            "Desktop/notes.txt.",
            Kind::invalid },
          { { { "path", "Desktop/Sub" }, { "text", "hi" } },
            "Desktop/Sub is a folder. Give the path of the new file, ending in its name, e.g. "
            "Desktop/Sub/notes.txt.",
            Kind::invalid },
          { { { "path", "Desktop/taken.txt" }, { "text", "hi" } },
            "Desktop/taken.txt already exists. Orvane never replaces or changes an existing file. Choose "
            "another name, "
            "or tell the user.",
            Kind::precondition },
          { { { "path", "Desktop/empty.txt" }, { "text", " \n " } },
            "write_text_file needs text. text: The words to put in the file, exactly as they should read.",
            Kind::invalid },
          { { { "path", "Desktop/long.txt" }, { "text", QString(longest + u'x') } },
            "The text is 200,001 characters long. write_text_file writes at most 200,000.",
            Kind::invalid },
          { { { "path", "Desktop/long.txt" }, { "text", longest } },
            "Created Desktop/long.txt with 200,000 characters of text." },
          { { { "path", "Desktop/list" }, { "text", "Buy milk\n\n" } },
            "Created Desktop/list.txt with 8 characters of text." },
          { { { "path", "Desktop/plain" }, { "text", "x" } },
            "Created Desktop/plain.txt with 1 character of text." },
          { { { "path", "Desktop/Plan.MD" }, { "text", QString::fromUtf8("e\u0301") } },
            "Created Desktop/Plan.MD with 1 character of text." } });
    // The text was given with two line feeds at its end and the file keeps one.
    EXPECT_EQ(ChangeHome::read(h.path("Desktop/list.txt")), "Buy milk\n");
    EXPECT_EQ(ChangeHome::read(h.path("Desktop/plain")), "p");
    // The plan reports bytes where the digest reports characters, so a single accented letter
    // tells the two apart.
    const auto planned = QCoro::waitFor(tool.plan(
        { "write_text_file", { { "path", "Desktop/n.md" }, { "text", QString::fromUtf8("\u00e9") } } },
        h.context));
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->first().bytes, 3u); // two bytes of UTF-8 and the line feed
}

TEST(FileChangeToolsTest, MoveAndCopyFiles)
{
    ChangeHome h;
    // Only e.txt gets contents of its own here, which lets the copy be recognised by what it
    // holds.
    h.home.file("Documents/a.txt")
        .file("Documents/b.txt")
        .file("Documents/c.txt")
        .file("Documents/d.txt")
        .file("Documents/e.txt", QByteArray("e"))
        .file("Desktop/x.txt")
        .folder("Documents/F/G");
    MoveFilesTool move;
    CopyFilesTool copy;
    // Asks PathDoor for its own refusal, so the rows below require the tool to pass on that
    // message and kind without this test repeating the wording.
    const auto missing = PathDoor(h.scope).existingItem("Documents/nope.txt", PathDoor::Want::fileOrFolder);
    ASSERT_FALSE(missing);
    // The refusals name e.txt again and again and the copy table still needs it in Documents, so a
    // refused call must move none of its items, even those listed before the faulty one. With
    // several paths the message adds that nothing was changed; with one path it does not. The
    // copy_files row has valid arguments, so the tool name alone causes its refusal.
    expectCalls(
        move, h,
        { { { { "paths", list({ "Documents/e.txt", "Documents/nope.txt" }) }, { "to_folder", "Desktop" } },
            missing.error().message + " Nothing was changed.",
            missing.error().kind },
          { { { "paths", "Documents/nope.txt" }, { "to_folder", "Desktop" } },
            missing.error().message,
            missing.error().kind },
          { { { "paths", list({ "Desktop/x.txt", "Documents/e.txt" }) }, { "to_folder", "Desktop" } },
            "x.txt is already in Desktop, so there is nothing to move for it. Leave it out. Nothing was "
            "changed.",
            Kind::precondition },
          { { { "paths", "Documents/F" }, { "to_folder", "Documents/F/G" } },
            "Documents/F cannot be moved into itself or into a folder inside it. Choose another folder.",
            Kind::invalid },
          { { { "paths", "Documents/e.txt" } },
            "move_files needs to_folder. to_folder: The folder to move them into, e.g. Documents/Reports. It "
            "must already exist.",
            Kind::invalid },
          { { { "paths", "Documents/e.txt" }, { "to_folder", "Desktop" } },
            "This call is for copy_files, not move_files.",
            Kind::invalid,
            "copy_files" },
          { { { "paths",
                list({ "Documents/a.txt", "Documents/b.txt", "Documents/c.txt", "Documents/d.txt" }) },
              { "to_folder", "Desktop" } },
            "Moved 4 items (a.txt, b.txt, c.txt and d.txt) to Desktop." } });
    // The two paths spell the same file, once relative and once from ~, and must yield one copy.
    expectCalls(
        copy, h,
        { { { { "paths", "Documents/e.txt" } },
            "copy_files needs to_folder. to_folder: The folder to put the copies in, e.g. Desktop. It must "
            "already exist.",
            Kind::invalid },
          { { { "paths", list({ "Documents/e.txt", "~/Documents/e.txt" }) }, { "to_folder", "Documents" } },
            "Copied e.txt to Documents. The originals are unchanged." } });
    // The copy goes into the folder that holds the original, so it takes a numbered name, e 2.txt,
    // instead of replacing e.txt.
    EXPECT_EQ(ChangeHome::read(h.path("Documents/e 2.txt")), "e");
    EXPECT_TRUE(QFile::exists(h.path("Desktop/d.txt")));
}

TEST(FileChangeToolsTest, RenameItem)
{
    ChangeHome h;
    h.home.file("Documents/report.pdf").file("Documents/other.pdf").file("Documents/Makefile");
    RenameItemTool tool;
    // The refused rows come first because the Summary row takes report.pdf away. A new name
    // without an ending keeps the old one: "report" becomes report.pdf, which is the present name,
    // and "Summary" becomes Summary.pdf. Makefile has no ending to keep, and the JSON number 2026
    // is accepted as a name.
    expectCalls(
        tool, h,
        { { { { "path", "Documents/report.pdf" }, { "new_name", "a/b" } },
            "new_name must be a name only, without a folder: \"a/b\" has a / in it. To put the item in "
            "another folder, use move_files.",
            Kind::invalid },
          { { { "path", "Documents/report.pdf" }, { "new_name", "a:b" } },
            "\"a:b\" contains / or :, which a name cannot hold. Give a plain name such as Invoices or "
            "meeting-notes.txt.",
            Kind::invalid },
          { { { "path", "Documents/report.pdf" }, { "new_name", "report" } },
            "Documents/report.pdf already has the name report.pdf. Nothing to rename.",
            Kind::precondition },
          { { { "path", "Documents/report.pdf" }, { "new_name", "other.pdf" } },
            "Documents already holds an item named other.pdf (Documents/other.pdf). Orvane never replaces an "
            "existing item. Choose another name.",
            Kind::precondition },
          { { { "path", "Documents/report.pdf" }, { "new_name", "Summary" } },
            "Renamed Documents/report.pdf to Summary.pdf." },
          { { { "path", "Documents/Makefile" }, { "new_name", 2026 } },
            "Renamed Documents/Makefile to 2026." } });
    EXPECT_TRUE(QFile::exists(h.path("Documents/Summary.pdf")));
}

// Calls checkKeepsKind directly. The test creates none of the items, so whether one is a folder or
// a link comes from the row.
TEST(FileChangeToolsTest, RenamesKeepTheKindOfFile)
{
    ChangeHome h;
    const PathDoor door(h.scope);
    struct Row {
        const char *item;
        const char *finalName;
        bool isFolder;
        bool isLink;
        // The word "folder" selects the message for folders; other text is the reason placed
        // inside the message for files.
        const char *refusal; // empty: the rename passes
    };
    const QString keep = ", or tell the user they can change it themselves in the file manager.";
    // Passing rows cover a change between plain-text endings, a change of case and two spellings
    // of one image type. Folders may change their ending freely unless the new one would make them
    // a program or package. Shortcut is both folder and link, and must get the message for files.
    const QList<Row> rows {
        { "notes.txt", "notes.md", false, false, "" },
        { "report.pdf", "report.PDF", false, false, "" },
        { "photo.jpeg", "photo.jpg", false, false, "" },
        { "report.pdf", "report.app", false, false,
          "a .app file is something a double click runs. Keep the ending .pdf" },
        { "report.pdf", "report.webloc", false, false,
          "a .webloc file makes a browser go to the web when it is opened. Keep the ending .pdf" },
        { "report.pdf", "report.docx", false, false,
          "the ending decides which app opens a file. Keep the ending .pdf" },
        { "report.pdf", "report.desktop", false, false,
          "a .desktop file is something a double click runs. Keep the ending .pdf" },
        { "report.pdf", "report.AppImage", false, false,
          "a .appimage file is something a double click runs. Keep the ending .pdf" },
        { "Makefile", "Makefile.sh", false, false,
          "a .sh file is something a double click runs. Keep the name without an ending" },
        { "Shortcut", "Shortcut.app", true, true,
          "a .app file is something a double click runs. Keep the name without an ending" },
        { "Photos", "Photos 2024", true, false, "" },
        { "Project.alpha", "Project.beta", true, false, "" },
        { "Photos", "Photos.app", true, false, "folder" },
        { "Notes", "Notes.rtfd", true, false, "folder" },
    };
    for (const Row &row : rows) {
        const QString path = h.path(QString("Documents/") + row.item);
        const auto checked
            = RenameItemTool::checkKeepsKind(row.finalName, path, row.isFolder, row.isLink, door);
        const QString refusal = QString::fromUtf8(row.refusal);
        if (refusal.isEmpty()) {
            // The streamed part is evaluated only when the expectation fails, so error() is not
            // read on a passing result.
            EXPECT_TRUE(checked) << row.finalName << ": " << checked.error().message.toStdString();
            continue;
        }
        ASSERT_FALSE(checked) << row.finalName;
        EXPECT_EQ(checked.error().kind, Kind::refused);
        // Takes what follows the last dot in lower case, so Photos.app gives app; it is used in
        // the folder message alone.
        const QString ending = QString(row.finalName).section(u'.', -1).toLower();
        const QString expected = refusal == u"folder"
            ? QString("A folder cannot be renamed to " + QString(row.finalName) + ": the ending ." + ending
                      + " would make it something the computer opens as a program or a package, not as a "
                        "folder. Choose "
                        "a "
                        "name without that ending.")
            : QString("rename_item keeps the kind of file: Documents/" + QString(row.item) + " cannot become "
                      + row.finalName + ", because " + refusal + keep);
        EXPECT_EQ(checked.error().message, expected);
    }
}

TEST(FileChangeToolsTest, TrashItems)
{
    ChangeHome h;
    // Box holds three files of 1, 2 and 3 bytes and the folder Inner, which makes 4 items and 6
    // bytes in the plan.
    h.home.file("Documents/e.txt")
        .file("Documents/f.txt")
        .file("Documents/g.txt")
        .file("Documents/Box/one", QByteArray("1"))
        .file("Documents/Box/two", QByteArray("22"))
        .file("Documents/Box/three", QByteArray("333"))
        .folder("Documents/Box/Inner")
        .folder("Documents/Void")
        .folder("Documents/Target")
        .symlink("Documents/Shortcut", "Target");
    TrashItemsTool tool;
    const auto planned = QCoro::waitFor(tool.plan(
        { "trash_items", { { "paths", list({ "Documents/Box", "Documents/Void", "Documents/Shortcut" }) } } },
        h.context));
    ASSERT_TRUE(planned) << planned.error().failure().message.toStdString();
    // The size is asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(planned->size(), 3);
    EXPECT_EQ((*planned)[0].summary, "Move the folder Box and the 4 items in it from Documents to the Trash");
    EXPECT_EQ((*planned)[0].bytes, 6u);
    EXPECT_EQ((*planned)[1].summary, "Move the empty folder Void from Documents to the Trash");
    EXPECT_EQ((*planned)[1].bytes, 0u);
    EXPECT_EQ((*planned)[2].summary, "Move the link Shortcut from Documents to the Trash");
    // A link has no byte count at all, unlike the empty folder, whose count is 0.
    EXPECT_EQ((*planned)[2].bytes, std::nullopt);
    EXPECT_TRUE(QFile::exists(h.path("Documents/Box")));

    const auto protectedRoot
        = PathDoor(h.scope).refuseProtected({ h.path("Documents"), true, false }, "removed");
    ASSERT_FALSE(protectedRoot);
    // The same path given twice is trashed once and reported as a single item, with "it" in place
    // of "them".
    expectCalls(
        tool, h,
        { { { { "paths", "Documents" } }, protectedRoot.error().message, Kind::refused },
          { { { "paths", list({ "Documents/e.txt", "Documents/e.txt" }) } },
            "Moved e.txt to the Trash. Undo puts it back." },
          { { { "paths", list({ "Documents/f.txt", "Documents/g.txt" }) } },
            "Moved 2 items (f.txt and g.txt) to the Trash. Undo puts them back." },
          { { { "paths", "Documents/Shortcut" } }, "Moved Shortcut to the Trash. Undo puts it back." } });
    EXPECT_TRUE(QFile::exists(h.path("Holding/Trash/e.txt")));
    // Trashing the link Shortcut must leave the folder it points to in place.
    EXPECT_TRUE(QFileInfo(h.path("Documents/Target")).isDir());
}

TEST(FileChangeToolsTest, TrashedFoldersAreCountedUpToTenThousandEntries)
{
    ChangeHome h;
    // Fills the folder with exactly as many one-byte files as the tool counts, so the first plan
    // sits on the limit with an exact 10,000 items and 10,000 bytes.
    for (int i = 0; i < TrashItemsTool::countedEntries; ++i)
        h.home.file(QString("Documents/Many/%1").arg(i), QByteArray("x"));
    ASSERT_TRUE(h.home.ok());
    TrashItemsTool tool;
    const ToolCall call { "trash_items", { { "paths", "Documents/Many" } } };
    const auto full = QCoro::waitFor(tool.plan(call, h.context));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->first().summary,
              "Move the folder Many and the 10,000 items in it from Documents to the Trash");
    EXPECT_EQ(full->first().bytes, 10'000u);
    // One entry past the limit: the summary changes to "more than 10,000" and the byte count is
    // left empty, since a partial sum would read as the full size.
    h.home.file("Documents/Many/one more");
    const auto over = QCoro::waitFor(tool.plan(call, h.context));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->first().summary,
              "Move the folder Many and the more than 10,000 items in it from Documents to the Trash");
    EXPECT_EQ(over->first().bytes, std::nullopt);
}
