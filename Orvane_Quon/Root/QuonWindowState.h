// The main window's own state, which its views and the menus share: the page in front (and whether
// Home was made), the sidebar as the user chose it and as the window's width allows, the question
// waiting for an answer, the confirmation on screen, whether the welcome was seen, and whether the
// window can be seen and the menu bar panel is open. The root model (`QuonProduct`) holds one and
// follows its changes. Main thread only.
#pragma once

#include "Orvane_Quon/Settings/SettingsStore.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QVariant>
#include <qqmlintegration.h>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

namespace orvane::design {
struct Confirmation;
}

namespace orvane::quon {

// The pages of the main window, in the sidebar's and the Go menu's order.
enum class QuonPage { home, health, storage, privacy, settings };

inline constexpr QuonPage allQuonPages[]
    = { QuonPage::home, QuonPage::health, QuonPage::storage, QuonPage::privacy, QuonPage::settings };

// The page's name in QML and in the menus' represented objects ("home", "health", …).
QString quonPageName(QuonPage page);
// The page of a name; none for any other string.
std::optional<QuonPage> quonPageNamed(const QString &name);

class QuonWindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root model makes the window's state.")
    Q_PROPERTY(QString page READ pageName NOTIFY pageChanged)
    Q_PROPERTY(bool homeMade READ homeMade NOTIFY homeMadeChanged)
    Q_PROPERTY(bool welcomed READ welcomed WRITE setWelcomed NOTIFY welcomedChanged)
    Q_PROPERTY(QVariant confirmation READ confirmation NOTIFY confirmationChanged)
    Q_PROPERTY(QVariant question READ question NOTIFY questionChanged)
    Q_PROPERTY(bool sidebarShown READ sidebarShown WRITE setSidebarShown NOTIFY sidebarShownChanged)
    Q_PROPERTY(bool windowVisible READ windowVisible WRITE setWindowVisible NOTIFY windowVisibleChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen WRITE setPanelOpen NOTIFY panelOpenChanged)

public:
    // Below this window width the sidebar gives way to the page; it comes back from `sidebarReturnWidth`
    // on, so a width between the two never makes it flicker.
    static constexpr double sidebarHideWidth = 876;
    static constexpr double sidebarReturnWidth = 900;
    static constexpr std::chrono::milliseconds confirmationTime { 4000 };

    // Reads whether the welcome was seen from `store` (seen when the store's file could not be read for
    // the moment), which it writes again with every change; Home is in front and made.
    explicit QuonWindowState(SettingsStore &store, QObject *parent = nullptr);
    ~QuonWindowState() override;

    QuonPage page() const { return m_page; }
    QString pageName() const { return quonPageName(m_page); }
    bool homeMade() const { return m_homeMade; }
    // Brings a page to the front; Home, once shown, is made for good.
    void setPage(QuonPage page);
    // The same by the page's name; an unknown name changes nothing.
    Q_INVOKABLE void showPage(const QString &name);

    bool welcomed() const { return m_welcomed; }
    // Stores the value every time it is set; notifies only a change.
    void setWelcomed(bool welcomed);

    // The confirmation on screen: a map of its "text", "symbol" and "id"; none when nothing shows.
    QVariant confirmation() const;
    // Shows a confirmation, replacing the one on screen, and hides it after `confirmationTime`.
    void show(const design::Confirmation &confirmation);

    // The question waiting for the user's answer: a map of "title", "message", "confirm" (the first
    // button's words) and "destructive"; none when nothing is asked.
    QVariant question() const;
    // Asks a question; the future gives true exactly when the user chose the first button. A question
    // asked while another waits answers that one with no; once questions are refused, it is no at once.
    QFuture<bool> ask(const QString &title, const QString &message, const QString &confirm,
                      bool destructive = false);
    // The user's answer to the question on screen; nothing when none is asked.
    Q_INVOKABLE void answerQuestion(bool confirmed);
    // The application ends: the waiting question is answered no, and every later one at once.
    void refuseQuestions();

    bool sidebarShown() const { return m_sidebarShown; }
    // The user's own choice: the sidebar stays as chosen until the user or the width changes it.
    void setSidebarShown(bool shown);
    // Fits the sidebar to the window's width: hides it when the window gets narrower than
    // `sidebarHideWidth`, and brings back only a sidebar hidden that way once the width reaches
    // `sidebarReturnWidth`. A width of zero or less changes nothing.
    Q_INVOKABLE void layoutForWidth(double width);

    // Whether the main window can be seen, and whether the menu bar panel is open: the root model
    // samples the live readings while either is true.
    bool windowVisible() const { return m_windowVisible; }
    void setWindowVisible(bool visible);
    bool panelOpen() const { return m_panelOpen; }
    void setPanelOpen(bool open);

signals:
    void pageChanged();
    void homeMadeChanged();
    void welcomedChanged();
    void confirmationChanged();
    void questionChanged();
    void sidebarShownChanged();
    void windowVisibleChanged();
    void panelOpenChanged();

private:
    SettingsStore &m_store;
    QuonPage m_page = QuonPage::home;
    bool m_homeMade = true;
    bool m_welcomed = false;
    bool m_sidebarShown = true;
    bool m_sidebarHiddenForRoom = false;
    bool m_windowVisible = true;
    bool m_panelOpen = false;
    bool m_refusesQuestions = false;
    std::optional<QVariantMap> m_confirmation;
    QTimer *m_confirmationTimer;
    std::optional<QVariantMap> m_question;
    std::shared_ptr<QPromise<bool>> m_answer;
};

} // namespace orvane::quon
