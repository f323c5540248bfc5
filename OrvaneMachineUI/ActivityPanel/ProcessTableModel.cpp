/*
 * Keeps the activity lines as a two-level tree, groups and their children, and tells the view what
 * changed in it, with a full reset only where needed. Signals of the checkup model lead to
 * rebuild, which waits while the view is hidden and otherwise runs rebuildNow: that picks the
 * columns, sorts the lines, and then resets the table, rewrites rows in place or moves them. Child
 * indexes carry a tag for their parent line, so placeTags has to follow a change of the top rows
 * before the matching end call. value answers the cells, both for data and for the comparison in
 * reportChanged.
 */
#include "OrvaneMachineUI/ActivityPanel/ProcessTableModel.h"

#include "OrvaneCore/ComputerWords.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/ActivityPanel/ColumnFit.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

const QString processTableDash = QStringLiteral("—");

QString processTableTotal(std::optional<quint64> bytes, const QLocale &locale)
{
    return bytes ? OrvaneFormat::bytes(*bytes, locale) : processTableDash;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 reads "3" and 2.4 reads "2".
template <typename T> QString processTableWhole(std::optional<T> value)
{
    return value ? QString::number(qint64(std::round(double(*value)))) : processTableDash;
}

// The tab whose starting sort key is `key`.
QString processTableStartKey(ActivityTab tab)
{
    // Each starting key belongs to a column without a hideId, so fitting cannot hide it and the
    // table finds its starting order at any width.
    switch (tab) {
    case ActivityTab::cpu:
        return QStringLiteral("cpu");
    case ActivityTab::memory:
        return QStringLiteral("memory");
    case ActivityTab::energy:
        return QStringLiteral("impact");
    case ActivityTab::disk:
        return QStringLiteral("written");
    case ActivityTab::network:
    case ActivityTab::agents:
        break;
    }
    return QStringLiteral("received");
}

} // namespace

