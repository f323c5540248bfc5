// Which folders may be pinned, how paths are normalised, and what the store keeps.
#include "Orvane_Quon/Root/PinnedFolders.h"

#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Settings/FileSettingsStore.h"
#include "tests/Support/HomeBuilder.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

// Tests the list of pinned folders against a small home built on disk and a settings file in a
// folder of its own. Some cases ask only whether a path may be pinned; others pin, unpin or assign
// and then compare the list in memory with the stored one. Expected paths start from the home's
// resolved root, because pinning stores resolved paths. Two tests at the end need no fixture: they
// check how a path is normalised and which standard folders are listed.
class PinnedFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.folder("Projects/App")
            .folder("Projects/Library")
            .folder("Projects/.git")
            .folder("Documents")
            .folder("Library/Caches")
            .folder(".config/tool")
            .file("Tool.app/Contents/Info.plist", QByteArray("<plist/>"))
            .folder("Release.v2")
            .folder("Viewer.app") // bundles known by their ending alone, without a bundle's insides
            .folder("Kit.framework")
            .folder("Filter.bundle")
            .folder("Letter.rtfd")
            .file("notes.txt", QByteArray("x"))
            .symlink("Shortcut", "Projects/App");
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        // The temporary folder may itself be reached through a symbolic link, so the raw root
        // could differ from the paths that are stored.
        root = QDir(home.root()).canonicalPath();
        store = std::make_unique<FileSettingsStore>(settingsFolder.filePath("settings.plist"));
    }

    QString at(const QString &relative) const { return root + u'/' + relative; }

    // The home is passed unresolved, yet the cases use resolved paths, so the two forms have to be
    // matched. Documents is passed as a place already listed, which is why it may not be pinned.
    // The object is built straight into the caller's variable, without a copy or a move.
    PinnedFolders make() { return PinnedFolders(*store, home.root(), { home.path("Documents") }); }

    testing::HomeBuilder home;
    QString root;
    QTemporaryDir settingsFolder;
    std::unique_ptr<FileSettingsStore> store;
};

TEST_F(PinnedFoldersTest, WhichFoldersMayBePinned)
{
    const PinnedFolders pins = make();
    // Library is refused only at the top of the home: Projects/Library is allowed. A hidden name
    // is refused at any depth shown here, as .config/tool and Projects/.git are. A dot inside a
    // name does not make a bundle, so Release.v2 passes while Viewer.app does not. Paths have to
    // be absolute: a tilde is not expanded.
    const struct {
        QString path;
        bool allowed;
    } cases[] = {
        { at("Projects/App"), true },
        { at("Projects/App/"), true },
        { at("Projects/Library"), true },
        { root, false },
        { at("Documents"), false },
        { at("Library"), false },
        { at("Library/Caches"), false },
        { at(".config/tool"), false },
        { at("Projects/.git"), false },
        { at("Tool.app"), false },
        { at("Release.v2"), true },
        { at("Viewer.app"), false },
        { at("Kit.framework"), false },
        { at("Filter.bundle"), false },
        { at("Letter.rtfd"), false },
        { at("notes.txt"), false },
        { at("Missing"), false },
        { QStringLiteral("/usr/share"), false },
        { QStringLiteral("~/Projects/App"), false },
        { QStringLiteral("Projects/App"), false },
        { QString(), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(pins.canPin(c.path), c.allowed) << c.path.toStdString();
}

TEST_F(PinnedFoldersTest, PinningStoresTheResolvedPathOnce)
{
    PinnedFolders pins = make();
    QSignalSpy changed(&pins, &PinnedFolders::pathsChanged);
    pins.pin(at("Projects/App/"));
    pins.pin(at("Projects/App"));
    // The link leads to Projects/App, so after resolving it is the third request for one folder:
    // one entry and one signal come of the three.
    pins.pin(at("Shortcut"));
    EXPECT_EQ(pins.paths(), QStringList { at("Projects/App") });
    EXPECT_EQ(changed.count(), 1);
    pins.pin(at("Projects/Library"));
    // A folder that may not be pinned is passed over, so the stored list keeps its two entries, in
    // the order they were pinned.
    pins.pin(at("Documents"));
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders),
              (QStringList { at("Projects/App"), at("Projects/Library") }));

    // A new run reads the same list back.
    const FileSettingsStore reread(settingsFolder.filePath("settings.plist"));
    EXPECT_EQ(reread.strings(settingsKey::pinnedFolders),
              (QStringList { at("Projects/App"), at("Projects/Library") }));
}

