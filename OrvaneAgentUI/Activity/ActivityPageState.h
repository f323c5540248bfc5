// The Activity page: every request asked since the application started, newest first, one card each with
// its status symbol, its words, when it started and how it ended or what it is doing, what left the
// computer, the answer to a question, the put-back sentence and what it changed. The cards' buttons put a
// run back and show it in the conversation. Everything is worded from the run model whenever its runs
// change; the page keeps nothing of its own.
#pragma once

#include "OrvaneAgentUI/Runs/RunState.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QVariantList>
#include <QtQmlIntegration>

namespace orvane::agentui {

class RunModel;

// One card of the page, worded.
struct ActivityRow {
    // The status symbol beside the request; a spinner instead when `spins`.
    struct Status {
        QString symbol;
        QString color; // "green", "orange", "red", "secondary"; empty with the spinner
        QString label; // spoken
        bool spins = false;
        bool operator==(const Status &) const = default;
    };

    QUuid id;
    QString request;
    Status status;
    QString line; // start, how it ended or what it does, what left the computer
    QString answer; // empty unless the run answered a question
    QString putBackSentence; // empty until a put back was asked
    std::optional<QString> undoTitle; // none hides the put-back button
    bool showsChanges = false; // what the run changed, listed only under a receipt
    bool showsDetails = false; // "How it was done", once the run ended

    // The card of `run` for this locale and time zone.
    static ActivityRow of(const RunState &run, const QLocale &locale, const QTimeZone &zone);
    static Status statusOf(const RunState &run, const QLocale &locale);
    // What a run that has not ended is doing: the waiting question, the running step, or "Working".
    static QString inProgress(const RunState &run);

    bool operator==(const ActivityRow &) const = default;
};

class ActivityPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("OrvaneAgentUI/Runs/RunModel.h")
    Q_PROPERTY(orvane::agentui::RunModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool offersShow READ offersShow WRITE setOffersShow NOTIFY offersShowChanged)
    Q_PROPERTY(QString headingLine READ headingLine NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList rows READ rowsForView NOTIFY rowsChanged)
    // The runs' ids, newest first; changes only when runs come or go, so cards are not made again when
    // a run moves on.
    Q_PROPERTY(QStringList ids READ ids NOTIFY idsChanged)

public:
    explicit ActivityPageState(QObject *parent = nullptr);

    RunModel *model() const { return m_model; }
    void setModel(RunModel *model);
    // Whether the host acts on `showRequested`; without it the show button is not offered.
    bool offersShow() const { return m_offersShow; }
    void setOffersShow(bool offers);

    static QString headingLine(bool hasRuns);
    QString headingLine() const { return headingLine(!m_rows.isEmpty()); }
    const QList<ActivityRow> &rows() const { return m_rows; }
    QVariantList rowsForView() const;
    QStringList ids() const;
    // The card of one run as the view reads it; empty for an id not listed.
    Q_INVOKABLE QVariantMap rowOf(const QString &id) const;

    // Starts putting the run back; the run model words the outcome.
    Q_INVOKABLE void putBack(const QString &id);
    // Reveals the run in the model, then tells the host.
    Q_INVOKABLE void show(const QString &id);

    void setLocale(const QLocale &locale, const QTimeZone &zone);

signals:
    void modelChanged();
    void offersShowChanged();
    void rowsChanged();
    void idsChanged();
    void showRequested(const QString &id);

private:
    void reread();

    QPointer<RunModel> m_model;
    bool m_offersShow = false;
    QLocale m_locale;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    QList<ActivityRow> m_rows;
};

} // namespace orvane::agentui
