/*
 * Turns the running agents of the latest sample into card texts, and those into rows for QML.
 * agentCards() takes the time, the locale and the refusal check as arguments and keeps nothing;
 * update() supplies them and rebuilds all rows when the sample, the model or the page state
 * changes. The history chart is drawn from the model on request. Actions on a session arrive as an
 * agent id and a pid, which are looked up in the sample of that moment, not in the rows.
 */
#include "OrvaneMachineUI/ActivityPanel/AgentCards.h"

#include "OrvaneDesign/Chart/ChartKit.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"

#include <QPointF>

#include <cmath>
#include <limits>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// The share of `cores` whole cores that a percentage of one core is; above all of them, or not a
// number, it is the whole processor.
double agentCardsShare(double percentOfOneCore, int cores)
{
    // 250 % of one core on 8 cores is 250 / 800 = 0.3125. A core count of 0 or less is taken as 1,
    // which keeps the division defined.
    const double share = percentOfOneCore / (100.0 * std::max(1, cores));
    // The comparison is false for NaN, which therefore ends as 1; std::min(share, 1.0) would pass
    // NaN on.
    return share < 1 ? share : 1;
}

QString agentCardsMemory(quint64 bytes, const QLocale &locale)
{
    // Capped at the largest qint64, so that a larger unsigned figure cannot turn negative in a
    // signed conversion.
    return OrvaneFormat::memory(std::min<quint64>(bytes, std::numeric_limits<qint64>::max()), locale);
}

QVariantMap agentCardsMap(const AgentSessionFacts &facts)
{
    return { { QStringLiteral("pid"), facts.pid },
             { QStringLiteral("title"), facts.title },
             { QStringLiteral("subtitle"), facts.subtitle },
             { QStringLiteral("now"), facts.now },
             { QStringLiteral("average"), facts.average },
             { QStringLiteral("memory"), facts.memory },
             { QStringLiteral("energy"), facts.energy },
             { QStringLiteral("refusal"), facts.refusal.value_or(QString()) } };
}

} // namespace

QString agentShareText(double share, const QLocale &locale)
{
    return shareText(share < 1 ? share : 1, locale);
}

// Averages over the whole life of the session, not the latest reading: 90 s of processor time in
// the 60 s since the start is 150 % of one core, and on 4 cores a share of 0.375. Without a start
// time there is nothing to divide by, hence the dash.
QString sessionAverageText(const AgentSession &session, int cores, const QDateTime &now,
                           const QLocale &locale)
{
    if (!session.root.started)
        return QStringLiteral("—");
    // At least one second, so a session started just now, or after now by the clock, divides by
    // neither zero nor a negative time.
    const double elapsed = std::max(double(session.root.started->msecsTo(now)) / 1000.0, 1.0);
    const double average = session.cpuSeconds() / elapsed * 100;
    return agentShareText(agentCardsShare(average, cores), locale);
}

// Watts come first, the energy impact stands in when there are none, and a dash means there is
// neither.
QString sessionEnergyText(const AgentSession &session, const QLocale &locale)
{
    if (const std::optional<double> watts = session.watts())
        return OrvaneFormat::figure(*watts, 1, locale) + QStringLiteral(" W");
    if (const std::optional<double> impact = session.energyImpact())
        return formatPercentFigure(1, *impact, locale);
    return QStringLiteral("—");
}

