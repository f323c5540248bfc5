// The summon panel's view decisions, as values: the height budget of its lower area and when it scrolls
// or adds the "more" row, which list shows with which title, which state of a displayed run the run area
// shows, the header's history rows and pin title, the context row's chips, the field's placeholder and
// the send button; and the presenter that hands them to the panel's QML view and carries its presses to
// the controller.
#pragma once

#include "OrvaneAgentUI/Panel/PanelReply.h"
#include "OrvaneAgentUI/Panel/PanelRunArea.h"
#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneSpec/Agent/AgentAvailability.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::agentui {

struct PanelHeights {
    static constexpr double header = 44;
    static constexpr double requestBlock = 128;
    static constexpr double moreRow = 46;
    static constexpr double least = 120;

    // What the lower area may take of `tallest`, less the "more" row when it shows.
    static double maxBelow(double tallest, bool showsMore);
};

// Ended (a receipt, or ended without one), waiting on no answer, no removal under way, then `height`
// over `limit`.
bool runOverflows(const machineui::RunState &run, const SummonState &state, double height, double limit);
// Ended, waiting on no answer, no removal, no Trash line, and a long answer.
bool runNeedsMore(const machineui::RunState &run, const SummonState &state,
                  const QLocale &locale = QLocale());
// Whether the "more" row follows the displayed run (none: never).
bool showsMore(const machineui::RunState *run, const SummonState &state, double belowHeight, double tallest,
               const QLocale &locale = QLocale());

// Which list the panel shows without a displayed run, and its title line.
struct PanelListChoice {
    enum class Kind { mentions, search, unavailable, suggested, recents };
    Kind kind = Kind::suggested;
    QString title;
    QString trailing; // the switch's label, empty without one
    std::optional<QString> empty; // shown instead of no rows

    static PanelListChoice of(bool mentioning, const QString &searchWords, bool searchFinding,
                              bool agentAvailable, SummonState::ListMode list, bool hasAttachment);
    bool operator==(const PanelListChoice &) const = default;
};

struct PanelHeaderWords {
    PanelHeaderWords() = delete;
    static constexpr int historyLength = 10;

    // The first ten ended runs, in the model's order: id and the request's first line.
    static QList<std::pair<QUuid, QString>> history(const QList<machineui::RunState> &runs);
    static QString pinTitle(bool pinned);
};

// One chip of the context row: what a request is sent with.
struct ContextChip {
    enum class Kind { attachment, file, mac };
    Kind kind = Kind::mac;
    QString title;
    QString iconPath; // the front app's or the file's path; empty for the generic icons
    QUrl file;
    QString note; // the words after the chip, if any
    bool operator==(const ContextChip &) const = default;
};

struct ContextRowValues {
    QList<ContextChip> chips; // the attachment, the first two files, or this computer
    QString more; // "and 3 more" after the file chips; empty when none are left out

    static ContextRowValues of(const std::optional<AttachedText> &attachment, bool wasRead,
                               const std::optional<SummonState::FrontApp> &frontApp, const QList<QUrl> &files,
                               const QLocale &locale = QLocale());
    bool operator==(const ContextRowValues &) const = default;
};

struct PanelFieldWords {
    PanelFieldWords() = delete;
    static QString placeholder(const std::optional<AgentAvailability> &unavailable, bool hasSearch);
    static bool isDisabled(const std::optional<AgentAvailability> &unavailable, bool hasSearch);
};

// What the panel animates on, so that only changes of what it shows move it (keystrokes and the lit row
// do not): the shown run, the list, the numbers of removed paths, attached files and search rows, whether
// mentions show and whether search words are empty; and for a displayed run its moment, the numbers of
// its results and questions, its put-back state and whether its answer is still empty.
QStringList panelAnimationKey(const SummonState &state, const machineui::RunState *displayed, bool mentioning,
                              qsizetype searchRows, bool searchWordsEmpty);

// Splits a shortcut in the desktop's chord form ("Ctrl+Alt+Space") into its key caps.
QStringList keycapsOf(const QString &shortcut);

// The panel view's values and presses, over its controller. Made by the view with its `panel`. (The base
// is named in full: the QML type registry reads it as written.)
class PanelPresenter : public orvane::agentui::PanelMotionSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::agentui::SummonPanel *panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(QVariantMap list READ listForView NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(bool fieldEnabled READ fieldEnabled NOTIFY changed)
    Q_PROPERTY(bool agentAvailable READ agentAvailable NOTIFY changed)
    Q_PROPERTY(bool sendWorking READ sendWorking NOTIFY changed)
    Q_PROPERTY(QVariantList history READ historyForView NOTIFY changed)
    Q_PROPERTY(QVariantMap context READ contextForView NOTIFY changed)
    Q_PROPERTY(QString runContent READ runContent NOTIFY changed)
    Q_PROPERTY(bool isRunWorking READ isRunWorking NOTIFY changed)
    Q_PROPERTY(QString animationKey READ animationKey NOTIFY changed)
    Q_PROPERTY(double listHeight READ listHeight WRITE setListHeight NOTIFY listHeightChanged)

public:
    explicit PanelPresenter(QObject *parent = nullptr);

    SummonPanel *panel() const { return m_panel; }
    void setPanel(SummonPanel *panel);

    QVariantMap listForView() const;
    QString placeholder() const;
    bool fieldEnabled() const;
    bool agentAvailable() const;
    bool sendWorking() const;
    QVariantList historyForView() const;
    QVariantMap contextForView() const;
    QString runContent() const;
    bool isRunWorking() const;
    QString animationKey() const;
    double listHeight() const { return m_panel ? m_panel->frames().listHeight : 0; }
    void setListHeight(double height);

    Q_INVOKABLE QStringList keycaps(const QString &shortcut) const { return keycapsOf(shortcut); }
    Q_INVOKABLE double maxBelowHeight(double belowHeight, double tallest) const;
    Q_INVOKABLE bool showsMore(double belowHeight, double tallest) const;
    Q_INVOKABLE QString pinTitle(bool pinned) const { return PanelHeaderWords::pinTitle(pinned); }

    // Presses.
    Q_INVOKABLE void type(const QString &text);
    Q_INVOKABLE void send();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void toggleList();
    Q_INVOKABLE void togglePin();
    Q_INVOKABLE void newChat();
    Q_INVOKABLE void openInOrvane();
    Q_INVOKABLE void showRun(const QString &id);
    Q_INVOKABLE void dropAttachment();
    Q_INVOKABLE void dropFile(const QUrl &file);
    // Files chosen with the add button or dropped on the request block; each is attached once.
    Q_INVOKABLE void attach(const QList<QUrl> &files);
    // "settings", "privacy", "feedback" or "support", from the chip's menu.
    Q_INVOKABLE void openPlace(const QString &place);
    Q_INVOKABLE void openSettings(const QString &address);
    // The row under the pointer becomes the lit one; a chosen row is carried out.
    Q_INVOKABLE void light(int row);
    Q_INVOKABLE void choose(int row);
    // A key pressed in the field, for the controller's key handler; whether it took it.
    Q_INVOKABLE bool key(int qtKey, int modifiers, const QString &text);

signals:
    void panelChanged();
    void changed();
    void listHeightChanged();

private:
    const machineui::RunState *run() const;
    bool mentioning() const; // the at-mention list may show

    QPointer<SummonPanel> m_panel;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace orvane::agentui
