/*
 * Keeps an append-only file with one JSON entry per line, in which a later line replaces an
 * earlier one with the same id. open reads the file and load folds its lines into entries; from
 * then on the work goes through State, which runs on the ledger's executor. A pending line must
 * reach storage before its call succeeds, while a result line that cannot be written is queued and
 * tried again before the next write. The calls for things opened in other apps write both lines in
 * one step.
 */
#include "NetworkGate/EgressLedger.h"

#include "NetworkGate/Folders.h"
#include "OrvaneSpec/Json/Coding.h"
#include "Platform/FileDescriptor.h"
#include "Platform/SystemError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {

// Also the mark by which load recognises a line without a result, by exact comparison. With a
// changed text, pending lines in existing files would no longer be recognised.
const QString EgressLedger::pendingText
    = u"leaving this computer; the result is on a later line with this id"_s;
// Set only in memory when the file is loaded; the line in the file keeps its pending text.
const QString EgressLedger::unrecordedText = u"left this computer; its result was never recorded"_s;

namespace {

using Failure = EgressLedger::Failure;

QString errorText(int code)
{
    return platform::SystemError { code }.description();
}

// A carriage return counts as blank, so an empty line ending in CR LF is not reported as
// unreadable.
bool isBlank(const QByteArray &piece)
{
    for (const char c : piece) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

// The result has no line feed at its end; those who write it add one.
Expected<QByteArray, Failure> encodeLine(const LedgerEntry &entry)
{
    Expected<QByteArray, json::CodingError> line = json::encode(entry);
    if (!line)
        return unexpected(Failure::cannotWrite(line.error().sentence()));
    return *line;
}

} // namespace

QString EgressLedger::Failure::sentence() const
{
    if (const auto *open = std::get_if<CannotOpen>(&value))
        return u"The network ledger at "_s + open->path + u" could not be opened: "_s + open->reason;
    return u"The network ledger could not be written: "_s + std::get<CannotWrite>(value).reason;
}

// The file and what the ledger keeps in memory, touched only on the ledger's executor.
struct EgressLedger::State {
    platform::FileDescriptor file;
    // Entries from the file plus the results recorded since. A pending line written in this run is
    // not in here until its result comes.
    QList<LedgerEntry> held;
    QList<QByteArray> unsaved; // encoded result lines, without their line feed
    // True when the file may end without a line feed. The next write then starts with one, so that
    // a torn line spoils only itself and not the line after it.
    bool endsMidLine = false;

    State(platform::FileDescriptor opened, QList<LedgerEntry> entries, bool midLine)
        : file(std::move(opened))
        , held(std::move(entries))
        , endsMidLine(midLine)
    {
    }