// Gives one card per agent in the same order, even for an agent without sessions, because update()
// pairs cards with agents by index. refusal is called for each session, so it must hold a
// function; an empty std::function throws.
QList<AgentCardFacts> agentCards(const QList<RunningAgent> &agents, int cores, const QDateTime &now,
                                 const QLocale &locale,
                                 const std::function<std::optional<QString>(const AgentSession &)> &refusal)
{
    QList<AgentCardFacts> cards;
    cards.reserve(agents.size());
    for (const RunningAgent &agent : agents) {
        AgentCardFacts card { agent.id,
                              agent.name,
                              agent.about,
                              agentShareText(agentCardsShare(agent.cpuPercent(), cores), locale)
                                  + QStringLiteral(" of the processor"),
                              agentCardsMemory(agent.memoryBytes(), locale) + QStringLiteral(" of memory"),
                              {} };
        for (const AgentSession &session : agent.sessions) {
            card.sessions.append({ session.root.pid,
                                   QStringLiteral("Session · PID ") + QString::number(session.root.pid),
                                   processesText(session.processes.size()) + QStringLiteral(" · running ")
                                       + formatTimeSince(session.root.started, now),
                                   agentShareText(agentCardsShare(session.cpuPercent(), cores), locale),
                                   sessionAverageText(session, cores, now, locale),
                                   agentCardsMemory(session.memoryBytes(), locale),
                                   sessionEnergyText(session, locale), refusal(session) });
        }
        cards.append(card);
    }
    return cards;
}

AgentsViewState::AgentsViewState(QObject *parent)
    : QObject(parent)
{
}

AgentsViewState::AgentsViewState(CheckupModel &model, QLocale locale, std::function<QDateTime()> now,
                                 QObject *parent)
    : QObject(parent)
    , m_locale(std::move(locale))
    , m_now(std::move(now))
{
    // The clock is set before this, as setModel() ends in update(), which may call m_now().
    setModel(&model);
}

void AgentsViewState::setModel(CheckupModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (model) {
        connect(model, &CheckupModel::sampleChanged, this, &AgentsViewState::update);
        // Passed straight on, since chart() and hasHistory() read the model themselves; a new
        // sample needs update() because the rows are stored.
        connect(model, &CheckupModel::agentHistoryChanged, this, &AgentsViewState::historyChanged);
    }
    emit modelChanged();
    emit historyChanged();
    update();
}

void AgentsViewState::setPageState(CheckupPageState *pageState)
{
    if (m_pageState == pageState)
        return;
    m_pageState = pageState;
    emit pageStateChanged();
    // The app icons are worked out into the rows, so another page state needs them rebuilt.
    update();
}

void AgentsViewState::update()
{
    QVariantList cards;
    const std::optional<ActivitySample> *sample = m_model ? &m_model->sample() : nullptr;
    // Without a model, a sample or agents in it the list stays empty but still goes to setRows()
    // below, so that no earlier cards are left standing.
    if (sample && *sample && (*sample)->agents) {
        const QList<RunningAgent> &agents = (*sample)->agents->agents;
        const ActivityProviding &activity = m_model->activity();
        const QList<AgentCardFacts> facts = agentCards(
            agents, m_model->activeCores(), m_now(), m_locale,
            [&activity](const AgentSession &session) { return activity.refusalToQuitSession(session); });
        for (qsizetype i = 0; i < facts.size(); ++i) {
            const AgentCardFacts &card = facts[i];
            const RunningAgent &agent = agents[i];
            QVariantList sessions;
            for (const AgentSessionFacts &session : card.sessions)
                sessions.append(agentCardsMap(session));
            // The icon of the installed app that the agent's program belongs to, else its first
            // session's process.
            QString appIcon;
            // Sessions without a program path are passed over, and the first one with an app found
            // ends the search. Without a page state the icon stays empty.
            for (const AgentSession &session : agent.sessions) {
                if (m_pageState && session.root.path)
                    appIcon = m_pageState->programApp(*session.root.path);
                if (!appIcon.isEmpty())
                    break;
            }
            // Stays an invalid QVariant for an agent without sessions, which QML sees as
            // undefined.
            QVariant root;
            if (!agent.sessions.isEmpty()) {
                const ProcessRow &row = agent.sessions.first().root;
                root = QVariantMap { { QStringLiteral("pid"), row.pid },
                                     { QStringLiteral("name"), row.name },
                                     { QStringLiteral("app"), row.app.value_or(QString()) },
                                     { QStringLiteral("kind"), toString(row.kind) } };
            }
            cards.append(QVariantMap { { QStringLiteral("id"), card.id },
                                       { QStringLiteral("name"), card.name },
                                       { QStringLiteral("about"), card.about },
                                       { QStringLiteral("share"), card.share },
                                       { QStringLiteral("memory"), card.memory },
                                       { QStringLiteral("appIcon"), appIcon },
                                       { QStringLiteral("root"), root },
                                       { QStringLiteral("sessions"), sessions } });
        }
    }
    m_cards.setRows(std::move(cards));
    emit cardsChanged();
}

