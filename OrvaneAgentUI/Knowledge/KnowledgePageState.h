// The knowledge page's state: the last summary of the private index, whether the erase confirmation is
// up and the last outcome sentence, with the flows that read and follow the index, erase it and turn
// its sources on and off (asking for a connection first where a source needs one). The page talks to
// the index only through `KnowledgeProviding`. Main thread only.
#pragma once

#include "OrvaneSpec/Agent/Knowledge.h"

#include <QLocale>
#include <QObject>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::agentui {

class ConnectionsModel;

class KnowledgePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by whoever shows the knowledge page, with the index service.")
    Q_PROPERTY(QString headingLine READ headingLine NOTIFY changed)
    Q_PROPERTY(QString storageLine READ storageLine NOTIFY changed)
    Q_PROPERTY(QString eraseDetail READ eraseDetail NOTIFY changed)
    Q_PROPERTY(bool canErase READ canErase NOTIFY changed)
    Q_PROPERTY(QString eraseTitle READ eraseTitle NOTIFY changed)
    Q_PROPERTY(QString eraseMessage READ eraseMessage NOTIFY changed)
    Q_PROPERTY(bool asksToErase READ asksToErase WRITE setAsksToErase NOTIFY asksToEraseChanged)
    // {source, title, symbol, detail, dimmed, control ("captured", "settings" or "switch"), isOn,
    // enabled, help}, one per source row.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    struct Options {
        std::optional<KnowledgeSummary> summary; // shown until the first reading
        bool erasesHealthRecord = false;
        ConnectionsModel *connections = nullptr; // none: never asks for access, never offers the settings
        std::function<QLocale()> locale = [] { return QLocale(); };
        std::function<QTimeZone()> zone = [] { return QTimeZone::systemTimeZone(); };
    };

    // The service is not owned and outlives the page state.
    KnowledgePageState(KnowledgeProviding &knowledge, Options options, QObject *parent = nullptr);
    ~KnowledgePageState() override;

    const std::optional<KnowledgeSummary> &summary() const { return m_summary; }
    const std::optional<QString> &said() const { return m_said; }
    QString headingLine() const;
    QString storageLine() const;
    QString eraseDetail() const;
    bool canErase() const;
    QString eraseTitle() const;
    QString eraseMessage() const;
    bool asksToErase() const { return m_asksToErase; }
    void setAsksToErase(bool asks);
    QVariantList rows() const;

    // Refreshes the connections (when there are any), reads the summary, then reads it again on each
    // change event, one event at a time, until the stream ends or the page goes.
    QCoro::Task<> followIndex();
    // The application came back to the front: the connections, then the summary.
    QCoro::Task<> readAgain();
    QCoro::Task<> eraseIndex();
    // A switch was flipped; a source that needs a connection not yet asked for asks first.
    QCoro::Task<> changeSource(KnowledgeSourceState state, bool isOn);
    QCoro::Task<> applySource(KnowledgeSource source, bool isOn);

    // For the page.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void erase();
    Q_INVOKABLE void flip(const QString &source, bool isOn);
    Q_INVOKABLE void openSettingsFor(const QString &source);

signals:
    void changed();
    void asksToEraseChanged();

private:
    QCoro::Task<> readSummary();
    void showSummary(KnowledgeSummary summary);
    void setSaid(std::optional<QString> said);
    std::optional<QHash<Connection, ConnectionState>> connectionStates() const;

    KnowledgeProviding &m_knowledge;
    Options m_options;
    std::optional<KnowledgeSummary> m_summary;
    std::optional<QString> m_said;
    bool m_asksToErase = false;
    std::shared_ptr<EveryValueStream<Done>> m_changes; // the page's own, while it is shown
};

} // namespace orvane::agentui
