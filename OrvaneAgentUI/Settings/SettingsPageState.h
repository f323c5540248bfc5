// The Settings page for QML: what its builder hands it (every value and action, fixed for the page's
// life) and the two things it keeps itself, the permission statuses it read and whether the selected-text
// confirmation shows. Statuses are read when the page appears and again whenever the application turns
// active. A section whose value is absent is not shown. Main thread only.
#pragma once

#include "OrvaneAgentUI/Settings/AgentSectionModel.h"
#include "OrvaneAgentUI/Settings/AgentSettingsWords.h"
#include "OrvaneAgentUI/Settings/ConnectionsModel.h"
#include "OrvaneAgentUI/Settings/SettingsSectionWords.h"
#include "OrvaneMachineUI/Health/HealthSettings.h"
#include "OrvaneMachineUI/HotKey/HotKey.h"
#include "OrvaneSpec/Update/UpdateSource.h"
#include "Platform/Permissions.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::agentui {

struct SettingsRoutines {
    bool isOn = false;
    RoutinesHelper helper;
    std::optional<QString> lock; // present: locked off, and why
    std::function<void(bool)> onChange;
};

// Nothing downloads or installs here, so there is no automatic switch and no restart.
struct SettingsUpdates {
    UpdateStatus status;
    QString version; // the running one
    std::function<void()> onCheck;
};

struct SettingsShortcut {
    machineui::SummonShortcut choice = machineui::SummonShortcut::optionSpace;
    std::function<void(machineui::SummonShortcut)> onChoose;
};

class SettingsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with the settings' values and actions.")

    Q_PROPERTY(QVariantList permissionRows READ permissionRows NOTIFY statusesChanged)
    Q_PROPERTY(orvane::agentui::AgentSectionModel *agent READ agent CONSTANT)
    Q_PROPERTY(orvane::agentui::ConnectionsModel *connections READ connections CONSTANT)
    Q_PROPERTY(orvane::machineui::SettingsHealth *health READ health CONSTANT)
    Q_PROPERTY(QVariant tidyRules READ tidyRules CONSTANT)
    // {symbol, title, sentence, isOn, objectName}, readings then downloads, each when present.
    Q_PROPERTY(QVariantList windowRows READ windowRows CONSTANT)
    Q_PROPERTY(bool hasRoutines READ hasRoutines CONSTANT)
    // {sentence, isOn, locked, needsApproval}
    Q_PROPERTY(QVariantMap routines READ routines CONSTANT)
    Q_PROPERTY(bool showsUpdates READ showsUpdates CONSTANT)
    // {setUp, sentence, symbol, canCheck}
    Q_PROPERTY(QVariantMap updates READ updates CONSTANT)
    // {hasChoice, sentence, choice (index into shortcutLabels)}
    Q_PROPERTY(QVariantMap shortcutRow READ shortcutRow CONSTANT)
    Q_PROPERTY(QStringList shortcutLabels READ shortcutLabels CONSTANT)
    // {present, sentence, isOn, locked}
    Q_PROPERTY(QVariantMap selectionRow READ selectionRow NOTIFY statusesChanged)
    Q_PROPERTY(bool asksToReadSelection READ asksToReadSelection WRITE setAsksToReadSelection NOTIFY
                   asksToReadSelectionChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(QString confirmation READ confirmation CONSTANT)

public:
    struct Options {
        platform::PermissionsReading *permissions = nullptr; // not owned; outlives the page
        AgentSectionModel *agent = nullptr; // not owned
        std::optional<QString> shortcut; // the registered shortcut as the person reads it
        std::optional<SettingsShortcut> shortcutChoice;
        bool shortcutsAvailable = true; // whether this desktop lets an app hold a global shortcut
        std::optional<bool> showsReadings;
        std::function<void(bool)> onShowsReadings;
        std::optional<bool> showsDownloads;
        std::function<void(bool)> onShowsDownloads;
        std::optional<SettingsUpdates> updates;
        std::optional<SettingsSelection> selection;
        std::optional<SettingsRoutines> routines;
        QVariant tidyRules; // the tidy rules' control, invalid when absent
        machineui::SettingsHealth *health = nullptr; // the Health section's values and actions, not owned
        ConnectionsModel *connections = nullptr; // not owned
        bool presentation = false;
        // Turns the accessibility support on, off the main thread, after the confirmation's "Continue";
        // absent where nothing outside may change (a sandbox).
        std::function<void()> enableAccessibility;
        // Follows the application turning active (off in tests that drive the reads themselves).
        bool readsWhenActive = true;
    };

    explicit SettingsPageState(Options options, QObject *parent = nullptr);

    QVariantList permissionRows() const;
    AgentSectionModel *agent() const { return m_options.agent; }
    ConnectionsModel *connections() const { return m_options.connections; }
    machineui::SettingsHealth *health() const { return m_options.health; }
    QVariant tidyRules() const { return m_options.tidyRules; }
    QVariantList windowRows() const;
    bool hasRoutines() const { return m_options.routines.has_value(); }
    QVariantMap routines() const;
    bool showsUpdates() const;
    QVariantMap updates() const;
    QVariantMap shortcutRow() const;
    QStringList shortcutLabels() const;
    QVariantMap selectionRow() const;
    bool asksToReadSelection() const { return m_asksToReadSelection; }
    void setAsksToReadSelection(bool asks);
    QString confirmTitle() const { return SelectionWords::confirmTitle(); }
    QString confirmation() const { return SelectionWords::confirmation(m_options.shortcut); }

    // Whether the selected-text setting waits for the accessibility support.
    bool waiting() const;
    // The statuses read so far (empty before the first read finishes).
    const QHash<platform::Permission, platform::PermissionStatus> &statuses() const { return m_statuses; }

    // Reads the three statuses, one at a time off the main thread, and shows them together.
    QCoro::Task<> readStatuses();

    Q_INVOKABLE void appear();
    Q_INVOKABLE void setShowsReadings(bool isOn);
    Q_INVOKABLE void setShowsDownloads(bool isOn);
    Q_INVOKABLE void turnRoutines(bool isOn);
    Q_INVOKABLE void checkForUpdates();
    // `index` into shortcutLabels.
    Q_INVOKABLE void chooseShortcut(int index);
    // The selected-text switch: on asks first, off hands false on.
    Q_INVOKABLE void flipSelection(bool isOn);
    // The confirmation's answer: "Continue" (true) or "Cancel".
    Q_INVOKABLE void answerConfirmation(bool proceed);

signals:
    void statusesChanged();
    void asksToReadSelectionChanged();

private:
    QCoro::Task<> continueReading();

    Options m_options;
    QHash<platform::Permission, platform::PermissionStatus> m_statuses;
    bool m_asksToReadSelection = false;
};

} // namespace orvane::agentui
