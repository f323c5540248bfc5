// The routines page for QML: the routines and recent runs a routine keeper holds, a routine made from
// one typed sentence, pausing, resuming and deleting (after a confirmation), and handing a routine that
// waits for the user to the agent at once. It keeps no routines of its own: every list comes from the
// keeper, read again after each change it announces and after each of the page's own changes.
// Main thread only.
#pragma once

#include "OrvaneSpec/Agent/Routine.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::agentui {

class RoutinesPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with a routine keeper.")

    Q_PROPERTY(QString headingLine READ headingLine NOTIFY listsChanged)
    Q_PROPERTY(QString sentence READ sentence WRITE setSentence NOTIFY typingChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString hintText READ hintText NOTIFY typingChanged)
    Q_PROPERTY(QString hintSymbol READ hintSymbol NOTIFY typingChanged)
    Q_PROPERTY(bool canMake READ canMake NOTIFY typingChanged)
    // {id, when, work, next, lastRun, lastSymbol, waiting, paused, isArrival}, in the keeper's order.
    Q_PROPERTY(QVariantList routineRows READ routineRows NOTIFY listsChanged)
    // {id, symbol, title, text}: the first twelve runs.
    Q_PROPERTY(QVariantList runRows READ runRows NOTIFY listsChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString noteSymbol READ noteSymbol CONSTANT)
    Q_PROPERTY(bool asksToDelete READ asksToDelete NOTIFY deletingChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY deletingChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT)

public:
    struct Options {
        bool whileClosed = false; // routines also run while the application is closed
        std::function<void(const QString &)> onAsk; // hands a request to the agent
        QList<RoutineEntry> entries; // shown until the first reading
        QList<RoutineRun> runs;
        std::optional<WhenWords> words; // none: the system's zone and locale
    };

    // The keeper is not owned and outlives the page.
    RoutinesPageState(RoutineKeeping &keeper, Options options, QObject *parent = nullptr);
    ~RoutinesPageState() override;

    QString headingLine() const;
    QString sentence() const { return m_sentence; }
    void setSentence(const QString &sentence);
    QString placeholder() const;
    QString hintText() const;
    QString hintSymbol() const;
    bool canMake() const;
    QVariantList routineRows() const;
    QVariantList runRows() const;
    QString emptyText() const;
    QString note() const;
    QString noteSymbol() const;
    bool asksToDelete() const { return m_deleting.has_value(); }
    QString deleteTitle() const;
    QString deleteMessage() const;

    const QList<RoutineEntry> &entries() const { return m_entries; }
    const QList<RoutineRun> &log() const { return m_log; }
    const std::optional<QString> &said() const { return m_said; }

    // The reading of the typed sentence, trimmed; none when nothing but white space is typed.
    std::optional<RoutineReading> reading() const;

    // Reads both lists again and shows them together.
    QCoro::Task<> reload();
    // Makes the routine the sentence reads as; says what was made, or why not.
    QCoro::Task<> makeRoutine();
    QCoro::Task<> setPaused(int row, bool paused);
    QCoro::Task<> deleteAsked();

    // Reads now and after each change the keeper announces, until disappear().
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void make();
    Q_INVOKABLE void togglePause(int row);
    Q_INVOKABLE void askToDelete(int row);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    // Hands the routine's work, and the item its last run waits on, to the agent.
    Q_INVOKABLE void doItNow(int row);

signals:
    void listsChanged();
    void typingChanged();
    void deletingChanged();

private:
    QCoro::Task<> follow();
    QString whenText(const RoutineTrigger &trigger) const;

    RoutineKeeping &m_keeper;
    Options m_options;
    WhenWords m_words;
    QList<RoutineEntry> m_entries;
    QList<RoutineRun> m_log;
    QString m_sentence;
    std::optional<QString> m_said;
    std::optional<RoutineEntry> m_deleting;
    std::shared_ptr<EveryValueStream<QUuid>> m_changes;
};

} // namespace orvane::agentui
