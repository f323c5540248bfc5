// Requests from the home window: which are deletions, the duplicates sentence, the suggestions and
// nouns for chosen files, and the text the agent would receive.
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

FileItem file(const QString &path, std::optional<LibraryKind> kind = std::nullopt, bool screenshot = false,
              const QString &type = QStringLiteral("public.data"))
{
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.kind = kind;
    item.isScreenshot = screenshot;
    item.contentType = type;
    return item;
}

const FileItem doc = file("/Users/a/Documents/report.pdf", LibraryKind::documents);
const FileItem photo = file("/Users/a/Pictures/p.jpg", LibraryKind::images, true);
const FileItem shot = file("/Users/a/Desktop/s.png", LibraryKind::images, true);
const FileItem app = file("/Users/a/Applications/X.app", LibraryKind::apps);
const FileItem video = file("/Users/a/Movies/m.mov", LibraryKind::videos);
const FileItem loose = file("/Users/a/notes");
const FileItem projectsFolder
    = file("/Users/a/Projects", std::nullopt, false, QStringLiteral("public.folder"));
const FileItem bundle
    = file("/Users/a/X.app", std::nullopt, false, QStringLiteral("com.apple.application-bundle"));

TEST(HomeRequestTest, DeletionIsAKindWithFilesWhateverTheSentence)
{
    const QString keeps = HomeRequests::keepsOneCopy;
    using Kind = HomeRequestKind::Kind;
    const struct {
        QString sentence;
        QList<FileItem> files;
        Kind kind;
        bool deletion;
        bool plain;
    } cases[] = {
        { "Delete it", { doc }, HomeRequestKind::DeleteFiles, true, true },
        { "Delete them", { doc, photo }, HomeRequestKind::DeleteFiles, true, true },
        { "Delete them", {}, HomeRequestKind::DeleteFiles, false, false },
        { "Move them away", { doc }, HomeRequestKind::DeleteFiles, true, true },
        // The words of a deletion typed or offered for the agent are no deletion of their own.
        { "Delete it", { doc }, HomeRequestKind::Ask, false, false },
        { "delete it", { doc }, HomeRequestKind::Ask, false, false },
        { "Delete it.", { doc }, HomeRequestKind::Ask, false, false },
        { "Delete anything you like. " + keeps, { doc }, HomeRequestKind::Ask, false, false },
        { "Delete the old ones", { doc }, HomeRequestKind::Ask, false, false },
        { "Delete these 3 extra copies of duplicate files. " + keeps,
          { doc },
          HomeRequestKind::DeleteDuplicates,
          true,
          false },
        { "Delete " + keeps, {}, HomeRequestKind::DeleteDuplicates, false, false },
        { "Delete it", { doc }, HomeRequestKind::FreeSpace, false, false },
    };
    for (const auto &c : cases) {
        const HomeRequest request = HomeRequest::asked(c.sentence, c.files, c.kind);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.isDeletion(), c.deletion) << c.sentence.toStdString() << " with " << c.files.size();
        EXPECT_EQ(request.isPlainDeletion(), c.plain)
            << c.sentence.toStdString() << " with " << c.files.size();
    }
    const QList<std::tuple<HomeRequest, Kind, QString>> made = {
        { HomeRequest::deleteFiles({ doc }), HomeRequestKind::DeleteFiles, "Delete it" },
        { HomeRequest::deleteFiles({}), HomeRequestKind::DeleteFiles, "Delete them" },
        { HomeRequest::asked("  Summarize them \n", { doc }), HomeRequestKind::Ask, "Summarize them" },
        { HomeRequest::freeSpace(true), HomeRequestKind::FreeSpace,
          "Free up disk space on this computer safely" },
        { HomeRequest::freeSpace(false), HomeRequestKind::FreeSpace,
          "Show me what could be freed on this computer" },
    };
    for (const auto &[request, kind, sentence] : made) {
        EXPECT_EQ(request.kind, kind) << sentence.toStdString();
        EXPECT_EQ(request.sentence, sentence);
    }
    EXPECT_TRUE(HomeRequest::deleteFiles({ doc, photo }).isPlainDeletion());
    EXPECT_NE(HomeRequest::deleteFiles({ doc }).id, HomeRequest::deleteFiles({ doc }).id);
    // Two requests alike but for their kind are not the same request.
    HomeRequest asked = HomeRequest::deleteFiles({ doc });
    asked.kind = HomeRequestKind::Ask;
    EXPECT_NE(asked, HomeRequest::deleteFiles({ doc }));
}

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
        const HomeRequest request
            = HomeRequest::deleteDuplicates(QList<FileItem>(count, doc), { photo }, {}, locale);
        EXPECT_EQ(request.sentence, start + HomeRequests::keepsOneCopy);
        EXPECT_EQ(request.kind, HomeRequestKind::DeleteDuplicates);
        EXPECT_TRUE(request.isDeletion());
        EXPECT_FALSE(request.isPlainDeletion());
        EXPECT_EQ(request.keep, QList<FileItem> { photo });
    }
}

