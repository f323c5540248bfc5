// Fitting the process table's columns to the room: which optional columns each tab hides at a width,
// that an unmeasured room changes nothing, and that a wider room shows them again, writing only the
// columns whose visibility changes.
#include "OrvaneMachineUI/ActivityPanel/ColumnFit.h"

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

TEST(ColumnFitTest, HidesTheLessImportantColumnsUntilTheRestFit)
{
    const QList<std::tuple<ActivityTab, double, QSet<QString>>> cases = {
        { ActivityTab::cpu, 600, { "pid", "user", "wakeups", "threads", "cputime" } },
        { ActivityTab::cpu, 1121, { "pid" } },
        { ActivityTab::cpu, 1122, {} },
        { ActivityTab::memory, 700, { "pid", "user", "threads" } },
        // Still too wide, but no later column of the order is on the Network tab.
        { ActivityTab::network, 500, { "pid", "receivedtotal", "senttotal" } },
        { ActivityTab::agents, 500, { "pid", "receivedtotal", "senttotal" } },
        { ActivityTab::energy, 500, { "user", "watts", "sleep" } },
        { ActivityTab::disk, 100, { "pid", "user", "readtotal", "writtentotal" } },
    };
    for (const auto &[tab, room, hidden] : cases)
        EXPECT_EQ(fitColumns(tab, room), hidden) << toString(tab).toStdString() << " " << room;
    EXPECT_EQ(fitColumns(ActivityTab::cpu, 0), std::nullopt);
    EXPECT_EQ(fitColumns(ActivityTab::cpu, -5), std::nullopt);
}

TEST(ColumnFitTest, EveryPassSetsAllTwelveAndWritesOnlyChanges)
{
    QHash<QString, bool> visible;
    EXPECT_EQ(applyColumnFit(*fitColumns(ActivityTab::cpu, 600), visible),
              (QStringList { "pid", "user", "wakeups", "threads", "cputime" }));
    EXPECT_EQ(applyColumnFit(*fitColumns(ActivityTab::cpu, 600), visible), QStringList {});

    visible.insert("watts", false); // the user hid it on another tab
    EXPECT_EQ(applyColumnFit(*fitColumns(ActivityTab::cpu, 2000), visible),
              (QStringList { "pid", "user", "wakeups", "threads", "cputime", "watts" }));
    for (const QString &key : hiddenColumnOrder())
        EXPECT_TRUE(visible.value(key, true)) << key.toStdString();
    EXPECT_EQ(hiddenColumnOrder().size(), 12);
}

} // namespace
} // namespace orvane::machineui
