// A keyed list model handed one list after another under Qt's model checks: rows that went are removed,
// rows that came are inserted where they stand, rows that stay tell only their changed roles, and a new
// order of the staying rows or a repeated key resets the model.
#include "OrvaneDesign/Page/KeyedRows.h"

#include "OrvaneDesign/Page/KeyedList.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// The defaulted comparison covers key and figure, so comparing rows() with an expected list checks
// order and contents at once.
struct Row {
    QString key;
    int figure = 0;
    bool operator==(const Row &) const = default;
};

class Rows : public KeyedRows {
public:
    enum Role { KeyRole = Qt::UserRole + 1, FigureRole };

    // The key function decides which rows of the two lists are the same one; the second function
    // names the roles that differ in a row that stays. An empty list of roles means the row has
    // nothing to tell, which is why equal figures must not return FigureRole.
    void set(QList<Row> rows)
    {
        replaceRows(
            m_rows, std::move(rows), [](const Row &row) { return row.key; },
            [](const Row &was, const Row &now) {
                return was.figure == now.figure ? QList<int> {} : QList<int> { FigureRole };
            });
    }
    const QList<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list has rows only under the invalid root index. Giving the size for a valid
        // parent as well would make each row look like a branch with rows of its own.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Once this check passes, the index belongs to this model, lies in range and has no
        // parent, so the row can be used on m_rows without a further test.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Row &row = m_rows[index.row()];
        return role == KeyRole ? QVariant(row.key) : role == FigureRole ? QVariant(row.figure) : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return { { KeyRole, "key" }, { FigureRole, "figure" } };
    }

private:
    QList<Row> m_rows;
};

QList<Row> rowsOf(const QString &keys, int figure = 0)
{
    QList<Row> rows;
    // Each character becomes the key of one row, all with the same figure: "abc" gives the rows a,
    // b and c, and an empty string gives none.
    for (const QChar key : keys)
        rows.append({ QString(key), figure });
    return rows;
}

TEST(KeyedRowsTest, TellsViewsOnlyWhatChanged)
{
    const struct {
        const char *name;
        QString before;
        QString after;
        // Spans are inclusive and listed in the order they are signalled, each counted in the rows
        // as they stand at that moment. For "abcd" to "xbdy", c goes at 2 and then a at 0, which
        // leaves "bd"; x comes at 0, and y at 3 after "xbd". Removing from the end keeps the lower
        // positions valid.
        QList<std::pair<int, int>> inserted; // first, last
        QList<std::pair<int, int>> removed;
        bool reset;
    } cases[] = {
        { "from none", "", "abc", { { 0, 2 } }, {}, false },
        { "to none", "abc", "", {}, { { 0, 2 } }, false },
        { "one on top", "bc", "abc", { { 0, 0 } }, {}, false },
        { "apart and at the end", "bd", "abcde", { { 0, 0 }, { 2, 2 }, { 4, 4 } }, {}, false },
        { "neighbours go at once, from the end", "abcdef", "af", {}, { { 1, 4 } }, false },
        { "gone and come", "abcd", "xbdy", { { 0, 0 }, { 3, 3 } }, { { 2, 2 }, { 0, 0 } }, false },
        { "the same", "abc", "abc", {}, {}, false },
        { "a new order", "abc", "cab", {}, {}, true },
        { "a key twice", "ab", "abb", {}, {}, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Rows model;
        // The tester is attached before the first list so that filling the model is checked too;
        // in Fatal mode a broken model rule aborts the run.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.set(rowsOf(c.before));
        // The spies start after the first list is in place, so they record only the step from
        // before to after.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.set(rowsOf(c.after));
        EXPECT_EQ(model.rows(), rowsOf(c.after));
        // Both row signals carry the parent index first, then the first and last row, hence
        // arguments 1 and 2.
        const auto spans = [](const QSignalSpy &spy) {
            QList<std::pair<int, int>> found;
            for (const QList<QVariant> &signal : spy)
                found.append({ signal[1].toInt(), signal[2].toInt() });
            return found;
        };
        EXPECT_EQ(spans(inserted), c.inserted);
        EXPECT_EQ(spans(removed), c.removed);
        // In the reset cases the expected spans are empty, so a reset must replace the row signals
        // and not come on top of them.
        EXPECT_EQ(reset.size(), c.reset ? 1 : 0);
        EXPECT_EQ(changed.size(), 0) << "no row that stayed changed";
    }
}

TEST(KeyedRowsTest, StayingRowsTellTheirChangedRoles)
{
    Rows model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.set(rowsOf(QStringLiteral("abc")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QList<Row> next = rowsOf(QStringLiteral("xabc"));
    // The new "x" on top pushes "b" from 1 to 2, and the change has to be told at the new
    // position. The rows a and c moved as well but kept their figures, so a single signal is
    // expected.
    next[2].figure = 7; // "b", now at 2
    model.set(next);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int> { Rows::FigureRole });
    EXPECT_EQ(model.data(model.index(2), Rows::FigureRole).toInt(), 7);
    EXPECT_EQ(model.rows(), next);
}

// The QML list of maps: a list handed anew with the same keys tells only the maps that changed, each
// row's map is its one role, `modelData`; keys that come and go insert and remove their rows.
TEST(KeyedRowsTest, AKeyedListTellsOnlyTheMapsThatChanged)
{
    KeyedList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.setKey(QStringLiteral("pid"));
    const auto row = [](int pid, const char *now) { return QVariantMap { { "pid", pid }, { "now", now } }; };
    list.setRows({ row(1, "5%"), row(2, "7%") });
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.roleNames().values(), QList<QByteArray> { "modelData" });
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.setRows({ row(1, "5%"), row(2, "9%") });
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    // The role is looked up by its name, so the test does not depend on its number.
    const int role = list.roleNames().key("modelData");
    EXPECT_EQ(list.data(list.index(1), role).toMap().value("now").toString(), "9%");
    list.setRows({ row(1, "5%"), row(2, "9%"), row(3, "1%") });
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    // Still the one signal from the step before, as the spy was not cleared: adding pid 3 leaves
    // the maps of 1 and 2 equal.
    EXPECT_EQ(changed.size(), 1);
}

} // namespace
} // namespace orvane::design
