// The Activity page: every request asked since the application started, newest first, one card each with
// its status symbol, its words, when it started and how it ended or what it is doing, what left the
// computer, the answer to a question, the put-back sentence and what it changed. The cards' buttons put a
// run back and show it in the conversation. Everything is worded from the run model whenever its runs
// change; the page keeps nothing of its own.
#pragma once

#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneMachineUI/Runs/RunState.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QtQmlIntegration>

namespace orvane::machineui {
class RunModel;
} // namespace orvane::machineui

namespace orvane::agentui {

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
    static ActivityRow of(const machineui::RunState &run, const QLocale &locale, const QTimeZone &zone);
    static Status statusOf(const machineui::RunState &run, const QLocale &locale);
    // What a run that has not ended is doing: the waiting question, the running step, or "Working".
    static QString inProgress(const machineui::RunState &run);

    bool operator==(const ActivityRow &) const = default;
};

// The page's cards for its views, one row per run, newest first: a run that moves on changes the roles of
// its row, one that comes or goes inserts or removes its row.
class ActivityRows : public design::KeyedRows {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FrameNameRole, // "activity.run.N", by place
        DelayRole, // the card's arrival delay in milliseconds, by place
        RequestRole,
        SymbolRole,
        ColorRole,
        LabelRole,
        SpinsRole,
        LineRole,
        AnswerRole,
        PutBackSentenceRole,
        UndoTitleRole, // empty hides the put-back button
        ShowsChangesRole,
        ShowsDetailsRole
    };
    Q_ENUM(Role)

    using KeyedRows::KeyedRows;

    const QList<ActivityRow> &rows() const { return m_rows; }
    void setRows(QList<ActivityRow> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The value of `role` for the row at `place`.
    static QVariant value(const ActivityRow &row, qsizetype place, int role);

private:
    QList<ActivityRow> m_rows;
};

class ActivityPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("OrvaneMachineUI/Runs/RunModel.h")
    Q_PROPERTY(orvane::machineui::RunModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool offersShow READ offersShow WRITE setOffersShow NOTIFY offersShowChanged)
    Q_PROPERTY(QString headingLine READ headingLine NOTIFY rowsChanged)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY rowsChanged)
    // The cards (an ActivityRows; a QObject here, as FileBrowserState.rows, for Qt 6.4's QML tools).
    Q_PROPERTY(QObject *rows READ rowsModel CONSTANT)

public:
    explicit ActivityPageState(QObject *parent = nullptr);

    machineui::RunModel *model() const { return m_model; }
    void setModel(machineui::RunModel *model);
    // Whether the host acts on `showRequested`; without it the show button is not offered.
    bool offersShow() const { return m_offersShow; }
    void setOffersShow(bool offers);

    static QString headingLine(bool hasRuns);
    QString headingLine() const { return headingLine(hasRows()); }
    bool hasRows() const { return !rows().isEmpty(); }
    const QList<ActivityRow> &rows() const { return m_rows.rows(); }
    ActivityRows *rowsModel() { return &m_rows; }
    const ActivityRows *rowsModel() const { return &m_rows; }
    // The runs' ids, newest first.
    QStringList ids() const;

    // Starts putting the run back; the run model words the outcome.
    Q_INVOKABLE void putBack(const QString &id);
    // Reveals the run in the model, then tells the host.
    Q_INVOKABLE void show(const QString &id);

signals:
    void modelChanged();
    void offersShowChanged();
    void rowsChanged();
    void showRequested(const QString &id);

private:
    void reread();

    QPointer<machineui::RunModel> m_model;
    bool m_offersShow = false;
    QLocale m_locale;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    ActivityRows m_rows;
};

} // namespace orvane::agentui
