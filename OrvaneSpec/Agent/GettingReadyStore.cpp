/*
 * Remembers when the preparation began, in memory or in whichever store the application has set.
 * since() is both reader and writer: it returns a usable kept date, or else stores `now` and
 * returns that.
 */
#include "OrvaneSpec/Agent/GettingReadyStore.h"

namespace orvane {

std::optional<QDateTime> MemoryGettingReadyStore::date() const
{
    if (m_value.typeId() != QMetaType::QDateTime || !m_value.toDateTime().isValid())
        return std::nullopt;
    return m_value.toDateTime();
}

namespace gettingReady {

namespace {

GettingReadyStore *&gettingReadyShared()
{
    static MemoryGettingReadyStore memory;
    static GettingReadyStore *store = &memory;
    return store;
}

} // namespace

QDateTime since(const QDateTime &now, GettingReadyStore &store)
{
    const std::optional<QDateTime> kept = store.date();
    // At exactly 48 hours, 172800 seconds, the date no longer counts and is overwritten.
    if (kept && *kept <= now && kept->secsTo(now) < keptSeconds)
        return *kept;
    store.setDate(now);
    return now;
}

void forget(GettingReadyStore &store)
{
    store.remove();
}

GettingReadyStore &sharedStore()
{
    return *gettingReadyShared();
}

void setSharedStore(GettingReadyStore *store)
{
    // Null switches to this separate memory store. The caller keeps ownership, so a store passed
    // in must outlive its use here.
    static MemoryGettingReadyStore fallback;
    gettingReadyShared() = store ? store : &fallback;
}

} // namespace gettingReady

} // namespace orvane
