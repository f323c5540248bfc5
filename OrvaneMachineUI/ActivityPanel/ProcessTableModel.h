// The process table of one activity tab, as a tree for the views: the tab's columns that fit the room
// the panel gives, the model's lines sorted by the chosen column (a group's own lines stay in the
// model's order under it), each cell's text, and the row menu's entries and acts on a line found by its
// id. The table keeps no sorted copy beyond the latest lines; it reads the model on every change.
#pragma once

#include "OrvaneMachineUI/Checkup/ActivityLines.h"
#include "OrvaneSpec/Health/Checkup.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::machineui {

class CheckupModel;

// One column of a tab's table.
struct ProcessColumn {
    using Key = std::variant<double, qint64, quint64, QString>;

    QString key; // the width table's key ("name", "cpu", "cputime", …)
    QString title;
    QString hideId; // empty for a column that is always shown
    double width = 0; // fixed; the name column's ideal
    bool secondary = false; // drawn in the secondary colour
    std::function<QString(const ActivityLine &)> text;
    std::function<Key(const ActivityLine &)> order;
};

// The columns of a tab in their order; the CPU column follows the CPU mode and the machine's cores.
QList<ProcessColumn> processColumns(ActivityTab tab, bool perCore, int cores, const QLocale &locale);

// The lines sorted by `column` (stable), largest first when `descending`; children are not sorted.
QList<ActivityLine> sortedLines(QList<ActivityLine> lines, const ProcessColumn &column, bool descending);

// The line with `id`: a top-level line, else the first child with it; none when it has gone.
const ActivityLine *findLine(const QList<ActivityLine> &lines, const QString &id);

// Views reach it through ProcessTableState (Qt 6.4's QML tools have no description of
// QAbstractItemModel to check a typed use against).
class ProcessTableModel : public QAbstractItemModel {
    Q_OBJECT
    Q_PROPERTY(orvane::machineui::CheckupModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(double room READ room WRITE setRoom NOTIFY roomChanged)
    // The shown columns as [{title, width, numeric}], the name's first.
    Q_PROPERTY(QVariantList columns READ columnList NOTIFY columnsChanged)
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool descending READ descending NOTIFY sortChanged)
    // Before the model's first sample.
    Q_PROPERTY(bool loading READ loading NOTIFY linesChanged)
    // Whether a view shows the table: while it does not, what changes is taken in once it is shown
    // again, not at every reading (a hidden view's cells followed every sample). True when not set.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    enum Role {
        lineIdRole = Qt::UserRole + 1,
        secondaryRole,
        childCountRole,
        badgeRole, // {line, count} of a line with lines under it, else undefined
        isNameRole,
        kindRole,
        pidRole,
        appRole,
        nameRole
    };

    explicit ProcessTableModel(QObject *parent = nullptr);
    ProcessTableModel(CheckupModel &model, QLocale locale, QObject *parent = nullptr);
    ~ProcessTableModel() override;

    CheckupModel *model() const { return m_model; }
    void setModel(CheckupModel *model);
    double room() const { return m_room; }
    void setRoom(double room);
    QVariantList columnList() const;
    int sortColumn() const;
    bool descending() const { return m_descending; }
    bool loading() const;
    bool shown() const { return m_viewShown; }
    void setShown(bool shown);
    const QList<ActivityLine> &lines() const { return m_lines; }

    // Sorts by the shown column: a new column sorts largest first, the same one again reverses.
    Q_INVOKABLE void sortBy(int column);
    // The row menu of a line: [{title, act}] with "details", "quit", "forceQuit", "-" and "reveal";
    // empty when the line has gone.
    Q_INVOKABLE QVariantList menuFor(const QString &lineId) const;
    Q_INVOKABLE void act(const QString &lineId, const QString &act);
    // What the view's fold shows of a group: its row follows an open group by its id.
    Q_INVOKABLE void setOpen(const QString &lineId, bool open);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void modelChanged();
    void roomChanged();
    void columnsChanged();
    void sortChanged();
    void linesChanged();
    void shownChanged();

