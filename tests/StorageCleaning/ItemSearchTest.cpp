/*
 * Runs an item search over a temporary home folder and checks which entries each cleaning rule
 * gets. The helpers build small rules and run them in table order against one opened root, so an
 * entry taken by an earlier rule is gone for later ones. The tests then compare the items found,
 * the identities claimed and the gaps recorded for places or names that could not be used. The
 * last test covers the functions that turn path components into a display name and a full path.
 */
#include "StorageCleaning/ItemSearch.h"

#include "tests/Support/HomeBuilder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::storage;
using orvane::testing::HomeBuilder;

namespace {

// The title repeats the id, and the defaults give a rule that removes what it finds. Safety and
// method matter to the search: a pattern of one component finds nothing for a remove rule.
Rule rule(const char *id, QStringList patterns, SafetyClass safety = SafetyClass::a,
          FreeMethod::Kind method = FreeMethod::Kind::remove)
{
    Rule r;
    r.id = id;
    r.title = id;
    r.patterns = std::move(patterns);
    r.safety = safety;
    r.method.kind = method;
    return r;
}

// Searches in the constructor, one rule after another in index order. The order is part of the
// result, because the first rule that matches an entry keeps it.
struct Search {
    Search(const HomeBuilder &home, const RuleTable &table)
        : search(table)
    {
        // std::get throws if the root could not be opened, so a broken fixture ends the test here
        // instead of giving an empty result.
        auto root = std::get<FolderRef>(openFolderRefusingLinks(home.root()));
        for (qsizetype i = 0; i < table.rules().size(); ++i)
            search.searchRule(i, root, home.root());
    }
    // Writes each item as rule index, equals sign and joined path, such as "1=Cache/b", so one
    // list comparison checks the owner, the path and the order together.
    QStringList found() const
    {
        QStringList result;
        for (const FoundItem &item : search.items())
            result << search_table_id(item) + "=" + item.parts.join('/');
        return result;
    }
    QString search_table_id(const FoundItem &item) const { return QString::number(item.ruleIndex); }
    ItemSearch search;
};

TEST(StorageItemSearch, FollowsPatternsWithoutLinksAndGivesEachItemToOneRule)
{
    HomeBuilder home;
    home.file("Cache/a/x", 10).file("Cache/b/y", 10).folder("Cache/a/inner").file("Other/z", 10);
    home.symlink("Cache/link", home.path("Other"));
    home.symlink("Linked", home.path("Cache"));
    ASSERT_TRUE(home.ok());
    const RuleTable table({ rule("first", { "Cache/a" }),
                            rule("second", { "Cache/*", "Linked/*", "Missing/tool" }),
                            rule("inner", { "Cache/a/*" }), rule("top", { "*" }) },
                          {});
    const Search s(home, table);
    // Cache/a goes to the first rule only; the link at the last component is found with its own identity;
    // nothing is found through the link Linked; an item inside an earlier rule's item is still found; a
    // single-component remove rule finds nothing at the top.
    EXPECT_EQ(s.found(),
              (QStringList { "0=Cache/a", "1=Cache/b", "1=Cache/link", "2=Cache/a/inner", "2=Cache/a/x" }));
    // Neither the refused link Linked nor the absent folder Missing is a gap: gaps stand for
    // places that exist but could not be searched.
    EXPECT_TRUE(s.search.gaps().isEmpty());
    const FoundItem &link = s.search.items()[2];
    EXPECT_EQ(link.name, "link");
    EXPECT_EQ(link.path, home.path("Cache/link"));
    // lstat describes the link itself. With stat the identity would be that of the folder Other,
    // and the comparison below would test the wrong entry.
    struct stat status { };
    ::lstat(QFile::encodeName(home.path("Cache/link")).constData(), &status);
    EXPECT_EQ(link.identity, (FileIdentity { qint64(status.st_dev), status.st_ino }));
    EXPECT_EQ(s.search.claimed().size(), 5);

    // Shown-only rules may take top-level entries.
    const RuleTable shown({ rule("top", { "*" }, SafetyClass::c, FreeMethod::Kind::show) }, {});
    // The three are Cache, Linked and Other; the link counts as an entry of its own.
    EXPECT_EQ(Search(home, shown).found().size(), 3);
}

TEST(StorageItemSearch, UnreadablePlacesBecomeGaps)
{
    HomeBuilder home;
    home.file("Cache/open/x", 10)
        .file("Cache/shut/y", 10)
        .unreadable("Cache/shut")
        .folder("Closed/inner")
        .unreadable("Closed");
    home.shareWithUnprivilegedUser();
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // The first rule has to list Cache/shut to match its second wildcard, while the second has to
    // pass through Closed to reach a fixed name. Both ways of being refused must leave a gap.
    const RuleTable table({ rule("deep", { "Cache/*/*" }), rule("plain", { "Closed/inner" }) }, {});
    const QString root = home.root();
    const auto run = HomeBuilder::runUnprivileged([&]() -> QByteArray {
        ItemSearch search(table);
        auto folder = std::get<FolderRef>(openFolderRefusingLinks(root));
        search.searchRule(0, folder, root);
        search.searchRule(1, folder, root);
        QByteArray out;
        for (const auto &gap : search.gaps())
            out += gap.path.mid(root.size()).toUtf8() + ' ' + rawValue(gap.reason).toUtf8() + ' '
                + gap.category.value_or("").toUtf8() + '\n';
        return out + QByteArray::number(search.items().size());
    });
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    // Each line holds the path below the root, the reason and the id of the rule that was stopped.
    // The final 1 is Cache/open/x: one closed folder does not end the search of its siblings.
    EXPECT_EQ(run.output.toStdString(), "/Cache/shut ownership deep\n/Closed ownership plain\n1");
}

TEST(StorageItemSearch, ANameThatIsNotTextIsAGapNotAnotherItem)
{
    // "coll\xff" decodes to the text of its sibling "coll\uFFFD": taken as that text, it would be measured
    // and freed as the sibling.
    HomeBuilder home;
    home.file(QString::fromUtf8("Cache/coll\uFFFD/x"), 10);
    ASSERT_TRUE(home.ok());
    // The name is built from raw bytes because a QString cannot carry the lone byte 0xff through
    // to the file system.
    ASSERT_EQ(::mkdir(QByteArray(QFile::encodeName(home.path("Cache")) + "/coll\xff").constData(), 0755), 0);
    const RuleTable table({ rule("cache", { "Cache/*" }) }, {});
    const Search s(home, table);
    EXPECT_EQ(s.found(), QStringList { QString::fromUtf8("0=Cache/coll\uFFFD") });
    ASSERT_EQ(s.search.gaps().size(), 1);
    // The gap shows the same text as the item that was found, since the bad byte decodes to
    // U+FFFD. Only the separate list tells the two entries apart.
    EXPECT_EQ(s.search.gaps()[0].path, home.path(QString::fromUtf8("Cache/coll\uFFFD")));
    EXPECT_EQ(s.search.gaps()[0].reason, PermissionGap::Reason::other);
}

TEST(StorageItemSearch, NamesAndPathsFromParts)
{
    EXPECT_EQ(nameFromParts({ "Library", "Developer", "Xcode", "DerivedData", "Shop-abc" },
                            splitPath("Library/Developer/Xcode/DerivedData/*")),
              "Shop-abc");
    EXPECT_EQ(nameFromParts({ "Library", "Developer", "Xcode", "Archives", "2024-05-01", "Shop 1.xcarchive" },
                            splitPath("Library/Developer/Xcode/Archives/*/*.xcarchive")),
              "2024-05-01/Shop 1.xcarchive");
    EXPECT_EQ(nameFromParts({ "Library", "Application Support", "Chat", "Cache" },
                            splitPath("Library/Application Support/*/Cache")),
              "Chat/Cache");
    EXPECT_EQ(nameFromParts({ "Library", "Caches", "Homebrew" }, splitPath("Library/Caches/Homebrew")),
              "Library/Caches/Homebrew");
    // A root of "/" already ends in the separator, so joining must not add a second one.
    EXPECT_EQ(pathFromParts("/", { "Applications" }), "/Applications");
    EXPECT_EQ(pathFromParts("/Users/me", { "Library", "Caches", "pip" }), "/Users/me/Library/Caches/pip");
}

} // namespace
