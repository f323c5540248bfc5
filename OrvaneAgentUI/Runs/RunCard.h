// What a run's card shows, for the QML run view: the steps line, the lines of "How it was done", the
// question waiting, the answer, the follow-up offer, the put-back note, the changes and the run's facts,
// all worded from the run's state in the model whenever the model's runs change. The card's buttons call
// back here: answer, put back, follow the offer.
#pragma once

#include "OrvaneAgentUI/Runs/RunModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

namespace orvane::agentui {

class RunCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::agentui::RunModel *model READ model WRITE setModel NOTIFY shownChanged)
    Q_PROPERTY(QString runID READ runID WRITE setRunID NOTIFY shownChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY shownChanged)
    Q_PROPERTY(bool hasRun READ hasRun NOTIFY shownChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap line READ line NOTIFY shownChanged)
    Q_PROPERTY(QVariantList stepLines READ stepLines NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap question READ question NOTIFY shownChanged)
    Q_PROPERTY(QString answer READ answer NOTIFY shownChanged)
    Q_PROPERTY(bool answerMuted READ answerMuted NOTIFY shownChanged)
    Q_PROPERTY(QString offerTitle READ offerTitle NOTIFY shownChanged)
    Q_PROPERTY(bool offerEnabled READ offerEnabled NOTIFY shownChanged)
    Q_PROPERTY(QString undoNote READ undoNote NOTIFY shownChanged)
    Q_PROPERTY(bool showsChanges READ showsChanges NOTIFY shownChanged)
    Q_PROPERTY(QVariantList changes READ changes NOTIFY shownChanged)
    Q_PROPERTY(int changeCount READ changeCount NOTIFY shownChanged)
    Q_PROPERTY(QVariantList factSections READ factSections NOTIFY shownChanged)
    Q_PROPERTY(QString factFooter READ factFooter NOTIFY shownChanged)

public:
    explicit RunCard(QObject *parent = nullptr);

    RunModel *model() const { return m_model; }
    void setModel(RunModel *model);
    QString runID() const { return m_runID.toString(QUuid::WithoutBraces); }
    void setRunID(const QString &id);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);

    bool hasRun() const { return m_run.has_value(); }
    bool finished() const { return m_run && m_run->hasEnded(); }
    QVariantMap line() const;
    QVariantList stepLines() const;
    QVariantMap question() const;
    QString answer() const;
    bool answerMuted() const { return !undoNote().isEmpty(); }
    QString offerTitle() const;
    bool offerEnabled() const { return m_model && !m_model->isWorking(); }
    QString undoNote() const;
    bool showsChanges() const;
    QVariantList changes() const;
    int changeCount() const { return m_run ? int(m_run->changes().size()) : 0; }
    QVariantList factSections() const;
    QString factFooter() const;

    Q_INVOKABLE void answerQuestion(bool granted);
    Q_INVOKABLE void putBack();
    Q_INVOKABLE void followOffer();

    // The note once some or all of the run's changes were put back; none when its settings were.
    static std::optional<QString> undoNote(const RunState &run, const QLocale &locale);
    // Whether the change list is worth showing beside the headline.
    static bool showsChangeList(const RunState &run, const QLocale &locale);

signals:
    void shownChanged();

private:
    void reread();

    QPointer<RunModel> m_model;
    QUuid m_runID;
    bool m_compact = false;
    std::optional<RunState> m_run;
    QMetaObject::Connection m_watching;
};

} // namespace orvane::agentui