private:
    // A new sample, search or grouping keeps the rows in their places: each row takes the line the new
    // order puts there and reports only the roles that changed, and rows past the new count go or come
    // at the end. The view then lays out again only the cells whose text changed, where a row moved or
    // inserted among the others lays out every visible cell again (sorted by processor, lines trade
    // places at nearly every reading). While a group is open its row must stay with the group, whose
    // children the view shows under it: the top level is then kept by line id instead (rows that went
    // are removed, rows that came are inserted, rows that changed place are moved). Another tab, column
    // set or sort order makes the table afresh.
    enum class Change { keyed, afresh };
    // Rebuilds now while shown; else keeps the change (an afresh one over a keyed one) for the showing.
    void rebuild(Change change = Change::keyed);
    void rebuildNow(Change change);
    // Makes `rows` (children of `parent`, or the top level) into `next` with row signals: in their places,
    // or by line id.
    template <typename Rows> void placeRows(const QModelIndex &parent, Rows &rows, Rows next);
    template <typename Rows> void moveRows(const QModelIndex &parent, Rows &rows, Rows next);
    void reportChanged(const QModelIndex &parent, const ActivityLine &was, const ActivityLine &now, int row);
    QVariant value(const ActivityLine &line, int column, int role) const;
    const ActivityLine *lineAt(const QModelIndex &index) const;
    // A top-level line's tag, which its children's indexes carry: it stays with the line when the line
    // moves, so a child's persistent index still finds its parent.
    quintptr tagOf(const QString &lineId);
    void placeTags();

    QPointer<CheckupModel> m_model;
    QLocale m_locale;
    double m_room = 0;
    ActivityTab m_tab = ActivityTab::cpu;
    QString m_sortKey; // empty: the tab's starting key
    bool m_descending = true;
    QSet<QString> m_hidden;
    QList<ProcessColumn> m_shown;
    QList<ActivityLine> m_lines;
    QHash<QString, quintptr> m_tags; // line id → tag (from 1), while the line is shown
    QHash<quintptr, int> m_rowOfTag;
    quintptr m_nextTag = 1;
    bool m_viewShown = true;
    std::optional<Change> m_waiting; // the change a hidden table takes in when it is shown
    QSet<QString> m_open; // the groups the view shows open, while their lines are there
};

// The table for the views: the rows as an item model, and the model's columns, sort, menus and acts.
class ProcessTableState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::machineui::CheckupModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(double room READ room WRITE setRoom NOTIFY roomChanged)
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(QVariantList columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY sortChanged)
    Q_PROPERTY(bool descending READ descending NOTIFY sortChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY linesChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit ProcessTableState(QObject *parent = nullptr);

    CheckupModel *model() const { return m_rows->model(); }
    void setModel(CheckupModel *model) { m_rows->setModel(model); }
    double room() const { return m_rows->room(); }
    void setRoom(double room) { m_rows->setRoom(room); }
    QObject *rows() const { return m_rows; }
    QVariantList columns() const { return m_rows->columnList(); }
    int sortColumn() const { return m_rows->sortColumn(); }
    bool descending() const { return m_rows->descending(); }
    bool loading() const { return m_rows->loading(); }
    bool shown() const { return m_rows->shown(); }
    void setShown(bool shown) { m_rows->setShown(shown); }

    Q_INVOKABLE void sortBy(int column) { m_rows->sortBy(column); }
    Q_INVOKABLE QVariantList menuFor(const QString &lineId) const { return m_rows->menuFor(lineId); }
    Q_INVOKABLE void act(const QString &lineId, const QString &act) { m_rows->act(lineId, act); }
    Q_INVOKABLE void setOpen(const QString &lineId, bool open) { m_rows->setOpen(lineId, open); }

signals:
    void modelChanged();
    void roomChanged();
    void columnsChanged();
    void sortChanged();
    void linesChanged();
    void shownChanged();

private:
    ProcessTableModel *m_rows;
};

} // namespace orvane::machineui
