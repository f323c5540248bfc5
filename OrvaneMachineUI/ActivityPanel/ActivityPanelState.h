// What the activity panel shows of the checkup model, for its views: the pending quit request in the
// confirmation's words, the totals card's figures, caption and chart for the chosen tab, and the
// explanation of the tab's figures. The confirmation acts only on the request it showed.
// Main thread only.
#pragma once

#include "OrvaneMachineUI/Checkup/CheckupModel.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane::machineui {

// The confirmation's words for a quit request.
struct QuitWords {
    QString title;
    QString button;
    QString message;

    bool operator==(const QuitWords &) const = default;
};

QuitWords quitWords(const CheckupModel::QuitAsk &ask);

class ActivityPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::machineui::CheckupModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool hasQuitAsk READ hasQuitAsk NOTIFY quitAskChanged)
    // The pending request's id, title, destructive button and message; empty without one.
    Q_PROPERTY(QString quitId READ quitId NOTIFY quitAskChanged)
    Q_PROPERTY(QString quitTitle READ quitTitle NOTIFY quitAskChanged)
    Q_PROPERTY(QString quitButton READ quitButton NOTIFY quitAskChanged)
    Q_PROPERTY(QString quitMessage READ quitMessage NOTIFY quitAskChanged)
    // Not reading because the page or the window is hidden.
    Q_PROPERTY(bool paused READ paused NOTIFY totalsChanged)
    // The latest figures of the tab as [{label, value}], and the caption under the chart.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY totalsChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY totalsChanged)
    Q_PROPERTY(bool hasChart READ hasChart NOTIFY totalsChanged)
    // The explanation of the tab's figures: the heading and [{title, meaning, why}].
    Q_PROPERTY(QString helpHeading READ helpHeading NOTIFY totalsChanged)
    Q_PROPERTY(QVariantList metrics READ metrics NOTIFY totalsChanged)
    // The process sheet: up while the model shows a process in detail; its figures follow the model's
    // newer rows of the same process, its details are read once per process.
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY detailChanged)
    Q_PROPERTY(QString detailSubtitle READ detailSubtitle NOTIFY detailChanged)
    Q_PROPERTY(int detailPid READ detailPid NOTIFY detailChanged)
    Q_PROPERTY(QString detailKind READ detailKind NOTIFY detailChanged)
    Q_PROPERTY(QString detailApp READ detailApp NOTIFY detailChanged)
    Q_PROPERTY(QString detailPath READ detailPath NOTIFY detailChanged)
    // [{label, value}]
    Q_PROPERTY(QVariantList detailFigures READ detailFigures NOTIFY detailChanged)
    Q_PROPERTY(bool detailLoaded READ detailLoaded NOTIFY detailChanged)
    Q_PROPERTY(QString detailAbout READ detailAbout NOTIFY detailChanged)
    // "Why it may be busy: " and the reason, or empty.
    Q_PROPERTY(QString detailBusy READ detailBusy NOTIFY detailChanged)
    // Why it is never quit: the details' reason, else the reader's refusal; empty for neither.
    Q_PROPERTY(QString detailReason READ detailReason NOTIFY detailChanged)
    // The reader refuses to quit it: both quit buttons are off.
    Q_PROPERTY(bool detailRefused READ detailRefused NOTIFY detailChanged)
    // The AI agents' cost in one sentence.
    Q_PROPERTY(QString agentsSentence READ agentsSentence NOTIFY sampleChanged)

public:
    // Numbers in the system's locale; the panel gives the model.
    explicit ActivityPanelState(QObject *parent = nullptr);
    ActivityPanelState(CheckupModel &model, QLocale locale, QObject *parent = nullptr);

    CheckupModel *model() const { return m_model; }
    void setModel(CheckupModel *model);
    bool hasQuitAsk() const { return m_model && m_model->quitAsk().has_value(); }
    QString quitId() const;
    QString quitTitle() const { return m_quitWords.title; }
    QString quitButton() const { return m_quitWords.button; }
    QString quitMessage() const { return m_quitWords.message; }
    bool paused() const { return m_model && !m_model->isLive(); }
    QVariantList figures() const;
    QString caption() const;
    bool hasChart() const { return m_model && m_model->tab() != ActivityTab::agents; }
    QString helpHeading() const;
    QVariantList metrics() const;
    QString agentsSentence() const;
    bool hasDetail() const { return m_model && m_model->detail().has_value(); }
    QString detailTitle() const;
    QString detailSubtitle() const;
    int detailPid() const { return hasDetail() ? m_model->detail()->pid : 0; }
    QString detailKind() const;
    QString detailApp() const;
    QString detailPath() const;
    QVariantList detailFigures() const;
    bool detailLoaded() const { return m_details.has_value(); }
    QString detailAbout() const;
    QString detailBusy() const;
    QString detailReason() const;
    bool detailRefused() const;

    // Asks to quit the process shown, forced or not; the confirmation then answers.
    Q_INVOKABLE void askToQuitDetail(bool force);
    // Shows the process's program in the file manager.
    Q_INVOKABLE void revealDetail();

    // The tab's chart drawn in a box: {ticks: [{y, label}], marks: [{points, floor, filled, color,
    // opacity}]}; empty on the Agents tab.
    Q_INVOKABLE QVariantMap chart(double width, double height) const;
    // Quits what the request with `id` names; a request that has gone or been replaced is left alone.
    Q_INVOKABLE void confirmQuit(const QString &id);
    // Drops the pending request; nothing is quit.
    Q_INVOKABLE void cancelQuit();
    // Closes the process sheet.
    Q_INVOKABLE void closeDetail();

signals:
    void modelChanged();
    void quitAskChanged();
    void totalsChanged();
    void sampleChanged();
    void detailChanged();

private:
    void updateQuitWords();
    void updateDetail();
    QCoro::Task<> loadDetails(ProcessRow row);

    QPointer<CheckupModel> m_model;
    QLocale m_locale;
    QuitWords m_quitWords;
    std::optional<qint32> m_detailsPid; // the process whose details are read or being read
    std::optional<ProcessDetails> m_details;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};

} // namespace orvane::machineui
