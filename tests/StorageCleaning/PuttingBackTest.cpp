#include "tests/StorageCleaning/CleaningHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::storage;
using orvane::UndoReport;
using orvane::UndoStep;
using orvane::storage::testing::CleaningHome;

namespace {

Rule heldRule(QStringList patterns)
{
    Rule r;
    r.id = "installers";
    r.title = "Old installers";
    r.safety = SafetyClass::b;
    r.method.kind = FreeMethod::Kind::hold;
    r.patterns = std::move(patterns);
    return r;
}

const RuleTable &puttingBackTable()
{
    static const RuleTable rules({ heldRule({ "Downloads/*.dmg", "Projects/*/*.dmg" }) },
                                 { "Downloads/Secret*" });
    return rules;
}

class PuttingBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString s = ".orvane-quon/Holding/Storage/";
        c.home.file(s + "P1/S1/Downloads/Tool.dmg", QByteArray(100, '1'))
            .file(s + "P1/S2/Downloads/Secret.dmg", 10)
            .file(s + "P1/S3/Other/Tool.dmg", 10)
            .file(s + "P1/S4/Downloads/Else.dmg", 10)
            .file(".elsewhere/Link.dmg", 10)
            .symlink(s + "P1/S5/Downloads/Link.dmg", c.home.path(".elsewhere/Link.dmg"))
            .file(s + "P1/S6/Downloads/Taken.dmg", QByteArray(10, 'h'))
            .file("Downloads/Taken.dmg", QByteArray(20, 'n'))
            .file(s + "P1/S7/Projects/app/Tool.dmg", 10)
            .folder(".elsewhere/Projects/app")
            .symlink("Projects", c.home.path(".elsewhere/Projects"))
            .folder(s + "P1/S8/Downloads")
            .file(s + "P2/Downloads/Tool.dmg", 10)
            .file(".orvane-quon/Holding/undone/P/S/Downloads/Tool.dmg", 10)
            .file(s + "P3/S/Downloads/Two.dmg", QByteArray(200, '2'));
        ASSERT_TRUE(c.home.ok()) << c.home.errorText().toStdString();
    }

    QString held(const QString &relative) const { return c.storage() + "/" + relative; }
    QString original(const QString &relative) const { return c.home.path(relative); }
    StorageCleaner cleaner() const { return c.cleaner(puttingBackTable()); }

    CleaningHome c;
};

TEST_F(PuttingBack, PutsBackOnlyWhatStillSitsWhereItWasLeft)
{
    struct Case {
        QString held;
        QString original;
        const char *reason;
    };
    const QString notOurs = "Its place is not one Orvane sets items aside from.";
    const QString gone = "It is no longer in the holding folder.";
    const QList<Case> cases {
        { held("P1/S1/Downloads/Tool.dmg"), "/elsewhere/Downloads/Tool.dmg",
          "Its place is outside the home folder." },
        { held("P1/S1/Downloads/Tool.dmg"), original("Tool.dmg"),
          "Its place is not one Orvane sets items aside from." },
        { held("P1/S1/Downloads/Tool.dmg"), c.home.root() + "/Downloads/../Downloads/Tool.dmg",
          "Its place is not one Orvane sets items aside from." },
        { held("P1/S1/Downloads/Tool.dmg"), original("Documents/Tool.dmg"),
          "Its place is not one Orvane sets items aside from." },
        { held("P1/S2/Downloads/Secret.dmg"), original("Downloads/Secret.dmg"),
          "Its place is not one Orvane sets items aside from." },
        { c.holding() + "/undone/P/S/Downloads/Tool.dmg", original("Downloads/Tool.dmg"),
          "It is no longer in the holding folder." },
        { held("P2/Downloads/Tool.dmg"), original("Downloads/Tool.dmg"),
          "It is no longer in the holding folder." },
        { held("P1/S3/Other/Tool.dmg"), original("Downloads/Tool.dmg"),
          "It is no longer in the holding folder." },
        { held("P1/S4/Downloads/Else.dmg"), original("Downloads/Tool.dmg"),
          "It is no longer in the holding folder." },
        { held("P1/S8/Downloads/Moved.dmg"), original("Downloads/Moved.dmg"),
          "It is no longer in the holding folder." },
        { held("P1/S5/Downloads/Link.dmg"), original("Downloads/Link.dmg"),
          "It is no longer in the holding folder." },
        { held("P1/S7/Projects/app/Tool.dmg"), original("Projects/app/Tool.dmg"),
          "The folder it was in cannot be opened." },
        { held("P1/S6/Downloads/Taken.dmg"), original("Downloads/Taken.dmg"),
          "Something with that name is there now, and Orvane never replaces an item." },
    };
    const QStringList before = c.tree();
    QList<UndoStep> steps;
    QStringList expected;
    for (const Case &test : cases) {
        steps << orvane::undo::Restore { test.held, test.original };
        expected << orvane::platform::itemName(test.original) + " could not be put back. " + test.reason;
    }
    const UndoReport report = cleaner().putBack(steps, c.scope());
    EXPECT_TRUE(report.restored.isEmpty());
    EXPECT_EQ(report.remaining, steps);
    EXPECT_EQ(report.failures, expected);
    EXPECT_EQ(c.tree(), before);
}

