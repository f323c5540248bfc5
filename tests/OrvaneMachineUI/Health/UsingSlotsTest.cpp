// The slots of the "using the most" card: the steps that turn the shown slots into the next ones, and the
// model that takes them (moves and per-role changes within a ranking, a reset for a new one), checked
// under QAbstractItemModelTester.
#include "OrvaneMachineUI/Health/UsingSlots.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Writes the steps as one line of text, so a failing case shows the whole sequence at once. A move
// reads "from>to", and an empty list gives "", which is what the "nothing moved" case expects.
QString stepsText(const QList<SlotStep> &steps)
{
    QStringList words;
    for (const SlotStep &step : steps) {
        switch (step.kind) {
        case SlotStep::Kind::remove:
            words.append(QStringLiteral("remove %1").arg(step.at));
            break;
        case SlotStep::Kind::insert:
            words.append(QStringLiteral("insert %1").arg(step.at));
            break;
        case SlotStep::Kind::move:
            words.append(QStringLiteral("move %1>%2").arg(step.from).arg(step.at));
            break;
        }
    }
    return words.join(QStringLiteral(", "));
}

// The keys after taking `steps` on `shown`, the new keys taken from `next` as an insertion does.
QStringList taken(QStringList shown, const QList<SlotStep> &steps, const QStringList &next)
{
    // Each index counts in the list as the steps before it left it, so the order matters. On a, b,
    // c the steps "remove 1, insert 2" give a, c and then a, c, empty 2. An insertion takes the
    // key at the same index of `next`, which is right only if that index is already the key's
    // final place.
    for (const SlotStep &step : steps) {
        if (step.kind == SlotStep::Kind::remove)
            shown.removeAt(step.at);
        else if (step.kind == SlotStep::Kind::insert)
            shown.insert(step.at, next.value(step.at));
        else
            shown.move(step.from, step.at);
    }
    return shown;
}

