#include "OrvaneAgentUI/Activity/ActivityPageState.h"

#include "OrvaneAgentUI/Runs/RunModel.h"
#include "OrvaneAgentUI/Runs/RunSummary.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Motion/Motion.h"

namespace orvane::agentui {

using design::OrvaneFormat;

ActivityRow::Status ActivityRow::statusOf(const RunState &run, const QLocale &locale)
{
    if (!run.hasEnded()) {
        if (run.waitingQuestion())
            return { QStringLiteral("questionmark.bubble"), QStringLiteral("orange"),
                     QStringLiteral("Waiting for your answer"), false };
        return { QString(), QString(), inProgress(run), true };
    }
    const RunSummary summary(run, locale);
    switch (summary.outcome) {
    case RunSummary::Outcome::done:
        return { QStringLiteral("checkmark.circle.fill"), QStringLiteral("green"), summary.title, false };
    case RunSummary::Outcome::partial:
        return { QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("orange"), summary.title,
                 false };
    case RunSummary::Outcome::failed:
        return { QStringLiteral("xmark.circle.fill"), QStringLiteral("red"), summary.title, false };
    case RunSummary::Outcome::question:
        break;
    }
    return { QStringLiteral("questionmark.bubble"), QStringLiteral("secondary"), summary.title, false };
}

QString ActivityRow::inProgress(const RunState &run)
{
    if (run.waitingQuestion())
        return QStringLiteral("Waiting for your answer");
    for (const RunState::Step &step : run.steps) {
        if (step.state == StepState::running)
            return step.line();
    }
    return QStringLiteral("Working");
}

ActivityRow ActivityRow::of(const RunState &run, const QLocale &locale, const QTimeZone &zone)
{
    const RunSummary summary(run, locale);
    ActivityRow row;
    row.id = run.id;
    row.request = run.request;
    row.status = statusOf(run, locale);
    row.line = OrvaneFormat::joined({ OrvaneFormat::day(run.startedAt, locale, zone),
                                      run.hasEnded() ? summary.title : inProgress(run), summary.egress });
    if (run.receipt && run.receipt->outcome == Outcome::answered)
        row.answer = run.answer.trimmed();
    row.putBackSentence = RunSummary::undoSentence(run.undo, locale).value_or(QString());
    row.undoTitle = summary.undoTitle;
    row.showsChanges = run.receipt && !run.changes().isEmpty();
    row.showsDetails = run.hasEnded();
    return row;
}

ActivityPageState::ActivityPageState(QObject *parent)
    : QObject(parent)
{
}

void ActivityPageState::setModel(RunModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model)
        connect(model, &RunModel::runsChanged, this, &ActivityPageState::reread);
    reread();
    emit modelChanged();
}

void ActivityPageState::setOffersShow(bool offers)
{
    if (m_offersShow == offers)
        return;
    m_offersShow = offers;
    emit offersShowChanged();
}

void ActivityPageState::setLocale(const QLocale &locale, const QTimeZone &zone)
{
    m_locale = locale;
    m_zone = zone;
    reread();
}

QString ActivityPageState::headingLine(bool hasRuns)
{
    return hasRuns ? QStringLiteral("This session, newest first")
                   : QStringLiteral("What you ask appears here");
}

void ActivityPageState::reread()
{
    QList<ActivityRow> rows;
    if (m_model) {
        for (const RunState &run : m_model->runs())
            rows.append(ActivityRow::of(run, m_locale, m_zone));
    }
    if (rows == m_rows)
        return;
    const QStringList before = ids();
    m_rows = std::move(rows);
    emit rowsChanged();
    if (ids() != before)
        emit idsChanged();
}

QStringList ActivityPageState::ids() const
{
    QStringList ids;
    for (const ActivityRow &row : m_rows)
        ids.append(row.id.toString(QUuid::WithoutBraces));
    return ids;
}

QVariantList ActivityPageState::rowsForView() const
{
    QVariantList shown;
    int position = 0;
    for (const ActivityRow &row : m_rows) {
        shown.append(
            QVariantMap { { QStringLiteral("id"), row.id.toString(QUuid::WithoutBraces) },
                          { QStringLiteral("frameName"),
                            QString(QStringLiteral("activity.run.") + QString::number(position)) },
                          { QStringLiteral("delay"), qRound(design::Motion::delay(position) * 1000) },
                          { QStringLiteral("request"), row.request },
                          { QStringLiteral("symbol"), row.status.symbol },
                          { QStringLiteral("color"), row.status.color },
                          { QStringLiteral("label"), row.status.label },
                          { QStringLiteral("spins"), row.status.spins },
                          { QStringLiteral("line"), row.line },
                          { QStringLiteral("answer"), row.answer },
                          { QStringLiteral("putBackSentence"), row.putBackSentence },
                          { QStringLiteral("undoTitle"), row.undoTitle.value_or(QString()) },
                          { QStringLiteral("showsChanges"), row.showsChanges },
                          { QStringLiteral("showsDetails"), row.showsDetails } });
        ++position;
    }
    return shown;
}

QVariantMap ActivityPageState::rowOf(const QString &id) const
{
    const QUuid run = QUuid::fromString(id);
    const QVariantList shown = rowsForView();
    for (qsizetype at = 0; at < m_rows.size(); ++at) {
        if (m_rows[at].id == run)
            return shown[at].toMap();
    }
    return {};
}

void ActivityPageState::putBack(const QString &id)
{
    const QUuid run = QUuid::fromString(id);
    if (!m_model || run.isNull() || !m_model->run(run))
        return;
    [[maybe_unused]] QCoro::Task<> puttingBack = m_model->putBack(run);
}

void ActivityPageState::show(const QString &id)
{
    const QUuid run = QUuid::fromString(id);
    if (!m_model || !m_offersShow || run.isNull() || !m_model->run(run))
        return;
    m_model->reveal(run);
    emit showRequested(id);
}

} // namespace orvane::agentui