// Builds the columns of a tab, each with one function for the text and one for the sort key. The
// texts hold `locale` by reference, so the columns must not outlive it; the model passes its own
// m_locale. Figures sort by number and not by text, so 9 comes below 10, and a missing figure
// still has a key. The widths are for the view: columnFitWidths keeps its own list, so a new
// column has to be entered there too and, if it may be hidden, in hiddenColumnOrder.
QList<ProcessColumn> processColumns(ActivityTab tab, bool perCore, int cores, const QLocale &locale)
{
    using Key = ProcessColumn::Key;
    const ProcessColumn name { "name",
                               "Name",
                               {},
                               240,
                               false,
                               [](const ActivityLine &l) { return l.name; },
                               [](const ActivityLine &l) { return Key(l.name); } };
    const ProcessColumn threads { "threads",
                                  "Threads",
                                  "threads",
                                  64,
                                  false,
                                  [](const ActivityLine &l) { return processTableWhole(l.threads()); },
                                  [](const ActivityLine &l) { return Key(qint64(l.threadsOrder())); } };
    // hiddenColumnOrder does not list "kind", so fitting leaves this column in place although it
    // has a hideId.
    const ProcessColumn kind { "kind",
                               "Kind",
                               "kind",
                               90,
                               true,
                               [](const ActivityLine &l) { return l.kindLabel(); },
                               [](const ActivityLine &l) { return Key(l.kindLabel()); } };
    const ProcessColumn pid { "pid",
                              "PID",
                              "pid",
                              60,
                              true,
                              [](const ActivityLine &l) { return QString::number(l.pid()); },
                              [](const ActivityLine &l) { return Key(qint64(l.pid())); } };
    const ProcessColumn user { "user",
                               "User",
                               "user",
                               110,
                               true,
                               [](const ActivityLine &l) { return l.user(); },
                               [](const ActivityLine &l) { return Key(l.user()); } };
    // Takes the figure and its sort key as two members: the figure may be missing, while the order
    // member answers a number for each line. The hideId is separate from the key so that a tab's
    // main rates can pass an empty one and stay.
    const auto rate = [&locale](QString key, QString title, QString hideId, double width,
                                std::optional<double> (ActivityLine::*figure)() const,
                                double (ActivityLine::*order)() const) {
        return ProcessColumn { key,
                               title,
                               hideId,
                               width,
                               false,
                               [&locale, figure](const ActivityLine &l) {
                                   return formatRateOrDash((l.*figure)(), locale);
                               },
                               [order](const ActivityLine &l) { return Key((l.*order)()); } };
    };
    // The key serves as the hideId too, so a column of totals can be hidden.
    const auto total
        = [&locale](QString key, QString title, std::optional<quint64> (ActivityLine::*figure)() const,
                    quint64 (ActivityLine::*order)() const) {
              return ProcessColumn { key,
                                     title,
                                     key,
                                     90,
                                     false,
                                     [&locale, figure](const ActivityLine &l) {
                                         return processTableTotal((l.*figure)(), locale);
                                     },
                                     [order](const ActivityLine &l) { return Key((l.*order)()); } };
          };
    switch (tab) {
    case ActivityTab::cpu:
        // perCore changes the CPU column's title, text and width, so switching it gives another
        // layout and rebuildNow resets the table. Both forms sort by the same cpuPercent.
        return { name,
                 { "cpu",
                   perCore ? "% CPU (per core)" : "% of the computer",
                   {},
                   perCore ? 104.0 : 70.0,
                   false,
                   [perCore, cores, &locale](const ActivityLine &l) {
                       // The title already says what the percentage is of, so the sign is taken
                       // off the text.
                       return perCore ? formatPercentFigure(1, l.cpuPercent(), locale)
                                      : formatProcessorPercent(l.cpuPercent(), cores).remove(u'%');
                   },
                   [](const ActivityLine &l) { return Key(l.cpuPercent()); } },
                 { "cputime", "CPU Time", "cputime", 90, false,
                   [](const ActivityLine &l) { return formatCPUTime(l.cpuSeconds()); },
                   [](const ActivityLine &l) { return Key(l.cpuSecondsOrder()); } },
                 threads,
                 { "wakeups", "Idle Wake-ups", "wakeups", 96, false,
                   [](const ActivityLine &l) { return processTableWhole(l.idleWakeups()); },
                   [](const ActivityLine &l) { return Key(l.idleWakeupsOrder()); } },
                 kind,
                 pid,
                 user };
    case ActivityTab::memory:
        return { name,
                 { "memory",
                   "Memory",
                   {},
                   90,
                   false,
                   [&locale](const ActivityLine &l) { return formatBytesOrDash(l.memory(), locale); },
                   [](const ActivityLine &l) { return Key(l.memoryOrder()); } },
                 { "realmemory", "Real Memory", "realmemory", 96, false,
                   [&locale](const ActivityLine &l) { return formatBytesOrDash(l.realMemory(), locale); },
                   [](const ActivityLine &l) { return Key(l.realMemoryOrder()); } },
                 threads,
                 kind,
                 pid,
                 user };
    case ActivityTab::energy:
        return { name,
                 { "impact",
                   "Energy Impact",
                   {},
                   100,
                   false,
                   [&locale](const ActivityLine &l) {
                       const std::optional<double> impact = l.energyImpact();
                       return impact ? formatPercentFigure(1, *impact, locale) : processTableDash;
                   },
                   [](const ActivityLine &l) { return Key(l.energyImpactOrder()); } },
                 { "watts", "Watts", "watts", 70, false,
                   [&locale](const ActivityLine &l) {
                       const std::optional<double> watts = l.watts();
                       return watts ? OrvaneFormat::figure(*watts, 2, locale) : processTableDash;
                   },
                   [](const ActivityLine &l) { return Key(l.wattsOrder()); } },
                 { "sleep", "Prevents Sleep", "sleep", 100, false,
                   [](const ActivityLine &l) {
                       return l.preventsSleep() ? QStringLiteral("Yes") : QStringLiteral("No");
                   },
                   [](const ActivityLine &l) { return Key(qint64(l.preventsSleepOrder())); } },
                 kind,
                 user };
    case ActivityTab::disk:
        return { name,
                 rate("read", "Read/s", {}, 90, &ActivityLine::diskReadPerSecond,
                      &ActivityLine::diskReadPerSecondOrder),
                 rate("written", "Written/s", {}, 90, &ActivityLine::diskWrittenPerSecond,
                      &ActivityLine::diskWrittenPerSecondOrder),
                 total("readtotal", "Read", &ActivityLine::diskReadTotal, &ActivityLine::diskReadTotalOrder),
                 total("writtentotal", "Written", &ActivityLine::diskWrittenTotal,
                       &ActivityLine::diskWrittenTotalOrder),
                 pid,
                 user };
    case ActivityTab::network:
    case ActivityTab::agents:
        break;
    }
    // The agents tab takes the network columns, as it does in columnFitWidths.
    return { name,
             rate("received", "Received/s", {}, 96, &ActivityLine::networkInPerSecond,
                  &ActivityLine::networkInPerSecondOrder),
             rate("sent", "Sent/s", {}, 90, &ActivityLine::networkOutPerSecond,
                  &ActivityLine::networkOutPerSecondOrder),
             total("receivedtotal", "Received", &ActivityLine::networkInTotal,
                   &ActivityLine::networkInTotalOrder),
             total("senttotal", "Sent", &ActivityLine::networkOutTotal, &ActivityLine::networkOutTotalOrder),
             pid };
}

