/*
 * Turns the activity lines of a `CheckupModel` into a two-level table: top lines and, one level
 * down, their children. `processColumns` describes a tab's columns as a text function for display
 * and an order function for sorting. `rebuild` is where the shown columns and sorted lines are
 * replaced; a new sample, search, tab, sort or fitted width ends there, inside a model reset. The
 * Qt overrides then only read those two lists, and a line's id leads menus and actions back to it.
 * `ProcessTableState` owns one such model and passes its signals on.
 */
#include "OrvaneAgentUI/ActivityPanel/ProcessTableModel.h"

#include "OrvaneAgentUI/ActivityPanel/ColumnFit.h"
#include "OrvaneAgentUI/Checkup/CheckupModel.h"
#include "OrvaneAgentUI/Checkup/CheckupWords.h"
#include "OrvaneCore/ComputerWords.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <algorithm>
#include <cmath>

namespace orvane::agentui {

using design::OrvaneFormat;

namespace {

// Stands for a figure that is not known, so that it cannot be mistaken for a measured 0.
const QString processTableDash = QStringLiteral("—");

QString processTableTotal(std::optional<quint64> bytes, const QLocale &locale)
{
    return bytes ? OrvaneFormat::bytes(*bytes, locale) : processTableDash;
}

template <typename T> QString processTableWhole(std::optional<T> value)
{
    // Rounds to the nearest whole number, halves away from zero: 2.5 shows as "3", and an empty
    // value shows as the dash.
    return value ? QString::number(qint64(std::round(double(*value)))) : processTableDash;
}

// The tab whose starting sort key is `key`.
QString processTableStartKey(ActivityTab tab)
{
    // Gives the key of the column a tab is sorted by until the user picks another. Each key
    // returned must match a column `processColumns` makes for the same tab; otherwise `rebuild`
    // finds no column to sort by and `sortColumn` gives -1. These starting columns have an empty
    // `hideId`, so a narrow table keeps them.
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

// The text functions of several columns hold `locale` by reference and run long after this
// returns, when a view asks for cells. The caller must pass a locale that outlives the columns;
// `rebuild` passes the model's own `m_locale`. `perCore` and `cores` are copied into the
// functions, so a change of either needs new columns.
QList<ProcessColumn> processColumns(ActivityTab tab, bool perCore, int cores, const QLocale &locale)
{
    using Key = ProcessColumn::Key;
    // The fields are, in order, key, title, `hideId`, width, `secondary`, text and order. An empty
    // `hideId` means the column is never left out, whatever the fitting says. Text and order are
    // apart so that figures sort by value: as text, "10" would come before "9".
    const ProcessColumn name { "name",
                               "Name",
                               {},
                               240,
                               false,
                               [](const ActivityLine &l) { return l.name; },
                               [](const ActivityLine &l) { return Key(l.name); } };
    // The text comes from an optional figure and the key from a separate `...Order` method that
    // gives a plain number, so a line whose figure is unknown shows a dash yet still has a place
    // in the order. The other optional figures below are paired the same way.
    const ProcessColumn threads { "threads",
                                  "Threads",
                                  "threads",
                                  64,
                                  false,
                                  [](const ActivityLine &l) { return processTableWhole(l.threads()); },
                                  [](const ActivityLine &l) { return Key(qint64(l.threadsOrder())); } };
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
    // Makes a per-second column from two `ActivityLine` methods, one for the shown figure and one
    // for the sort key. The method pointers are copied into the functions, since the parameters
    // are gone once the column is returned. `hideId` is given by the caller, and those below pass
    // an empty one.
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
    // Makes a column of bytes counted so far. Unlike `rate`, it uses its key as the `hideId` too,
    // so these columns can be hidden when room is short.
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
        return { name,
                 { "cpu",
                   perCore ? "% CPU (per core)" : "% of the computer",
                   {},
                   perCore ? 104.0 : 70.0,
                   false,
                   [perCore, cores, &locale](const ActivityLine &l) {
                       // The title already says the figure is a percentage, so the sign is taken
                       // out of the cell. Sorting uses the undivided `cpuPercent` in both modes,
                       // so switching between them leaves the order as it was.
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
    // Network and agents share this list, in step with `processTableStartKey`, which gives
    // "received" for both.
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

QList<ActivityLine> sortedLines(QList<ActivityLine> lines, const ProcessColumn &column, bool descending)
{
    // Descending order swaps the two sides instead of negating the comparison. Equal keys then
    // compare false both ways, as the sort requires, and stay in the order they came in whichever
    // direction is chosen. Only the given list is sorted; children keep their order within their
    // line.
    std::stable_sort(lines.begin(), lines.end(), [&](const ActivityLine &a, const ActivityLine &b) {
        return descending ? column.order(b) < column.order(a) : column.order(a) < column.order(b);
    });
    return lines;
}

// Looks through each top line and then its children, and gives the first match, or null when there
// is none. The pointer leads into `lines`, so it holds only until that list is changed or
// replaced.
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

void ProcessTableModel::setModel(CheckupModel *model)
{
    if (m_model == model)
        return;
    // Drops every connection from the old model to this object, so that its later samples cannot
    // rebuild a table that now shows another model.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (model) {
        // The tab is kept here as well as in the model because columns, starting key and fitting
        // all depend on it, and it must be set before the `rebuild` at the end.
        m_tab = model->tab();
        for (const auto signal : { &CheckupModel::sampleChanged, &CheckupModel::searchChanged,
                                   &CheckupModel::groupedChanged, &CheckupModel::perCoreChanged })
            connect(model, signal, this, &ProcessTableModel::rebuild);
        // Another tab is another table: its own columns, fitting and starting order.
        connect(model, &CheckupModel::tabChanged, this, [this] {
            // The new tab has to be in place before the fitting, and the fitting before `rebuild`,
            // which reads both. The sort key is cleared because a key of the old tab may name no
            // column of the new one; an empty key means the tab's starting key.
            m_tab = m_model->tab();
            m_sortKey.clear();
            m_descending = true;
            // An empty result leaves the hidden set as it was; an empty set inside the result is
            // an answer too, and shows every column.
            if (const std::optional<QSet<QString>> hidden = fitColumns(m_tab, m_room))
                m_hidden = *hidden;
            emit sortChanged();
            rebuild();
        });
    }
    emit modelChanged();
    rebuild();
}

void ProcessTableModel::setRoom(double room)
{
    if (m_room == room)
        return;
    m_room = room;
    emit roomChanged();
    // A reset makes views drop their indexes and cells, so a change of width rebuilds only when it
    // changes which columns fit. Dragging an edge through widths that hide the same columns costs
    // no more than the comparison.
    if (const std::optional<QSet<QString>> hidden = fitColumns(m_tab, room); hidden && *hidden != m_hidden) {
        m_hidden = *hidden;
        rebuild();
    }
}

void ProcessTableModel::rebuild()
{
    // Indexes handed out earlier carry row numbers of the old lists, so both lists change only
    // between the begin and end of the reset. Without a model the table ends up with no columns
    // and no lines.
    beginResetModel();
    m_shown.clear();
    m_lines.clear();
    if (m_model) {
        for (ProcessColumn &column :
             processColumns(m_tab, m_model->perCore(), m_model->activeCores(), m_locale)) {
            if (column.hideId.isEmpty() || !m_hidden.contains(column.hideId))
                m_shown.append(std::move(column));
        }
        // The key is looked up among the shown columns only. If the user sorted by "threads" and
        // that column is now hidden, nothing is found and the lines stay in the order
        // `activityLines` gives; the key is kept, so the sort returns with the column.
        const QString key = m_sortKey.isEmpty() ? processTableStartKey(m_tab) : m_sortKey;
        const auto column = std::find_if(m_shown.cbegin(), m_shown.cend(),
                                         [&key](const ProcessColumn &c) { return c.key == key; });
        m_lines = m_model->activityLines();
        if (column != m_shown.cend())
            m_lines = sortedLines(std::move(m_lines), *column, m_descending);
    }
    endResetModel();
    // Sent after the reset has ended, so that whoever listens reads the new columns and lines.
    emit columnsChanged();
    emit linesChanged();
}

QVariantList ProcessTableModel::columnList() const
{
    // Positions here match the model's column numbers, which `sortBy` and `sortColumn` use as
    // well. A column counts as numeric unless its key is one of the three named, so a new column
    // of words must be added to that test.
    QVariantList list;
    for (const ProcessColumn &column : m_shown)
        list.append(
            QVariantMap { { QStringLiteral("title"), column.title },
                          { QStringLiteral("width"), column.width },
                          { QStringLiteral("numeric"),
                            column.key != u"name" && column.key != u"kind" && column.key != u"user" } });
    return list;
}

// Gives a position among the shown columns, not among all of the tab's, and -1 when the sorted
// column is hidden or no model is set.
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
    return !m_model || !m_model->sample();
}

void ProcessTableModel::sortBy(int column)
{
    if (column < 0 || column >= m_shown.size())
        return;
    const QString key = m_shown[column].key;
    // Picking the sorted column again turns the direction round; another column starts descending.
    // After a change to the CPU tab the key is empty and column 1 is "cpu", so picking column 1
    // gives ascending. This must come before `m_sortKey` is set, because `sortColumn` reads it and
    // would otherwise match every pick.
    m_descending = column == sortColumn() ? !m_descending : true;
    m_sortKey = key;
    emit sortChanged();
    rebuild();
}

// Builds the entries for a line, or an empty list if the line has gone since. Each `act` word is
// what `act()` expects back, so the two methods must change together.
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
    // Without a path there is nothing to show in the file manager. The entry with an empty title
    // and "-" divides the menu; `act()` does nothing for it.
    if (line->main.path) {
        menu.append(entry({}, "-"));
        menu.append(entry(words::showInFileManager.toString(), "reveal"));
    }
    return menu;
}

void ProcessTableModel::act(const QString &lineId, const QString &act)
{
    // The menu may have been open across a rebuild, so the line is looked up again by id, and a
    // line that has ended is passed over.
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

// Top-level indexes carry the internal id 0, and a child carries its parent's row plus 1, so that
// a parent in row 0 differs from no parent. Child row 2 under top row 4 has id 5, which leads to
// `m_lines[4].children[2]`. The parent's row is not checked against the list here, so an index
// must come from the current state of the model.
const ActivityLine *ProcessTableModel::lineAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const quintptr parentRow = index.internalId();
    if (parentRow == 0)
        return index.row() < m_lines.size() ? &m_lines[index.row()] : nullptr;
    const ActivityLine &parent = m_lines[qsizetype(parentRow - 1)];
    return size_t(index.row()) < parent.children.size() ? &parent.children[size_t(index.row())] : nullptr;
}

QModelIndex ProcessTableModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= m_shown.size())
        return {};
    if (!parent.isValid())
        return row < m_lines.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // A parent that is itself a child has no lines below it, which keeps the tree at two levels.
    if (parent.internalId() != 0 || parent.row() >= m_lines.size())
        return {};
    return size_t(row) < m_lines[parent.row()].children.size()
        ? createIndex(row, column, quintptr(parent.row() + 1))
        : QModelIndex();
}

QModelIndex ProcessTableModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // Undoes the plus 1 of `index`: id 5 gives row 4. Column 0 is used because Qt's convention,
    // kept by `rowCount` too, is that only the first column has children.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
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
    // The same for every parent, since children are shown in the columns of their parents.
    return int(m_shown.size());
}

QVariant ProcessTableModel::data(const QModelIndex &index, int role) const
{
    const ActivityLine *line = lineAt(index);
    if (!line || index.column() >= m_shown.size())
        return {};
    const ProcessColumn &column = m_shown[index.column()];
    // The display and secondary roles and `isNameRole` depend on the column; the rest describe the
    // line and give the same answer in any of its cells.
    switch (role) {
    case Qt::DisplayRole:
        return column.text(*line);
    case lineIdRole:
        return line->id;
    case secondaryRole:
        // In the "Prevents Sleep" column a "No" is secondary and a "Yes" is not, so the lines that
        // hold the computer awake stand out.
        return column.secondary || (column.key == u"sleep" && !line->preventsSleep());
    case childCountRole:
        return int(line->children.size());
    case isNameRole:
        return column.key == u"name";
    case kindRole:
        return toString(line->main.kind);
    case pidRole:
        return line->main.pid;
    case appRole:
        return line->main.app.value_or(QString());
    case nameRole:
        // An app's name is shown as it is; the name of any other kind goes through
        // `processDisplayName` first.
        return line->main.kind == ProcessKind::app ? line->name : processDisplayName(line->name);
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
    // These are the names QML delegates read. The hash takes the place of Qt's default one, so a
    // role missing here cannot be read by name.
    return { { Qt::DisplayRole, "display" },
             { lineIdRole, "lineId" },
             { secondaryRole, "secondary" },
             { childCountRole, "childCount" },
             { isNameRole, "isName" },
             { kindRole, "kind" },
             { pidRole, "pid" },
             { appRole, "app" },
             { nameRole, "shownName" } };
}

ProcessTableState::ProcessTableState(QObject *parent)
    : QObject(parent)
    , m_rows(new ProcessTableModel(this))
{
    // Each signal is passed straight on, so this object's signals come in the same order as the
    // table's.
    connect(m_rows, &ProcessTableModel::modelChanged, this, &ProcessTableState::modelChanged);
    connect(m_rows, &ProcessTableModel::roomChanged, this, &ProcessTableState::roomChanged);
    connect(m_rows, &ProcessTableModel::columnsChanged, this, &ProcessTableState::columnsChanged);
    connect(m_rows, &ProcessTableModel::sortChanged, this, &ProcessTableState::sortChanged);
    connect(m_rows, &ProcessTableModel::linesChanged, this, &ProcessTableState::linesChanged);
}

} // namespace orvane::agentui
