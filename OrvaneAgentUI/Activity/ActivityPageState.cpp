/*
 * Turns the runs of the run model into worded cards and keeps a list model in step with them. Each
 * runsChanged makes ActivityPageState word every run again; ActivityRow::of does the wording, and
 * an unchanged result stops there. Otherwise ActivityRows works out which roles differ, so that
 * views refresh just those. Requests from the cards go the other way, as run ids in text that are
 * checked against the model before use.
 */
#include "OrvaneAgentUI/Activity/ActivityPageState.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneMachineUI/Runs/RunSummary.h"

namespace orvane::agentui {

using design::OrvaneFormat;

// A run that goes on is judged by its live state, an ended one by the outcome of its summary. A
// waiting question is tested first, because such a run has not ended either and would otherwise
// get the spinner.
ActivityRow::Status ActivityRow::statusOf(const machineui::RunState &run, const QLocale &locale)
{
    if (!run.hasEnded()) {
        if (run.waitingQuestion())
            return { QStringLiteral("questionmark.bubble"), QStringLiteral("orange"),
                     QStringLiteral("Waiting for your answer"), false };
        return { QString(), QString(), inProgress(run), true };
    }
    const machineui::RunSummary summary(run, locale);
    switch (summary.outcome) {
    case machineui::RunSummary::Outcome::done:
        return { QStringLiteral("checkmark.circle.fill"), QStringLiteral("green"), summary.title, false };
    case machineui::RunSummary::Outcome::partial:
        return { QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("orange"), summary.title,
                 false };
    case machineui::RunSummary::Outcome::failed:
        return { QStringLiteral("xmark.circle.fill"), QStringLiteral("red"), summary.title, false };
    // Leaves the switch for the return below. With no default label, the compiler can warn when an
    // outcome is added and not handled.
    case machineui::RunSummary::Outcome::question:
        break;
    }
    return { QStringLiteral("questionmark.bubble"), QStringLiteral("secondary"), summary.title, false };
}

// statusOf has already dealt with a waiting question before calling this, but of() calls it
// directly, so the test is needed here too. When several steps run, the first in the list supplies
// the words.
QString ActivityRow::inProgress(const machineui::RunState &run)
{
    if (run.waitingQuestion())
        return QStringLiteral("Waiting for your answer");
    for (const machineui::RunState::Step &step : run.steps) {
        if (step.state == StepState::running)
            return step.line();
    }
    return QStringLiteral("Working");
}

ActivityRow ActivityRow::of(const machineui::RunState &run, const QLocale &locale, const QTimeZone &zone)
{
    const machineui::RunSummary summary(run, locale);
    ActivityRow row;
    row.id = run.id;
    row.request = run.request;
    row.status = statusOf(run, locale);
    row.line = OrvaneFormat::joined({ OrvaneFormat::day(run.startedAt, locale, zone),
                                      run.hasEnded() ? summary.title : inProgress(run), summary.egress });
    // The answer is shown only once a receipt says the run answered; text gathered before that
    // stays off the card.
    if (run.receipt && run.receipt->outcome == Outcome::answered)
        row.answer = run.answer.trimmed();
    row.putBackSentence = machineui::RunSummary::undoSentence(run.undo, locale).value_or(QString());
    row.undoTitle = summary.undoTitle;
    row.showsChanges = run.receipt && !run.changes().isEmpty();
    row.showsDetails = run.hasEnded();
    return row;
}

ActivityPageState::ActivityPageState(QObject *parent)
    : QObject(parent)
{
}

// The old model is disconnected first, or its changes would go on triggering rereads. A null model
// is allowed and empties the page. The rows are refreshed before modelChanged, so its listeners
// already find the new model's cards.
void ActivityPageState::setModel(machineui::RunModel *model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model)
        connect(model, &machineui::RunModel::runsChanged, this, &ActivityPageState::reread);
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

QString ActivityPageState::headingLine(bool hasRuns)
{
    return hasRuns ? QStringLiteral("This session, newest first")
                   : QStringLiteral("What you ask appears here");
}

void ActivityPageState::reread()
{
    QList<ActivityRow> rows;
    if (m_model) {
        for (const machineui::RunState &run : m_model->runs())
            rows.append(ActivityRow::of(run, m_locale, m_zone));
    }
    // Equal rows end the update without a signal, so a model change that alters no wording leaves
    // the views alone. The "this->" is needed because the local list hides the method of the same
    // name.
    if (rows == this->rows())
        return;
    m_rows.setRows(std::move(rows));
    emit rowsChanged();
}

QStringList ActivityPageState::ids() const
{
    QStringList ids;
    for (const ActivityRow &row : rows())
        ids.append(row.id.toString(QUuid::WithoutBraces));
    return ids;
}

void ActivityRows::setRows(QList<ActivityRow> rows)
{
    // Rows that moved to another place differ in their place's roles too.
    QHash<QUuid, qsizetype> placeOf;
    // Both maps are filled before replaceRows, which is handed the current list to change and
    // takes over the new one.
    for (qsizetype at = 0; at < m_rows.size(); ++at)
        placeOf.insert(m_rows[at].id, at);
    QHash<QUuid, qsizetype> placeAfter;
    for (qsizetype at = 0; at < rows.size(); ++at)
        placeAfter.insert(rows[at].id, at);
    // Rows are matched by run id, so a run keeps its row when it moves. If a new run arrives in
    // front, the card at place 0 goes to place 1 and its frame name changes from "activity.run.0"
    // to "activity.run.1", though the run itself is the same.
    replaceRows(
        m_rows, std::move(rows), [](const ActivityRow &row) { return row.id; },
        [&](const ActivityRow &was, const ActivityRow &now) {
            QList<int> roles;
            const qsizetype wasAt = placeOf.value(was.id), nowAt = placeAfter.value(now.id);
            // Walks the enum by number, so the roles must stay consecutive, with IdRole first and
            // ShowsDetailsRole last. A role added outside that range would not be reported as
            // changed.
            for (int role = IdRole; role <= ShowsDetailsRole; ++role)
                if (value(was, wasAt, role) != value(now, nowAt, role))
                    roles.append(role);
            return roles;
        });
}

int ActivityRows::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ActivityRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return value(m_rows[index.row()], index.row(), role);
}