// Sorts the top lines only; children keep the order they came in. Descending swaps the two sides
// instead of turning the result round, so equal lines keep their incoming order both ways: A 5, B
// 5 and C 9 give C, A, B descending and A, B, C ascending.
QList<ActivityLine> sortedLines(QList<ActivityLine> lines, const ProcessColumn &column, bool descending)
{
    std::stable_sort(lines.begin(), lines.end(), [&](const ActivityLine &a, const ActivityLine &b) {
        return descending ? column.order(b) < column.order(a) : column.order(a) < column.order(b);
    });
    return lines;
}

// Looks at each line and then at its children, which covers both levels. The pointer goes into
// `lines` and is good only until that list changes.
const ActivityLine *findLine(const QList<ActivityLine> &lines, const QString &id)
{
    for (const ActivityLine &line : lines) {
        if (line.id == id)
            return &line;
        for (const ActivityLine &child : line.children) {
            if (child.id == id)
                return &child;
        }
    }
    return nullptr;
}

ProcessTableModel::ProcessTableModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ProcessTableModel::ProcessTableModel(CheckupModel &model, QLocale locale, QObject *parent)
    : QAbstractItemModel(parent)
    , m_locale(std::move(locale))
{
    setModel(&model);
}

ProcessTableModel::~ProcessTableModel() = default;

// Drops the old model's connections before taking the new one, so only one model drives the table.
// Null is allowed: rebuildNow then finds no columns and no lines and empties the table.
void ProcessTableModel::setModel(CheckupModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (model) {
        m_tab = model->tab();
        for (const auto signal : { &CheckupModel::sampleChanged, &CheckupModel::searchChanged,
                                   &CheckupModel::groupedChanged, &CheckupModel::perCoreChanged })
            connect(model, signal, this, [this] { rebuild(); });
        // Another tab is another table: its own columns, fitting and starting order.
        connect(model, &CheckupModel::tabChanged, this, [this] {
            // m_tab goes first, since the fitting and the starting key depend on it. An empty
            // m_sortKey stands for the tab's own starting column.
            m_tab = m_model->tab();
            m_sortKey.clear();
            m_descending = true;
            // Before the room is measured there is no fitting, and the hidden set stays as it was.
            if (const std::optional<QSet<QString>> hidden = fitColumns(m_tab, m_room))
                m_hidden = *hidden;
            emit sortChanged();
            rebuild(Change::afresh);
        });
    }
    emit modelChanged();
    rebuild(Change::afresh);
}

// The room is kept for later tabs as well, but the table is rebuilt only when the set of hidden
// columns changes. On the network tab, going from 1000 to 900 changes nothing, since 870 is
// enough; 860 hides pid and leads to a rebuild.
void ProcessTableModel::setRoom(double room)
{
    if (m_room == room)
        return;
    m_room = room;
    emit roomChanged();
    if (const std::optional<QSet<QString>> hidden = fitColumns(m_tab, room); hidden && *hidden != m_hidden) {
        m_hidden = *hidden;
        rebuild();
    }
}

namespace {

// Every line id of the lines and their children, once each; false when one repeats.
bool processTableIdsUnique(const QList<ActivityLine> &lines)
{
    QSet<QString> ids;
    for (const ActivityLine &line : lines) {
        ids.insert(line.id);
        for (const ActivityLine &child : line.children)
            ids.insert(child.id);
    }
    // The set drops repeats, so its size is compared with the count of lines: two groups with
    // three children in all give 5, and one repeated id leaves 4 in the set. moveRows matches rows
    // by id and could not tell two with one id apart, so rebuildNow resets the table then.
    qsizetype count = lines.size();
    for (const ActivityLine &line : lines)
        count += qsizetype(line.children.size());
    return ids.size() == count;
}

// What the columns look like: another look is another table.
QStringList processTableLayout(const QList<ProcessColumn> &columns)
{
    // Order, titles and widths all count, so hiding a column or switching perCore on the CPU tab
    // makes a different list.
    QStringList layout;
    for (const ProcessColumn &column : columns)
        layout.append(column.key + u'\t' + column.title + u'\t' + QString::number(column.width));
    return layout;
}

// The places in `order` that stay put: the longest run of rising values (patience sorting), so that
// the fewest rows move.
QSet<qsizetype> processTableStaying(const QList<qsizetype> &order)
{
    // The result holds places in `order`, not its values. For 2, 0, 1, 3 the longest rising run is
    // 0, 1, 3, so places 1, 2 and 3 stay and only the row at place 0 has to move. The values must
    // differ from one another, which unique ids ensure.
    QList<qsizetype> tails; // index into order of the smallest tail of each length
    QList<qsizetype> before(order.size(), -1);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const auto at
            = std::lower_bound(tails.begin(), tails.end(), order[i],
                               [&order](qsizetype tail, qsizetype value) { return order[tail] < value; });
        const qsizetype length = at - tails.begin();
        // Links each element to the one before it in the longest run that ends here; walking back
        // from the last tail through these links collects the run.
        before[i] = length > 0 ? tails[length - 1] : -1;
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QSet<qsizetype> staying;
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before[i])
        staying.insert(i);
    return staying;
}

