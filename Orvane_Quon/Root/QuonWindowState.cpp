/*
 * Keeps what the main window shows and signals each part's changes to the views. Only the welcome
 * is written through to the settings store. One question is open at a time: ask() hands out a
 * future, and answerQuestion() settles it, whether through the user's choice, a newer question or
 * the end of the window state.
 */
#include "Orvane_Quon/Root/QuonWindowState.h"

#include "OrvaneDesign/Page/FileCommands.h"

#include <QTimer>

namespace orvane::quon {

QString quonPageName(QuonPage page)
{
    switch (page) {
    case QuonPage::home:
        break;
    case QuonPage::health:
        return QStringLiteral("health");
    case QuonPage::storage:
        return QStringLiteral("storage");
    case QuonPage::privacy:
        return QStringLiteral("privacy");
    case QuonPage::settings:
        return QStringLiteral("settings");
    }
    return QStringLiteral("home");
}

// The reverse of quonPageName(), by trying each entry of allQuonPages. An unknown name gives
// nothing, and showPage() then leaves the page as it is.
std::optional<QuonPage> quonPageNamed(const QString &name)
{
    for (const QuonPage page : allQuonPages) {
        if (quonPageName(page) == name)
            return page;
    }
    return std::nullopt;
}

QuonWindowState::QuonWindowState(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    // A settings file that is there but could not be read for the moment is no first run: what it holds
    // is not known, and the welcome is not shown again over it.
    , m_welcomed(store.boolValue(settingsKey::welcomed).value_or(store.isUnread()))
    , m_confirmationTimer(new QTimer(this))
{
    m_confirmationTimer->setSingleShot(true);
    connect(m_confirmationTimer, &QTimer::timeout, this, [this] {
        m_confirmation.reset();
        emit confirmationChanged();
    });
}

QuonWindowState::~QuonWindowState()
{
    // An open question is answered with false, so whoever waits on its future is not left waiting.
    refuseQuestions();
}

void QuonWindowState::setPage(QuonPage page)
{
    if (page != m_page) {
        m_page = page;
        emit pageChanged();
    }
    // Tested apart from the page change, so asking for Home while it is already the page still
    // marks it made. setPage() never clears the flag.
    if (m_page == QuonPage::home && !m_homeMade) {
        m_homeMade = true;
        emit homeMadeChanged();
    }
}

void QuonWindowState::showPage(const QString &name)
{
    if (const auto page = quonPageNamed(name))
        setPage(*page);
}

void QuonWindowState::setWelcomed(bool welcomed)
{
    // Stored before the comparison: m_welcomed may be true only because the file was unread, and
    // returning first would leave the value unwritten.
    m_store.setBool(welcomed, settingsKey::welcomed);
    if (m_welcomed == welcomed)
        return;
    m_welcomed = welcomed;
    emit welcomedChanged();
}

QVariant QuonWindowState::confirmation() const
{
    return m_confirmation ? QVariant(*m_confirmation) : QVariant();
}

void QuonWindowState::show(const design::Confirmation &confirmation)
{
    m_confirmation = QVariantMap { { QStringLiteral("text"), confirmation.text },
                                   { QStringLiteral("symbol"), confirmation.symbol },
                                   { QStringLiteral("id"), confirmation.id } };
    // Starting a running timer begins it anew, so a second confirmation gets its full time.
    m_confirmationTimer->start(confirmationTime);
    emit confirmationChanged();
}

QVariant QuonWindowState::question() const
{
    return m_question ? QVariant(*m_question) : QVariant();
}

QFuture<bool> QuonWindowState::ask(const QString &title, const QString &message, const QString &confirm,
                                   bool destructive)
{
    // A question still open is answered with false first, since m_answer holds a single promise.
    answerQuestion(false);
    auto answer = std::make_shared<QPromise<bool>>();
    answer->start();
    QFuture<bool> future = answer->future();
    // The future comes back already finished with false, and no question is shown.
    if (m_refusesQuestions) {
        answer->addResult(false);
        answer->finish();
        return future;
    }
    m_answer = std::move(answer);
    m_question = QVariantMap { { QStringLiteral("title"), title },
                               { QStringLiteral("message"), message },
                               { QStringLiteral("confirm"), confirm },
                               { QStringLiteral("destructive"), destructive } };
    emit questionChanged();
    return future;
}

void QuonWindowState::answerQuestion(bool confirmed)
{
    if (!m_answer)
        return;
    // Taken out before anything is signalled, so a second answer finds no question. The local
    // pointer keeps the promise alive until finish().
    const std::shared_ptr<QPromise<bool>> answer = std::move(m_answer);
    m_answer.reset();
    m_question.reset();
    emit questionChanged();
    answer->addResult(confirmed);
    answer->finish();
}

void QuonWindowState::refuseQuestions()
{
    // Set before the answer, so code that resumes on it and asks again is refused.
    m_refusesQuestions = true;
    answerQuestion(false);
}

void QuonWindowState::setSidebarShown(bool shown)
{
    // Cleared even when nothing else changes: once the user has chosen, a wider window does not
    // bring back a sidebar they hid.
    m_sidebarHiddenForRoom = false;
    if (m_sidebarShown == shown)
        return;
    m_sidebarShown = shown;
    emit sidebarShownChanged();
}

void QuonWindowState::layoutForWidth(double width)
{
    if (width <= 0)
        return;
    // Only a sidebar hidden here for lack of room returns by itself, and only from
    // sidebarReturnWidth on; hiding follows sidebarHideWidth.
    if (width < sidebarHideWidth && m_sidebarShown) {
        m_sidebarShown = false;
        m_sidebarHiddenForRoom = true;
        emit sidebarShownChanged();
    } else if (width >= sidebarReturnWidth && !m_sidebarShown && m_sidebarHiddenForRoom) {
        m_sidebarShown = true;
        m_sidebarHiddenForRoom = false;
        emit sidebarShownChanged();
    }
}

void QuonWindowState::setWindowVisible(bool visible)
{
    if (m_windowVisible == visible)
        return;
    m_windowVisible = visible;
    emit windowVisibleChanged();
}

void QuonWindowState::setPanelOpen(bool open)
{
    if (m_panelOpen == open)
        return;
    m_panelOpen = open;
    emit panelOpenChanged();
}

} // namespace orvane::quon