QVariant ActivityRows::value(const ActivityRow &row, qsizetype place, int role)
{
    switch (Role(role)) {
    case IdRole:
        return row.id.toString(QUuid::WithoutBraces);
    case FrameNameRole:
        // The outer QString makes a plain string of the sum, which may be a string-builder
        // expression that QVariant cannot hold.
        return QString(QStringLiteral("activity.run.") + QString::number(place));
    case DelayRole:
        // Seconds become whole milliseconds: a delay of 0.05 gives 50.
        return qRound(design::Motion::delay(int(place)) * 1000);
    case RequestRole:
        return row.request;
    case SymbolRole:
        return row.status.symbol;
    case ColorRole:
        return row.status.color;
    case LabelRole:
        return row.status.label;
    case SpinsRole:
        return row.status.spins;
    case LineRole:
        return row.line;
    case AnswerRole:
        return row.answer;
    case PutBackSentenceRole:
        return row.putBackSentence;
    case UndoTitleRole:
        return row.undoTitle.value_or(QString());
    case ShowsChangesRole:
        return row.showsChanges;
    case ShowsDetailsRole:
        return row.showsDetails;
    }
    // Reached for roles outside the enum, such as Qt::DisplayRole, which views may ask for.
    return {};
}

QHash<int, QByteArray> ActivityRows::roleNames() const
{
    return { { IdRole, "runId" },
             { FrameNameRole, "frameName" },
             { DelayRole, "delay" },
             { RequestRole, "request" },
             { SymbolRole, "symbol" },
             { ColorRole, "color" },
             { LabelRole, "label" },
             { SpinsRole, "spins" },
             { LineRole, "line" },
             { AnswerRole, "answer" },
             { PutBackSentenceRole, "putBackSentence" },
             { UndoTitleRole, "undoTitle" },
             { ShowsChangesRole, "showsChanges" },
             { ShowsDetailsRole, "showsDetails" } };
}

void ActivityPageState::putBack(const QString &id)
{
    // Malformed text parses to a null id, so one test covers both; an id the model does not know
    // is ignored as well.
    const QUuid run = QUuid::fromString(id);
    if (!m_model || run.isNull() || !m_model->run(run))
        return;
    // The task is not awaited. A QCoro coroutine carries on after its Task object is gone, and the
    // card changes when the model reports its runs again.
    [[maybe_unused]] QCoro::Task<> puttingBack = m_model->putBack(run);
}

void ActivityPageState::show(const QString &id)
{
    const QUuid run = QUuid::fromString(id);
    if (!m_model || !m_offersShow || run.isNull() || !m_model->run(run))
        return;
    // The model reveals the run before the signal goes out, so the host finds it revealed when it
    // reacts.
    m_model->reveal(run);
    emit showRequested(id);
}

} // namespace orvane::agentui