// Searches from the start at each call, because places shift with the insertions and moves in
// moveRows; -1 means the id is not there.
template <typename Rows> qsizetype processTablePlace(const Rows &rows, const QString &id)
{
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
        if (rows[size_t(i)].id == id)
            return i;
    return -1;
}

} // namespace

void ProcessTableModel::setShown(bool shown)
{
    if (m_viewShown == shown)
        return;
    m_viewShown = shown;
    emit shownChanged();
    // Takes the waiting change out before running it, so it is applied once, however many readings
    // came while the view was hidden.
    if (shown && m_waiting)
        rebuildNow(*std::exchange(m_waiting, std::nullopt));
}

void ProcessTableModel::rebuild(Change change)
{
    if (m_viewShown) {
        rebuildNow(change);
        return;
    }
    // Changes that come while hidden fold into one. Afresh replaces a lesser change already
    // waiting and is not replaced by a later one, since a tab or sort change must still reset the
    // table.
    if (!m_waiting || change == Change::afresh)
        m_waiting = change;
}

void ProcessTableModel::rebuildNow(Change change)
{
    // The new columns and lines are gathered beside the current ones; nothing the view can read
    // changes until the way to apply them is chosen below.
    QList<ProcessColumn> shown;
    QList<ActivityLine> lines;
    if (m_model) {
        for (ProcessColumn &column :
             processColumns(m_tab, m_model->perCore(), m_model->activeCores(), m_locale)) {
            if (column.hideId.isEmpty() || !m_hidden.contains(column.hideId))
                shown.append(std::move(column));
        }
        const QString key = m_sortKey.isEmpty() ? processTableStartKey(m_tab) : m_sortKey;
        // The sort column may be hidden: the lines then keep the order activityLines gave them.
        // m_sortKey is left alone, so the sorting returns with the column.
        const auto column = std::find_if(shown.cbegin(), shown.cend(),
                                         [&key](const ProcessColumn &c) { return c.key == key; });
        lines = m_model->activityLines();
        if (column != shown.cend())
            lines = sortedLines(std::move(lines), *column, m_descending);
    }
    // Compared first, because both branches overwrite m_shown.
    const bool sameColumns = processTableLayout(shown) == processTableLayout(m_shown);
    // Updating rows in place needs the same columns and one row per id; a change marked afresh
    // resets even when both hold.
    if (change == Change::afresh || !sameColumns || !processTableIdsUnique(lines)) {
        beginResetModel();
        m_shown = std::move(shown);
        m_lines = std::move(lines);
        // The tags have to match the new lines before endResetModel, when the view asks for
        // indexes again.
        placeTags();
        m_open.clear(); // a reset view opens nothing
        endResetModel();
        // Told once the reset is over, so a listener that reads columnList gets the new columns.
        if (!sameColumns)
            emit columnsChanged();
    } else {
        m_shown = std::move(shown);
        // An open group that went took its row, and the view's fold with it.
        for (auto open = m_open.begin(); open != m_open.end();)
            open = findLine(lines, *open) ? std::next(open) : m_open.erase(open);
        // With nothing open, rows stay where they are and take the words of the line that now
        // belongs there, so lines that trade places cause no row moves. With a group open, its row
        // has to travel with its line, because the view's fold belongs to the row.
        if (m_open.isEmpty())
            placeRows(QModelIndex(), m_lines, std::move(lines));
        else
            moveRows(QModelIndex(), m_lines, std::move(lines));
    }
    emit linesChanged();
}

// Only a line that exists and is a group can open, while closing works for any id, so a fold whose
// line has gone can still be dropped. m_open decides how rebuildNow applies a reading: a single
// entry is enough to choose moveRows.
void ProcessTableModel::setOpen(const QString &lineId, bool open)
{
    const ActivityLine *line = findLine(m_lines, lineId);
    if (open && line && line->isGroup())
        m_open.insert(lineId);
    else if (!open)
        m_open.remove(lineId);
}

