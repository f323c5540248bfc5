// The start of the agent model's download kept in the application's settings store (a sandbox's own in a
// sandbox run), so that "Downloading for 5 minutes" goes on counting across relaunches.
#pragma once

#include "OrvaneSpec/Agent/GettingReadyStore.h"
#include "Orvane_Quon/Settings/SettingsStore.h"

namespace orvane::quon {

class GettingReadySettings final : public GettingReadyStore {
public:
    explicit GettingReadySettings(SettingsStore &store)
        : m_store(store)
    {
    }

    std::optional<QDateTime> date() const override { return m_store.date(gettingReady::key); }
    void setDate(const QDateTime &date) override
    {
        // Only an invalid date is refused, and the caller's clock gives none.
        (void)m_store.setDate(date, gettingReady::key);
    }
    void remove() override { m_store.remove(gettingReady::key); }

private:
    SettingsStore &m_store;
};

} // namespace orvane::quon
