/*
 * Feeds the knowledge page from the index service. The flows are coroutines that await the
 * service, store what came back as the summary or the outcome sentence, and emit one shared signal
 * on which the page's texts and rows are computed afresh. The change stream doubles as the mark
 * that the page is shown: it is set when following starts and cleared when the page goes. A flow
 * may outlive this object, so members are touched after a wait only once a guard pointer has shown
 * that the object still exists.
 */
#include "OrvaneAgentUI/Knowledge/KnowledgePageState.h"

#include "OrvaneAgentUI/Knowledge/KnowledgeWords.h"
#include "OrvaneAgentUI/Settings/ConnectionsModel.h"
#include "OrvaneDesign/Chrome/OffScreenCapture.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QGuiApplication>
#include <QPointer>

namespace orvane::agentui {

// The first summary is copied from m_options and not from the parameter, which has been moved from
// by then. This relies on m_options being declared before m_summary.
KnowledgePageState::KnowledgePageState(KnowledgeProviding &knowledge, Options options, QObject *parent)
    : QObject(parent)
    , m_knowledge(knowledge)
    , m_options(std::move(options))
    , m_summary(m_options.summary)
{
    if (m_options.connections)
        connect(m_options.connections, &ConnectionsModel::statesChanged, this, &KnowledgePageState::changed);
    if (m_options.connections)
        connect(m_options.connections, &ConnectionsModel::askingChanged, this, &KnowledgePageState::changed);
    // The cast gives null under a plain core application or none, and then nothing is connected.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // A hidden page has no stream, so coming back to the front costs it no reading.
            if (state == Qt::ApplicationActive && m_changes) {
                [[maybe_unused]] QCoro::Task<> running = readAgain();
            }
        });
}

KnowledgePageState::~KnowledgePageState()
{
    disappear();
}

QString KnowledgePageState::headingLine() const
{
    return KnowledgeWords::headingLine(m_summary, m_options.locale());
}

QString KnowledgePageState::storageLine() const
{
    return KnowledgeWords::storageLine(m_summary, m_options.locale());
}

QString KnowledgePageState::eraseDetail() const
{
    // An outcome sentence takes the place of the standing explanation. A new summary does not
    // remove it; only a source change that succeeds does.
    return m_said ? *m_said : KnowledgeWords::eraseLine(m_summary, m_options.erasesHealthRecord);
}

bool KnowledgePageState::canErase() const
{
    return KnowledgeWords::canErase(m_summary);
}

QString KnowledgePageState::eraseTitle() const
{
    return KnowledgeWords::eraseTitle(m_summary, m_options.locale());
}

QString KnowledgePageState::eraseMessage() const
{
    return KnowledgeWords::eraseMessage(m_summary, m_options.erasesHealthRecord);
}

void KnowledgePageState::setAsksToErase(bool asks)
{
    if (asks == m_asksToErase)
        return;
    m_asksToErase = asks;
    emit asksToEraseChanged();
}

// Returned by value, so one call to rows() judges all its sources by the same snapshot.
std::optional<QHash<Connection, ConnectionState>> KnowledgePageState::connectionStates() const
{
    if (!m_options.connections)
        return std::nullopt;
    return m_options.connections->states();
}

QVariantList KnowledgePageState::rows() const
{
    const QLocale locale = m_options.locale();
    const WhenWords words(m_options.zone(), locale);
    const auto connections = connectionStates();
    const bool asking = m_options.connections && m_options.connections->isAsking();
    QVariantList rows;
    for (const KnowledgeSourceState &state : KnowledgeWords::sourceRows(m_summary)) {
        const SourceAccess access = KnowledgeWords::access(state, connections);
        const std::optional<Connection> connection = knowledgeSource::connection(state.source);
        // A source not asked for yet keeps a working switch, because flipping it is what starts
        // the asking. While a request is open, every switch is disabled.
        const bool usable = access == SourceAccess::available || access == SourceAccess::notAsked;
        QString control = QStringLiteral("switch");
        QString help;
        // The capture case is tested first, so a picture never shows the settings control, even
        // for a source whose connection is turned off.
        if (design::OffScreenCapture::isActive()) {
            control = QStringLiteral("captured");
        } else if (access == SourceAccess::turnedOff && connection && m_options.connections) {
            control = QStringLiteral("settings");
            help = QStringLiteral("Opens ") + connection::name(*connection) + QStringLiteral(" in Settings");
        }
        rows.append(QVariantMap {
            { QStringLiteral("source"), toString(state.source) },
            { QStringLiteral("title"), KnowledgeWords::title(state.source) },
            { QStringLiteral("symbol"), KnowledgeWords::symbol(state.source) },
            { QStringLiteral("detail"),
              KnowledgeWords::sourceDetail(state, access == SourceAccess::notAsked, locale, words) },
            { QStringLiteral("dimmed"), access == SourceAccess::unavailable },
            { QStringLiteral("control"), control },
            { QStringLiteral("isOn"), state.isOn },
            { QStringLiteral("enabled"), usable && !asking },
            { QStringLiteral("help"), help },
        });
    }
    return rows;
}

void KnowledgePageState::showSummary(KnowledgeSummary summary)
{
    // An equal summary emits nothing, which spares the page from rebuilding its rows after a
    // reading that found no difference.
    if (m_summary == summary)
        return;
    m_summary = std::move(summary);
    emit changed();
}

void KnowledgePageState::setSaid(std::optional<QString> said)
{
    if (m_said == said)
        return;
    m_said = std::move(said);
    emit changed();
}