    // Appends the whole buffer; on a failure part of it may be in the file, which then ends mid-line.
    Expected<Done, Failure> append(const QByteArray &buffer)
    {
        // write may take only part of the buffer, so the loop goes on from where it stopped: 100
        // bytes of which 60 were taken leave 40 for the next round.
        qsizetype written = 0;
        while (written < buffer.size()) {
            const ssize_t n
                = ::write(file.get(), buffer.constData() + written, size_t(buffer.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes sets no errno and could repeat forever, so it is reported as an
            // input/output error.
            if (n <= 0) {
                const int code = n < 0 ? errno : EIO;
                // Set even if no byte was written. The extra line feed this may cause only makes
                // an empty line, which load skips.
                endsMidLine = true;
                return unexpected(Failure::cannotWrite(errorText(code)));
            }
            written += qsizetype(n);
        }
        endsMidLine = false;
        return Done {};
    }

    Expected<Done, Failure> sync()
    {
        if (::fsync(file.get()) != 0)
            return unexpected(Failure::cannotWrite(errorText(errno)));
        return Done {};
    }

    // The queue is written as one buffer and emptied only when all of it was taken. After a
    // failure part way, lines already in the file are written again, which does no harm because
    // load keeps one entry per id.
    Expected<Done, Failure> writeUnsaved()
    {
        if (unsaved.isEmpty())
            return Done {};
        QByteArray buffer;
        if (endsMidLine)
            buffer.append('\n');
        for (const QByteArray &line : std::as_const(unsaved)) {
            buffer.append(line);
            buffer.append('\n');
        }
        if (Expected<Done, Failure> appended = append(buffer); !appended)
            return appended;
        // Written, though perhaps not yet on storage: they are not queued again.
        unsaved.clear();
        return sync();
    }

    // Queued results go first, and if they cannot be written the new line is not tried either. The
    // caller then gets a failure, and EgressBroker::send does not send the hop.
    Expected<Done, Failure> recordPending(LedgerEntry entry)
    {
        if (Expected<Done, Failure> waiting = writeUnsaved(); !waiting)
            return waiting;
        // The entry may already hold result values, so they are cleared: this line states only
        // that something is about to leave.
        entry.status.reset();
        entry.bytesSent = 0;
        entry.bytesReceived = 0;
        entry.failure = EgressLedger::pendingText;
        const Expected<QByteArray, Failure> line = encodeLine(entry);
        if (!line)
            return unexpected(line.error());
        QByteArray buffer;
        // Still needed after writeUnsaved, which returns early on an empty queue and then leaves a
        // torn end as it was.
        if (endsMidLine)
            buffer.append('\n');
        buffer.append(*line);
        buffer.append('\n');
        if (Expected<Done, Failure> appended = append(buffer); !appended)
            return appended;
        // Success is reported only after the sync, so the line is on storage before the caller
        // lets anything leave.
        return sync();
    }

    Expected<Done, Failure> recordResult(const LedgerEntry &entry, EveryValueChannel<LedgerEntry> &followers)
    {
        // Encoded before anything changes, so an entry that cannot be encoded is neither held,
        // queued nor published.
        const Expected<QByteArray, Failure> line = encodeLine(entry);
        if (!line)
            return unexpected(line.error());
        // Memory and followers get the entry before the file does. If the write fails they still
        // know the result, and the line waits in the queue.
        held.append(entry);
        unsaved.append(*line);
        followers.publish(entry);
        return writeUnsaved();
    }
};

// Folds the lines into one entry per id, in the order in which the ids first appear. Pending A,
// pending B, result A gives two entries: A with its result, then B marked as unrecorded.
EgressLedger::Loaded EgressLedger::load(const QByteArray &bytes)
{
    Loaded loaded;
    QHash<QUuid, qsizetype> positions;
    for (const QByteArray &piece : bytes.split('\n')) {
        if (piece.isEmpty() || isBlank(piece))
            continue;
        Expected<LedgerEntry, json::CodingError> entry = json::decode<LedgerEntry>(piece);
        if (!entry) {
            // A torn or damaged line is counted and skipped, so it does not keep the rest of the
            // ledger from loading.
            ++loaded.unreadableLines;
            continue;
        }
        const auto known = positions.constFind(entry->id);
        if (known != positions.cend()) {
            loaded.entries[*known] = std::move(*entry); // the later line of an id wins, in the earlier place
        } else {
            positions.insert(entry->id, loaded.entries.size());
            loaded.entries.append(std::move(*entry));
        }
    }
    // Done after all lines are read, because until then a later line could still bring the result.
    for (LedgerEntry &entry : loaded.entries) {
        if (entry.failure == pendingText)
            entry.failure = unrecordedText;
    }
    loaded.endsMidLine = !bytes.isEmpty() && !bytes.endsWith('\n');
    return loaded;
}

Expected<std::shared_ptr<EgressLedger>, EgressLedger::Failure> EgressLedger::open(const QString &path)
{
    if (const std::optional<int> failed = makeFolders(QFileInfo(path).path()))
        return unexpected(Failure::cannotOpen(path, errorText(*failed)));

    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return unexpected(Failure::cannotOpen(path, errorText(ENOENT)));
    // Opened once, for reading and appending, without waiting: a FIFO or a device put at the path would
    // otherwise hold start-up until something else opened its other end. Only a regular file is a ledger.
    platform::FileDescriptor file(
        ::open(native.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600));
    if (!file)
        return unexpected(Failure::cannotOpen(path, errorText(errno)));
    struct stat facts = {};
    if (::fstat(file.get(), &facts) != 0)
        return unexpected(Failure::cannotOpen(path, errorText(errno)));
    // The check is made on the open descriptor rather than the path, so it concerns the very file
    // that is read and written afterwards.
    if (!S_ISREG(facts.st_mode))
        return unexpected(Failure::cannotOpen(path, u"it is not a regular file"_s));

    // Reads to the end in pieces of up to 64 KiB. The bytes gathered so far are the next offset,
    // so an interrupted or short read simply continues. Later writes do not depend on a file
    // position, as O_APPEND puts them at the end.
    QByteArray bytes;
    for (;;) {
        char chunk[64 * 1024];
        const ssize_t got = ::pread(file.get(), chunk, sizeof chunk, off_t(bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unexpected(Failure::cannotOpen(path, errorText(errno)));
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    return std::shared_ptr<EgressLedger>(new EgressLedger(path, std::move(file), load(bytes)));
}

EgressLedger::EgressLedger(QString path, platform::FileDescriptor file, Loaded loaded)
    : m_path(std::move(path))
    , m_unreadableLines(loaded.unreadableLines)
    , m_state(
          std::make_unique<Isolated<State>>(std::move(file), std::move(loaded.entries), loaded.endsMidLine))
{
}

// Defined here because State is a complete type only in this file, and destroying m_state needs
// that.
EgressLedger::~EgressLedger() = default;

// Gives a copy made on the executor, so the caller's list does not change when later results
// arrive.
QCoro::Task<QList<LedgerEntry>> EgressLedger::heldEntries()
{
    return m_state->run([](State &state) { return state.held; });
}

QCoro::Task<Expected<Done, EgressLedger::Failure>> EgressLedger::recordPending(LedgerEntry entry)
{
    return m_state->run([entry = std::move(entry)](State &state) { return state.recordPending(entry); });
}

QCoro::Task<Expected<Done, EgressLedger::Failure>> EgressLedger::recordResult(LedgerEntry entry)
{
    return m_state->run(
        [this, entry = std::move(entry)](State &state) { return state.recordResult(entry, m_followers); });
}

// Lets a caller try the queued result lines again without recording anything new.
QCoro::Task<Expected<Done, EgressLedger::Failure>> EgressLedger::writeUnsaved()
{
    return m_state->run([](State &state) { return state.writeUnsaved(); });
}

// Writes both lines within one run on the executor. If the pending line fails, the entry is
// neither held nor published.
Expected<Done, EgressLedger::Failure> EgressLedger::handOver(State &state, const LedgerEntry &entry)
{
    if (Expected<Done, Failure> pending = state.recordPending(entry); !pending)
        return pending;
    return state.recordResult(entry, m_followers);
}

namespace {

// The app's name serves as both method and framework, and url holds a phrase to show rather than
// an address. An empty query is stored as none.
LedgerEntry handOverEntry(LedgerEntry::Purpose purpose, const QString &host, const QString &url,
                          const QString &app, std::optional<QString> query, std::optional<QUuid> run)
{
    LedgerEntry entry;
    entry.id = QUuid::createUuid();
    entry.at = QDateTime::currentDateTimeUtc();
    entry.purpose = purpose;
    entry.host = host;
    entry.url = url;
    entry.method = app;
    if (query && !query->isEmpty())
        entry.query = std::move(query);
    entry.run = run;
    entry.framework = app;
    return entry;
}

} // namespace

QCoro::Task<Expected<Done, EgressLedger::Failure>>
EgressLedger::recordPlaceOpened(QString place, QString app, QString handedOver, std::optional<QUuid> run)
{
    const LedgerEntry entry
        = handOverEntry(LedgerEntry::Purpose::places, place, u"Opened in "_s + app, app, handedOver, run);
    return m_state->run([this, entry](State &state) { return handOver(state, entry); });
}

QCoro::Task<Expected<Done, EgressLedger::Failure>>
EgressLedger::recordPageOpened(QString address, QString app, std::optional<QUuid> run)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString host = url.isValid() && !url.host().isEmpty() ? url.host(QUrl::FullyDecoded) : address;
    const LedgerEntry entry
        = handOverEntry(LedgerEntry::Purpose::page, host, u"Opened in "_s + app, app, address, run);
    return m_state->run([this, entry](State &state) { return handOver(state, entry); });
}

QCoro::Task<Expected<Done, EgressLedger::Failure>> EgressLedger::recordSearchOpened(QString text)
{
    // No host is known here, so a fixed phrase takes its place, and the entry belongs to no run.
    const LedgerEntry entry
        = handOverEntry(LedgerEntry::Purpose::search, u"Your search engine"_s, u"Opened in the web browser"_s,
                        u"The web browser"_s, text, std::nullopt);
    return m_state->run([this, entry](State &state) { return handOver(state, entry); });
}

QCoro::Task<Expected<Done, EgressLedger::Failure>>
EgressLedger::recordMailSent(QString app, QString handedOver, std::optional<QUuid> run)
{
    // The host is a fixed phrase here too; what was handed to the app goes into the query.
    const LedgerEntry entry = handOverEntry(LedgerEntry::Purpose::mail, u"Your mail account"_s,
                                            u"Sent through "_s + app, app, handedOver, run);
    return m_state->run([this, entry](State &state) { return handOver(state, entry); });
}

} // namespace orvane::gate