TEST_F(PinnedFoldersTest, UnpinningRemovesEveryCopyAndFoldersThatAreGone)
{
    // The list is stored before the pins are made, as they take it over then. It holds a folder
    // that does not exist, twice, and a relative path, neither of which could be pinned now.
    EXPECT_TRUE(store->setStrings({ at("Gone"), at("Projects/App"), at("Gone"), QStringLiteral("relative") },
                                  settingsKey::pinnedFolders));
    PinnedFolders pins = make();
    EXPECT_EQ(pins.paths().size(), 4) << "the stored list is taken as it is";

    // A missing folder cannot be resolved, so it has to be found by its text; both copies go,
    // which leaves 4 - 2 = 2 entries.
    pins.unpin(at("Gone"));
    EXPECT_EQ(pins.paths(), (QStringList { at("Projects/App"), QStringLiteral("relative") }));
    // The path is normalised before the comparison, so the closing slash does not hide the match.
    pins.unpin(at("Projects/App/"));
    EXPECT_EQ(pins.paths(), QStringList { QStringLiteral("relative") });
    pins.unpin(QStringLiteral("unknown"));
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders), QStringList { QStringLiteral("relative") })
        << "the list is written also when nothing was removed";
}

TEST_F(PinnedFoldersTest, AssigningAWholeListWritesIt)
{
    PinnedFolders pins = make();
    pins.setPaths({ at("Projects/App") });
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders), QStringList { at("Projects/App") });
    // Assigning replaces the list instead of adding to it, so an empty list clears what was
    // stored.
    pins.setPaths({});
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders), QStringList {});
}

TEST(PinnedFoldersNormalisingTest, ResolvesExistingPathsAndTrimsOneSlash)
{
    testing::HomeBuilder home;
    home.folder("A");
    ASSERT_TRUE(home.ok());
    const QString canonical = QDir(home.root()).canonicalPath();
    // An existing path is resolved in full: the detour through the parent folder goes, and so does
    // the closing slash.
    EXPECT_EQ(PinnedFolders::normalised(home.root() + QStringLiteral("/A/../A/")), canonical + "/A");
    EXPECT_EQ(PinnedFolders::normalised(QStringLiteral("/no/such/folder/")),
              QStringLiteral("/no/such/folder"));
    // Just one slash is trimmed from a path that does not exist, so of the two at the end one
    // stays.
    EXPECT_EQ(PinnedFolders::normalised(QStringLiteral("/no/such//")), QStringLiteral("/no/such/"));
    // Trimming here would leave an empty path, so the root is kept whole.
    EXPECT_EQ(PinnedFolders::normalised(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(PinnedFolders::normalised(QStringLiteral("x/")), QStringLiteral("x"));
}

TEST(PinnedFoldersStandardTest, ListsTheStandardFoldersThatExist)
{
    testing::HomeBuilder home;
    // Each entry tests one rule: Other exists but is no standard folder, and Documents is a plain
    // file here, so its name alone does not get it listed.
    home.folder("Desktop").folder("Music").folder("Other").file("Documents", 12);
    ASSERT_TRUE(home.ok());
    EXPECT_EQ(QuonProduct::standardFolders(home.root()),
              (QStringList { home.path("Desktop"), home.path("Music") }));
}

} // namespace
} // namespace orvane::quon
