#include "StorageCleaning/Wording.h"
#include "tests/StorageCleaning/CleaningHome.h"

#include <QDir>

#include <cstdio>
#include <gtest/gtest.h>

using namespace orvane::storage;
using orvane::storage::testing::CleaningHome;

namespace {

using Kind = CleanRefusal::Kind;

QString refusalText(const StorageCleaner::Planned &planned)
{
    return planned ? QStringLiteral("planned")
                   : orvane::toString(planned.error().kind) + ": " + planned.error().message;
}

class Planning : public ::testing::Test {
protected:
    void SetUp() override
    {
        c.home.file("Library/Caches/pip/http/a", QByteArray(50'000, 'p'))
            .file("Library/Caches/Busy/open.db", QByteArray(7'000, 'b'))
            .file("Downloads/Tool.dmg", QByteArray(40'000, 'i'))
            .file("Downloads/Other.dmg", QByteArray(30'000, 'o'));
        ASSERT_TRUE(c.home.ok()) << c.home.errorText().toStdString();
        *c.open = { c.home.path("Library/Caches/Busy/open.db") };
        report = c.scan();
        pipID = CleaningHome::idOf(report, "pip_cache", "Library/Caches/pip");
        toolID = CleaningHome::idOf(report, "old_installers", "Downloads/Tool.dmg");
        ASSERT_FALSE(pipID.isEmpty());
        ASSERT_FALSE(toolID.isEmpty());
    }

    CleaningHome c;
    StorageReport report;
    QString pipID;
    QString toolID;
};

TEST_F(Planning, RefusesWithItsFinishedSentences)
{
    const StorageCleaner cleaner = c.cleaner();
    const QString clearable = StorageCleaner::clearableCategories(RuleTable::builtIn());
    ASSERT_TRUE(clearable.startsWith("xcode_build_data, ")) << clearable.toStdString();
    const auto scopeWithHolding = [&](const QString &holding) { return c.scope(holding); };
    QDir().mkpath(c.home.path("Library/Saved Application State"));

    struct Case {
        const char *name;
        std::function<StorageCleaner::Planned()> plan;
        Kind kind;
        QString message;
    };
    const QList<Case> cases {
        { "1 unknown category",
          [&] {
              return cleaner.planCategories({ "pip_cache", "nope" }, report, c.scope());
          },
          Kind::unknownCategory,
          "\"nope\" is not a storage category. The categories Orvane can clear are: " + clearable + "." },
        { "2 no category", [&] { return cleaner.planCategories({}, report, c.scope()); },
          Kind::unknownCategory,
          "No category was chosen. The categories Orvane can clear are: " + clearable + "." },
        { "3 never freed",
          [&] {
              return cleaner.planCategories({ "trash", "pip_cache" }, report, c.scope());
          },
          Kind::neverFreed,
          "Orvane does not delete the Trash itself: only the tool that owns it can do that safely. "
          "Choose Empty Trash in the file manager, or let the desktop empty it after 30 days in its privacy "
          "settings (File History & Trash)." },
        { "3 the user's own", [&] { return cleaner.planCategories({ "documents" }, report, c.scope()); },
          Kind::neverFreed, "Documents is yours, so Orvane only shows its size and never deletes it." },
        { "4 item by item", [&] { return cleaner.planCategories({ "old_installers" }, report, c.scope()); },
          Kind::itemByItem,
          "Old installers and disk images are never taken as a whole. The owner chooses each item by name, "
          "and "
          "only those are set aside." },
        { "5 no item", [&] { return cleaner.planItems({}, report, c.scope()); }, Kind::unknownItem,
          "No item was chosen. Nothing was planned." },
        { "6 no such item", [&] { return cleaner.planItems({ "old_installers:000000" }, report, c.scope()); },
          Kind::unknownItem,
          "\"old_installers:000000\" is not the id of an item in the scan. Nothing was planned." },
        { "7 not set aside", [&] { return cleaner.planItems({ pipID }, report, c.scope()); },
          Kind::unknownItem,
          "Library/Caches/pip is in pip cache, which is not set aside item by item. Nothing was planned." },
        { "8 another home",
          [&] {
              orvane::Scope other = c.scope();
              other.home = QUrl::fromLocalFile(c.home.path("Library"));
              return cleaner.planCategories({ "pip_cache" }, report, other);
          },
          Kind::staleScan, "That scan is of another home folder. Scan again." },
        { "9 stale scan",
          [&] {
              StorageReport old = report;
              old.at = c.clock->addSecs(-901);
              return cleaner.planCategories({ "pip_cache" }, old, c.scope());
          },
          Kind::staleScan, "That scan is more than 15 minutes old. Scan again so the figures are current." },
        { "12 unresolvable holding",
          [&] { return cleaner.planCategories({ "pip_cache" }, report, scopeWithHolding("Holding")); },
          Kind::holdingUnusable,
          "The holding folder's location could not be worked out, so nothing was planned." },
        { "13 holding holds the home",
          [&] {
              return cleaner.planCategories({ "pip_cache" }, report, scopeWithHolding(c.home.root() + "/.."));
          },
          Kind::holdingUnusable, "The holding folder contains the home folder, so nothing was planned." },
        { "14 holding in a clearable place",
          [&] {
              return cleaner.planCategories({ "pip_cache" }, report,
                                            scopeWithHolding(c.home.path("Library/Caches/Orvane/Holding")));
          },
          Kind::holdingUnusable,
          "The holding folder is inside app caches, which Orvane may clear. Nothing was planned." },
        { "15 holding above a clearable place",
          [&] {
              return cleaner.planCategories({ "pip_cache" }, report,
                                            scopeWithHolding(c.home.path("Library/Saved Application State")));
          },
          Kind::holdingUnusable,
          "The holding folder contains saved app state, which Orvane may clear. Nothing was planned." },
        { "11 changed since the scan",
          [&] {
              // Made before the old one goes, so that it cannot be given the old one's inode.
              c.home.file("Downloads/Tool.new", QByteArray(40'000, 'n'));
              ::rename(c.home.path("Downloads/Tool.new").toUtf8().constData(),
                       c.home.path("Downloads/Tool.dmg").toUtf8().constData());
              return cleaner.planItems({ toolID }, report, c.scope());
          },
          Kind::changedSinceScan,
          "Tool.dmg in old installers and disk images changed since the scan. It is not the item that "
          "was scanned: something replaced it. Nothing was planned and nothing was touched. Scan again." },
    };
    for (const Case &test : cases) {
        const auto before = c.tree();
        const auto planned = test.plan();
        ASSERT_FALSE(planned.hasValue()) << test.name;
        EXPECT_EQ(planned.error(), (CleanRefusal { test.kind, test.message }))
            << test.name << ": " << refusalText(planned).toStdString();
        if (QString(test.name) != "11 changed since the scan") {
            EXPECT_EQ(c.tree(), before) << test.name;
        }
    }

    // 17: a plan shown more than eight minutes ago touches nothing.
    const auto plan = cleaner.planCategories({ "pip_cache" }, report, c.scope());
    ASSERT_TRUE(plan.hasValue()) << refusalText(plan).toStdString();
    *c.clock = c.clock->addSecs(481);
    const auto before = c.tree();
    const auto late = cleaner.carryOut(*plan);
    ASSERT_FALSE(late.hasValue());
    EXPECT_EQ(late.error(),
              (CleanRefusal { Kind::stalePlan,
                              "That was shown more than 8 minutes ago, and the disk "
                              "has moved on since. Nothing was touched. Ask again to "
                              "see what is there now." }));
    EXPECT_EQ(c.tree(), before);
}

TEST_F(Planning, JudgesTheScanAndPlanByTheirAge)
{
    const StorageCleaner cleaner = c.cleaner();
    const QDateTime scanned = report.at;
    struct Case {
        qint64 secondsAfterScan;
        bool planned;
    };
    for (const Case test :
         { Case { 899, true }, Case { 901, false }, Case { -59, true }, Case { -61, false } }) {
        *c.clock = scanned.addSecs(test.secondsAfterScan);
        EXPECT_EQ(cleaner.planCategories({ "pip_cache" }, report, c.scope()).hasValue(), test.planned)
            << test.secondsAfterScan;
    }
    *c.clock = scanned;
    const auto plan = cleaner.planCategories({ "pip_cache" }, report, c.scope());
    ASSERT_TRUE(plan.hasValue());
    // 480 seconds later the plan may still go; the items' own checks decide for each one.
    *c.clock = scanned.addSecs(480);
    EXPECT_TRUE(cleaner.carryOut(*plan).hasValue());
}

TEST_F(Planning, PlansReadyItemsAndLeavesTheRestAloneWithTheirReasons)
{
    const StorageCleaner cleaner = c.cleaner();
    const auto plan = cleaner.planCategories({ "app_caches", "pip_cache", "app_caches" }, report, c.scope());
    ASSERT_TRUE(plan.hasValue()) << refusalText(plan).toStdString();
    ASSERT_EQ(plan->items.size(), 1);
    const CleanPlan::Item &pip = plan->items.first();
    EXPECT_EQ(pip.id, pipID);
    EXPECT_EQ(pip.category, "pip_cache");
    EXPECT_EQ(pip.action, CleanPlan::Action::remove);
    EXPECT_EQ(pip.safety, SafetyClass::a);
    EXPECT_EQ(pip.bytes, report.category("pip_cache")->items.first().measurement.tally.reclaimableBytes);
    EXPECT_EQ(plan->removeBytes(), pip.bytes);
    EXPECT_EQ(plan->holdBytes(), 0);
    const Rule &rule = *RuleTable::builtIn().rule("pip_cache");
    EXPECT_EQ(pip.allowedBecause,
              "The rule for " + titleInSentence(rule.title)
                  + " matches it: it is deleted for good, "
                    "which "
                  + rule.cost.value_or("nothing brings back")
                  + " (class A). Checked now: " + allowedBecause(rule, pip.parts) + ".");
    ASSERT_EQ(plan->leftAlone.size(), 1);
    const CleanPlan::LeftAlone &busy = plan->leftAlone.first();
    EXPECT_EQ(QStringList({ busy.category, busy.name, busy.reason }),
              QStringList({ "app_caches", "Busy",
                            "A running program has a file open in it, runs from it or works in it." }));
    EXPECT_EQ(busy.bytes, report.category("app_caches")->items.first().reclaimableBytes);
    EXPECT_EQ(plan->home, c.home.root());
    EXPECT_EQ(plan->createdAt, *c.clock);

    // The set-aside planner takes single items, and marks them to be held.
    const auto held = cleaner.planItems({ toolID, toolID }, report, c.scope());
    ASSERT_TRUE(held.hasValue()) << refusalText(held).toStdString();
    ASSERT_EQ(held->items.size(), 1);
    EXPECT_EQ(held->items.first().action, CleanPlan::Action::hold);
    EXPECT_TRUE(
        held->items.first().allowedBecause.contains("you chose it, and it is set aside in Orvane's holding "
                                                    "folder, not deleted, from where it can be put back "
                                                    "(class B)"));
    EXPECT_NE(held->id, plan->id);
}

TEST_F(Planning, MeasuresAgainOnlyWhatWasMeasuredMoreThanAMinuteAgo)
{
    const StorageCleaner cleaner = c.cleaner();
    c.home.file("Library/Caches/pip/http/b", QByteArray(100'000, 'q'));
    ASSERT_TRUE(c.home.ok());
    const QDateTime measured = report.category("pip_cache")->items.first().measuredAt;
    *c.clock = measured.addSecs(60);
    const auto kept = cleaner.planCategories({ "pip_cache" }, report, c.scope());
    ASSERT_TRUE(kept.hasValue());
    EXPECT_EQ(kept->items.first().measuredAt, measured);
    *c.clock = measured.addSecs(61);
    const auto fresh = cleaner.planCategories({ "pip_cache" }, report, c.scope());
    ASSERT_TRUE(fresh.hasValue());
    EXPECT_EQ(fresh->items.first().measuredAt, *c.clock);
    EXPECT_GE(fresh->items.first().bytes, kept->items.first().bytes + 100'000);
}

TEST(StorageCleanerWords, NeverFreedReasonsAndTheHoldingFolderInTheSupportFolder)
{
    Rule rule;
    rule.title = "Crash reports";
    struct Case {
        FreeMethod method;
        const char *sentence;
    };
    const Case cases[] = {
        { { FreeMethod::Kind::remove, {} },
          "Crash reports is outside the home folder, and Orvane never deletes anything there." },
        { { FreeMethod::Kind::never, {} },
          "Crash reports is looked after by the system. Orvane never touches it." },
        { FreeMethod::tool("Use the tool."),
          "Orvane does not delete crash reports itself: only the tool that owns it can do that safely. Use "
          "the "
          "tool." },
    };
    for (const Case &test : cases) {
        rule.method = test.method;
        EXPECT_EQ(StorageCleaner::neverFreedReason(rule), test.sentence);
    }

    // The Linux support folder lies inside the sealed ".local", the sandbox's in ".orvane-quon": both serve,
    // on the home folder's disk.
    CleaningHome c;
    c.home.folder(".local/share/Orvane Quon/Holding");
    ASSERT_TRUE(c.home.ok());
    for (const QString &holding : { c.home.path(".local/share/Orvane Quon/Holding"), c.holding() })
        EXPECT_EQ(StorageCleaner::holdingProblem(holding, c.home.root(), true, RuleTable::builtIn()),
                  std::nullopt)
            << holding.toStdString();
}

} // namespace
