// The flow of "Balance the Load": it reads the load once, offers what could be lightened (idle apps
// holding much memory, to quit; the user's runaway background work, to slow), asks the user, carries
// out what was ticked, shows the result and can put slowed processes back. What the load is and what
// is done about it are the engine's business; the model owns the steps, the ticks and the question's
// words. While the user is being asked the model counts as busy, so a check or a reset from another
// window that shows the same card cannot pull the choices away under the open question.
// Main thread only.
#pragma once

#include "OrvaneSpec/Health/BalanceResults.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::live {
class LoadBalancing;
}

namespace orvane::machineui {

class BalanceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the root model over the live load balancing.")
    // "idle", "reading", "found", "nothing", "working" or "done".
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    // The sentence of the nothing and done phases; empty otherwise.
    Q_PROPERTY(QString sentence READ sentence NOTIFY phaseChanged)
    // The offered choices while found: maps of id, title, why, chosen, kind ("quit" or "slow"), pid,
    // name, started and appIcon (the image source of a quit app's desktop entry icon, else empty).
    Q_PROPERTY(QVariantList choiceList READ choiceList NOTIFY phaseChanged)
    Q_PROPERTY(bool anyChosen READ anyChosen NOTIFY phaseChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY phaseChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(bool presented READ presented WRITE setPresented NOTIFY presentedChanged)

public:
    struct Choice {
        BalanceCandidate candidate;
        bool chosen = false;

        QString id() const { return candidate.id(); }
        bool operator==(const Choice &) const = default;
    };

    struct Idle {
        bool operator==(const Idle &) const = default;
    };
    struct Reading {
        bool operator==(const Reading &) const = default;
    };
    struct Found {
        QList<Choice> choices;
        LoadReading reading;
        bool operator==(const Found &) const = default;
    };
    struct Nothing {
        QString sentence;
        bool operator==(const Nothing &) const = default;
    };
    struct Working {
        bool operator==(const Working &) const = default;
    };
    struct Done {
        QString sentence;
        QList<LoadProcess> slowed; // what the undo puts back
        bool operator==(const Done &) const = default;
    };
    using Phase = std::variant<Idle, Reading, Found, Nothing, Working, Done>;

    // The three operations; each may run elsewhere and hands back plain values.
    struct Engine {
        // None: the load could not be read.
        std::function<QCoro::Task<std::optional<BalanceFound>>()> find;
        std::function<QCoro::Task<BalanceOutcome>(QList<BalanceCandidate>, LoadReading)> apply;
        std::function<QCoro::Task<QString>(QList<LoadProcess>)> undo;
    };
    // The live engine: finding, carrying out and putting back by the load balancing service.
    static Engine engineOver(std::shared_ptr<live::LoadBalancing> balancing);
    // Asks the user about the chosen candidates; true carries them out.
    using Ask = std::function<QCoro::Task<bool>(QList<BalanceCandidate>)>;

    struct Confirmation {
        QString title;
        QString message;
        bool operator==(const Confirmation &) const = default;
    };

    BalanceModel(Engine engine, Ask ask, QObject *parent = nullptr);

    const Phase &phase() const { return m_phase; }
    bool presented() const { return m_presented; }
    void setPresented(bool presented);
    // Reading or working, or waiting for the user's answer.
    bool isBusy() const;
    // Waiting for the user's answer to the question about the chosen processes (busyChanged or
    // phaseChanged follows its end).
    bool isAsking() const { return m_asking; }

    QCoro::Task<> check();
    void toggle(const QString &id);
    QCoro::Task<> apply();
    QCoro::Task<> undo();
    // Back to idle unless busy: the card's Cancel and Done.
    Q_INVOKABLE void reset();
    // The card comes into sight again (the tray panel reopens): a "nothing to balance" sentence gives
    // the figures of a reading gone by, beside tiles that read now, so the load is read again. Any
    // other phase stays as it is.
    void shownAgain();

    // The title and message of the question about `candidates`. Without efficiency cores a slowed
    // process only goes to a lower priority, and the words say so.
    static Confirmation confirmationText(const QList<BalanceCandidate> &candidates, bool efficiencyCores);

    QString phaseName() const;
    QString sentence() const;
    QVariantList choiceList() const;
    bool anyChosen() const;
    bool canUndo() const;

    // For the card: start an operation and let it run on.
    Q_INVOKABLE void startCheck();
    Q_INVOKABLE void startApply();
    Q_INVOKABLE void startUndo();
    Q_INVOKABLE void toggleChoice(const QString &id) { toggle(id); }

signals:
    void phaseChanged();
    void busyChanged();
    void presentedChanged();

private:
    void setPhase(Phase phase);
    void setAsking(bool asking);

    Engine m_engine;
    Ask m_ask;
    Phase m_phase = Idle {};
    bool m_presented = false;
    bool m_asking = false;
};

} // namespace orvane::machineui
