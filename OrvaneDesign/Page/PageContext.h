// The values a shell hands down to every view inside it: the file commands, whether views offer to ask
// Orvane, the page's showing flags and making step, why the agent cannot run, the set of previewable
// files, the flight host and the tidy-rules control. A view reads the nearest value set on itself or on
// an object above it (item parents, then the window, then the window it belongs to; a popup counts as
// lying inside the item it was declared in), and the default where nobody set one.
//
// QML: `PageContext.fileCommands`, `PageContext.asksOrvane: false` (attached to any item, window or
// popup). C++: `PageContext::of(object)`. Setting a value on an object makes it a provider for every
// view below it; `reset…` or assigning `undefined` hands the decision back to the objects above.
#pragma once

#include "OrvaneSpec/Agent/AgentAvailability.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlintegration.h>

#include <array>
#include <optional>

namespace orvane::design {

class FileCommandsValue;
class PageShowing;
class ReplyActionsValue;

class PageContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PageContext is read and set as an attached property.")
    // Named in full so that the linter finds the attached type.
    QML_ATTACHED(orvane::design::PageContext)
    Q_MOC_INCLUDE("OrvaneDesign/Page/FileCommands.h")
    Q_MOC_INCLUDE("OrvaneDesign/Page/PageShowing.h")
    Q_MOC_INCLUDE("OrvaneDesign/Reply/ReplyParts.h")
    // Never null: the empty commands where nobody set any.
    Q_PROPERTY(orvane::design::FileCommandsValue *fileCommands READ fileCommands WRITE setFileCommands RESET
                   resetFileCommands NOTIFY fileCommandsChanged)
    Q_PROPERTY(
        bool asksOrvane READ asksOrvane WRITE setAsksOrvane RESET resetAsksOrvane NOTIFY asksOrvaneChanged)
    Q_PROPERTY(orvane::design::PageShowing *pageShowing READ pageShowing WRITE setPageShowing RESET
                   resetPageShowing NOTIFY pageShowingChanged)
    // The making step reached, or undefined once the page is fully made.
    Q_PROPERTY(QVariant pageMaking READ pageMakingValue WRITE setPageMakingValue RESET resetPageMaking NOTIFY
                   pageMakingChanged)
    // The case name of the reason the agent cannot run; empty when there is no known reason.
    Q_PROPERTY(QString agentUnavailable READ agentUnavailableText WRITE setAgentUnavailableText RESET
                   resetAgentUnavailable NOTIFY agentUnavailableChanged)
    Q_PROPERTY(QObject *filePreviews READ filePreviews WRITE setFilePreviews RESET resetFilePreviews NOTIFY
                   filePreviewsChanged)
    Q_PROPERTY(QObject *flightHost READ flightHost WRITE setFlightHost RESET resetFlightHost NOTIFY
                   flightHostChanged)
    Q_PROPERTY(
        QObject *tidyRules READ tidyRules WRITE setTidyRules RESET resetTidyRules NOTIFY tidyRulesChanged)
    // Where views that show the same file or request words glide from one place to the other (a
    // `TravelSpace`); none means nothing travels.
    Q_PROPERTY(QObject *travelSpace READ travelSpace WRITE setTravelSpace RESET resetTravelSpace NOTIFY
                   travelSpaceChanged)
    // The desktop's apps (a `WorkspaceValue`), for the apps offered to open a file with.
    Q_PROPERTY(
        QObject *workspace READ workspace WRITE setWorkspace RESET resetWorkspace NOTIFY workspaceChanged)
    // What a reply card may ask of its host (a `ReplyActionsValue`); never null: every action absent
    // where nobody set any.
    Q_PROPERTY(orvane::design::ReplyActionsValue *replyActions READ replyActions WRITE setReplyActions RESET
                   resetReplyActions NOTIFY replyActionsChanged)
    // Whether reply cards draw their small form (the summon panel's answer sets it).
    Q_PROPERTY(bool compactReply READ compactReply WRITE setCompactReply RESET resetCompactReply NOTIFY
                   compactReplyChanged)
    // Whether every agent turn opens its "How it was done" steps from the start; off by default.
    Q_PROPERTY(bool opensHowItWasDone READ opensHowItWasDone WRITE setOpensHowItWasDone RESET
                   resetOpensHowItWasDone NOTIFY opensHowItWasDoneChanged)
    // The folder file views treat as the user's home folder: the one the application works on, which in
    // a sandbox run is the sandbox's stand-in. The program's composition root sets it on its windows;
    // empty where nobody set one (no home folder known).
    Q_PROPERTY(
        QString filesHome READ filesHome WRITE setFilesHome RESET resetFilesHome NOTIFY filesHomeChanged)

public:
    // One slot per value; adding a value is one line here, its property, signal and accessors.
    enum class Slot {
        fileCommands,
        asksOrvane,
        pageShowing,
        pageMaking,
        agentUnavailable,
        filePreviews,
        flightHost,
        tidyRules,
        workspace,
        travelSpace,
        replyActions,
        compactReply,
        opensHowItWasDone,
        filesHome,
        count
    };

    ~PageContext() override;

    static PageContext *qmlAttachedProperties(QObject *object);
    // The context of an object, made on first use. Main thread only.
    static PageContext *of(QObject *object);