TEST(HomeRequestsTest, SuggestionsFollowTheChosenKinds)
{
    using S = HomeRequests::Suggestion;
    const auto ask = [](const char *sentence) { return S { HomeRequestKind::Ask, sentence }; };
    const auto trash = [](const char *sentence) { return S { HomeRequestKind::DeleteFiles, sentence }; };
    const QList<std::pair<QList<FileItem>, QList<S>>> cases = {
        { {}, {} },
        { { doc, doc, doc },
          { ask("Summarize them"), ask("Move them into a new folder"), trash("Delete them") } },
        { { photo }, { ask("Rename it by what is in it"), trash("Delete it") } },
        { { app, app }, { trash("Delete them") } },
        { { shot, doc }, { ask("Move them into a new folder"), trash("Delete them") } },
        { { doc, loose },
          { ask("Summarize them"), ask("Move them into a new folder"), trash("Delete them") } },
        { { video }, { trash("Delete it") } },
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
    const FileItem twoShot = file("/Users/a/Desktop/t.png", LibraryKind::images, true);
    const QList<std::tuple<QList<FileItem>, std::optional<qint64>, QString>> cases = {
        { { video, loose }, std::nullopt, "files" },
        { { photo, twoShot }, std::nullopt, "screenshots" },
        { { app }, std::nullopt, "app" },
        { { projectsFolder, projectsFolder }, std::nullopt, "folders" },
        { { projectsFolder, bundle }, std::nullopt, "files" },
        { { doc, doc }, 1, "document" },
        { { video }, 3, "videos" },
        { {}, std::nullopt, "files" },
        { {}, 1, "file" },
    };
    for (const auto &[files, count, noun] : cases)
        EXPECT_EQ(HomeRequests::noun(files, count), noun);
    EXPECT_FALSE(isPlainFolder(bundle));
    EXPECT_FALSE(isPlainFolder(file("/x", std::nullopt, false, QString())));
    EXPECT_TRUE(isPlainFolder(projectsFolder));
}

TEST(HomeRequestTest, TextListsPathsRelativeToTheFolderQuotingHiddenWhiteSpace)
{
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
    for (const QString &base : { QStringLiteral("/Users/a"), QStringLiteral("/Users/a/") }) {
        for (const auto &[path, line] : cases) {
            const HomeRequest request = HomeRequest::asked("Summarize it", { file(path) });
            EXPECT_EQ(request.text(base), "Summarize it\n" + line) << path.toStdString();
        }
    }
    EXPECT_EQ(HomeRequest::asked("Tidy up", {}).text("/Users/a"), "Tidy up");
    EXPECT_EQ(HomeRequest::asked("Both", { doc, photo }).text("/Users/a"),
              "Both\nDocuments/report.pdf\nPictures/p.jpg");
}

} // namespace
} // namespace orvane::homeui