QString AgentsViewState::headline() const
{
    if (!m_model)
        return {};
    const std::optional<ActivitySample> &sample = m_model->sample();
    return formatAgentsLine(sample ? sample->agents : std::nullopt, m_locale);
}

QString AgentsViewState::load() const
{
    if (!m_model || !m_model->sample() || !m_model->sample()->agents)
        return {};
    const AgentLoad load = m_model->sample()->agents->load;
    return load == AgentLoad::none ? QString() : toString(load);
}

// A non-empty load() has already shown that the model, the sample and its agents are there, so
// they are read without further checks.
QString AgentsViewState::loadTitle() const
{
    return load().isEmpty() ? QString() : title(m_model->sample()->agents->load);
}

bool AgentsViewState::hasHistory() const
{
    return m_model && !m_model->agentHistory().isEmpty();
}

QVariantMap AgentsViewState::chart(double width, double height) const
{
    // A fixed scale of 0 to 100 percent, turned over because y grows downwards. The ticks come
    // back even with no history.
    const design::Chart::Scale y { 0, 100, height, 0 };
    QVariantList ticks;
    for (const int value : { 0, 50, 100 })
        ticks.append(QVariantMap { { QStringLiteral("y"), y(value) },
                                   { QStringLiteral("label"), QString(QString::number(value) + u'%') } });
    QVariantList area;
    if (m_model && !m_model->agentHistory().isEmpty()) {
        const QList<AgentPoint> &history = m_model->agentHistory();
        // Time runs in seconds from the first point, so points at 10:00:00 and 10:00:30 become 0
        // and 30, and a processor share of 0.25 becomes 25. The last point sets the right edge, so
        // the history must be in time order.
        const QDateTime first = history.first().date;
        QList<design::Chart::Sample> samples;
        samples.reserve(history.size());
        for (const AgentPoint &point : history)
            samples.append({ double(first.msecsTo(point.date)) / 1000.0, point.processor * 100 });
        const design::Chart::Scale x { 0, samples.last().x, 0, width };
        for (const QPointF &point : design::Chart::area(samples, x, y, 0))
            area.append(point);
    }
    return { { QStringLiteral("ticks"), ticks }, { QStringLiteral("area"), area } };
}

// The pointer leads into the model's sample and holds only until that is replaced, so callers must
// not keep it.
const RunningAgent *AgentsViewState::agentWithId(const QString &id) const
{
    if (!m_model || !m_model->sample() || !m_model->sample()->agents)
        return nullptr;
    for (const RunningAgent &agent : m_model->sample()->agents->agents)
        if (agent.id == id)
            return &agent;
    return nullptr;
}

// Does nothing when the agent or the session has left the sample since its card was drawn.
void AgentsViewState::endSession(const QString &agentId, int pid, bool force)
{
    const RunningAgent *agent = agentWithId(agentId);
    if (!agent)
        return;
    for (const AgentSession &session : agent->sessions) {
        if (session.id() == pid) {
            // The model may replace the sample while it asks; keep what is asked about.
            const RunningAgent asked = *agent;
            const AgentSession chosen = session;
            m_model->askToQuitSession(chosen, asked, force);
            // The loop must not go on: agent and session may refer to a sample that is no longer
            // there.
            return;
        }
    }
}

void AgentsViewState::showSession(const QString &agentId, int pid)
{
    if (const RunningAgent *agent = agentWithId(agentId))
        for (const AgentSession &session : agent->sessions)
            if (session.id() == pid) {
                // The session is shown through its root process; an ActivityPanelState on the same
                // model takes it up through detailChanged.
                m_model->setDetail(session.root);
                return;
            }
}

} // namespace orvane::machineui
