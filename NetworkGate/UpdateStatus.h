// Where updates come from and the state of the update check, as the application shows it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace orvane {

struct UpdateSource {
    std::optional<QUrl> feed; // the update feed's address
    std::optional<QString> publicKey; // Base64 of the source's 32-byte Ed25519 public key (44 characters)
    QString team; // the Developer ID team identifier of the source
    QString bundleIdentifier; // the bundle identifier every update must carry

    // A feed and a key are given. An empty key counts as given; the updater then finds it unusable.
    bool isSetUp() const { return feed.has_value() && publicKey.has_value(); }

    // The source this build was configured with (the build's update settings); a setting left empty
    // is absent, so a build without them reports that updates are not set up.
    static UpdateSource configured();

    bool operator==(const UpdateSource &) const = default;
};

// The state of the update check; each case carries what the person is shown with it.
struct UpdateStatus {
    struct UpToDate {
        QDateTime checkedAt; // when the last check found nothing newer
        bool operator==(const UpToDate &) const = default;
    };
    struct Downloading {
        QString version; // the short version being fetched and verified
        bool operator==(const Downloading &) const = default;
    };
    struct Ready {
        QString version; // the short version staged and waiting
        bool operator==(const Ready &) const = default;
    };
    struct Failed {
        QString sentence;
        bool operator==(const Failed &) const = default;
    };
    struct NotSetUp {
        bool operator==(const NotSetUp &) const = default;
    };
    struct Offline {
        bool operator==(const Offline &) const = default;
    };
    struct Idle {
        bool operator==(const Idle &) const = default;
    };
    struct Checking {
        bool operator==(const Checking &) const = default;
    };

    std::variant<UpToDate, Downloading, Ready, Failed, NotSetUp, Offline, Idle, Checking> value = Idle {};

    template <typename C> bool is() const { return std::holds_alternative<C>(value); }
    template <typename C> const C *as() const { return std::get_if<C>(&value); }

    bool operator==(const UpdateStatus &) const = default;
};

} // namespace orvane
