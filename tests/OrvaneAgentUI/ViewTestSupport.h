// What the view tests of this module share: a vitals source that only gives what a test offers, and the
// search of an item by name through the item tree (loaded and repeated items belong to it, not always to
// the object tree).
#pragma once

#include "OrvaneSpec/HealthServices/VitalsProviding.h"

#include <QQuickItem>
#include <QString>

namespace orvane::testing {

class QuietVitals final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds, bool) override
    {
        return m_channel.subscribe();
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }

private:
    Channel<VitalsSnapshot, Keep::newest> m_channel;
};

inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace orvane::testing