// Matches rows by place: row 0 takes the first new line, whatever it held before. Five rows
// becoming three lose rows 3 and 4; three becoming five gain them at the end. It serves both
// levels, calling itself for the children of a line that kept its place.
template <typename Rows> void ProcessTableModel::placeRows(const QModelIndex &parent, Rows &rows, Rows next)
{
    // Only top rows have tags and children of their own; for a list of children the steps guarded
    // by `top` are skipped.
    const bool top = !parent.isValid();
    const qsizetype kept = std::min(qsizetype(rows.size()), qsizetype(next.size()));
    if (qsizetype(rows.size()) > kept) {
        beginRemoveRows(parent, int(kept), int(rows.size()) - 1);
        rows.erase(rows.begin() + kept, rows.end());
        // After the rows are gone but before the end call, since the view may then ask for
        // parents, which are found through the tags.
        if (top)
            placeTags();
        endRemoveRows();
    }
    // A row that takes another line gives up the children of its line first: their indexes carry that
    // line's tag. The new line's children come once the row carries the new line's tag.
    std::vector<ActivityLine> was;
    // The old lines are kept for reportChanged, because the rows are overwritten before anything
    // is reported.
    was.reserve(size_t(kept));
    std::vector<std::pair<qsizetype, std::vector<ActivityLine>>> coming;
    for (qsizetype i = 0; i < kept; ++i) {
        ActivityLine &row = rows[size_t(i)];
        ActivityLine &now = next[size_t(i)];
        const bool same = row.id == now.id;
        if (top && !same && !row.children.empty()) {
            beginRemoveRows(index(int(i), 0), 0, int(row.children.size()) - 1);
            row.children.clear();
            endRemoveRows();
        }
        // Copied before a surviving line's children are replaced, so the old child count is still
        // there to compare. A row that changed lines has already given its children up and counts
        // 0.
        was.push_back(row);
        if (top && same) {
            // The same line keeps its tag, so its children can be updated under it at once. They
            // are then handed to the new line, or the assignment below would lose them.
            placeRows(index(int(i), 0), row.children, std::move(now.children));
            now.children = std::move(row.children); // which now hold the new children
        } else if (top && !now.children.empty()) {
            // Taken out of the new line so that the row shows no children until beginInsertRows
            // announces them.
            coming.emplace_back(i, std::exchange(now.children, {}));
        }
        row = std::move(now);
    }
    // Each kept row has its new id by now, so the children inserted next get indexes with the new
    // line's tag.
    if (top)
        placeTags();
    for (auto &[i, children] : coming) {
        beginInsertRows(index(int(i), 0), 0, int(children.size()) - 1);
        rows[size_t(i)].children = std::move(children);
        endInsertRows();
    }
    // Reported after the children are in, so that a changed child count agrees with rowCount.
    for (qsizetype i = 0; i < kept; ++i)
        reportChanged(parent, was[size_t(i)], rows[size_t(i)], int(i));
    // Lines beyond the old rows bring their children inside them: they arrive with their row, and
    // no separate insertion is announced.
    if (qsizetype(next.size()) > kept) {
        beginInsertRows(parent, int(kept), int(next.size()) - 1);
        for (qsizetype i = kept; i < qsizetype(next.size()); ++i)
            rows.push_back(std::move(next[size_t(i)]));
        if (top)
            placeTags();
        endInsertRows();
    }
}