// Checks the exact steps and also replays them. The text pins which steps are chosen, and the
// replay proves that they really lead from `shown` to `next`.
TEST(UsingSlotsTest, PlacementMovesKeptSlotsAndInsertsAndRemovesTheRest)
{
    // Removals come first and run from the end down, so the indexes still to be removed stay
    // valid. Moves go forward through the places: for b, c, a the step 1>0 gives b, a, c and 2>1
    // gives b, c, a. Of a repeated key the first copy stays and the later one goes.
    const struct {
        const char *name;
        QStringList shown;
        QStringList next;
        const char *steps;
    } cases[] = {
        { "nothing moved", { "a", "b", "c" }, { "a", "b", "c" }, "" },
        { "first reading", {}, { "a", "b" }, "insert 0, insert 1" },
        { "two swap", { "a", "b" }, { "b", "a" }, "move 1>0" },
        { "the last overtakes all", { "a", "b", "c" }, { "c", "a", "b" }, "move 2>0" },
        { "the first falls to last", { "a", "b", "c" }, { "b", "c", "a" }, "move 1>0, move 2>1" },
        { "an app leaves, an empty slot takes the end",
          { "a", "b", "c" },
          { "a", "c", "empty 2" },
          "remove 1, insert 2" },
        { "a new app comes first", { "a", "b" }, { "d", "a" }, "remove 1, insert 0" },
        { "every app changes", { "a", "b" }, { "c", "d" }, "remove 1, remove 0, insert 0, insert 1" },
        { "all go", { "a", "b" }, {}, "remove 1, remove 0" },
        { "a key that repeated goes", { "a", "a" }, { "a" }, "remove 1" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SlotStep> steps = UsingSlots::placement(c.shown, c.next);
        EXPECT_EQ(stepsText(steps), QString::fromUtf8(c.steps));
        EXPECT_EQ(taken(c.shown, steps, c.next), c.next);
    }
}

// Everything but `first` and `present` follows from the id or is fixed, so two rows with one id
// and different figures differ in a single role. The pid is the length of the id, 4 for "beta".
QVariantMap slotRow(const QString &id, const QString &first, bool present = true)
{
    return { { QStringLiteral("id"), id },
             { QStringLiteral("present"), present },
             { QStringLiteral("name"), id.toUpper() },
             { QStringLiteral("pid"), int(id.size()) },
             { QStringLiteral("iconName"), id },
             { QStringLiteral("first"), first },
             { QStringLiteral("second"), QStringLiteral("1 GB") },
             { QStringLiteral("resident"), false },
             { QStringLiteral("help"), QString() } };
}

QVariantMap readingOf(int ranking, const QVariantList &rows)
{
    return { { QStringLiteral("ranking"), ranking }, { QStringLiteral("rows"), rows } };
}

// Looks the role up by its name, as a QML delegate does, so the role names are checked together
// with the values.
QVariant shown(const UsingSlots &model, int row, const QByteArray &name)
{
    return model.data(model.index(row), model.roleNames().key(name));
}

TEST(UsingSlotsTest, AnAppThatChangesPlacesMovesItsRowAndANewRankingStartsAfresh)
{
    UsingSlots model;
    // In Fatal mode the tester aborts the run at the first broken model rule, such as a row signal
    // that doesn't match the row count.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies are made before the first reading and, apart from `changed`, are not cleared, so
    // the counts below are running totals.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    EXPECT_TRUE(model.allEmpty());
    model.setReading(readingOf(0, { slotRow("alpha", "30%"), slotRow("beta", "60%") }));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(reset.size(), 1) << "the first reading starts the rows";
    EXPECT_FALSE(model.allEmpty());
    EXPECT_EQ(shown(model, 0, "slotId").toString(), "alpha");
    EXPECT_EQ(shown(model, 0, "name").toString(), "ALPHA");
    EXPECT_EQ(shown(model, 1, "pid").toInt(), 4);
    // Holds only while the roles are numbered without gaps from the slot id to the help text and
    // each has a name.
    EXPECT_EQ(model.roleNames().size(), UsingSlots::HelpRole - UsingSlots::SlotIdRole + 1);

    // Beta overtakes alpha: one move, then each row told only of its first figure.
    model.setReading(readingOf(0, { slotRow("beta", "90%"), slotRow("alpha", "10%") }));
    EXPECT_EQ(reset.size(), 1);
    ASSERT_EQ(moved.size(), 1);
    // The arguments of rowsMoved are parent, first, last, destination parent and destination row,
    // so 1 is where beta was and 4 holds where it goes.
    EXPECT_EQ(moved[0][1].toInt(), 1);
    EXPECT_EQ(moved[0][4].toInt(), 0);
    ASSERT_EQ(changed.size(), 2);
    for (const QList<QVariant> &change : std::as_const(changed))
        EXPECT_EQ(change[2].value<QList<int>>(), QList<int> { UsingSlots::FirstRole });
    EXPECT_EQ(shown(model, 0, "slotId").toString(), "beta");
    EXPECT_EQ(shown(model, 0, "first").toString(), "90%");
    EXPECT_EQ(shown(model, 1, "first").toString(), "10%");

    // The same reading again tells nothing.
    changed.clear();
    model.setReading(readingOf(0, { slotRow("beta", "90%"), slotRow("alpha", "10%") }));
    EXPECT_EQ(changed.size(), 0);

    // Alpha leaves and its slot empties.
    model.setReading(readingOf(0, { slotRow("beta", "90%"), slotRow(QString(QChar(0)) + "1", " ", false) }));
    // Alpha's key is gone and the empty slot has a key of its own, so the row is removed and
    // another inserted, not changed in place.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_FALSE(shown(model, 1, "present").toBool());
    EXPECT_FALSE(model.allEmpty());

    // Another ranking makes the rows again, even where the apps are the same.
    model.setReading(readingOf(1, { slotRow("beta", "2 GB"), slotRow("gamma", "1 GB") }));
    // Beta leads in both rankings, yet its row is not kept: the reset count rises to 2 and the
    // move count stays at 1.
    EXPECT_EQ(reset.size(), 2);
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(shown(model, 1, "slotId").toString(), "gamma");

    model.setReading(readingOf(1, { slotRow(QString(QChar(0)) + "0", " ", false) }));
    // One row is still there but it isn't present, so `allEmpty` goes by the slots' presence and
    // not by the row count.
    EXPECT_TRUE(model.allEmpty());
}

} // namespace
} // namespace orvane::machineui
