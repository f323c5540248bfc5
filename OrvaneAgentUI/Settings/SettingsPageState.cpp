#include "OrvaneAgentUI/Settings/SettingsPageState.h"

#include "OrvaneAgentUI/Settings/AgentSectionModel.h"
#include "OrvaneAgentUI/Settings/ConnectionsModel.h"
#include "OrvaneSpec/Concurrency/Offload.h"

#include <QGuiApplication>

namespace orvane::agentui {

using platform::Permission;
using platform::PermissionStatus;

namespace {

constexpr std::array<machineui::SummonShortcut, 4> settingsPageShortcuts {
    machineui::SummonShortcut::optionSpace, machineui::SummonShortcut::controlOptionSpace,
    machineui::SummonShortcut::shiftCommandSpace, machineui::SummonShortcut::off
};

} // namespace

SettingsPageState::SettingsPageState(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (m_options.readsWhenActive && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                [[maybe_unused]] QCoro::Task<> running = readStatuses();
            }
        });
    }
}

QVariantList SettingsPageState::permissionRows() const
{
    QVariantList rows;
    for (Permission permission : platform::allPermissions) {
        const auto status = m_statuses.constFind(permission);
        const bool read = status != m_statuses.cend();
        rows.append(QVariantMap {
            { QStringLiteral("permission"), platform::toString(permission) },
            { QStringLiteral("symbol"), PermissionWords::symbol(permission) },
            { QStringLiteral("title"), PermissionWords::title(permission) },
            { QStringLiteral("explanation"), PermissionWords::explanation(permission) },
            { QStringLiteral("read"), read },
            { QStringLiteral("words"), read ? PermissionWords::words(*status) : QString() },
            { QStringLiteral("allowed"), read && *status == PermissionStatus::allowed },
        });
    }
    return rows;
}

QVariantList SettingsPageState::windowRows() const
{
    QVariantList rows;
    if (m_options.showsReadings)
        rows.append(QVariantMap {
            { QStringLiteral("symbol"), QStringLiteral("gauge.with.dots.needle.33percent") },
            { QStringLiteral("title"), QStringLiteral("Show this computer's readings in the toolbar") },
            { QStringLiteral("sentence"),
              QStringLiteral(
                  "The processor, memory and free space at the top right of the window. Click them "
                  "for more.") },
            { QStringLiteral("isOn"), *m_options.showsReadings },
            { QStringLiteral("objectName"), QStringLiteral("settings.readings") },
        });
    if (m_options.showsDownloads)
        rows.append(QVariantMap {
            { QStringLiteral("symbol"), QStringLiteral("arrow.down.circle") },
            { QStringLiteral("title"), QStringLiteral("Show recent downloads in Recents") },
            { QStringLiteral("sentence"),
              QStringLiteral(
                  "The last ten files to arrive in Downloads, under Recents (Ctrl+Y) when Orvane drops "
                  "from the menu bar. Drag one into any app.") },
            { QStringLiteral("isOn"), *m_options.showsDownloads },
            { QStringLiteral("objectName"), QStringLiteral("settings.downloads") },
        });
    return rows;
}

QVariantMap SettingsPageState::routines() const
{
    if (!m_options.routines)
        return {};
    const SettingsRoutines &routines = *m_options.routines;
    return {
        { QStringLiteral("sentence"),
          RoutineSettingsWords::note(routines.helper, routines.lock, !m_options.presentation) },
        { QStringLiteral("isOn"), routines.isOn && !routines.lock },
        { QStringLiteral("locked"), routines.lock.has_value() },
        { QStringLiteral("needsApproval"), routines.helper.state == RoutinesHelper::State::needsApproval },
    };
}

bool SettingsPageState::showsUpdates() const
{
    return m_options.updates
        && !(m_options.presentation && m_options.updates->status.is<UpdateStatus::NotSetUp>());
}

QVariantMap SettingsPageState::updates() const
{
    if (!m_options.updates)
        return {};
    const SettingsUpdates &updates = *m_options.updates;
    return {
        { QStringLiteral("setUp"), !updates.status.is<UpdateStatus::NotSetUp>() },
        // Nothing installs here, so a ready update says where it could install from.
        { QStringLiteral("sentence"), UpdateWords::line(updates.status, updates.version, false) },
        { QStringLiteral("symbol"), UpdateWords::symbol(updates.status) },
        { QStringLiteral("canCheck"), UpdateWords::canCheck(updates.status) },
    };
}

