// What the Agents tab shows: the agents' cost in a sentence with its load badge, the chart of the
// agents' recent share of the processor, and one card per running agent with a row per session, each
// session with its figures and whether it may be ended. The figures are worked out again from the
// session records at every reading; "now" is the time of that reading's drawing.
// Main thread only.
#pragma once

#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneSpec/Health/RunningAgents.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::machineui {

// A share of the processor (0 to 1) as the Agents tab writes it, the share text held at the whole
// processor: above 1, or not a number, it is "100%".
QString agentShareText(double share, const QLocale &locale);
// The session's processor use over its life as a share of the machine and "%"; "—" when its root has no
// start time.
QString sessionAverageText(const AgentSession &session, int cores, const QDateTime &now,
                           const QLocale &locale);
// "2.5 W" when the session reports watts, else its energy impact without a unit, else "—".
QString sessionEnergyText(const AgentSession &session, const QLocale &locale);

struct AgentSessionFacts {
    qint32 pid = 0;
    QString title; // "Session · PID 42"
    QString subtitle; // "3 processes · running 5 min"
    QString now;
    QString average;
    QString memory;
    QString energy;
    std::optional<QString> refusal; // why it may not be ended

    bool operator==(const AgentSessionFacts &) const = default;
};

struct AgentCardFacts {
    QString id;
    QString name;
    QString about;
    QString share; // "12% of the processor"
    QString memory; // "1.5 GB of memory"
    QList<AgentSessionFacts> sessions;

    bool operator==(const AgentCardFacts &) const = default;
};

// The cards of a reading's agents, in its order; `refusal` answers why a session may not be ended.
QList<AgentCardFacts> agentCards(const QList<RunningAgent> &agents, int cores, const QDateTime &now,
                                 const QLocale &locale,
                                 const std::function<std::optional<QString>(const AgentSession &)> &refusal);

class AgentsViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::machineui::CheckupModel *model READ model WRITE setModel NOTIFY modelChanged)
    // Finds the installed app an agent's program belongs to, for its icon; none leaves process icons.
    Q_PROPERTY(orvane::machineui::CheckupPageState *pageState READ pageState WRITE setPageState NOTIFY
                   pageStateChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY cardsChanged)
    // "light", "moderate" or "heavy"; empty for no badge.
    Q_PROPERTY(QString load READ load NOTIFY cardsChanged)
    Q_PROPERTY(QString loadTitle READ loadTitle NOTIFY cardsChanged)
    // One row per running agent, keyed by its id, with the roles id, name, about, share, memory, appIcon,
    // root ({pid, name, app, kind}, or undefined) and sessions ([{pid, title, subtitle, now, average,
    // memory, energy, refusal}]); a model (a QObject here, as FileBrowserState.rows, for Qt 6.4's QML
    // tools) that tells a card only the roles that moved at each reading.
    Q_PROPERTY(QObject *cards READ cardsModel CONSTANT)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY historyChanged)

public:
    explicit AgentsViewState(QObject *parent = nullptr);
    // Numbers in `locale`; `now` gives the time of drawing.
    AgentsViewState(CheckupModel &model, QLocale locale, std::function<QDateTime()> now,
                    QObject *parent = nullptr);

    CheckupModel *model() const { return m_model; }
    void setModel(CheckupModel *model);
    CheckupPageState *pageState() const { return m_pageState; }
    void setPageState(CheckupPageState *pageState);
    QString headline() const;
    QString load() const;
    QString loadTitle() const;
    const QVariantList &cards() const { return m_cards.rows(); }
    design::KeyedMapRows *cardsModel() { return &m_cards; }
    bool hasHistory() const;

    // The history as an area in a box: {ticks: [{y, label}], area: [points]}; the area is empty below
    // two readings.
    Q_INVOKABLE QVariantMap chart(double width, double height) const;
    // Asks to end the session `pid` of agent `id`, forced or not: the confirmation then asks the user,
    // or the refusal is announced.
    Q_INVOKABLE void endSession(const QString &agentId, int pid, bool force);
    // Opens the process sheet of the session's root process.
    Q_INVOKABLE void showSession(const QString &agentId, int pid);

signals:
    void modelChanged();
    void pageStateChanged();
    void cardsChanged();
    void historyChanged();

private:
    void update();
    const RunningAgent *agentWithId(const QString &id) const;

    QPointer<CheckupModel> m_model;
    QPointer<CheckupPageState> m_pageState;
    QLocale m_locale;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    design::KeyedMapRows m_cards {
        { "id", "name", "about", "share", "memory", "appIcon", "root", "sessions" }, "id"
    };
};

} // namespace orvane::machineui
