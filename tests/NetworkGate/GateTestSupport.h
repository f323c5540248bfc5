// Shared pieces of the gate's tests: a scripted transport and a way to make the disk refuse writes.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/Transport.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Tools/LedgerEntry.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <ostream>
#include <signal.h>
#include <sys/resource.h>

namespace orvane::gate {

inline void PrintTo(const LedgerEntry &entry, std::ostream *out)
{
    const auto text = json::encode(entry);
    *out << (text ? text->toStdString() : std::string("(not encodable)"));
}

inline void PrintTo(const gate::EgressError &error, std::ostream *out)
{
    *out << error.sentence().toStdString();
}

} // namespace orvane::gate

namespace orvane::testing {

// Answers each hop with the next scripted outcome and keeps every request it was given.
class ScriptedTransport final : public gate::Transport {
public:
    using Answer = std::function<gate::TransferOutcome(const gate::TransferRequest &)>;

    void answer(gate::TransferOutcome outcome)
    {
        m_answers.push_back([outcome](const gate::TransferRequest &) { return outcome; });
    }
    void answer(Answer answer) { m_answers.push_back(std::move(answer)); }

    QList<gate::TransferRequest> requests() const
    {
        return m_requests.withLock([](const QList<gate::TransferRequest> &all) { return all; });
    }

    QCoro::Task<gate::TransferOutcome> run(gate::TransferRequest request, gate::TransferLimits limits,
                                           gate::AddressPolicy policy, CancellationFlag cancel) override
    {
        lastLimits = limits;
        lastPolicy = policy;
        m_requests.withLock([&request](QList<gate::TransferRequest> &all) { all.append(request); });
        if (cancel.isCancelled() || m_answers.empty()) {
            gate::TransferOutcome cancelled;
            cancelled.failure = gate::TransferFailure { gate::TransferFailure::Kind::cancelled, 42 };
            co_return std::as_const(cancelled);
        }
        Answer next = std::move(m_answers.front());
        m_answers.pop_front();
        co_return next(request);
    }

    gate::TransferLimits lastLimits;
    gate::AddressPolicy lastPolicy;

private:
    std::deque<Answer> m_answers;
    Mutex<QList<gate::TransferRequest>> m_requests;
};

// An answer with a status, a body and the byte counts a real transfer would report.
inline gate::TransferOutcome answered(qint64 status, QByteArray body = {},
                                      QMap<QString, QString> headers = {})
{
    gate::TransferOutcome outcome;
    outcome.status = status;
    outcome.headers = std::move(headers);
    outcome.body = std::move(body);
    outcome.bytesSent = 120;
    outcome.bytesReceived = 200 + outcome.body.size();
    outcome.remoteAddress = QStringLiteral("93.184.216.34");
    return outcome;
}

inline gate::TransferOutcome redirectTo(qint64 status, const QString &location)
{
    return answered(status, {}, { { QStringLiteral("location"), location } });
}

// While it lives, files of this process cannot grow past `bytes`: writes beyond fail with EFBIG
// ("File too large"), as a full disk would refuse them.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved {};
    sighandler_t m_oldHandler = nullptr;
};

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QList<QByteArray> lines(const QString &path)
{
    QList<QByteArray> all = readAll(path).split('\n');
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}

} // namespace orvane::testing