TEST_F(PuttingBack, RebuildsTheWayAndClearsTheEmptiedSlots)
{
    ASSERT_TRUE(QFile::remove(c.home.path("Projects")));
    const QStringList before = c.tree();
    const UndoStep two
        = orvane::undo::Restore { held("P3/S/Downloads/Two.dmg"), original("Downloads/Two.dmg") };
    const UndoStep other = orvane::undo::Move { original("a"), original("b") };
    const UndoStep tool
        = orvane::undo::Restore { held("P1/S7/Projects/app/Tool.dmg"), original("Projects/app/Tool.dmg") };
    const UndoReport report = cleaner().putBack({ two, other, tool }, c.scope());
    ASSERT_EQ(report.restored.size(), 2);
    // The later step first; what stays keeps the steps' order.
    EXPECT_EQ(report.restored[0].path, original("Projects/app/Tool.dmg"));
    EXPECT_EQ(report.restored[0].from, held("P1/S7/Projects/app/Tool.dmg"));
    EXPECT_EQ(report.restored[0].kind, orvane::Change::Kind::moved);
    EXPECT_EQ(report.restored[0].summary, "Put Tool.dmg back in old installers");
    EXPECT_EQ(report.restored[1].path, original("Downloads/Two.dmg"));
    EXPECT_EQ(report.remaining, QList<UndoStep> { other });
    EXPECT_EQ(report.failures,
              QStringList { "One step was not a storage step and was left for the tool that made it." });

    struct stat status { };
    ASSERT_EQ(::stat(c.home.path("Projects/app").toUtf8().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755);
    QStringList expected = CleaningHome::without(
        before, { ".orvane-quon/Holding/Storage/P3", ".orvane-quon/Holding/Storage/P1/S7" });
    expected << "Downloads/Two.dmg 200"
             << "Projects/"
             << "Projects/app/"
             << "Projects/app/Tool.dmg 10";
    expected.sort();
    EXPECT_EQ(c.tree(), expected);
    EXPECT_TRUE(QFileInfo(c.storage()).isDir());

    // A home folder that cannot be opened puts nothing back.
    orvane::Scope lost = c.scope();
    lost.home = QUrl::fromLocalFile(c.home.path("no-such-home"));
    const UndoReport none = cleaner().putBack({ tool, two }, lost);
    EXPECT_EQ(none.remaining, (QList<UndoStep> { tool, two }));
    EXPECT_EQ(none.failures, QStringList(2, "The home folder could not be opened, so nothing was put back."));
}

// The holding folder, or the support folder above it, swapped for a link to a folder elsewhere that holds
// an item at the very place of the held one: whether the run pinned its folders when it began or not, the
// put-back takes nothing from there, says why, and puts the item back once its own folder is back.
TEST_F(PuttingBack, NeverTakesFromAHoldingFolderThatALinkLeadsTo)
{
    orvane::testing::HomeBuilder elsewhere;
    elsewhere.file(".orvane-quon/Holding/Storage/P3/S/Downloads/Two.dmg", QByteArray(200, 'o'));
    ASSERT_TRUE(elsewhere.ok());
    const auto targetOf = [](const QString &path) {
        struct stat status { };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return orvane::Scope::RootTarget { qint64(status.st_dev), quint64(status.st_ino) };
    };
    orvane::Scope pinned = c.scope();
    pinned.homeTarget = targetOf(c.home.root());
    pinned.holdingTarget = targetOf(c.holding());
    const QList<std::pair<const char *, orvane::Scope>> scopes { { "pinned", pinned },
                                                                 { "as given", c.scope() } };
    const QList<std::pair<const char *, QString>> swaps { { "the holding folder", ".orvane-quon/Holding" },
                                                          { "its support folder", ".orvane-quon" } };
    const UndoStep two
        = orvane::undo::Restore { held("P3/S/Downloads/Two.dmg"), original("Downloads/Two.dmg") };
    for (const auto &[scopeName, scope] : scopes)
        for (const auto &[swapName, swapped] : swaps) {
            SCOPED_TRACE(std::string(swapName) + ", " + scopeName);
            const QString at = c.home.path(swapped);
            ASSERT_TRUE(QFile::rename(at, at + ".aside"));
            ASSERT_TRUE(QFile::link(elsewhere.path(swapped), at));
            const QStringList before = c.tree();
            const UndoReport refused = cleaner().putBack({ two }, scope);
            EXPECT_TRUE(refused.restored.isEmpty());
            EXPECT_EQ(refused.remaining, QList<UndoStep> { two });
            EXPECT_EQ(refused.failures,
                      QStringList { "Two.dmg could not be put back. The holding folder could not be opened, "
                                    "so it was left where it is." });
            EXPECT_EQ(c.tree(), before);
            EXPECT_TRUE(
                QFileInfo(elsewhere.path(".orvane-quon/Holding/Storage/P3/S/Downloads/Two.dmg")).isFile());

            ASSERT_TRUE(QFile::remove(at));
            ASSERT_TRUE(QFile::rename(at + ".aside", at));
            const UndoReport back = cleaner().putBack({ two }, scope);
            ASSERT_EQ(back.restored.size(), 1) << back.failures.join(' ').toStdString();
            EXPECT_EQ(QFileInfo(original("Downloads/Two.dmg")).size(), 200);
            EXPECT_FALSE(QFileInfo::exists(held("P3/S/Downloads/Two.dmg")));
            // Held again for the next round.
            ASSERT_TRUE(QDir().mkpath(held("P3/S/Downloads")));
            ASSERT_TRUE(QFile::rename(original("Downloads/Two.dmg"), held("P3/S/Downloads/Two.dmg")));
        }
}

TEST_F(PuttingBack, TellsItsOwnStepsFromOthers)
{
    struct Case {
        UndoStep step;
        bool ours;
    };
    const Case cases[] = {
        { orvane::undo::Restore { held("P1/S1/Downloads/Tool.dmg"), original("Downloads/Tool.dmg") }, true },
        { orvane::undo::Restore { c.holding() + "/undone/P/S/Downloads/Tool.dmg",
                                  original("Downloads/Tool.dmg") },
          false },
        { orvane::undo::Restore { c.storage(), original("Downloads/Tool.dmg") }, false },
        { orvane::undo::Move { held("P1/S1/Downloads/Tool.dmg"), original("Downloads/Tool.dmg") }, false },
    };
    for (const Case &test : cases)
        EXPECT_EQ(StorageCleaner::isStorageStep(test.step, c.scope()), test.ours);
}

} // namespace
