// The one failure of the update path, each case with the sentence the updater shows.
#pragma once

#include <QString>

#include <type_traits>
#include <variant>

namespace orvane::gate {

class UpdateFailure {
public:
    struct Feed {
        qint64 status = 0; // the feed's answer
        bool operator==(const Feed &) const = default;
    };
    struct Download {
        qint64 status = 0; // the archive's answer
        bool operator==(const Download &) const = default;
    };
    struct NotSignedByTeam {
        QString reason; // ends with a full stop
        bool operator==(const NotSignedByTeam &) const = default;
    };
    struct NotNotarized {
        QString reason; // ends with a full stop
        bool operator==(const NotNotarized &) const = default;
    };
    struct WrongApp {
        QString identifier; // the bundle identifier found, or "none"
        bool operator==(const WrongApp &) const = default;
    };
    struct WrongVersion {
        QString build; // the build found in the unpacked application, or "none"
        bool operator==(const WrongVersion &) const = default;
    };
    struct TooNew {
        QString version; // the unpacked application's minimum macOS version
        bool operator==(const TooNew &) const = default;
    };
    struct UnreadableFeed {
        bool operator==(const UnreadableFeed &) const = default;
    };
    struct WrongLength {
        bool operator==(const WrongLength &) const = default;
    };
    struct BadSignature {
        bool operator==(const BadSignature &) const = default;
    };
    struct UnreadableArchive {
        bool operator==(const UnreadableArchive &) const = default;
    };
    struct NoApp {
        bool operator==(const NoApp &) const = default;
    };
    // The platform cannot check an update's code signature (Linux has none), so an update found is
    // neither downloaded nor installed.
    struct CannotCheckSignature {
        QString version; // the short version found
        bool operator==(const CannotCheckSignature &) const = default;
    };

    using Case = std::variant<Feed, Download, NotSignedByTeam, NotNotarized, WrongApp, WrongVersion, TooNew,
                              UnreadableFeed, WrongLength, BadSignature, UnreadableArchive, NoApp,
                              CannotCheckSignature>;

    // Any of its cases converts to it.
    template <typename C>
    requires std::is_constructible_v<Case, C> UpdateFailure(C value)
        : m_case(std::move(value))
    {
    } // NOLINT

    const Case &value() const { return m_case; }
    template <typename C> bool is() const { return std::holds_alternative<C>(m_case); }

    QString sentence() const;

    bool operator==(const UpdateFailure &) const = default;

private:
    Case m_case;
};

} // namespace orvane::gate
