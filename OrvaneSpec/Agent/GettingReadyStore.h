// Since when the system has been preparing the agent's language model, so that the unavailable panel can
// say how long the download has been running. The start is kept under "agentGettingReadySince" and used
// while it is less than 48 hours old and not in the future; otherwise the count starts again now. Kept
// below the pages, since the application hands over its settings' store without showing the agent.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace orvane {

// Where the start is kept: the application's settings, or a sandbox's own.
class GettingReadyStore {
public:
    virtual ~GettingReadyStore() = default;
    // The date stored under the key; none when nothing is, or a value of another kind.
    virtual std::optional<QDateTime> date() const = 0;
    virtual void setDate(const QDateTime &date) = 0;
    // Takes the key out, whatever it holds; writes nothing when it is absent.
    virtual void remove() = 0;
};

class MemoryGettingReadyStore final : public GettingReadyStore {
public:
    std::optional<QDateTime> date() const override;
    void setDate(const QDateTime &date) override { m_value = date; }
    void remove() override { m_value = QVariant(); }
    // Stores anything, for a value of the wrong type.
    void setValue(const QVariant &value) { m_value = value; }
    QVariant value() const { return m_value; }

private:
    QVariant m_value;
};

namespace gettingReady {

inline const QString key = QStringLiteral("agentGettingReadySince");
inline constexpr qint64 keptSeconds = 48 * 60 * 60;

QDateTime since(const QDateTime &now, GettingReadyStore &store);
void forget(GettingReadyStore &store);
// The process's store (in memory until the application hands over its settings' one); never null.
GettingReadyStore &sharedStore();
void setSharedStore(GettingReadyStore *store);

} // namespace gettingReady

} // namespace orvane
