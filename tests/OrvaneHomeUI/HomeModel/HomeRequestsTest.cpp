// Requests from the home window: which are deletions, the duplicates sentence, the suggestions and
// nouns for chosen files, and the text the agent would receive.
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

// Compares requests, suggestions, nouns and agent text with tables of expected values, wholly in
// memory. requestFile fills in just the fields these checks use, and the items built from it below
// are shared by the tests as constants. Each test feeds rows of such items to HomeRequest or
// HomeRequests and compares the answer, printing the row's sentence, noun or path when it differs.
// The tests hold no other shared state and can run in any order, but changing the kind, type or
// path of a shared item changes what several tables must expect.
FileItem requestFile(const QString &path, std::optional<LibraryKind> kind = std::nullopt,
                     bool screenshot = false, const QString &type = QStringLiteral("public.data"))
{
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.kind = kind;
    item.isScreenshot = screenshot;
    item.contentType = type;
    return item;
}

// Keeps the default type public.data in spite of its .pdf name, so what the tables expect for it
// rests on its kind.
const FileItem docItem = requestFile("/Users/a/Documents/report.pdf", LibraryKind::documents);
// Marked as a screenshot although it lies in Pictures: the noun test needs that mark, since this
// item and twoShot together must give "screenshots".
const FileItem photoItem = requestFile("/Users/a/Pictures/p.jpg", LibraryKind::images, true);
const FileItem shotItem = requestFile("/Users/a/Desktop/s.png", LibraryKind::images, true);
const FileItem appItem = requestFile("/Users/a/Applications/X.app", LibraryKind::apps);
const FileItem videoItem = requestFile("/Users/a/Movies/m.mov", LibraryKind::videos);
// Has no library kind. Beside a video it brings the noun down to "files", yet beside a document it
// doesn't take away the offer to summarize.
const FileItem looseItem = requestFile("/Users/a/notes");
const FileItem projectsFolder
    = requestFile("/Users/a/Projects", std::nullopt, false, QStringLiteral("public.folder"));
// Has no kind either, like projectsFolder, so its type alone tells the two apart: a bundle is not
// a plain folder, and the pair is called "files".
const FileItem bundle
    = requestFile("/Users/a/X.app", std::nullopt, false, QStringLiteral("com.apple.application-bundle"));

// A deletion needs both a deleting kind and at least one file. "Move them away" with kind
// DeleteFiles and one file is a deletion, while "Delete it" with kind Ask is not.
TEST(HomeRequestTest, DeletionIsAKindWithFilesWhateverTheSentence)
{
    // Added to an Ask row as well, to show that even the closing words of the duplicates request
    // don't turn a typed sentence into a deletion.
    const QString keeps = HomeRequests::keepsOneCopy;
    using Kind = HomeRequestKind::Kind;
    // The columns deletion and plain differ in a single row, DeleteDuplicates with a file: it
    // deletes, but is not a plain deletion.
    const struct {
        QString sentence;
        QList<FileItem> files;
        Kind kind;
        bool deletion;
        bool plain;
    } cases[] = {
        { "Delete it", { docItem }, HomeRequestKind::DeleteFiles, true, true },
        { "Delete them", { docItem, photoItem }, HomeRequestKind::DeleteFiles, true, true },
        { "Delete them", {}, HomeRequestKind::DeleteFiles, false, false },
        { "Move them away", { docItem }, HomeRequestKind::DeleteFiles, true, true },
        // The words of a deletion typed or offered for the agent are no deletion of their own.
        { "Delete it", { docItem }, HomeRequestKind::Ask, false, false },
        { "delete it", { docItem }, HomeRequestKind::Ask, false, false },
        { "Delete it.", { docItem }, HomeRequestKind::Ask, false, false },
        { "Delete anything you like. " + keeps, { docItem }, HomeRequestKind::Ask, false, false },
        { "Delete the old ones", { docItem }, HomeRequestKind::Ask, false, false },
        { "Delete these 3 extra copies of duplicate files. " + keeps,
          { docItem },
          HomeRequestKind::DeleteDuplicates,
          true,
          false },
        { "Delete " + keeps, {}, HomeRequestKind::DeleteDuplicates, false, false },
        { "Delete it", { docItem }, HomeRequestKind::FreeSpace, false, false },
    };
    for (const auto &c : cases) {
        const HomeRequest request = HomeRequest::asked(c.sentence, c.files, c.kind);
        EXPECT_EQ(request.kind, c.kind);
        // The file count is printed because "Delete them" stands in the table both with two files
        // and with none, with opposite results.
        EXPECT_EQ(request.isDeletion(), c.deletion) << c.sentence.toStdString() << " with " << c.files.size();
        EXPECT_EQ(request.isPlainDeletion(), c.plain)
            << c.sentence.toStdString() << " with " << c.files.size();
    }
    // Sentences set by the makers: one file gives "Delete it", and an empty list gives the plural
    // "Delete them". Asked without a kind, a request is an Ask, and white space around its
    // sentence is trimmed.
    const QList<std::tuple<HomeRequest, Kind, QString>> made = {
        { HomeRequest::deleteFiles({ docItem }), HomeRequestKind::DeleteFiles, "Delete it" },
        { HomeRequest::deleteFiles({}), HomeRequestKind::DeleteFiles, "Delete them" },
        { HomeRequest::asked("  Summarize them \n", { docItem }), HomeRequestKind::Ask, "Summarize them" },
        { HomeRequest::freeSpace(true), HomeRequestKind::FreeSpace,
          "Free up disk space on this computer safely" },
        { HomeRequest::freeSpace(false), HomeRequestKind::FreeSpace,
          "Show me what could be freed on this computer" },
    };
    for (const auto &[request, kind, sentence] : made) {
        EXPECT_EQ(request.kind, kind) << sentence.toStdString();
        EXPECT_EQ(request.sentence, sentence);
    }
    EXPECT_TRUE(HomeRequest::deleteFiles({ docItem, photoItem }).isPlainDeletion());
    // Each call makes a new id, even for the same file, so an id tells apart two requests made
    // from equal input.
    EXPECT_NE(HomeRequest::deleteFiles({ docItem }).id, HomeRequest::deleteFiles({ docItem }).id);
    // Two requests alike but for their kind are not the same request.
    HomeRequest asked = HomeRequest::deleteFiles({ docItem });
    asked.kind = HomeRequestKind::Ask;
    EXPECT_NE(asked, HomeRequest::deleteFiles({ docItem }));
}

