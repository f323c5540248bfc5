// The web search through the maker's relay, which asks Brave Search: the install code that is all the
// relay knows of this computer, the relay's endpoint, the reading of its answers and the wording of its
// refusals. Without a relay address the provider is not set up and says so.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/Outside/SearchEndpoint.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Web/WebRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace orvane::gate {

// Where searches go, how answers are read and how refusals are worded.
class SearchProvider {
public:
    virtual ~SearchProvider() = default;
    virtual QString name() const = 0;
    // The least time between the starts of two searches.
    virtual std::chrono::milliseconds spacing() const = 0;
    virtual std::optional<QString> unavailableReason() const = 0;
    virtual Expected<SearchEndpoint, EgressError> request(qint64 count) const = 0;
    virtual Expected<QList<WebResult>, EgressError> results(const QByteArray &body, qint64 count) const = 0;
    // The error that words a refusal, or none for an answer the provider does not know.
    virtual std::optional<EgressError> failure(qint64 status, const QByteArray &body) const = 0;
};

// 32 lower-case hexadecimal characters from 16 random bytes, made once and kept (0600) in a file.
class InstallCode {
public:
    explicit InstallCode(QString file)
        : m_file(std::move(file))
    {
    }
    // The kept code, making and keeping one first; fails with the system's description.
    Expected<QString, QString> value() const;
    // The kept code, or none when the file holds none (or cannot be read now).
    std::optional<QString> read() const;
    static bool isValid(const QString &text);

    const QString &file() const { return m_file; }

private:
    // The kept code; none when the name is free for a new one (no file, one set aside, or one holding no
    // code); the failure when the file is there but cannot be read now.
    Expected<std::optional<QString>, QString> kept() const;

    QString m_file;
};

class BraveRelay final : public SearchProvider {
public:
    BraveRelay(std::optional<QUrl> address, InstallCode installCode);

    QString name() const override { return QStringLiteral("Brave Search"); }
    std::chrono::milliseconds spacing() const override { return std::chrono::milliseconds(300); }
    std::optional<QString> unavailableReason() const override;
    Expected<SearchEndpoint, EgressError> request(qint64 count) const override;
    Expected<QList<WebResult>, EgressError> results(const QByteArray &body, qint64 count) const override;
    std::optional<EgressError> failure(qint64 status, const QByteArray &body) const override;

    // "1 August" for "2026-08-01"; none unless it reads as year, month 1 to 12 and day 1 to 31.
    static std::optional<QString> resetDay(const QString &text);
    static QString notReady();

private:
    std::optional<QUrl> m_address;
    InstallCode m_installCode;
};

} // namespace orvane::gate
