// What one turn of the agent page shows of its run, found in the run model by id. While the page is
// hidden the turn keeps the state it showed last (a hidden page does not follow a working run) and
// catches up when the page is shown again; a turn that never showed a state shows nothing while hidden.
// Main thread only.
#pragma once

#include "OrvaneMachineUI/Runs/RunState.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace orvane::machineui {
class RunModel;
} // namespace orvane::machineui

namespace orvane::agentui {

class HeldTurn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("OrvaneMachineUI/Runs/RunModel.h")
    Q_PROPERTY(orvane::machineui::RunModel *model READ model WRITE setModel NOTIFY inputsChanged)
    Q_PROPERTY(QString runID READ runID WRITE setRunID NOTIFY inputsChanged)
    Q_PROPERTY(bool pageShown READ pageShown WRITE setPageShown NOTIFY inputsChanged)
    // The home folder's path, which completes relative file lines (the page context's `filesHome`); none
    // by default.
    Q_PROPERTY(QString home READ home WRITE setHome NOTIFY inputsChanged)
    Q_PROPERTY(bool hasState READ hasState NOTIFY shownChanged)
    Q_PROPERTY(QString request READ request NOTIFY shownChanged)
    Q_PROPERTY(QString sentence READ sentence NOTIFY shownChanged)
    // The travel identity of the request's words, the one the request field gives the typed words.
    Q_PROPERTY(QString travelWords READ travelWords NOTIFY shownChanged)
    Q_PROPERTY(QStringList files READ files NOTIFY shownChanged)
    Q_PROPERTY(QString originTitle READ originTitle NOTIFY shownChanged)
    Q_PROPERTY(QString originSymbol READ originSymbol NOTIFY shownChanged)
    Q_PROPERTY(QString originAccessibleName READ originAccessibleName NOTIFY shownChanged)
    // The run started more than a second ago: its card shows at once, without the pause of a new turn.
    Q_PROPERTY(bool startedLongAgo READ startedLongAgo NOTIFY shownChanged)
    Q_PROPERTY(bool hasEnded READ hasEnded NOTIFY shownChanged)

public:
    using Now = std::function<QDateTime()>;

    explicit HeldTurn(QObject *parent = nullptr);

    void setNow(Now now);

    machineui::RunModel *model() const { return m_model; }
    void setModel(machineui::RunModel *model);
    QString runID() const { return m_id.toString(QUuid::WithoutBraces); }
    void setRunID(const QString &id);
    bool pageShown() const { return m_pageShown; }
    void setPageShown(bool shown);
    QString home() const { return m_home; }
    void setHome(const QString &home);

    const std::optional<machineui::RunState> &held() const { return m_held; }
    bool hasState() const { return m_held.has_value(); }
    QString request() const { return m_held ? m_held->request : QString(); }
    QString sentence() const;
    QString travelWords() const;
    QStringList files() const;
    QString originTitle() const;
    QString originSymbol() const;
    QString originAccessibleName() const;
    bool startedLongAgo() const;
    bool hasEnded() const { return m_held && m_held->hasEnded(); }

    // Reads the run again (only while the page is shown).
    void evaluate();

signals:
    void inputsChanged();
    void shownChanged();

private:
    QPointer<machineui::RunModel> m_model;
    QUuid m_id;
    bool m_pageShown = true;
    QString m_home;
    std::optional<machineui::RunState> m_held;
    Now m_now;
    QMetaObject::Connection m_watch;
};

} // namespace orvane::agentui
