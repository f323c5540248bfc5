// The quick bar: a second, wider way to ask the agent, a capsule with four round buttons floating near
// the top of the screen under the mouse, with the recent list or the followed run under it. `QuickBar`
// is its controller, over the window life it shares with the summon panel (`PanelWindow`): it prepares
// and places the bar's window for each show, reads keys and clicks in that window, and carries out every
// control of the bar's view on the run model, the panel state, the host's file commands and reply actions.
// `QuickBarLayout` is where the view reports the bar's geometry. Main thread only.
#pragma once

#include "OrvaneAgentUI/Panel/PanelRunArea.h"
#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneAgentUI/Panel/PanelWindow.h"
#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

#include <QObject>
#include <QRectF>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::agentui {

class QuickBarLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the quick bar")
    Q_PROPERTY(double room READ room NOTIFY roomChanged)

public:
    using QObject::QObject;
    // The bar row and the area under it (none while it is not shown), in the bar's own space (the window
    // less its 32-point margin); the view reports them.
    QRectF bar;
    std::optional<QRectF> below;
    Q_INVOKABLE void noteBar(const QRectF &frame) { bar = frame; }
    Q_INVOKABLE void noteBelow(const QRectF &frame, bool shown)
    {
        below = shown ? std::optional(frame) : std::nullopt;
    }
    // The height the area under the bar may take.
    double room() const { return m_room; }
    void setRoom(double room);

signals:
    void roomChanged();

private:
    double m_room = 440;
};