// Matches rows by id: rows whose line went are removed, the others are moved and new ones inserted
// until all stand in the new order, and then their contents are replaced. An open group thus keeps
// its row. The ids have to be unique, which rebuildNow checks first.
template <typename Rows> void ProcessTableModel::moveRows(const QModelIndex &parent, Rows &rows, Rows next)
{
    const bool top = !parent.isValid();
    QHash<QString, qsizetype> target;
    for (qsizetype i = 0; i < qsizetype(next.size()); ++i)
        target.insert(next[size_t(i)].id, i);
    // Removals, from the end so that the places before stay valid; a run of neighbours at once.
    for (qsizetype last = qsizetype(rows.size()) - 1; last >= 0;) {
        if (target.contains(rows[size_t(last)].id)) {
            --last;
            continue;
        }
        // With B and C gone from A, B, C, D, `first` walks from 2 to 1, rows 1 and 2 go in one
        // removal, and the scan goes on at 0.
        qsizetype first = last;
        while (first > 0 && !target.contains(rows[size_t(first - 1)].id))
            --first;
        beginRemoveRows(parent, int(first), int(last));
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
        if (top)
            placeTags();
        endRemoveRows();
        last = first - 1;
    }
    // The rows that keep their order among themselves stay; each other row moves once, in the new order,
    // to just after the row that precedes it there, and a new row is inserted there.
    QList<qsizetype> order;
    for (const ActivityLine &row : rows)
        order.append(target.value(row.id));
    const QSet<qsizetype> staying = processTableStaying(order);
    // Kept as ids, because the places found above shift with the first insertion or move.
    QSet<QString> kept;
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
        if (staying.contains(i))
            kept.insert(rows[size_t(i)].id);
    // Before each step the lines up to i - 1 already stand in their new order, so the line before
    // this one marks where it belongs.
    for (qsizetype i = 0; i < qsizetype(next.size()); ++i) {
        const QString &id = next[size_t(i)].id;
        if (kept.contains(id))
            continue;
        const qsizetype place = i == 0 ? 0 : processTablePlace(rows, next[size_t(i - 1)].id) + 1;
        const qsizetype from = processTablePlace(rows, id);
        if (from < 0) {
            beginInsertRows(parent, int(place), int(place));
            // A copy, not a move: the id and the children of next[i] are read again further down.
            rows.insert(rows.begin() + place, next[size_t(i)]);
        } else if (from == place) {
            // The row is already in its place, and beginMoveRows refuses a move onto itself.
            continue;
        } else {
            // `place` is counted before the row is taken out, as beginMoveRows expects. Moving B
            // of A, B, C, D to place 4 gives A, C, D, B, with B at row 3; moving D to place 1
            // gives A, D, B, C. The rotations do the same to the list.
            beginMoveRows(parent, int(from), int(from), parent, int(place));
            if (from < place)
                std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + place);
            else
                std::rotate(rows.begin() + place, rows.begin() + from, rows.begin() + from + 1);
        }
        // Between the change and its end call, so that child indexes find their parent at its new
        // row.
        if (top)
            placeTags();
        if (from < 0)
            endInsertRows();
        else
            endMoveRows();
    }
    // Every row now stands where the new list has it: its children likewise, then its words.
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        ActivityLine &row = rows[size_t(i)];
        ActivityLine &now = next[size_t(i)];
        // Taken before the children are replaced, so that reportChanged can compare the counts.
        const ActivityLine was = row;
        if (top) {
            placeRows(index(int(i), 0), row.children, std::move(now.children));
            now.children = std::move(row.children); // which now hold the new children
        }
        row = std::move(now);
        reportChanged(parent, was, row, int(i));
    }
}

// Expects the row to hold `now` already, as the view may read it back while the signal is sent.
// Both lines go through value with the current columns, so what counts is the answer and not the
// raw figure: a CPU share that moves without changing its text is not reported.
void ProcessTableModel::reportChanged(const QModelIndex &parent, const ActivityLine &was,
                                      const ActivityLine &now, int row)
{
    // What the name cell reads of its line; a figure's cell reads only its own text and colour, and the
    // line's id (the selection).
    QList<int> lineRoles;
    // Asked of column 0 alone, since these answers depend on the line and not on the column.
    for (const int role : { lineIdRole, childCountRole, badgeRole, kindRole, pidRole, appRole, nameRole })
        if (value(was, 0, role) != value(now, 0, role))
            lineRoles.append(role);
    const bool otherLine = lineRoles.contains(lineIdRole);
    // Each cell hears of the roles that changed in it alone, neighbours with the same roles at once: a
    // reading that moves one figure lays out that figure's text only.
    QList<int> runRoles;
    int runStart = 0;
    // `end` is one past the run's last column; a run without roles sends no signal.
    const auto endRun = [&](int end) {
        if (!runRoles.isEmpty())
            emit dataChanged(index(row, runStart, parent), index(row, end - 1, parent), runRoles);
    };
    for (int column = 0; column < m_shown.size(); ++column) {
        QList<int> roles;
        for (const int role : { int(Qt::DisplayRole), int(secondaryRole) })
            if (value(was, column, role) != value(now, column, role))
                roles.append(role);
        if (column == 0)
            roles.append(lineRoles);
        else if (otherLine)
            roles.append(lineIdRole);
        // A run ends where the roles differ. If only the texts of CPU and CPU Time changed, in
        // columns 1 and 2, the runs before and after them are empty, and one signal covers both.
        if (column == 0 || roles != runRoles) {
            endRun(column);
            runStart = column;
            runRoles = std::move(roles);
        }
    }
    // The last run has no later column to end it.
    endRun(int(m_shown.size()));
}

