// The run area shared by the summon panel and the quick bar: which state of the displayed run shows
// (a question held during a removal, the waiting question, the files answer, the ended run or the
// working one) and with which values, computed from the controller's run model, panel state, context,
// frame book and locale; and the record of actions through which a panel's views report what the user
// does, which each controller fills with its own handling. Main thread only.
#pragma once

#include "OrvaneAgentUI/Panel/PanelFiles.h"
#include "OrvaneAgentUI/Panel/PanelReply.h"
#include "OrvaneAgentUI/Panel/PanelRows.h"
#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneAgentUI/Panel/PanelWindow.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace orvane::agentui {

// What the panels' views report, each carried out by the controller that made the record. A missing
// closure does nothing (`canRemove` then answers false).
struct PanelActions {
    std::function<void(const PanelPlace &)> open;
    std::function<void(const FileItem &, PanelFileAction)> file;
    std::function<void(const QList<PanelFiles::Entry> &, QUuid list)> remove;
    std::function<void(QUuid run)> undo;
    std::function<void()> attachFiles;
    std::function<void()> newChat;
    std::function<void()> removalChanged;
    std::function<bool(const QUrl &)> canRemove;
    std::function<void()> ask;
    std::function<void(const PanelRow &)> choose;
    std::function<void(QUuid run)> showRun;
    std::function<void()> toggleList;
    std::function<void(const QString &)> typed;
    std::function<void()> togglePin;
    std::function<void()> dropAttachment;
    std::function<void(const QUrl &)> dropFile;
    std::function<void(const QList<QUrl> &)> attach;
    std::function<void()> openInOrvane;
    std::function<void(const ReplyOffer &)> offer;

    bool mayRemove(const QUrl &path) const { return canRemove && canRemove(path); }

    // A closure that hands its arguments with the controller to `act`, and does nothing once the
    // controller is gone.
    template <typename Controller, typename Act> static auto reaching(Controller *controller, Act act)
    {
        return [self = QPointer<Controller>(controller), act](auto &&...arguments) {
            if (self)
                act(*self, arguments...);
        };
    }
};

// The run the panel displays: the preview when there is one, else the shown run the model holds.
const machineui::RunState *displayedRun(const SummonState &state, const machineui::RunModel &model);

// What the run area shows of a displayed run, the first that applies.
struct RunAreaChoice {
    enum class Kind { heldQuestion, question, files, ended, working };
    Kind kind = Kind::working;
    const machineui::RunState::Question *question = nullptr; // for the question kinds

    // `removing`: the run carrying out the state's removal, when the model holds it.
    static RunAreaChoice of(const machineui::RunState &run, const SummonState &state,
                            const machineui::RunState *removing, bool hasFilesAnswer);
};

// What a displayed run's motion depends on: its moment, the numbers of its results and questions, its
// put-back state and whether its answer is still empty.
QStringList runMotionKey(const machineui::RunState &run);

// The panels' springs for their views, by name (see `PanelMotion`).
class PanelMotionSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the panels' presenters")

public:
    using QObject::QObject;
    // A panel spring ("content", "snap", "removal") or "fadeOut" as milliseconds and an easing curve.
    Q_INVOKABLE int motionDuration(const QString &name, bool reduceMotion) const;
    Q_INVOKABLE QEasingCurve motionEasing(const QString &name, bool reduceMotion) const;
};

// The run area's values and presses over one controller's sources. Each controller makes one. (The base
// is named in full: the QML type registry reads it as written.)
class PanelRunPresenter : public orvane::agentui::PanelMotionSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a panel's controller")
    Q_PROPERTY(QString runContent READ runContent NOTIFY changed)
    Q_PROPERTY(bool isRunWorking READ isRunWorking NOTIFY changed)
    Q_PROPERTY(QVariantMap question READ questionForView NOTIFY changed)
    Q_PROPERTY(QVariantMap files READ filesForView NOTIFY changed)
    Q_PROPERTY(QVariantMap receipt READ receiptForView NOTIFY changed)
    Q_PROPERTY(QString workingLine READ workingLine NOTIFY changed)
    // Which pieces the ended or working run shows: workingLine, answer, changes (flags), placeholders,
    // and the height it holds at least (heldHeight).
    Q_PROPERTY(QVariantMap layout READ layoutForView NOTIFY changed)
    // The answer area: cards [{ result, answer }], text, copies, sources, offerTitle, offerEnabled.
    Q_PROPERTY(QVariantMap answerArea READ answerForView NOTIFY changed)
    // What an ended run changed: gallery (held changes), restorable and putBack ids, total, limit.
    Q_PROPERTY(QVariantMap changeList READ changesForView NOTIFY changed)

public:
    // Whether a working run that has shown nothing yet holds the height of the lists it replaced (the
    // summon panel's), or holds none (the quick bar's).
    enum class Held { lists, none };
    struct Sources {
        machineui::RunModel &model;
        SummonState &state;
        PanelContext &context;
        FrameBook &frames;
        PanelActions actions;
        std::function<QDateTime()> now;
        const QLocale &locale;
        Held held = Held::none;
    };
    explicit PanelRunPresenter(Sources sources, QObject *parent = nullptr);

    // The run shown: the preview, else the state's shown run the model holds.
    const machineui::RunState *run() const;
    RunAreaChoice choice() const;
    std::optional<PanelFiles> filesAnswer() const;
    const PanelActions &actions() const { return m_sources.actions; }

    QString runContent() const;
    bool isRunWorking() const;
    QVariantMap questionForView() const;
    QVariantMap filesForView() const;
    QVariantMap receiptForView() const;
    QString workingLine() const;
    QVariantMap layoutForView() const;
    QVariantMap answerForView() const;
    QVariantMap changesForView() const;

    // Presses.
    // Answers the question whose card was pressed (`questionId`, as the question's values name it), only
    // while it is the one waiting.
    Q_INVOKABLE void answerQuestion(const QString &questionId, bool granted);
    Q_INVOKABLE void openRun();
    Q_INVOKABLE void removeAll();
    Q_INVOKABLE void removeFile(const QString &path);
    Q_INVOKABLE void undo();
    // Follows the displayed run's offer, while no run works.
    Q_INVOKABLE void takeOffer();
    // "open", "showInOrvane" or "showInFinder" on one file of the files answer.
    Q_INVOKABLE void fileAction(const QString &path, const QString &action);

signals:
    void changed();

private:
    std::optional<PanelRunLayout> runLayout() const;

    Sources m_sources;
};

} // namespace orvane::agentui
