#include "OrvaneMachineUI/PrivacyPage/LedgerModel.h"

#include "NetworkGate/EgressLedgerReading.h"

#include <QPointer>

#include <algorithm>

namespace orvane::machineui {

LedgerModel::LedgerModel(std::shared_ptr<gate::EgressLedgerReading> source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

LedgerModel::~LedgerModel()
{
    if (m_stream)
        m_stream->cancel();
}

void LedgerModel::start()
{
    if (m_started)
        return;
    m_started = true;
    // Subscribed before the load is asked for, so that nothing recorded in between is missed; what
    // arrives twice is shown once.
    m_stream = std::make_shared<Follower>(m_source->stream());
    [[maybe_unused]] QCoro::Task<> running = follow(m_source, m_stream);
}

QCoro::Task<> LedgerModel::follow(std::shared_ptr<gate::EgressLedgerReading> source,
                                  std::shared_ptr<Follower> stream)
{
    QPointer<LedgerModel> guard(this);
    const QList<LedgerEntry> held = co_await source->entries();
    if (!guard)
        co_return;
    merge(held);
    if (!m_isLoaded) {
        m_isLoaded = true;
        emit isLoadedChanged();
    }
    for (;;) {
        const std::optional<LedgerEntry> entry = co_await stream->next();
        if (!entry)
            break;
        if (!guard)
            co_return;
        merge({ *entry });
    }
}

void LedgerModel::merge(const QList<LedgerEntry> &newEntries)
{
    bool changed = false;
    for (const LedgerEntry &entry : newEntries) {
        if (m_ids.contains(entry.id))
            continue;
        m_ids.insert(entry.id);
        // After every entry at the same time or later: equal times keep the order of arrival. The
        // ledger only grows, so each entry is placed by a search rather than sorting the whole list.
        const auto place
            = std::partition_point(m_entries.begin(), m_entries.end(),
                                   [&entry](const LedgerEntry &shown) { return shown.at >= entry.at; });
        m_entries.insert(place, entry);
        changed = true;
    }
    if (changed)
        emit entriesChanged();
}

} // namespace orvane::machineui