QCoro::Task<> KnowledgePageState::readSummary()
{
    QPointer<KnowledgePageState> guard(this);
    KnowledgeSummary summary = co_await m_knowledge.summary();
    if (guard)
        showSummary(std::move(summary));
}

QCoro::Task<> KnowledgePageState::followIndex()
{
    QPointer<KnowledgePageState> guard(this);
    // Asked for before anything is awaited, so that a change made meanwhile still leads to a reading.
    auto changes = std::make_shared<EveryValueStream<Done>>(m_knowledge.changes());
    // Set before the first wait, so a second appear() already sees it and starts no second
    // follower. The loop below uses its own pointer, so it stays with this stream even if the page
    // is hidden and shown again with a new one.
    m_changes = changes;
    if (QPointer<ConnectionsModel> connections = m_options.connections) {
        co_await connections->refresh();
        if (!guard)
            co_return;
    }
    co_await readSummary();
    while (guard) {
        const std::optional<Done> event = co_await changes->next();
        // No value means that the stream has ended. The next event is awaited only after the
        // reading for the last one is done, so readings in this loop do not overlap.
        if (!event || !guard)
            co_return;
        co_await readSummary();
    }
}

QCoro::Task<> KnowledgePageState::readAgain()
{
    QPointer<KnowledgePageState> guard(this);
    if (QPointer<ConnectionsModel> connections = m_options.connections) {
        co_await connections->refresh();
        if (!guard)
            co_return;
    }
    co_await readSummary();
}

QCoro::Task<> KnowledgePageState::eraseIndex()
{
    QPointer<KnowledgePageState> guard(this);
    const Expected<qint64, KnowledgeFailure> erased = co_await m_knowledge.erase();
    if (!guard)
        co_return;
    // Failure leaves a sentence too. The summary is read again in both cases, so the page shows
    // what the index reports and not what the erase was expected to leave.
    setSaid(erased ? KnowledgeWords::erased(*erased, m_options.locale())
                   : KnowledgeWords::eraseFailed(erased.error().message));
    co_await readSummary();
}

// The state is taken by value because flip() passes an element of a temporary list, which is gone
// once this coroutine first waits and control returns there.
QCoro::Task<> KnowledgePageState::changeSource(KnowledgeSourceState state, bool isOn)
{
    QPointer<KnowledgePageState> guard(this);
    const std::optional<Connection> connection = knowledgeSource::connection(state.source);
    if (isOn && connection && KnowledgeWords::access(state, connectionStates()) == SourceAccess::notAsked) {
        // Not null here: access() answers notAsked only when it is given connection states, and
        // those exist only with a model.
        QPointer<ConnectionsModel> connections = m_options.connections;
        co_await connections->connect(*connection);
        if (!guard || !connections)
            co_return;
        const auto entry = connections->states().constFind(*connection);
        // Without a connection after asking, the service is never told to turn the source on; the
        // page only reads the summary again.
        if (entry == connections->states().cend() || entry->kind != ConnectionState::Kind::connected) {
            co_await readSummary();
            co_return;
        }
    }
    co_await applySource(state.source, isOn);
}

QCoro::Task<> KnowledgePageState::applySource(KnowledgeSource source, bool isOn)
{
    QPointer<KnowledgePageState> guard(this);
    // Taken as a local so that the update below can run without touching this object. If the page
    // goes during the reading before it, a source just turned on is still updated.
    KnowledgeProviding &knowledge = m_knowledge;
    const Expected<Done, KnowledgeFailure> set = co_await knowledge.setSource(source, isOn);
    if (!guard)
        co_return;
    if (!set) {
        setSaid(set.error().message);
        co_await readSummary();
        co_return;
    }
    // Clears the sentence of an earlier erase or failure.
    setSaid(std::nullopt);
    // The first reading shows the new switch position at once; the one after the update shows what
    // was then indexed.
    co_await readSummary();
    if (isOn)
        co_await knowledge.update();
    if (guard)
        co_await readSummary();
}

void KnowledgePageState::appear()
{
    if (m_changes)
        return;
    [[maybe_unused]] QCoro::Task<> running = followIndex();
}

void KnowledgePageState::disappear()
{
    // The member is emptied before the cancel, so a repeated call, such as the destructor's after
    // the page was hidden, does nothing. Emptying alone would not end the stream, since
    // followIndex() holds a pointer to it as well.
    if (const std::shared_ptr<EveryValueStream<Done>> changes = std::exchange(m_changes, nullptr))
        changes->cancel();
}

void KnowledgePageState::erase()
{
    [[maybe_unused]] QCoro::Task<> running = eraseIndex();
}

void KnowledgePageState::flip(const QString &source, bool isOn)
{
    const std::optional<KnowledgeSource> known = fromString<KnowledgeSource>(source);
    if (!known)
        return;
    // Searches the same rows the page was given, so flips work before the first summary too. A
    // name that is unknown or not listed is ignored.
    for (const KnowledgeSourceState &state : KnowledgeWords::sourceRows(m_summary))
        if (state.source == *known) {
            [[maybe_unused]] QCoro::Task<> running = changeSource(state, isOn);
            return;
        }
}

void KnowledgePageState::openSettingsFor(const QString &source)
{
    const std::optional<KnowledgeSource> known = fromString<KnowledgeSource>(source);
    const std::optional<Connection> connection = known ? knowledgeSource::connection(*known) : std::nullopt;
    // Does nothing for an unknown name, for a source that needs no connection, or without a
    // connections model.
    if (connection && m_options.connections)
        m_options.connections->openSettings(*connection);
}

} // namespace orvane::agentui
