// The agent page's own state around the run model: the typed request, the attached files, whether the
// request field has the focus, and the welcome's suggested requests. It starts runs (`send`,
// `askStarter`), takes the files other views hand to the page (`attachWaitingFiles`), and clears the
// request only once the run model accepted it: a refused request stays as it was typed. Main thread only.
#pragma once

#include "OrvaneAgentUI/AgentPage/Starters.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace orvane::machineui {
class RunModel;
} // namespace orvane::machineui

namespace orvane::agentui {

class AgentComposer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("OrvaneMachineUI/Runs/RunModel.h")
    Q_PROPERTY(orvane::machineui::RunModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // File URLs.
    Q_PROPERTY(
        QVariantList attachments READ attachmentValues WRITE setAttachmentValues NOTIFY attachmentsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    // What the page's orb shows of the current run ("idle", "thinking", …).
    Q_PROPERTY(QString orbActivity READ orbActivity NOTIFY orbActivityChanged)
    Q_PROPERTY(QString greetingTitle READ greetingTitle NOTIFY startersChanged)
    // The welcome's places, each a map: id, placeholder, title, line, request, symbol, index, delay (ms).
    Q_PROPERTY(QVariantList noticedPlaces READ noticedPlaces NOTIFY startersChanged)
    Q_PROPERTY(QVariantList workPlaces READ workPlaces NOTIFY startersChanged)
    // Suggestions were read and nothing was noticed.
    Q_PROPERTY(bool nothingNoticed READ nothingNoticed NOTIFY startersChanged)

public:
    using Now = std::function<QDateTime()>;

    explicit AgentComposer(QObject *parent = nullptr);

    machineui::RunModel *model() const { return m_model; }
    void setModel(machineui::RunModel *model);
    QString text() const { return m_text; }
    void setText(const QString &text);
    const QList<QUrl> &attachments() const { return m_attachments; }
    void setAttachments(const QList<QUrl> &files);
    QVariantList attachmentValues() const;
    void setAttachmentValues(const QVariantList &files);
    bool focused() const { return m_focused; }
    QString orbActivity() const;
    void setFocused(bool focused);

    const std::optional<WelcomeStarters> &starters() const { return m_starters; }
    void setStarters(std::optional<WelcomeStarters> starters);
    QString greetingTitle() const;
    QVariantList noticedPlaces() const;
    QVariantList workPlaces() const;
    bool nothingNoticed() const { return m_starters && m_starters->noticed.isEmpty(); }
    // The work list shown: the given one, or the fixed work starters while none was read.
    QList<Starter> shownWork() const;

    // Starts a run of the typed request and the attached files; true when one started.
    Q_INVOKABLE bool send();
    // Starts a run of a welcome starter ("noticed" or "work", its index in that list).
    Q_INVOKABLE bool askStarter(const QString &section, int index);
    bool askStarter(const Starter &starter);
    // Takes the files waiting in the run model; true when any was added.
    Q_INVOKABLE bool attachWaitingFiles();
    // The page appears: the request field takes the focus and the waiting files are attached.
    Q_INVOKABLE void appeared();

signals:
    void modelChanged();
    void textChanged();
    void attachmentsChanged();
    void focusedChanged();
    void orbActivityChanged();
    void startersChanged();

private:
    QVariantList placesOf(const std::optional<QList<Starter>> &starters, int offset) const;

    QPointer<machineui::RunModel> m_model;
    QString m_text;
    QList<QUrl> m_attachments;
    bool m_focused = false;
    std::optional<WelcomeStarters> m_starters;
    Now m_now;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace orvane::agentui
