// Whether this computer is being kept awake, followed from a keep-awake source, and the request to let
// it sleep again; with what the keep-awake glyph shows of a state at a moment of its 30-second ticks.
// Main thread only.
#pragma once

#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Health/AwakeState.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

#include <chrono>
#include <memory>

namespace orvane {
class KeepingAwake;
}

namespace orvane::agentui {

class AwakeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its owner over a keep-awake source")
    Q_PROPERTY(bool isAwake READ isAwake NOTIFY stateChanged)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged)

public:
    // `source` outlives the model.
    explicit AwakeModel(KeepingAwake &source, QObject *parent = nullptr);
    ~AwakeModel() override;

    const std::optional<AwakeState> &state() const { return m_state; }
    bool isAwake() const { return m_state.has_value(); }
    bool isFollowing() const { return m_following != nullptr; }

    // Starts following the source's states; a model follows at most once in its life.
    void follow();
    // Asks the source to stop keeping the computer awake; the change arrives through the states followed.
    Q_INVOKABLE void letSleep();

    // The glyph's spoken label for the state now held; empty without one.
    QString label() const;
    // The countdown the glyph shows at `now`, counted at its last 30-second tick since `shownAt`.
    Q_INVOKABLE QString countdownAt(const QDateTime &shownAt, const QDateTime &now) const;

    static constexpr std::chrono::seconds tick { 30 };
    // The moment of the glyph's last tick at `now`: `shownAt` and every 30 seconds after it.
    static QDateTime lastTick(const QDateTime &shownAt, const QDateTime &now);

signals:
    void stateChanged();

private:
    void take(const std::optional<AwakeState> &state);
    static QCoro::Task<> following(QPointer<AwakeModel> model,
                                   std::shared_ptr<LatestValueStream<std::optional<AwakeState>>> stream);

    KeepingAwake &m_source;
    std::optional<AwakeState> m_state;
    std::shared_ptr<LatestValueStream<std::optional<AwakeState>>> m_following;
};

} // namespace orvane::agentui
