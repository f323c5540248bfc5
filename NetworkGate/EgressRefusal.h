// Why the gate will not send a request, or follow a redirect, before anything leaves the machine.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <type_traits>
#include <variant>

namespace orvane::gate {

class EgressRefusal {
public:
    struct NotHTTPS {
        QString scheme; // lower case; empty when the address has none
        bool operator==(const NotHTTPS &) const = default;
    };
    struct NoHost {
        bool operator==(const NoHost &) const = default;
    };
    struct CredentialsInURL {
        bool operator==(const CredentialsInURL &) const = default;
    };
    struct LocalName {
        QString host; // lower case, trailing dots removed
        bool operator==(const LocalName &) const = default;
    };
    struct PrivateAddress {
        QString address; // a host written as an address, or the address a name resolved to
        bool operator==(const PrivateAddress &) const = default;
    };
    struct UrlTooLong {
        qint64 limit = 0;
        bool operator==(const UrlTooLong &) const = default;
    };
    struct BodyTooLarge {
        qint64 limit = 0;
        bool operator==(const BodyTooLarge &) const = default;
    };
    struct RedirectLeavesProvider {
        QString host; // the redirect target's host, lower case
        bool operator==(const RedirectLeavesProvider &) const = default;
    };
    struct RedirectWouldResend {
        bool operator==(const RedirectWouldResend &) const = default;
    };

    using Case = std::variant<NotHTTPS, NoHost, CredentialsInURL, LocalName, PrivateAddress, UrlTooLong,
                              BodyTooLarge, RedirectLeavesProvider, RedirectWouldResend>;

    // Any of its cases converts to it.
    template <typename C>
    requires std::is_constructible_v<Case, C> EgressRefusal(C value)
        : m_case(std::move(value))
    {
    } // NOLINT

    static EgressRefusal notHTTPS(const QString &scheme) { return NotHTTPS { scheme }; }
    static EgressRefusal noHost() { return NoHost {}; }
    static EgressRefusal credentialsInURL() { return CredentialsInURL {}; }
    static EgressRefusal localName(const QString &host) { return LocalName { host }; }
    static EgressRefusal privateAddress(const QString &address) { return PrivateAddress { address }; }
    static EgressRefusal urlTooLong(qint64 limit) { return UrlTooLong { limit }; }
    static EgressRefusal bodyTooLarge(qint64 limit) { return BodyTooLarge { limit }; }
    static EgressRefusal redirectLeavesProvider(const QString &host)
    {
        return RedirectLeavesProvider { host };
    }
    static EgressRefusal redirectWouldResend() { return RedirectWouldResend {}; }

    const Case &value() const { return m_case; }
    template <typename C> bool is() const { return std::holds_alternative<C>(m_case); }
    template <typename C> const C *as() const { return std::get_if<C>(&m_case); }

    QString sentence() const;

    bool operator==(const EgressRefusal &) const = default;

private:
    Case m_case;
};

size_t qHash(const EgressRefusal &refusal, size_t seed = 0);

} // namespace orvane::gate