// The locale changes only how the number is written: 4200 becomes "4,200" for the United States
// and "4.200" for Germany, while the words stay English. A count of 1 switches to "this 1 extra
// copy".
TEST(HomeRequestTest, DuplicatesSentenceCountsInTheLocale)
{
    const QList<std::tuple<QLocale, qsizetype, QString>> cases = {
        { QLocale(QLocale::English, QLocale::UnitedStates), 1,
          "Delete this 1 extra copy of duplicate files. " },
        { QLocale(QLocale::English, QLocale::UnitedStates), 12,
          "Delete these 12 extra copies of duplicate files. " },
        { QLocale(QLocale::English, QLocale::UnitedStates), 4200,
          "Delete these 4,200 extra copies of duplicate files. " },
        { QLocale(QLocale::German, QLocale::Germany), 4200,
          "Delete these 4.200 extra copies of duplicate files. " },
    };
    for (const auto &[locale, count, start] : cases) {
        // One item repeated count times is enough, because the sentence counts list entries and
        // not distinct paths. The kept photo is not counted: with one copy the sentence still says
        // 1.
        const HomeRequest request
            = HomeRequest::deleteDuplicates(QList<FileItem>(count, docItem), { photoItem }, {}, locale);
        EXPECT_EQ(request.sentence, start + HomeRequests::keepsOneCopy);
        EXPECT_EQ(request.kind, HomeRequestKind::DeleteDuplicates);
        EXPECT_TRUE(request.isDeletion());
        EXPECT_FALSE(request.isPlainDeletion());
        // The copies to keep travel in a list of their own, apart from the files to delete.
        EXPECT_EQ(request.keep, QList<FileItem> { photoItem });
    }
}

TEST(HomeRequestsTest, SuggestionsFollowTheChosenKinds)
{
    using S = HomeRequests::Suggestion;
    // The two helpers differ only in kind. That matters because the kind, not the word "Delete",
    // decides whether a request deletes.
    const auto ask = [](const char *sentence) { return S { HomeRequestKind::Ask, sentence }; };
    const auto trash = [](const char *sentence) { return S { HomeRequestKind::DeleteFiles, sentence }; };
    // Order counts in these lists, and deletion comes last wherever files are chosen. A screenshot
    // beside a document loses the summary but can still be moved into a folder; apps and videos
    // are offered deletion alone. One file is "it", several are "them".
    const QList<std::pair<QList<FileItem>, QList<S>>> cases = {
        { {}, {} },
        { { docItem, docItem, docItem },
          { ask("Summarize them"), ask("Move them into a new folder"), trash("Delete them") } },
        { { photoItem }, { ask("Rename it by what is in it"), trash("Delete it") } },
        { { appItem, appItem }, { trash("Delete them") } },
        { { shotItem, docItem }, { ask("Move them into a new folder"), trash("Delete them") } },
        { { docItem, looseItem },
          { ask("Summarize them"), ask("Move them into a new folder"), trash("Delete them") } },
        { { videoItem }, { trash("Delete it") } },
    };
    for (const auto &[files, offered] : cases) {
        QStringList sentences;
        for (const S &suggestion : offered)
            sentences.append(suggestion.sentence);
        EXPECT_EQ(HomeRequests::suggestions(files), offered) << sentences.join(" | ").toStdString();
    }
}