// A line that already has a tag gets the same one back. index() gives 0 to top rows, so no tag may
// be 0.
quintptr ProcessTableModel::tagOf(const QString &lineId)
{
    const auto found = m_tags.constFind(lineId);
    return found != m_tags.cend() ? *found : m_tags.insert(lineId, m_nextTag++).value();
}

// Brings the tags in line with m_lines: a line that is still there keeps its tag, one that went
// loses it, and m_rowOfTag is filled anew. If a group with tag 7 moves from row 2 to row 5, its
// children's indexes still say 7 and parent() now answers row 5.
void ProcessTableModel::placeTags()
{
    QHash<QString, quintptr> tags;
    m_rowOfTag.clear();
    for (int row = 0; row < m_lines.size(); ++row) {
        const quintptr tag = tagOf(m_lines[row].id);
        tags.insert(m_lines[row].id, tag);
        m_rowOfTag.insert(tag, row);
    }
    m_tags = std::move(tags);
}

QVariantList ProcessTableModel::columnList() const
{
    QVariantList list;
    for (const ProcessColumn &column : m_shown)
        list.append(
            QVariantMap { { QStringLiteral("title"), column.title },
                          { QStringLiteral("width"), column.width },
                          { QStringLiteral("numeric"),
                            column.key != u"name" && column.key != u"kind" && column.key != u"user" } });
    return list;
}

// A place among the shown columns, so it can shift when others are hidden; -1 while the sorted
// column itself is hidden.
int ProcessTableModel::sortColumn() const
{
    const QString key = m_sortKey.isEmpty() ? processTableStartKey(m_tab) : m_sortKey;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].key == key)
            return int(i);
    }
    return -1;
}

bool ProcessTableModel::loading() const
{
    // Asks for a sample and not for lines, so a reading without lines does not count as loading.
    return !m_model || !m_model->sample();
}

void ProcessTableModel::sortBy(int column)
{
    if (column < 0 || column >= m_shown.size())
        return;
    const QString key = m_shown[column].key;
    // sortColumn reads m_sortKey, so the comparison comes before the key is written. From cpu
    // descending, choosing cpu again makes it ascending, and choosing another column starts that
    // one descending.
    m_descending = column == sortColumn() ? !m_descending : true;
    m_sortKey = key;
    emit sortChanged();
    // Afresh also empties m_open, so open groups close.
    rebuild(Change::afresh);
}

// An id that no longer has a line gets an empty menu. The `act` words have to match those that
// act() compares with; "-" marks the separator and matches nothing there.
QVariantList ProcessTableModel::menuFor(const QString &lineId) const
{
    const ActivityLine *line = findLine(m_lines, lineId);
    if (!line)
        return {};
    const auto entry = [](const QString &title, const char *act) {
        return QVariantMap { { QStringLiteral("title"), title },
                             { QStringLiteral("act"), QString::fromLatin1(act) } };
    };
    QVariantList menu { entry(QStringLiteral("Show Details"), "details"),
                        entry("Quit " + line->name + u'…', "quit"),
                        entry("Force Quit " + line->name + u'…', "forceQuit") };
    // Without a path there is no file to show, so the separator is left out along with its entry.
    if (line->main.path) {
        menu.append(entry({}, "-"));
        menu.append(entry(words::showInFileManager.toString(), "reveal"));
    }
    return menu;
}

void ProcessTableModel::act(const QString &lineId, const QString &act)
{
    // The line is looked up again, since a reading may have removed it after the menu was opened;
    // the choice then does nothing.
    const ActivityLine *found = m_model ? findLine(m_lines, lineId) : nullptr;
    if (!found)
        return;
    const ProcessRow row = found->main; // the lines may be rebuilt by what follows
    if (act == u"details")
        m_model->setDetail(row);
    else if (act == u"quit" || act == u"forceQuit")
        m_model->askToQuit(row, act == u"forceQuit");
    else if (act == u"reveal" && row.path && m_model->actions() && m_model->actions()->reveal)
        m_model->actions()->reveal(*row.path);
}

// The reverse of index(): an internal id of 0 means a top row, and any other is the tag of the
// parent line. An index whose tag or row is no longer there gives null, and data then answers an
// empty value.
const ActivityLine *ProcessTableModel::lineAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.internalId() == 0)
        return index.row() < m_lines.size() ? &m_lines[index.row()] : nullptr;
    const auto parentRow = m_rowOfTag.constFind(index.internalId());
    if (parentRow == m_rowOfTag.cend())
        return nullptr;
    const ActivityLine &parent = m_lines[*parentRow];
    return size_t(index.row()) < parent.children.size() ? &parent.children[size_t(index.row())] : nullptr;
}

