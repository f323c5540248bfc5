/*
 * Holds a copy of one run's waiting question, fills the approval card from it and passes one
 * answer back to the model. Setting the model or the run ID leads through take to show, so the two
 * may arrive in either order, and nothing is shown until both lead to a waiting question.
 */
#include "OrvaneMachineUI/Runs/RemovalSheet.h"

#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneMachineUI/Runs/StepWords.h"

namespace orvane::machineui {

RemovalSheetState::RemovalSheetState(QObject *parent)
    : QObject(parent)
{
}

void RemovalSheetState::setModel(RunModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    take();
}

void RemovalSheetState::setRunID(const QString &id)
{
    const QUuid run = QUuid::fromString(id);
    if (run == m_runID)
        return;
    m_runID = run;
    take();
}

void RemovalSheetState::take()
{
    const RunState *run = m_model ? m_model->run(m_runID) : nullptr;
    const RunState::Question *waiting = run ? run->waitingQuestion() : nullptr;
    show(waiting ? std::optional(*waiting) : std::nullopt);
}

void RemovalSheetState::show(const std::optional<RunState::Question> &question)
{
    m_question = question;
    m_answered = false;
    // Without a question the card keeps its last request, so a view has to go by hasQuestion.
    if (m_question) {
        const ApprovalRequest &request = m_question->request;
        const QString note = QuestionWords::undoNote(request, QLocale());
        m_card.setRequest(request, QuestionWords::symbol(request),
                          note.isEmpty() ? std::nullopt : std::optional(note),
                          QuestionWords::appBundleID(request), QuestionWords::itemLimit(request), true);
    }
    emit shownChanged();
}

void RemovalSheetState::answer(bool granted)
{
    if (!m_model || !m_question || m_answered)
        return;
    // Marked before the model is called, so a second answer arriving during that call is turned
    // away above.
    m_answered = true;
    m_model->answer(m_question->request.id, granted);
    emit shownChanged();
}

} // namespace orvane::machineui
