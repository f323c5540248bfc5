// The network ledger as the Privacy page shows it: every request that left the computer, newest first,
// one entry per id. It loads the ledger's entries once and then follows the ledger, adding each entry
// as its result is recorded. It never writes the ledger and never reads its file. Main thread only.
#pragma once

#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Tools/LedgerEntry.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace orvane::gate {
class EgressLedgerReading;
}

namespace orvane::machineui {

class LedgerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)

public:
    explicit LedgerModel(std::shared_ptr<gate::EgressLedgerReading> source, QObject *parent = nullptr);
    ~LedgerModel() override;

    // Newest first; equal times in the order they reached the model.
    const QList<LedgerEntry> &entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    // True once the first load is merged; never false again.
    bool isLoaded() const { return m_isLoaded; }

    // Subscribes to the ledger's stream, then loads its entries and follows the stream. Later calls do
    // nothing, also after the stream has ended.
    Q_INVOKABLE void start();
    bool hasStarted() const { return m_started; }

    // Adds what is new: an id already shown keeps its first version, whatever the new one holds.
    void merge(const QList<LedgerEntry> &newEntries);

signals:
    void entriesChanged();
    void isLoadedChanged();

private:
    using Follower = EveryValueStream<LedgerEntry>;
    QCoro::Task<> follow(std::shared_ptr<gate::EgressLedgerReading> source, std::shared_ptr<Follower> stream);

    std::shared_ptr<gate::EgressLedgerReading> m_source;
    QList<LedgerEntry> m_entries;
    QSet<QUuid> m_ids;
    bool m_isLoaded = false;
    bool m_started = false;
    // Shared with the following task; cancelled when the model goes, so that the task ends.
    std::shared_ptr<Follower> m_stream;
};

} // namespace orvane::machineui