TEST(HomeRequestsTest, NounNamesWhatTheFilesShare)
{
    const FileItem twoShot = requestFile("/Users/a/Desktop/t.png", LibraryKind::images, true);
    // The three archives share one kind and differ by type. An .iso and a .dmg together are "disk
    // images", but one zip among them turns the noun back to "archives".
    const FileItem iso
        = requestFile("/home/a/Downloads/debian.iso", LibraryKind::archives, false, "public.iso-image");
    const FileItem dmg = requestFile("/Users/a/Downloads/Tool.dmg", LibraryKind::archives, false,
                                     "com.apple.disk-image-udif");
    const FileItem zip
        = requestFile("/home/a/Downloads/photos.zip", LibraryKind::archives, false, "public.zip-archive");
    // A given count overrides the number of files: two documents with count 1 give "document", one
    // video with count 3 gives "videos". Without a count the list's size decides, and an empty
    // list takes the plural.
    const QList<std::tuple<QList<FileItem>, std::optional<qint64>, QString>> cases = {
        { { videoItem, looseItem }, std::nullopt, "files" },
        { { photoItem, twoShot }, std::nullopt, "screenshots" },
        { { appItem }, std::nullopt, "app" },
        { { projectsFolder, projectsFolder }, std::nullopt, "folders" },
        { { projectsFolder, bundle }, std::nullopt, "files" },
        { { docItem, docItem }, 1, "document" },
        { { videoItem }, 3, "videos" },
        { {}, std::nullopt, "files" },
        { {}, 1, "file" },
        { { iso }, std::nullopt, "disk image" },
        { { iso, dmg }, std::nullopt, "disk images" },
        { { iso, zip }, std::nullopt, "archives" },
        { { zip }, std::nullopt, "archive" },
    };
    for (const auto &[files, count, noun] : cases)
        EXPECT_EQ(HomeRequests::noun(files, count), noun) << noun.toStdString();
    EXPECT_FALSE(isPlainFolder(bundle));
    // An empty type is not taken for a folder, even when the path has no extension.
    EXPECT_FALSE(isPlainFolder(requestFile("/x", std::nullopt, false, QString())));
    EXPECT_TRUE(isPlainFolder(projectsFolder));
}

TEST(HomeRequestTest, TextListsPathsRelativeToTheFolderQuotingHiddenWhiteSpace)
{
    // Each path takes one line, so a name holding a line break (a carriage return, U+0085, U+2028
    // or U+2029) is quoted to show where it starts and ends; the character itself stays unescaped.
    // Spaces at either end are quoted too, a space inside is not. "/Users/ab/x" stays absolute
    // because "/Users/a" must match as a whole folder, and the folder itself leaves an empty line.
    const QList<std::tuple<QString, QString>> cases = {
        { "/Users/a/Documents/report.pdf", "Documents/report.pdf" },
        { "/Users/a/ notes.txt", "\" notes.txt\"" },
        { "/Users/a/notes.txt ", "\"notes.txt \"" },
        { "/Users/ab/x", "/Users/ab/x" },
        { "/Users/a/in side.txt", "in side.txt" },
        { "/Users/a/a\rb", "\"a\rb\"" },
        { QStringLiteral("/Users/a/a\u0085b"), QStringLiteral("\"a\u0085b\"") },
        { QStringLiteral("/Users/a/a\u2028b"), QStringLiteral("\"a\u2028b\"") },
        { QStringLiteral("/Users/a/a\u2029b"), QStringLiteral("\"a\u2029b\"") },
        { "/Users/a/", "" },
    };
    // The base folder must give the same lines with and without its closing slash.
    for (const QString &base : { QStringLiteral("/Users/a"), QStringLiteral("/Users/a/") }) {
        for (const auto &[path, line] : cases) {
            const HomeRequest request = HomeRequest::asked("Summarize it", { requestFile(path) });
            EXPECT_EQ(request.text(base), "Summarize it\n" + line) << path.toStdString();
        }
    }
    // Without files the text is the sentence alone, with no line break after it.
    EXPECT_EQ(HomeRequest::asked("Tidy up", {}).text("/Users/a"), "Tidy up");
    EXPECT_EQ(HomeRequest::asked("Both", { docItem, photoItem }).text("/Users/a"),
              "Both\nDocuments/report.pdf\nPictures/p.jpg");
}

} // namespace
} // namespace orvane::homeui
