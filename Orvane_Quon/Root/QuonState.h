// The start-up phase the main window follows from the first moment of the process: starting while the
// live services are made, then once either ready (with the root model) or failed (with a sentence).
#pragma once

#include "Orvane_Quon/Root/QuonMenu.h"
#include "Orvane_Quon/Root/QuonWindowState.h"
#include "Orvane_Quon/Settings/SettingsStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::quon {

class QuonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes its start-up state.")
    // "starting", "ready" or "failed".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY phaseChanged)
    Q_PROPERTY(QObject *product READ product NOTIFY phaseChanged)

public:
    enum class Phase { starting, ready, failed };

    explicit QuonState(QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    QString phaseName() const;
    // The sentence of a failed start-up, exactly as it was given; empty otherwise.
    const QString &failure() const { return m_failure; }
    // The root model of a successful start-up; null otherwise.
    QObject *product() const { return m_product; }

    // The phase changes once: later calls are ignored, so a failure is final. Main thread only.
    void becomeReady(QObject *product);
    void fail(const QString &sentence);

signals:
    void phaseChanged();

private:
    Phase m_phase = Phase::starting;
    QString m_failure;
    QPointer<QObject> m_product;
};

// The least root model the ready screens need until the full one exists: the window's state alone,
// which reads whether the first-run welcome was seen (kept under "welcomed", false when absent; true
// when the settings file is there but could not be read for the moment) and shows no confirmation
// until one is shown.
class WelcomeProduct : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes its root model.")
    Q_PROPERTY(orvane::quon::QuonWindowState *window READ window CONSTANT)

public:
    // The store must outlive this object.
    explicit WelcomeProduct(SettingsStore &store, QObject *parent = nullptr);

    QuonWindowState *window() { return &m_window; }

private:
    QuonWindowState m_window;
};

// What QML reads of the running application (singleton `QuonApp`): its start-up state, and quitting.
class QuonApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvane::quon::QuonState *state READ state NOTIFY stateChanged)
    Q_PROPERTY(orvane::quon::QuonMenu *menu READ menu NOTIFY menuChanged)

public:
    static QuonApp &shared();
    static QuonApp *create(QQmlEngine *, QJSEngine *);

    QuonState *state() const { return m_state; }
    void setState(QuonState *state);
    // The main menu's commands, given by the application delegate.
    QuonMenu *menu() const { return m_menu; }
    void setMenu(QuonMenu *menu);

    // Ends the application.
    Q_INVOKABLE void quit();
    // A menu item's keys (an action's shortcut, "Ctrl+Alt+1" or a key sequence) as the desktop writes
    // them; empty without keys.
    Q_INVOKABLE static QString keyText(const QVariant &shortcut);

signals:
    void stateChanged();
    void menuChanged();

private:
    QuonApp() = default;
    QPointer<QuonState> m_state;
    QPointer<QuonMenu> m_menu;
};

} // namespace orvane::quon
