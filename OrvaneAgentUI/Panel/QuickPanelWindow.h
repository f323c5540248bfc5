// The window of the summon panel and of the quick bar: frameless, above other windows, transparent (its
// content draws its own rounded surface), taking the keyboard when shown, never a main window. Its
// owner sees every key pressed in it before the focused field does (a handled key goes no further), and
// hears when it loses the keyboard. Controllers reach it through `PanelWindowing`, so that they can be
// carried out without a window. Also the panel keys: Qt's keys as the Mac key codes the panels' rules
// are written in. Main thread only.
#pragma once

#include "OrvaneAgentUI/Panel/SummonPlacement.h"

#include <QList>
#include <QPointF>
#include <QQuickView>
#include <QRectF>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace orvane::agentui {

class SummonState;

// The keys the panels handle, by the Mac key codes their rules are written in, and the modifiers.
struct PanelKeys {
    static constexpr int returnKey = 36;
    static constexpr int keypadEnter = 76;
    static constexpr int escape = 53;
    static constexpr int down = 125;
    static constexpr int up = 126;
    static constexpr int y = 16;
    static constexpr int z = 6;
    static constexpr int n = 45;
    static constexpr int one = 18;

    static constexpr quint32 shift = 1u << 17;
    static constexpr quint32 option = 1u << 19;
    static constexpr quint32 command = 1u << 20;

    // A key of this platform as the panel's key code (none for keys the panels do not know); Control
    // stands for Command and Alt for Option; Caps Lock is not a modifier.
    static std::optional<int> codeOf(int qtKey);
    static quint32 modifiersOf(Qt::KeyboardModifiers modifiers);

    // A key press as the panels read it: its code, modifiers and the characters the key gives without
    // modifiers (a letter in lower case, a digit; empty for keys without characters).
    struct Press {
        int code = 0;
        quint32 modifiers = 0;
        QString characters;
        bool operator==(const Press &) const = default;
    };
    static std::optional<Press> pressOf(const QKeyEvent &event);
};

// What a panel's window does for its controller.
class PanelWindowing {
public:
    virtual ~PanelWindowing() = default;
    virtual bool isVisible() const = 0;
    // Takes the window off the screen once the content has faded.
    virtual void orderOut() = 0;
    // Brings the window up above the others and gives it the keyboard.
    virtual void orderFront() = 0;
    // Gives the window this frame (top-down screen coordinates); none centres it on its screen.
    virtual void setFrame(const std::optional<QRectF> &frame) = 0;
    // The screens in the system's order, which of them is the main one (-1: none), and the mouse.
    virtual QList<SummonPlacement::Screen> screens() const = 0;
    virtual qsizetype mainScreen() const = 0;
    virtual QPointF mouse() const = 0;
};

// The "Add" file chooser a panel opens over its window. While it is open, a click beside the window and
// the window losing the keyboard hide nothing. When it closes, the chosen files are attached unless it
// was cancelled; either way the window comes back in front and the field asks for the keyboard again.
class PanelFileChooser {
public:
    bool isOpen() const { return m_open; }
    // Opens over `window`; without a window nothing opens (false).
    bool open(const PanelWindowing *window);
    void closed(const QList<QUrl> &files, bool confirmed, PanelWindowing *window, SummonState &state,
                const std::function<void(const QList<QUrl> &)> &attach);

private:
    bool m_open = false;
};

class QuickPanelWindow final : public QQuickView, public PanelWindowing {
    Q_OBJECT

public:
    // A hidden window of this size and title over `engine` (not owned).
    QuickPanelWindow(QQmlEngine &engine, QSize size, const QString &title);

    // A window showing the view at `source`, whose required property `property` is the controller;
    // none when the engine is gone. A view that cannot be made is said in the log.
    static std::unique_ptr<QuickPanelWindow> hosting(QQmlEngine *engine, QSize size, const QString &source,
                                                     const QString &property, QObject *controller);

    // Told of each key pressed in the window before the focused item; answers whether it was handled.
    std::function<bool(const PanelKeys::Press &press)> onKey;
    // Told when the window, on screen, stops having the keyboard.
    std::function<void()> onResign;

    bool isVisible() const override { return QQuickView::isVisible(); }
    void orderOut() override { hide(); }
    void orderFront() override;
    void setFrame(const std::optional<QRectF> &frame) override;
    QList<SummonPlacement::Screen> screens() const override;
    qsizetype mainScreen() const override;
    QPointF mouse() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace orvane::agentui
