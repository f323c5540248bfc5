// The network ledger: the one local record of everything that leaves the machine. An append-only file,
// "egress-ledger.jsonl" in the support folder, of one compact JSON object per line. Every departure is
// written twice: a pending line, synced to storage before anything leaves, and a result line with the
// same id afterwards. A departure whose pending line cannot be written does not happen.
#pragma once

#include "NetworkGate/EgressLedgerReading.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Concurrency/Isolated.h"
#include "Platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <variant>

namespace orvane::gate {

class EgressLedger final : public EgressLedgerReading {
public:
    // The failure of the ledger; its sentence has no full stop of its own.
    struct Failure {
        struct CannotOpen {
            QString path;
            QString reason;
            bool operator==(const CannotOpen &) const = default;
        };
        struct CannotWrite {
            QString reason;
            bool operator==(const CannotWrite &) const = default;
        };
        std::variant<CannotOpen, CannotWrite> value;

        static Failure cannotOpen(const QString &path, const QString &reason)
        {
            return { CannotOpen { path, reason } };
        }
        static Failure cannotWrite(const QString &reason) { return { CannotWrite { reason } }; }

        QString sentence() const;
        bool operator==(const Failure &) const = default;
    };

    // The text of a pending line's "failure", and what a pending line without a result reads back as.
    static const QString pendingText; // "leaving this Mac; the result is on a later line with this id"
    static const QString unrecordedText; // "left this Mac; its result was never recorded"

    // Opens (creating with its folders, permissions 0600) the ledger file at `path` and loads it. Anything
    // but a regular file there (a FIFO, a device) is refused at once, never waited on.
    static Expected<std::shared_ptr<EgressLedger>, Failure> open(const QString &path);

    // Finishes every follower's stream and closes the file.
    ~EgressLedger() override;
    EgressLedger(const EgressLedger &) = delete;
    EgressLedger &operator=(const EgressLedger &) = delete;

    // Readable from any thread.
    QString filePath() const { return m_path; }
    int unreadableLines() const { return m_unreadableLines; }

    QCoro::Task<QList<LedgerEntry>> heldEntries();

    // Writes the pending line and syncs the file; nothing may leave unless this succeeded.
    QCoro::Task<Expected<Done, Failure>> recordPending(LedgerEntry entry);
    // Keeps the entry, tells the followers and writes the result line. When the line cannot be
    // written the entry is still kept and told, and its line waits for the next write.
    QCoro::Task<Expected<Done, Failure>> recordResult(LedgerEntry entry);
    // Writes the result lines that are waiting.
    QCoro::Task<Expected<Done, Failure>> writeUnsaved();

    // Hand-overs to other apps, each written as a pending and a result line; the caller opens nothing
    // when they fail.
    QCoro::Task<Expected<Done, Failure>> recordPlaceOpened(QString place, QString app, QString handedOver,
                                                           std::optional<QUuid> run);
    QCoro::Task<Expected<Done, Failure>> recordPageOpened(QString address, QString app,
                                                          std::optional<QUuid> run);
    QCoro::Task<Expected<Done, Failure>> recordSearchOpened(QString text);
    QCoro::Task<Expected<Done, Failure>> recordMailSent(QString app, QString handedOver,
                                                        std::optional<QUuid> run);

    // Every entry recorded as a result from now on; callable from any thread.
    EveryValueStream<LedgerEntry> follow() { return m_followers.subscribe(); }

    QCoro::Task<QList<LedgerEntry>> entries() override { return heldEntries(); }
    EveryValueStream<LedgerEntry> stream() override { return follow(); }

    // The entries of a ledger file's bytes as opening reads them, and how many lines were unreadable.
    struct Loaded {
        QList<LedgerEntry> entries;
        int unreadableLines = 0;
        bool endsMidLine = false;
    };
    static Loaded load(const QByteArray &bytes);

private:
    struct State;

    EgressLedger(QString path, platform::FileDescriptor file, Loaded loaded);

    Expected<Done, Failure> handOver(State &state, const LedgerEntry &entry);

    const QString m_path;
    const int m_unreadableLines;
    EveryValueChannel<LedgerEntry> m_followers;
    std::unique_ptr<Isolated<State>> m_state; // destroyed first: its executor drains before the rest goes
};

} // namespace orvane::gate
