/*
 * Carries the start-up phase and gives QML the one object through which it reads that phase and
 * the menu. A QuonState leaves starting once, by becomeReady() or fail(), and sets its fields
 * before the single phaseChanged that announces them together.
 */
#include "Orvane_Quon/Root/QuonState.h"

#include "Orvane_Quon/Root/QuonMenu.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QQmlEngine>
#include <QThread>

namespace orvane::quon {

namespace {

void checkMainThread()
{
    // Passes when no application object exists yet, since there is no main thread to compare with.
    Q_ASSERT(!QCoreApplication::instance()
             || QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace

QuonState::QuonState(QObject *parent)
    : QObject(parent)
{
}

QString QuonState::phaseName() const
{
    switch (m_phase) {
    case Phase::starting:
        break;
    case Phase::ready:
        return QStringLiteral("ready");
    case Phase::failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("starting");
}

void QuonState::becomeReady(QObject *product)
{
    checkMainThread();
    // A null product leaves the phase at starting, so fail() can still follow.
    if (m_phase != Phase::starting || !product)
        return;
    m_phase = Phase::ready;
    m_product = product;
    emit phaseChanged();
}

void QuonState::fail(const QString &sentence)
{
    checkMainThread();
    if (m_phase != Phase::starting)
        return;
    m_phase = Phase::failed;
    m_failure = sentence;
    emit phaseChanged();
}

WelcomeProduct::WelcomeProduct(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_window(store)
{
}

QuonApp &QuonApp::shared()
{
    // Made on first use and never deleted, so no destructor runs at exit.
    static QuonApp *app = new QuonApp;
    return *app;
}

QuonApp *QuonApp::create(QQmlEngine *, QJSEngine *)
{
    QuonApp *app = &shared();
    // Without this the QML engine could take ownership and delete the shared object.
    QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    return app;
}

void QuonApp::setState(QuonState *state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void QuonApp::setMenu(QuonMenu *menu)
{
    if (m_menu == menu)
        return;
    m_menu = menu;
    emit menuChanged();
}

void QuonApp::quit()
{
    QCoreApplication::quit();
}

QString QuonApp::keyText(const QVariant &shortcut)
{
    // Text is read in the portable form; a value that converts to no key sequence gives empty
    // text.
    const QKeySequence keys = shortcut.typeId() == QMetaType::QString
        ? QKeySequence(shortcut.toString(), QKeySequence::PortableText)
        : shortcut.value<QKeySequence>();
    return keys.toString(QKeySequence::NativeText);
}

} // namespace orvane::quon