// A top index carries 0, and a child index its parent's tag instead of the parent's row, so it
// still holds when the parent moves. m_tags.value gives 0 for a line without a tag, and the child
// would then pass for a top row; that is why placeTags runs before indexes are asked for.
QModelIndex ProcessTableModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= m_shown.size())
        return {};
    if (!parent.isValid())
        return row < m_lines.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Children have no children, so a parent has to be a top row itself.
    if (parent.internalId() != 0 || parent.row() >= m_lines.size())
        return {};
    const ActivityLine &line = m_lines[parent.row()];
    return size_t(row) < line.children.size() ? createIndex(row, column, m_tags.value(line.id))
                                              : QModelIndex();
}

// Answers column 0, the only column under which rowCount reports children.
QModelIndex ProcessTableModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    const auto row = m_rowOfTag.constFind(child.internalId());
    return row == m_rowOfTag.cend() ? QModelIndex() : createIndex(*row, 0, quintptr(0));
}

int ProcessTableModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_lines.size());
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= m_lines.size())
        return 0;
    return int(m_lines[parent.row()].children.size());
}

int ProcessTableModel::columnCount(const QModelIndex &) const
{
    return int(m_shown.size());
}

QVariant ProcessTableModel::data(const QModelIndex &index, int role) const
{
    const ActivityLine *line = lineAt(index);
    return line ? value(*line, index.column(), role) : QVariant();
}

// Works on a line instead of an index, so that reportChanged can ask the same of the old line,
// which is no longer in the model.
QVariant ProcessTableModel::value(const ActivityLine &line, int columnAt, int role) const
{
    if (columnAt < 0 || columnAt >= m_shown.size())
        return {};
    const ProcessColumn &column = m_shown[columnAt];
    switch (role) {
    case Qt::DisplayRole:
        return column.text(line);
    case lineIdRole:
        return line.id;
    case secondaryRole:
        // In the sleep column the "No" cells are secondary and the "Yes" cells are not, so this
        // answer can change with the line.
        return column.secondary || (column.key == u"sleep" && !line.preventsSleep());
    case childCountRole:
        return int(line.children.size());
    case badgeRole:
        // The count and its line in one value, so that a row that takes another group's line is told of
        // both at once: only a count that changes for the same line rolls.
        return line.children.empty()
            ? QVariant()
            : QVariant(QVariantMap { { QStringLiteral("line"), line.id },
                                     { QStringLiteral("count"), int(line.children.size()) } });
    case isNameRole:
        return column.key == u"name";
    case kindRole:
        return toString(line.main.kind);
    case pidRole:
        return line.main.pid;
    case appRole:
        // No app gives an empty string, so the role is always a string.
        return line.main.app.value_or(QString());
    case nameRole:
        // An app's name is given as it is and any other kind's goes through processDisplayName,
        // while the column's display text stays line.name.
        return line.main.kind == ProcessKind::app ? line.name : processDisplayName(line.name);
    default:
        return {};
    }
}

QVariant ProcessTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_shown.size())
        return {};
    return m_shown[section].title;
}

QHash<int, QByteArray> ProcessTableModel::roleNames() const
{
    return { { Qt::DisplayRole, "display" },
             { lineIdRole, "lineId" },
             { secondaryRole, "secondary" },
             { childCountRole, "childCount" },
             { badgeRole, "badge" },
             { isNameRole, "isName" },
             { kindRole, "kind" },
             { pidRole, "pid" },
             { appRole, "app" },
             { nameRole, "shownName" } };
}

// The table model is a child of this object and goes with it. Its signals are passed on one to
// one, so a user of this object need not connect to the rows.
ProcessTableState::ProcessTableState(QObject *parent)
    : QObject(parent)
    , m_rows(new ProcessTableModel(this))
{
    connect(m_rows, &ProcessTableModel::modelChanged, this, &ProcessTableState::modelChanged);
    connect(m_rows, &ProcessTableModel::roomChanged, this, &ProcessTableState::roomChanged);
    connect(m_rows, &ProcessTableModel::columnsChanged, this, &ProcessTableState::columnsChanged);
    connect(m_rows, &ProcessTableModel::sortChanged, this, &ProcessTableState::sortChanged);
    connect(m_rows, &ProcessTableModel::linesChanged, this, &ProcessTableState::linesChanged);
    connect(m_rows, &ProcessTableModel::shownChanged, this, &ProcessTableState::shownChanged);
}

} // namespace orvane::machineui
