// What the removal sheet shows and does: the approval card of a run's waiting question (its symbol, its
// undo note, the app it is about with no items listed, or at most six items; the inset look), and the
// answer, granted or declined, handed to the run model once for the request shown. The question is
// copied when the run is chosen, so the sheet keeps answering the request it shows.
#pragma once

#include "OrvaneDesign/Conversation/QuestionCardModel.h"
#include "OrvaneMachineUI/Runs/RunState.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace orvane::machineui {

class RunModel;

class RemovalSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("OrvaneMachineUI/Runs/RunModel.h")
    Q_PROPERTY(orvane::machineui::RunModel *model READ model WRITE setModel NOTIFY shownChanged)
    Q_PROPERTY(QString runID READ runID WRITE setRunID NOTIFY shownChanged)
    Q_PROPERTY(orvane::design::QuestionCardModel *card READ card CONSTANT)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY shownChanged)
    Q_PROPERTY(bool answered READ answered NOTIFY shownChanged)

public:
    explicit RemovalSheetState(QObject *parent = nullptr);

    RunModel *model() const { return m_model; }
    void setModel(RunModel *model);
    QString runID() const { return m_runID.toString(QUuid::WithoutBraces); }
    void setRunID(const QString &id);
    design::QuestionCardModel *card() { return &m_card; }
    bool hasQuestion() const { return m_question.has_value(); }
    bool answered() const { return m_answered; }
    const std::optional<RunState::Question> &question() const { return m_question; }

    // Shows this question (its copy), or nothing; a new question can be answered again.
    void show(const std::optional<RunState::Question> &question);

    Q_INVOKABLE void confirm() { answer(true); }
    Q_INVOKABLE void cancel() { answer(false); }

signals:
    void shownChanged();

private:
    void take();
    void answer(bool granted);

    QPointer<RunModel> m_model;
    QUuid m_runID;
    std::optional<RunState::Question> m_question;
    bool m_answered = false;
    design::QuestionCardModel m_card;
};

} // namespace orvane::machineui
