// The private knowledge index: its sources, the state of each, the summary of the whole index, and the
// service that keeps it. Nothing on this system builds the index; the records and the interface are
// what its views are made against.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Connection.h"
#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

// In the order they are shown.
ORVANE_ENUM(KnowledgeSource, files, images, calendar, reminders, contacts, mail, notes, photos)

inline size_t qHash(KnowledgeSource source, size_t seed = 0)
{
    return ::qHash(toString(source), seed);
}

namespace knowledgeSource {
// Files, images, calendar, reminders and contacts.
const QList<KnowledgeSource> &standard();
// The connection a source reads through; none for files and pictures.
std::optional<Connection> connection(KnowledgeSource source);
// "files", "pictures", "calendar", …
QString phrase(KnowledgeSource source);
} // namespace knowledgeSource

struct KnowledgeSourceState {
    KnowledgeSource source = KnowledgeSource::files;
    bool isOn = false; // the person turned it on
    bool isAvailable = false; // the index can read it now
    std::optional<QString> unavailable; // why it cannot
    qint64 items = 0;
    qint64 passages = 0;
    qint64 waiting = 0; // items still to read
    qint64 toEncode = 0;
    std::optional<QDateTime> updated;

    bool operator==(const KnowledgeSourceState &) const = default;
};

inline size_t qHash(const KnowledgeSourceState &s, size_t seed = 0)
{
    return hashFields(seed, s.source, s.isOn, s.isAvailable, s.unavailable, s.items, s.passages, s.waiting,
                      s.toEncode, s.updated);
}

struct KnowledgeSummary {
    QList<KnowledgeSourceState> sources;
    qint64 bytes = 0; // what the index takes on the disk
    QString folder; // where it is kept
    bool isExcludedFromBackup = false;
    bool isUpdating = false;
    bool searchesByMeaning = false;

    // "your files, pictures and calendar": the sources' phrases (the standard five when it has none).
    QString sourcesInWords() const;

    bool operator==(const KnowledgeSummary &) const = default;
};

inline size_t qHash(const KnowledgeSummary &s, size_t seed = 0)
{
    return hashFields(seed, s.sources, s.bytes, s.folder, s.isExcludedFromBackup, s.isUpdating,
                      s.searchesByMeaning);
}

// A failure of the index, with its sentence.
struct KnowledgeFailure {
    QString message;
    bool operator==(const KnowledgeFailure &) const = default;
};

class KnowledgeProviding {
public:
    virtual ~KnowledgeProviding() = default;

    virtual QCoro::Task<KnowledgeSummary> summary() = 0;
    virtual QCoro::Task<Expected<Done, KnowledgeFailure>> setSource(KnowledgeSource source, bool isOn) = 0;
    // Brings the index up to date.
    virtual QCoro::Task<> update() = 0;
    // Deletes the whole index and turns every source off; the bytes deleted.
    virtual QCoro::Task<Expected<qint64, KnowledgeFailure>> erase() = 0;
    // One event whenever the summary may have changed; may end.
    virtual EveryValueStream<Done> changes() = 0;
};

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::KnowledgeSourceState)
ORVANE_DECLARE_CODER(orvane::KnowledgeSummary)