class QuickBar : public QObject, public PanelWindow {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with a run model and a context")
    Q_PROPERTY(QVariantList recentRows READ recentRowsForView NOTIFY recentRowsChanged)
    Q_PROPERTY(orvane::agentui::QuickBarLayout *layout READ layoutPointer CONSTANT)
    Q_PROPERTY(orvane::agentui::SummonState *state READ statePointer CONSTANT)
    Q_PROPERTY(orvane::agentui::PanelContext *context READ contextPointer CONSTANT)
    Q_PROPERTY(orvane::machineui::RunModel *model READ modelPointer CONSTANT)
    Q_PROPERTY(QString followedRun READ followedRunText NOTIFY followedRunChanged)
    Q_PROPERTY(bool followedRunWorks READ followedRunWorks NOTIFY followedRunChanged)
    Q_PROPERTY(bool recentsOn READ recentsOn NOTIFY followedRunChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
    Q_PROPERTY(bool available READ agentAvailable NOTIFY placeholderChanged)
    Q_PROPERTY(QStringList attachedPaths READ attachedPaths NOTIFY attachedPathsChanged)
    Q_PROPERTY(orvane::agentui::PanelRunPresenter *runArea READ runAreaPointer CONSTANT)
    // What the bar's motion follows; only its changes animate the area under the bar.
    Q_PROPERTY(QString motionKey READ motionKeyText NOTIFY followedRunChanged)
    // The measured height of the content under the bar (written by the view), how tall that area may
    // be, and whether the followed run is cut there.
    Q_PROPERTY(double belowHeight READ belowHeight WRITE setBelowHeight NOTIFY belowChanged)
    Q_PROPERTY(double belowMost READ belowMost NOTIFY belowChanged)
    Q_PROPERTY(bool belowCut READ belowCut NOTIFY belowChanged)

public:
    // The bar is 816 points wide, 32 points in from the window's sides; the window is 880 wide.
    static constexpr double windowWidth = 880;
    static constexpr double margin = 32;
    static constexpr double barHeight = 54;
    static constexpr double largestRoom = 440;
    static constexpr double smallestRoom = 200;
    static constexpr int hideMs = 240;
    static constexpr int reducedHideMs = 170;
    static constexpr int presentAfterMs = 33;

    // The window's frame on a screen's free area (top-down), and the room under the bar: the bar's top
    // one fifth down the area, the window 32 points above it, centred but never past the right edge.
    struct Frame {
        QRectF window;
        double room = largestRoom;
        bool operator==(const Frame &) const = default;
    };
    static Frame windowFrame(const QRectF &available);

    // The shown run (or "-"), the list mode, the number of attached files, and the followed run's own
    // motion key when there is one.
    static QStringList motionKey(const SummonState &state, const machineui::RunState *followed);

    // How tall the area under the bar may grow, and whether a followed run is cut there (scrolled, with
    // the "Open in Orvane" pill under it): an ended run with a long answer, or one whose content
    // (`height`) is taller than the room. A cut run leaves room for the pill, keeping at least 120.
    struct Below {
        double most = largestRoom;
        bool cut = false;
        bool operator==(const Below &) const = default;
    };
    static constexpr double pillRow = 46;
    static constexpr double leastCut = 120;
    static Below belowLimit(const machineui::RunState *followed, const SummonState &state, double height,
                            double room, const QLocale &locale = QLocale());

    // `model` and `context` outlive the bar.
    QuickBar(machineui::RunModel &model, PanelContext &context, QObject *parent = nullptr);
    ~QuickBar() override;

    QuickBarLayout &layout() { return m_layout; }
    QuickBarLayout *layoutPointer() { return &m_layout; }
    // What the bar's views report: open, files, undo, the chooser, asking, rows, typing, attaching,
    // opening in Orvane and offers reach the bar; it removes nothing and has no chat, pin or list switch.
    PanelActions panelActions();

    // Makes the window on the first show; `window` is then that window. Set by `useWindows`.
    std::function<std::unique_ptr<PanelWindowing>(QuickBar &)> makeWindow;
    void useWindows(QQmlEngine &engine);

    void toggle();

    // The view's controls and the round buttons.
    Q_INVOKABLE void send();
    std::optional<QUuid> ask(const QString &text);
    void choose(const PanelRow &row);
    Q_INVOKABLE void chooseRecent(int index);
    // The pointer rests on a row of the recent list.
    Q_INVOKABLE void light(int index) { m_state.setLit(index); }
    Q_INVOKABLE void recents();
    Q_INVOKABLE void typed(const QString &text);
    Q_INVOKABLE void openInOrvane() { PanelWindow::openInOrvane(); }
    Q_INVOKABLE void cleanUp();
    std::optional<ReplyOffer> currentOffer() const { return offerOf(m_state, m_model); }
    void takeOffer(const ReplyOffer &offer);
    Q_INVOKABLE void attach(const QList<QUrl> &files) { addFiles(files); }
    Q_INVOKABLE void dropFile(const QUrl &file) { detachFile(file); }
    Q_INVOKABLE void dropPath(const QString &path) { dropFile(QUrl::fromLocalFile(path)); }
    void undo(QUuid run);
    Q_INVOKABLE void chooseFiles();
    Q_INVOKABLE void filesChosen(const QList<QUrl> &files, bool confirmed);
    // The text field's caret goes to the end after a request was sent.
    int caretRequests() const { return m_caretRequests; }

    // Keys: arrows move within the open recent list; Escape declines a waiting question or stops the
    // working run, else closes the recent list, else hides the bar.
    bool handleKey(int keyCode);
    // A click in the window outside any control: outside the bar and the area under it, it hides the
    // bar (unless files are being chosen) and is taken.
    Q_INVOKABLE bool clickedAt(QPointF inWindow);
    void resigned();

    // One line describing the bar, for logs.
    QString summary() const;

    // For views.
    QVariantList recentRowsForView() const;
    QString followedRunText() const;
    bool followedRunWorks() const;
    bool recentsOn() const;
    QString placeholder() const;
    bool agentAvailable() const { return !m_model.agentUnavailable().has_value(); }
    QStringList attachedPaths() const;
    QString motionKeyText() const { return motionKey(m_state, followedRunState()).join(u' '); }
    double belowHeight() const { return m_belowHeight; }
    void setBelowHeight(double height);
    double belowMost() const { return below().most; }
    bool belowCut() const { return below().cut; }

signals:
    void recentRowsChanged();
    void followedRunChanged();
    void placeholderChanged();
    void attachedPathsChanged();
    void belowChanged();
    void choosingFiles(const QUrl &folder);
    void caretRequested();

private:
    const machineui::RunState *followedRunState() const;
    QList<PanelRow> recentRows() const;
    std::unique_ptr<PanelWindowing> makeOwnWindow() override;
    void prepareForShow() override;
    void place() override;
    Below below() const;

    QuickBarLayout m_layout;
    int m_caretRequests = 0;
    double m_belowHeight = 0;
};

} // namespace orvane::agentui
