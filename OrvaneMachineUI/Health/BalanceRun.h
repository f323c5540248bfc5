// The Health page's balance button and reply over the agent's run model: whether a balancing is busy
// (working, and not waiting for the user's answer), the request sent, a run that ended well (so the mark
// shows its check), which run the reply shows and in which phase, and the score a shown balancing reports,
// which the vitals model settles on. Main thread only.
#pragma once

#include "OrvaneMachineUI/Runs/RunState.h"

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

namespace orvane::machineui {

class RunModel;
class VitalsModel;

class BalanceRun : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("OrvaneMachineUI/Runs/RunModel.h")
    Q_MOC_INCLUDE("OrvaneMachineUI/Health/VitalsModel.h")
    Q_PROPERTY(orvane::machineui::RunModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(orvane::machineui::VitalsModel *vitals READ vitals WRITE setVitals NOTIFY modelChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool hasReply READ hasReply NOTIFY changed)
    Q_PROPERTY(QString replyRunID READ replyRunID NOTIFY changed)
    // "asking" until the run shows a result or ends, then "result"; empty without a reply.
    Q_PROPERTY(QString replyPhase READ replyPhase NOTIFY changed)

public:
    explicit BalanceRun(QObject *parent = nullptr);

    RunModel *model() const { return m_model; }
    void setModel(RunModel *model);
    VitalsModel *vitals() const { return m_vitals; }
    void setVitals(VitalsModel *vitals);

    bool isWorking() const;
    bool busy() const;
    bool hasReply() const { return m_reply.has_value(); }
    QString replyRunID() const { return m_reply ? m_reply->toString(QUuid::WithoutBraces) : QString(); }
    QString replyPhase() const { return m_phase; }
    // The balancing score the reply's run shows, once it shows one.
    std::optional<qint64> balancedAfter() const { return m_balanced; }

    // Sends the balance request, in a new conversation unless a run is working.
    Q_INVOKABLE void ask();

    // The reply shows a run that has a receipt, ended without one, asked something or showed a result.
    static bool replyShows(const RunState &run);
    // Ended with a receipt that answered, completed or completed in part.
    static bool endedWell(const RunState &run);
    // The score after the newest shown balancing of the run that was not put back and carries scores.
    static std::optional<qint64> balancedAfter(const RunState &run);

signals:
    void modelChanged();
    void changed();
    // A run ended well after working: the mark shows its check.
    void succeeded();

private:
    void reread();
    const RunState *lastRun() const;

    QPointer<RunModel> m_model;
    QPointer<VitalsModel> m_vitals;
    std::optional<bool> m_wasWorking; // none until the first value was seen
    std::optional<QUuid> m_reply;
    QString m_phase;
    std::optional<qint64> m_balanced;
};

} // namespace orvane::machineui
