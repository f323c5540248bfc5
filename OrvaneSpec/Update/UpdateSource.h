// Where updates of the application come from, and which state the update check is in. Neither is
// stored.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace orvane {

struct UpdateSource {
    std::optional<QUrl> feed; // the HTTPS address of the appcast feed; absent when not set up
    // The Ed25519 key that signs every update: 32 bytes as 44 base64 characters; absent when not set up.
    std::optional<QString> publicKey;
    QString team; // the code-signing team (10 upper-case letters and digits)
    QString bundleIdentifier; // what a downloaded update must carry

    // A present feed and a present key, whatever they hold.
    bool isSetUp() const { return feed.has_value() && publicKey.has_value(); }

    // The main edition's source, from the build's values (ORVANE_UPDATE_FEED, ORVANE_UPDATE_PUBLIC_KEY,
    // ORVANE_UPDATE_TEAM, ORVANE_BUNDLE_IDENTIFIER); a feed or key that the build leaves empty is absent.
    static const UpdateSource &release();
    // No feed, no key; the release source's team and bundle identifier.
    static const UpdateSource &unset();

    bool operator==(const UpdateSource &) const = default;
};

// The state of the update check, in this order.
struct UpdateStatus {
    struct NotSetUp { // the source has no feed or no key; no check runs
        bool operator==(const NotSetUp &) const = default;
    };
    struct Offline { // no network gate to check through
        bool operator==(const Offline &) const = default;
    };
    struct Idle { // no check running and no result held
        bool operator==(const Idle &) const = default;
    };
    struct Checking {
        bool operator==(const Checking &) const = default;
    };
    struct UpToDate { // the newest version, as of the check at `checked`
        QDateTime checked;
        bool operator==(const UpToDate &) const = default;
    };
    struct Downloading {
        QString version;
        bool operator==(const Downloading &) const = default;
    };
    struct Ready { // downloaded and verified; put in place when the application quits
        QString version;
        bool operator==(const Ready &) const = default;
    };
    struct Failed { // the sentence says why
        QString sentence;
        bool operator==(const Failed &) const = default;
    };
    using Case = std::variant<NotSetUp, Offline, Idle, Checking, UpToDate, Downloading, Ready, Failed>;

    Case value;

    template <typename C> bool is() const { return std::holds_alternative<C>(value); }
    template <typename C> const C *as() const { return std::get_if<C>(&value); }

    bool operator==(const UpdateStatus &) const = default;
};

size_t qHash(const UpdateSource &v, size_t seed = 0);
size_t qHash(const UpdateStatus::UpToDate &v, size_t seed = 0);
size_t qHash(const UpdateStatus::Downloading &v, size_t seed = 0);
size_t qHash(const UpdateStatus::Ready &v, size_t seed = 0);
size_t qHash(const UpdateStatus::Failed &v, size_t seed = 0);
size_t qHash(const UpdateStatus &v, size_t seed = 0);

} // namespace orvane
