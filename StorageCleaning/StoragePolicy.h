// Low-space advice: whether to bring up the state of the disk with the user, why, how much the rules could
// return, which of that the user already allowed without asking, and in which words. Pure operations over
// values; the caller keeps the readings, the permissions and the last-raised dates.
#pragma once

#include "StorageCleaning/CleanPlan.h"
#include "StorageCleaning/StorageReport.h"

#include <QDateTime>
#include <QMap>

#include <variant>

namespace orvane::storage {

// Seconds from `from` to `to`, with their fraction, so that 900.5 seconds is older than 900.
inline double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    // Negative when `to` lies before `from`; fillForecast uses the sign to drop readings from the
    // future.
    return double(from.msecsTo(to)) / 1000.0;
}

// Free space at one moment. A reading without category sizes still counts towards the rate of
// filling, but fillCause passes over it.
struct StorageReading {
    QDateTime at;
    qint64 freeBytes = 0;
    QMap<QString, qint64> categoryBytes;
    bool operator==(const StorageReading &) const = default;
};

struct PendingWrite {
    QString what; // worded to open a sentence
    qint64 bytes = 0;
    bool operator==(const PendingWrite &) const = default;
};

// The user's advance consent to clean one category, limited in time and optionally in size. It is
// tied to the rule through the signature, so a changed rule needs a new consent.
struct StandingPermission {
    QString category;
    QDateTime grantedAt;
    QString words;
    QDateTime reviewAt;
    // Empty means no limit.
    std::optional<qint64> capBytes;
    // Empty means the permission allows nothing, the opposite of an empty cap.
    std::optional<QString> ruleSignature;
    bool isSuspended = false;

    bool allows(const QString &categoryID, qint64 bytes, const QDateTime &now) const;
    bool covers(const CleanPlan &plan, const QDateTime &now) const;
    bool operator==(const StandingPermission &) const = default;
};

// When there is a reason, message is set and either shouldRaise is true or quietBecause tells why
// not. Without a reason, neither text is set and shouldRaise stays false.
struct StorageAdvice {
    enum class Kind { lowSpace, criticalSpace, fillingUp, largeWrite };

    // The other fields are filled in only for Kind::category; for the other two kinds they keep
    // their defaults.
    struct Cause {
        enum class Kind { unknown, category, elsewhere };
        Kind kind = Kind::unknown;
        QString category;
        qint64 bytes = 0;
        qint64 days = 0;
        bool operator==(const Cause &) const = default;
    };

    struct BelowThreshold {
        qint64 freeBytes = 0;
        qint64 thresholdBytes = 0;
        bool isCritical = false;
        bool operator==(const BelowThreshold &) const = default;
    };
    struct FillingUp {
        // When free space would reach zero, which is later than when it would reach the threshold.
        QDateTime fullBy;
        qint64 bytesPerDay = 0;
        Cause cause;
        bool operator==(const FillingUp &) const = default;
    };
    struct LargeWritePending {
        QString what;
        qint64 neededBytes = 0;
        qint64 freeBytes = 0;
        bool operator==(const LargeWritePending &) const = default;
    };
    using Reason = std::variant<BelowThreshold, FillingUp, LargeWritePending>;

    struct Proposal {
        QString category;
        QString title;
        qint64 bytes = 0;
        bool operator==(const Proposal &) const = default;
    };

    bool shouldRaise = false;
    // The first one is worded in the message. At most two occur together: a large write, and
    // either low space or filling up.
    QList<Reason> reasons;
    qint64 freeableBytes = 0;
    QList<Proposal> proposed;
    // A subset of proposed, in the same order.
    QList<Proposal> alreadyAllowed;
    std::optional<QString> message;
    std::optional<QString> quietBecause;

    static Kind kindOf(const Reason &reason);
    bool operator==(const StorageAdvice &) const = default;
};
QString rawValue(StorageAdvice::Kind kind);
std::optional<StorageAdvice::Kind> adviceKindFrom(const QString &raw);

// The limits are plain fields, so a caller can change them for one policy value without touching
// the logic.
struct StoragePolicy {
    // With the floor and ceiling below, the fraction itself decides only for disks between 200 GB
    // and 500 GB.
    double lowFraction = 0.05;
    qint64 lowFloorBytes = 10'000'000'000;
    qint64 lowCeilingBytes = 25'000'000'000;
    // Serves twice: below it low space counts as critical, and a pending write must leave this
    // much free.
    qint64 criticalBytes = 5'000'000'000;
    double horizonDays = 14.0;
    int minimumReadings = 7;
    // Applies to the freeable sum, to the mention of it in the message and to the growth of a
    // category named as cause.
    qint64 minimumUsefulBytes = 1'000'000'000;
    double minimumShareOfShortfall = 0.1;
    double repeatAfterDays = 7.0;
    double namedShareOfFill = 0.1;

    qint64 lowThreshold(qint64 totalBytes) const;
    StorageAdvice advice(const StorageReport &report, qint64 totalBytes, qint64 freeBytes,
                         const QList<StorageReading> &readings, const QList<StandingPermission> &permissions,
                         const std::optional<PendingWrite> &pendingWrite,
                         const QMap<StorageAdvice::Kind, QDateTime> &lastRaised, const QDateTime &now) const;
    std::optional<std::pair<double, StorageAdvice::Cause>> fillForecast(const QList<StorageReading> &readings,
                                                                        const QDateTime &now) const;
    StorageAdvice::Cause fillCause(const QList<StorageReading> &ordered) const;
    QString adviceMessage(const StorageAdvice::Reason &reason, qint64 freeableBytes,
                          const std::optional<StorageAdvice::Proposal> &first, const QDateTime &now) const;
};

// Expects readings sorted by time, oldest first.
std::optional<double> medianDailyChange(const QList<StorageReading> &ordered);
std::optional<std::pair<QString, qint64>> largestEntry(const QMap<QString, qint64> &entries);

} // namespace orvane::storage