    FileCommandsValue *fileCommands() const;
    void setFileCommands(FileCommandsValue *commands);
    void resetFileCommands() { reset(Slot::fileCommands); }

    bool asksOrvane() const { return value(Slot::asksOrvane).toBool(); }
    void setAsksOrvane(bool asks) { set(Slot::asksOrvane, asks); }
    void resetAsksOrvane() { reset(Slot::asksOrvane); }

    PageShowing *pageShowing() const;
    void setPageShowing(PageShowing *showing);
    void resetPageShowing() { reset(Slot::pageShowing); }

    std::optional<int> pageMaking() const;
    void setPageMaking(std::optional<int> step);
    QVariant pageMakingValue() const { return value(Slot::pageMaking); }
    void setPageMakingValue(const QVariant &step);
    void resetPageMaking() { reset(Slot::pageMaking); }

    std::optional<AgentAvailability> agentUnavailable() const;
    void setAgentUnavailable(std::optional<AgentAvailability> reason);
    QString agentUnavailableText() const { return value(Slot::agentUnavailable).toString(); }
    void setAgentUnavailableText(const QString &reason);
    void resetAgentUnavailable() { reset(Slot::agentUnavailable); }

    QObject *filePreviews() const { return objectValue(Slot::filePreviews); }
    void setFilePreviews(QObject *previews) { setObject(Slot::filePreviews, previews); }
    void resetFilePreviews() { reset(Slot::filePreviews); }

    QObject *flightHost() const { return objectValue(Slot::flightHost); }
    void setFlightHost(QObject *host) { setObject(Slot::flightHost, host); }
    void resetFlightHost() { reset(Slot::flightHost); }

    QObject *tidyRules() const { return objectValue(Slot::tidyRules); }
    void setTidyRules(QObject *control) { setObject(Slot::tidyRules, control); }
    void resetTidyRules() { reset(Slot::tidyRules); }

    QObject *workspace() const { return objectValue(Slot::workspace); }
    void setWorkspace(QObject *workspace) { setObject(Slot::workspace, workspace); }
    void resetWorkspace() { reset(Slot::workspace); }

    QObject *travelSpace() const { return objectValue(Slot::travelSpace); }
    void setTravelSpace(QObject *space) { setObject(Slot::travelSpace, space); }
    void resetTravelSpace() { reset(Slot::travelSpace); }

    ReplyActionsValue *replyActions() const;
    void setReplyActions(ReplyActionsValue *actions);
    void resetReplyActions() { reset(Slot::replyActions); }

    bool compactReply() const { return value(Slot::compactReply).toBool(); }
    void setCompactReply(bool compact) { set(Slot::compactReply, compact); }
    void resetCompactReply() { reset(Slot::compactReply); }

    bool opensHowItWasDone() const { return value(Slot::opensHowItWasDone).toBool(); }
    void setOpensHowItWasDone(bool opens) { set(Slot::opensHowItWasDone, opens); }
    void resetOpensHowItWasDone() { reset(Slot::opensHowItWasDone); }

    QString filesHome() const { return value(Slot::filesHome).toString(); }
    void setFilesHome(const QString &home) { set(Slot::filesHome, home); }
    void resetFilesHome() { reset(Slot::filesHome); }

    // Whether this object sets the value itself.
    bool sets(Slot slot) const { return m_sets[index(slot)]; }
    // The object above whose context this one reads through; none at the top.
    PageContext *provider() const { return m_provider; }

    // The object a view's values are inherited from: its parent item, an item's window, a window's
    // transient parent, a popup's item. Public for the test of the rule.
    static QObject *above(QObject *object);

signals:
    void fileCommandsChanged();
    void asksOrvaneChanged();
    void pageShowingChanged();
    void pageMakingChanged();
    void agentUnavailableChanged();
    void filePreviewsChanged();
    void flightHostChanged();
    void tidyRulesChanged();
    void workspaceChanged();
    void travelSpaceChanged();
    void replyActionsChanged();
    void compactReplyChanged();
    void opensHowItWasDoneChanged();
    void filesHomeChanged();

private slots:
    void relink();

private:
    explicit PageContext(QObject *target);

    static constexpr std::size_t index(Slot slot) { return static_cast<std::size_t>(slot); }
    static constexpr std::size_t slotCount = static_cast<std::size_t>(Slot::count);

    QVariant value(Slot slot) const;
    QObject *objectValue(Slot slot) const { return value(slot).value<QObject *>(); }
    void set(Slot slot, const QVariant &value);
    void setObject(Slot slot, QObject *object);
    void reset(Slot slot);
    void announce(Slot slot);
    void announceAll();
    void watchTarget();
    bool isProvider() const;
    static void relinkBelow(QObject *top);

    QObject *m_key = nullptr; // the target's address, also while it is being destroyed
    QPointer<QObject> m_target;
    QPointer<PageContext> m_provider;
    QList<PageContext *> m_readers;
    std::array<QVariant, slotCount> m_values;
    std::array<bool, slotCount> m_sets {};
    std::array<QMetaObject::Connection, slotCount> m_objectWatch;
};

} // namespace orvane::design