QVariantMap SettingsPageState::shortcutRow() const
{
    if (!m_options.shortcutChoice)
        return {
            { QStringLiteral("hasChoice"), false },
            { QStringLiteral("sentence"),
              AskAnywhereWords::fixedLine(m_options.shortcut, m_options.shortcutsAvailable) },
            { QStringLiteral("choice"), -1 },
        };
    const machineui::SummonShortcut choice = m_options.shortcutChoice->choice;
    return {
        { QStringLiteral("hasChoice"), true },
        { QStringLiteral("sentence"),
          AskAnywhereWords::shortcutLine(m_options.shortcut, choice, m_options.shortcutsAvailable) },
        { QStringLiteral("choice"),
          int(std::find(settingsPageShortcuts.begin(), settingsPageShortcuts.end(), choice)
              - settingsPageShortcuts.begin()) },
    };
}

QStringList SettingsPageState::shortcutLabels() const
{
    QStringList labels;
    for (machineui::SummonShortcut shortcut : settingsPageShortcuts)
        labels.append(machineui::summonShortcut::label(shortcut));
    return labels;
}

QVariantMap SettingsPageState::selectionRow() const
{
    if (!m_options.selection)
        return { { QStringLiteral("present"), false } };
    const SettingsSelection &selection = *m_options.selection;
    return {
        { QStringLiteral("present"), true },
        { QStringLiteral("sentence"),
          AskAnywhereWords::selectionLine(waiting(), m_options.shortcut, m_options.presentation,
                                          selection.lock) },
        { QStringLiteral("isOn"), selection.isOn && !selection.lock },
        { QStringLiteral("locked"), selection.lock.has_value() },
    };
}

void SettingsPageState::setAsksToReadSelection(bool asks)
{
    if (m_asksToReadSelection == asks)
        return;
    m_asksToReadSelection = asks;
    emit asksToReadSelectionChanged();
}

bool SettingsPageState::waiting() const
{
    const auto &selection = m_options.selection;
    return selection && selection->isOn && !selection->lock
        && m_statuses.value(Permission::accessibility, PermissionStatus::unknown)
        == PermissionStatus::notAllowed;
}

QCoro::Task<> SettingsPageState::readStatuses()
{
    const QPointer<SettingsPageState> self(this);
    platform::PermissionsReading *permissions = m_options.permissions;
    if (!permissions)
        co_return;
    QHash<Permission, PermissionStatus> read;
    for (Permission permission : platform::allPermissions) {
        QFuture<PermissionStatus> status = offload(
            Quality::userInitiated, [permissions, permission] { return permissions->status(permission); });
        const PermissionStatus answer = co_await status;
        if (!self)
            co_return;
        read.insert(permission, answer);
    }
    // All three at once, so the rows change together; the last read to finish wins.
    m_statuses = std::move(read);
    emit statusesChanged();
}

void SettingsPageState::appear()
{
    [[maybe_unused]] QCoro::Task<> running = readStatuses();
}

void SettingsPageState::setShowsReadings(bool isOn)
{
    if (m_options.onShowsReadings)
        m_options.onShowsReadings(isOn);
}

void SettingsPageState::setShowsDownloads(bool isOn)
{
    if (m_options.onShowsDownloads)
        m_options.onShowsDownloads(isOn);
}

void SettingsPageState::turnRoutines(bool isOn)
{
    if (m_options.routines && !m_options.routines->lock && m_options.routines->onChange)
        m_options.routines->onChange(isOn);
}

void SettingsPageState::checkForUpdates()
{
    if (m_options.updates && UpdateWords::canCheck(m_options.updates->status) && m_options.updates->onCheck)
        m_options.updates->onCheck();
}

void SettingsPageState::chooseShortcut(int index)
{
    if (!m_options.shortcutChoice || index < 0 || index >= int(settingsPageShortcuts.size()))
        return;
    if (m_options.shortcutChoice->onChoose)
        m_options.shortcutChoice->onChoose(settingsPageShortcuts[size_t(index)]);
}

void SettingsPageState::flipSelection(bool isOn)
{
    if (!m_options.selection || m_options.selection->lock)
        return;
    if (isOn)
        setAsksToReadSelection(true);
    else if (m_options.selection->onChange)
        m_options.selection->onChange(false);
}

void SettingsPageState::answerConfirmation(bool proceed)
{
    const bool asked = m_asksToReadSelection;
    setAsksToReadSelection(false);
    if (!asked || !proceed)
        return;
    if (m_options.selection && m_options.selection->onChange)
        m_options.selection->onChange(true);
    [[maybe_unused]] QCoro::Task<> running = continueReading();
}

QCoro::Task<> SettingsPageState::continueReading()
{
    const QPointer<SettingsPageState> self(this);
    if (m_options.enableAccessibility) {
        QFuture<void> enabling = offload(Quality::userInitiated, m_options.enableAccessibility);
        co_await enabling;
        if (!self)
            co_return;
    }
    co_await readStatuses();
}

} // namespace orvane::agentui
