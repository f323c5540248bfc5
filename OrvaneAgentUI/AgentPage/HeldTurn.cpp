/*
 * Holds its own copy of one run's state and derives the displayed words from that copy. Model
 * signals and input changes lead to evaluate(), which replaces the copy only while the page is
 * shown and signals only when it differs.
 */
#include "OrvaneAgentUI/AgentPage/HeldTurn.h"

#include "OrvaneAgentUI/AgentPage/TurnWords.h"
#include "OrvaneDesign/Page/PageShowing.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

namespace orvane::agentui {

HeldTurn::HeldTurn(QObject *parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
}

void HeldTurn::setNow(Now now)
{
    m_now = std::move(now);
    emit shownChanged();
}

void HeldTurn::setModel(machineui::RunModel *model)
{
    if (m_model == model)
        return;
    disconnect(m_watch);
    m_model = model;
    if (model)
        m_watch = connect(model, &machineui::RunModel::runsChanged, this, &HeldTurn::evaluate);
    emit inputsChanged();
    evaluate();
}

void HeldTurn::setRunID(const QString &id)
{
    const QUuid uuid(id);
    if (uuid == m_id)
        return;
    m_id = uuid;
    // Another run's state must not remain, even while the page is hidden and evaluate() returns
    // early.
    m_held.reset();
    emit inputsChanged();
    evaluate();
    // Signalled here as well, because evaluate() stays silent when the cleared state remains
    // empty.
    emit shownChanged();
}

void HeldTurn::setPageShown(bool shown)
{
    if (shown == m_pageShown)
        return;
    m_pageShown = shown;
    emit inputsChanged();
    evaluate();
}

void HeldTurn::setHome(const QString &home)
{
    if (home == m_home)
        return;
    m_home = home;
    emit inputsChanged();
    // The held state is unchanged, but files() depends on the home path.
    emit shownChanged();
}

void HeldTurn::evaluate()
{
    if (!m_pageShown)
        return; // hidden: keep what was shown last, or nothing
    const machineui::RunState *state = m_model ? m_model->run(m_id) : nullptr;
    std::optional<machineui::RunState> fresh
        = state ? std::optional<machineui::RunState>(*state) : std::nullopt;
    // Two empty values are equal too, so an unknown run causes no repeated signals. A run that the
    // model drops while the page is shown clears the copy.
    if (fresh == m_held)
        return;
    m_held = std::move(fresh);
    emit shownChanged();
}

QString HeldTurn::sentence() const
{
    return m_held ? turnWords::sentence(m_held->request) : QString();
}

QString HeldTurn::travelWords() const
{
    return m_held ? design::RequestTravel::id(m_held->request) : QString();
}

QStringList HeldTurn::files() const
{
    return m_held ? turnWords::requestFiles(m_held->request, m_home) : QStringList();
}

QString HeldTurn::originTitle() const
{
    const auto label = m_held ? turnWords::originLabel(*m_held) : std::nullopt;
    return label ? label->title : QString();
}

QString HeldTurn::originSymbol() const
{
    const auto label = m_held ? turnWords::originLabel(*m_held) : std::nullopt;
    return label ? label->symbol : QString();
}

QString HeldTurn::originAccessibleName() const
{
    const auto label = m_held ? turnWords::originLabel(*m_held) : std::nullopt;
    return label ? label->accessibleName : QString();
}

bool HeldTurn::startedLongAgo() const
{
    // Exactly 1000 ms still counts as new and 1001 ms does not. Passing time alone emits no
    // signal.
    return m_held && m_held->startedAt.isValid() && m_held->startedAt.msecsTo(m_now()) > 1000;
}

} // namespace orvane::agentui
