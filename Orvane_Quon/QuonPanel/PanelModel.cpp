/*
 * Joins the live models, the file search and the callbacks it is handed into properties for the
 * panel's view, and turns the view's keys, clicks and menu choices into calls on them. Getters
 * compute their answer anew at each read; change signals from the models are passed on as
 * `readingsChanged` or `filesChanged`, which make the view read again. What it holds itself is the
 * selection, the pending quit question and the set of apps that can be asked to quit. That set is
 * filled by a coroutine after each usage change, and both the menu entries and the quit question
 * depend on it.
 */
#include "Orvane_Quon/QuonPanel/PanelModel.h"

#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"
#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"
#include "Orvane_Quon/QuonPanel/PanelSearch.h"
#include "Orvane_Quon/QuonPanel/PanelWords.h"
#include "Platform/Paths.h"

#include <QDateTime>

#include <unistd.h>

namespace orvane::quon {

namespace {

qint32 panelOwnPid()
{
    return qint32(::getpid());
}

// A reading tile: a ring with a share, or (for heat) dots with a level; an absent value draws empty.
// A reading that cannot be read has no gauge, so that its words have the tile's width.
QVariantMap panelTile(const QString &title, const QString &value, QVariant share, QVariant level,
                      bool gauge = true)
{
    // The title decides the look: a tile is drawn with dots only when its title is exactly this
    // word, so renaming the heat tile means changing it here too.
    const bool dots = title == QStringLiteral("Heat");
    return { { QStringLiteral("title"), title }, { QStringLiteral("value"), value },
             { QStringLiteral("share"), share }, { QStringLiteral("level"), level },
             { QStringLiteral("dots"), dots },   { QStringLiteral("gauge"), gauge } };
}

} // namespace

PanelModel::PanelModel(PanelServices services, PanelSearch &search, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_search(search)
{
    // Each model is optional. Without one its signals are not connected, and the getters below
    // fall back to empty values.
    if (m_services.vitals)
        connect(m_services.vitals, &machineui::VitalsModel::latestChanged, this,
                &PanelModel::readingsChanged);
    if (m_services.checkup) {
        connect(m_services.checkup, &machineui::CheckupModel::checkupChanged, this,
                &PanelModel::readingsChanged);
        // New usage can bring new apps, so the quittable set is read again. The rows are announced
        // at once with the old set; `readQuittable` signals a second time if the set turns out
        // different.
        connect(m_services.checkup, &machineui::CheckupModel::usageChanged, this, [this] {
            emit readingsChanged();
            readQuittable();
        });
    }
    // A new text takes the selection back to the first file.
    connect(&m_search, &PanelSearch::textChanged, this, [this] {
        // The selection is reset before the list is announced, so a view that reads on
        // `filesChanged` does not pair the old index with the new text's files.
        setSelected(0);
        emit filesChanged();
    });
    connect(&m_search, &PanelSearch::foundChanged, this, &PanelModel::filesChanged);
    connect(&m_search, &PanelSearch::searchingChanged, this, &PanelModel::filesChanged);
    connect(&m_search, &PanelSearch::loadedChanged, this, &PanelModel::filesChanged);
    connect(&m_search.downloads(), &machineui::RecentDownloads::filesChanged, this,
            &PanelModel::filesChanged);
}

PanelModel::~PanelModel()
{
    // A `readQuittable` still waiting for the workspace must not resume into a destroyed model;
    // cancelling makes its guarded waits end without a value.
    m_alive.cancel();
}

QString PanelModel::statusLine() const
{
    const std::optional<VitalsSnapshot> snapshot
        = m_services.vitals ? m_services.vitals->latest() : std::optional<VitalsSnapshot>();
    // Stays empty both without a checkup model and before a checkup exists, so the status line is
    // worded without a headline in either case.
    std::optional<QString> headline;
    if (m_services.checkup)
        if (const auto checkup = m_services.checkup->checkup())
            headline = checkup->headline();
    const int cores = m_services.activeCores ? m_services.activeCores() : 1;
    return PanelWords::statusLine(snapshot, rows(), cores, m_services.naming, headline);
}

QVariantList PanelModel::tiles() const
{
    const std::optional<VitalsSnapshot> snapshot
        = m_services.vitals ? m_services.vitals->latest() : std::optional<VitalsSnapshot>();
    const QLocale locale;
    const QString none = PanelWords::percentText(std::nullopt);
    // Before the first snapshot all four tiles are still returned, so the layout is the same as
    // later. Heat gets level 0 and keeps its gauge here, whereas a snapshot without a thermal
    // reading drops the gauge.
    if (!snapshot)
        return { panelTile(QStringLiteral("CPU"), none, QVariant(), QVariant()),
                 panelTile(QStringLiteral("Memory"), none, QVariant(), QVariant()),
                 panelTile(QStringLiteral("Heat"), none, QVariant(), QVariant(0)),
                 panelTile(QStringLiteral("Free"), none, QVariant(), QVariant()) };
    // The memory ring shows the used share, while the last tile's ring shows the share of the disk
    // still available, so a fuller ring means opposite things in the two.
    const double memory = PanelWords::share(snapshot->memory.usedBytes, snapshot->memory.totalBytes);
    const double free = PanelWords::share(snapshot->disk.availableBytes, snapshot->disk.totalBytes);
    const std::optional<VitalsSnapshot::Thermal> thermal = snapshot->thermal;
    return { panelTile(QStringLiteral("CPU"), PanelWords::percentText(snapshot->cpu.total),
                       snapshot->cpu.total, QVariant()),
             panelTile(QStringLiteral("Memory"), PanelWords::percentText(memory), memory, QVariant()),
             panelTile(QStringLiteral("Heat"), machineui::VitalsWords::heat(thermal).word, QVariant(),
                       PanelWords::heatLevel(thermal), thermal.has_value()),
             panelTile(QStringLiteral("Free"),
                       PanelWords::freeSpaceText(snapshot->disk.availableBytes, locale), free, QVariant()) };
}

QList<BusyRow> PanelModel::rows() const
{
    // Static, so that the reference below has an empty summary to refer to when there is no
    // checkup model.
    static const std::optional<machineui::UsageSummary> none;
    const auto &usage = m_services.checkup ? m_services.checkup->usage() : none;
    return BusyRows::rows(usage, panelOwnPid(),
                          m_services.ownPercent ? m_services.ownPercent() : std::nullopt);
}

QVariantList PanelModel::busyRows() const
{
    const int cores = m_services.activeCores ? m_services.activeCores() : 1;
    // The front application and core count are asked once per read, so all rows are judged against
    // the same answers.
    const std::optional<qint32> front = m_services.frontPid ? m_services.frontPid() : std::nullopt;
    QVariantList list;
    for (const BusyRow &row : rows()) {
        const QString display = BusyRows::displayName(row, m_services.naming);
        // Apps are excluded first, in the same order as `displayName` and `kindLine`, so the agent
        // mark agrees with the words shown.
        const bool agent = !row.isApp && m_services.naming.agentName
            && m_services.naming.agentName(row.pid, row.name).has_value();
        QVariantList actions;
        // Taken from the last completed read of the workspace, not asked now, since that question
        // is asynchronous and a getter cannot wait for it.
        const bool quittable = m_quittable.contains(row.pid);
        for (const BusyRows::Entry &entry :
             BusyRows::actions(row, front, panelOwnPid(), quittable, m_services.workspace != nullptr))
            actions.append(QVariantMap { { QStringLiteral("title"), entry.title },
                                         { QStringLiteral("action"), int(entry.action) } });
        // `share` is the part of the whole machine: 200 percent on 8 cores gives 200 / 8 / 100 =
        // 0.25. The lower bound of 1 prevents a division by zero if the core count comes back as
        // 0.
        list.append(QVariantMap {
            { QStringLiteral("pid"), row.pid },
            { QStringLiteral("name"), row.name },
            { QStringLiteral("displayName"), display },
            { QStringLiteral("isApp"), row.isApp },
            { QStringLiteral("agent"), agent },
            { QStringLiteral("kindLine"), BusyRows::kindLine(row, m_services.naming) },
            { QStringLiteral("figure"), formatProcessorPercent(row.cpuPercent, cores) },
            { QStringLiteral("share"), row.cpuPercent / std::max(1, cores) / 100 },
            { QStringLiteral("actions"), actions },
        });
    }
    return list;
}

QString PanelModel::busyPlaceholder() const
{
    // Tells an absent usage summary from one that was read; it does not look at whether there are
    // rows.
    const bool read = m_services.checkup && m_services.checkup->usage().has_value();
    return read ? QStringLiteral("Nothing is busy.") : QStringLiteral("Reading what's running…");
}

QString PanelModel::searchText() const
{
    return m_search.text();
}

void PanelModel::setSearchText(const QString &text)
{
    // The text is kept by the search object alone. Its `textChanged` comes back through the
    // constructor's connection, which resets the selection and announces the files.
    m_search.setText(text);
}

QString PanelModel::filesTitle() const
{
    return PanelWords::filesTitle(m_search.text());
}

QList<FileItem> PanelModel::shownFiles() const
{
    // The single source of the list for display, keys and clicks, so that an index means the same
    // file in all of them.
    return PanelWords::shownFiles(m_search.text(), m_search.found(), m_search.downloads().files());
}

QVariantList PanelModel::files() const
{
    // One moment for the whole list, so the details of all files are worded relative to the same
    // time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QLocale locale;
    QVariantList list;
    for (const FileItem &file : shownFiles())
        list.append(QVariantMap { { QStringLiteral("name"), file.name },
                                  { QStringLiteral("path"), file.path },
                                  { QStringLiteral("contentType"), file.contentType },
                                  { QStringLiteral("detail"), PanelWords::fileDetail(file, now, locale) },
                                  { QStringLiteral("hint"), PanelWords::selectedHint } });
    return list;
}

QString PanelModel::filesPlaceholder() const
{
    return PanelWords::placeholder(m_search.text(), m_search.searching(), m_search.loaded(),
                                   m_search.listsNothingBecause());
}

void PanelModel::setSelected(int selected)
{
    // The early return keeps the view's two-way binding from signalling without a change. The
    // range is not checked here; `pressReturn` checks it against the list at that time.
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged();
}

bool PanelModel::pressReturn(bool control, bool alt)
{
    // Fetched once, so the bounds check and the file opened come from the same list. The list may
    // have shrunk since the selection was made, and then false is returned.
    const QList<FileItem> shown = shownFiles();
    if (m_selected < 0 || m_selected >= shown.size())
        return false;
    openFile(shown[m_selected], control, alt);
    return true;
}

void PanelModel::down()
{
    // The count of files is needed to limit the downward step; `up` needs only the current index.
    setSelected(PanelWords::down(m_selected, shownFiles().size()));
}

void PanelModel::up()
{
    setSelected(PanelWords::up(m_selected));
}

void PanelModel::openAt(int index, bool control, bool alt)
{
    // Opens by the clicked index and leaves the keyboard selection where it was.
    const QList<FileItem> shown = shownFiles();
    if (index >= 0 && index < shown.size())
        openFile(shown[index], control, alt);
}

void PanelModel::openFile(const FileItem &file, bool control, bool alt)
{
    // The panel closes first in all three ways, even when the callback for the chosen way is
    // unset.
    close();
    switch (PanelWords::opening(control, alt)) {
    case PanelWords::Opening::showInHome:
        // The folder is chosen before the window is brought up. Home shows folders, so the file's
        // parent is passed rather than the file.
        if (m_services.showFolder)
            m_services.showFolder(platform::parentPath(file.path));
        if (m_services.openWindow)
            m_services.openWindow();
        return;
    case PanelWords::Opening::reveal:
        if (m_services.reveal)
            m_services.reveal(file.path);
        return;
    case PanelWords::Opening::open:
        if (m_services.open)
            m_services.open(file.path);
        return;
    }
}

void PanelModel::close()
{
    if (m_close)
        m_close();
}

void PanelModel::openMainWindow()
{
    close();
    if (m_services.openWindow)
        m_services.openWindow();
}

void PanelModel::runAction(int pid, int action)
{
    // This entry concerns the page and not a process, so the pid is ignored. Any other number goes
    // on to the quit question.
    if (action == int(BusyRows::Action::showInActivity)) {
        showInActivity();
        return;
    }
    // The rows are computed again, so if the process has left the busiest two since the menu was
    // built, nothing is asked.
    for (const BusyRow &row : rows())
        if (row.pid == pid)
            askToQuit(row);
}

void PanelModel::showInActivity()
{
    close();
    if (m_services.showPage)
        m_services.showPage(QStringLiteral("health"));
    // Page, mode and tab are set before the window comes up, so it appears already on the
    // processor list.
    if (m_services.checkup) {
        m_services.checkup->setMode(machineui::CheckupModel::Mode::activity);
        m_services.checkup->setTab(ActivityTab::cpu);
    }
    if (m_services.openWindow)
        m_services.openWindow();
}

void PanelModel::askToQuit(const BusyRow &row)
{
    // Only what the row's menu offered: a running app that can be asked, never this process.
    if (!m_quittable.contains(row.pid) || row.pid == panelOwnPid())
        return;
    // The row is kept as it was when asked about, so the answer concerns that process even if the
    // busy rows change while the question is open.
    m_quitRow = row;
    m_quitAsk = { { QStringLiteral("title"), BusyRows::quitQuestion(row) },
                  { QStringLiteral("message"), BusyRows::quitDetail(row, QLocale()) },
                  { QStringLiteral("confirm"), QStringLiteral("Quit") },
                  { QStringLiteral("destructive"), false } };
    emit quitAskChanged();
}

void PanelModel::answerQuit(bool quit)
{
    // Taken out before anything else, so one question can lead to at most one request: a second
    // answer finds no row. The question is cleared for a no as well.
    const std::optional<BusyRow> row = std::exchange(m_quitRow, std::nullopt);
    m_quitAsk.clear();
    emit quitAskChanged();
    if (!quit || !row || !m_services.workspace)
        return;
    // The ordinary request to quit, as the app's own Quit command; its answer changes nothing here.
    [](tools::MacWorkspace &workspace, qint32 pid) -> QCoro::Task<> {
        // The running apps are read afresh because the app may have ended while the question was
        // open; then no pid matches and nothing happens. The lambda captures nothing, since
        // captures would be gone with the temporary lambda after the first suspension, whereas
        // parameters live in the coroutine frame. The workspace is held by reference and must
        // outlive the request.
        const QList<tools::MacApp> running = co_await workspace.runningApps();
        for (const tools::MacApp &app : running)
            if (app.processIdentifier == pid) {
                co_await workspace.quit(app);
                co_return;
            }
    }(*m_services.workspace, row->pid);
}

QCoro::Task<> PanelModel::readQuittable()
{
    if (!m_services.workspace)
        co_return;
    // A local copy lives in the coroutine frame, so it can still be consulted after the model
    // itself is gone.
    const CancellationFlag gone = m_alive;
    tools::MacWorkspace &workspace = *m_services.workspace;
    // An empty result means the wait was cancelled, so the coroutine ends without touching a
    // member. The same holds for each wait in the loop below.
    const auto apps = co_await unlessCancelled(gone, workspace.runningApps());
    if (!apps)
        co_return;
    // Collected locally and put in place only when all apps have been asked, so the view never
    // sees a half-filled set.
    QSet<qint32> quittable;
    for (const tools::MacApp &app : *apps) {
        if (!app.processIdentifier)
            continue;
        const auto can = co_await unlessCancelled(gone, workspace.canAskToQuit(app));
        if (!can)
            co_return;
        if (*can)
            quittable.insert(*app.processIdentifier);
    }
    // Signals only on a real change, which spares the view a rebuild after each usage reading.
    // `readingsChanged` does not start this read again; only `usageChanged` does.
    if (quittable != m_quittable) {
        m_quittable = quittable;
        emit readingsChanged();
    }
}

} // namespace orvane::quon
