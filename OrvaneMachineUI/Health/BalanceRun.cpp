/*
 * Sends balance requests through the run model and keeps what the page shows of the latest run.
 * Signals of the model lead to reread, which derives reply, phase and score afresh from the last
 * run of the thread. The score reaches the vitals model from reread or from setVitals, whichever
 * comes later.
 */
#include "OrvaneMachineUI/Health/BalanceRun.h"

#include "OrvaneMachineUI/Health/HealthPage.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

namespace orvane::machineui {

BalanceRun::BalanceRun(QObject *parent)
    : QObject(parent)
{
}

void BalanceRun::setModel(RunModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // Forgets the old model's state; otherwise changing from a working model to an idle one would
    // pass for a run that just ended.
    m_wasWorking.reset();
    if (model) {
        connect(model, &RunModel::runsChanged, this, &BalanceRun::reread);
        connect(model, &RunModel::threadChanged, this, &BalanceRun::reread);
        connect(model, &RunModel::isWorkingChanged, this, &BalanceRun::reread);
    }
    emit modelChanged();
    reread();
}

void BalanceRun::setVitals(VitalsModel *vitals)
{
    if (m_vitals == vitals)
        return;
    m_vitals = vitals;
    emit modelChanged();
    // Hands over a score that was read before there was a vitals model to take it.
    if (m_vitals && m_balanced)
        m_vitals->settleScore(int(*m_balanced));
}

bool BalanceRun::isWorking() const
{
    return m_model && m_model->isWorking();
}

const RunState *BalanceRun::lastRun() const
{
    if (!m_model || m_model->thread().isEmpty())
        return nullptr;
    return m_model->run(m_model->thread().last());
}

bool BalanceRun::busy() const
{
    const RunState *last = lastRun();
    return isWorking() && !(last && last->waitingQuestion());
}

bool BalanceRun::replyShows(const RunState &run)
{
    return run.receipt || run.endedWithoutReceipt || !run.questions.isEmpty() || !run.shown.isEmpty();
}

bool BalanceRun::endedWell(const RunState &run)
{
    if (!run.hasEnded() || !run.receipt)
        return false;
    const Outcome outcome = run.receipt->outcome;
    return outcome == Outcome::answered || outcome == Outcome::completed || outcome == Outcome::partial;
}

std::optional<qint64> BalanceRun::balancedAfter(const RunState &run)
{
    QList<LoadBalanced> shown;
    for (const RunState::Shown &result : run.shown) {
        if (const LoadBalanced *balanced = result.result.loadBalanced())
            shown.append(*balanced);
    }
    return HealthBalance::balancedAfter(shown);
}

void BalanceRun::ask()
{
    if (!m_model)
        return;
    // While a run works, the request joins its conversation instead of leaving it.
    if (!m_model->isWorking())
        m_model->newConversation();
    m_model->ask(HealthBalance::request);
}

void BalanceRun::reread()
{
    const RunState *last = lastRun();
    const bool working = isWorking();
    // True only on the step from working to idle; the first reading has no earlier state and
    // cannot count as an end.
    const bool ended = m_wasWorking && *m_wasWorking && !working;
    m_wasWorking = working;

    const std::optional<QUuid> reply = last && replyShows(*last) ? std::optional(last->id) : std::nullopt;
    const QString phase = !reply                     ? QString()
        : !last->shown.isEmpty() || last->hasEnded() ? QStringLiteral("result")
                                                     : QStringLiteral("asking");
    const std::optional<qint64> balanced = last ? balancedAfter(*last) : std::nullopt;
    // Compared before the fields are overwritten, so that the same score is not settled again on
    // each signal.
    const bool balancedMoved = balanced != m_balanced;
    m_reply = reply;
    m_phase = phase;
    m_balanced = balanced;
    // Sent once all fields are new, so listeners read one consistent state.
    emit changed();
    if (balancedMoved && balanced && m_vitals)
        m_vitals->settleScore(int(*balanced));
    if (ended && last && endedWell(*last))
        emit succeeded();
}

} // namespace orvane::machineui
