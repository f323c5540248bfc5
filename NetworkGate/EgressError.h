// Every failure that the gate and the outside services report to their callers, each with one plain
// sentence, and the tool failure each becomes.
#pragma once

#include "NetworkGate/EgressRefusal.h"
#include "NetworkGate/QueryGuard.h"
#include "OrvaneSpec/Tools/ToolFailure.h"

#include <QString>

#include <type_traits>
#include <variant>

namespace orvane::gate {

class EgressError {
public:
    struct Refused {
        EgressRefusal refusal;
        bool operator==(const Refused &) const = default;
    };
    struct QueryRefused {
        QueryGuard::Refusal refusal;
        bool operator==(const QueryRefused &) const = default;
    };
    struct HostNotFound {
        QString host;
        bool operator==(const HostNotFound &) const = default;
    };
    struct Insecure {
        QString host;
        bool operator==(const Insecure &) const = default;
    };
    struct ConnectionFailed {
        QString detail;
        bool operator==(const ConnectionFailed &) const = default;
    };
    struct ResponseTooLarge {
        qint64 limit = 0;
        bool operator==(const ResponseTooLarge &) const = default;
    };
    struct TooManyRedirects {
        qint64 limit = 0;
        bool operator==(const TooManyRedirects &) const = default;
    };
    struct Status {
        qint64 code = 0;
        bool operator==(const Status &) const = default;
    };
    struct Unreadable {
        QString sentence;
        bool operator==(const Unreadable &) const = default;
    };
    struct LedgerUnavailable {
        QString description; // the ledger's own sentence
        bool operator==(const LedgerUnavailable &) const = default;
    };
    struct NotSetUp {
        QString sentence;
        bool operator==(const NotSetUp &) const = default;
    };
    struct LimitReached {
        QString sentence;
        bool operator==(const LimitReached &) const = default;
    };
    struct PlaceNotFound {
        QString name; // as asked
        bool operator==(const PlaceNotFound &) const = default;
    };
    struct TimedOut {
        bool operator==(const TimedOut &) const = default;
    };
    struct Offline {
        bool operator==(const Offline &) const = default;
    };
    struct NoReadableText {
        bool operator==(const NoReadableText &) const = default;
    };

    using Case = std::variant<Refused, QueryRefused, HostNotFound, Insecure, ConnectionFailed,
                              ResponseTooLarge, TooManyRedirects, Status, Unreadable, LedgerUnavailable,
                              NotSetUp, LimitReached, PlaceNotFound, TimedOut, Offline, NoReadableText>;

    // Any of its cases converts to it.
    template <typename C>
    requires std::is_constructible_v<Case, C> EgressError(C value)
        : m_case(std::move(value))
    {
    } // NOLINT

    static EgressError refused(const EgressRefusal &refusal) { return Refused { refusal }; }

    const Case &value() const { return m_case; }
    template <typename C> bool is() const { return std::holds_alternative<C>(m_case); }
    template <typename C> const C *as() const { return std::get_if<C>(&m_case); }

    // Its localized description and its text description alike.
    QString sentence() const;
    ToolFailure toolFailure() const;

    bool operator==(const EgressError &) const = default;

private:
    Case m_case;
};

size_t qHash(const EgressError &error, size_t seed = 0);

// The caller's task was cancelled: the send ended without an answer and without a gate error.
struct Cancelled {
    bool operator==(const Cancelled &) const = default;
};

// How a send ends when it gives no answer.
using SendFailure = std::variant<EgressError, Cancelled>;

QString sentence(const SendFailure &failure);

} // namespace orvane::gate
