/*
 * Works out whether the state of the disk is worth raising, from a storage report, the free space,
 * past readings and the user's permissions. StoragePolicy::advice drives the rest: it gathers
 * reasons, asks fillForecast for a rate and a cause, turns the report's ready categories into
 * proposals, matches those against the permissions, then words a message and settles whether to
 * raise it. The forecast rests on medianDailyChange and fillCause, which both need readings in
 * time order, so fillForecast sorts before it calls them. Nothing is remembered between calls: the
 * current time and the last-raised dates come in as arguments.
 */
#include "StorageCleaning/StoragePolicy.h"

#include "StorageCleaning/Wording.h"

#include <algorithm>
#include <cmath>

namespace orvane::storage {
namespace {

constexpr double daySeconds = 86400.0;

// To the nearest whole number, halves away from zero.
qint64 nearest(double value)
{
    return qint64(std::round(value));
}

} // namespace

QString rawValue(StorageAdvice::Kind kind)
{
    switch (kind) {
    case StorageAdvice::Kind::lowSpace:
        return QStringLiteral("lowSpace");
    case StorageAdvice::Kind::criticalSpace:
        return QStringLiteral("criticalSpace");
    case StorageAdvice::Kind::fillingUp:
        return QStringLiteral("fillingUp");
    case StorageAdvice::Kind::largeWrite:
        break;
    }
    // Reached for largeWrite and for a value outside the enum, so that each path returns a text.
    return QStringLiteral("largeWrite");
}

// Reverses rawValue by comparing with its output, so the texts are spelled in one place. A new
// kind must join this list, or its text reads back as nullopt.
std::optional<StorageAdvice::Kind> adviceKindFrom(const QString &raw)
{
    using K = StorageAdvice::Kind;
    for (const K kind : { K::lowSpace, K::criticalSpace, K::fillingUp, K::largeWrite })
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

StorageAdvice::Kind StorageAdvice::kindOf(const Reason &reason)
{
    // Critical or low goes by the flag stored in the reason; the byte figures are not compared
    // again.
    if (const auto *below = std::get_if<BelowThreshold>(&reason))
        return below->isCritical ? Kind::criticalSpace : Kind::lowSpace;
    if (std::holds_alternative<FillingUp>(reason))
        return Kind::fillingUp;
    return Kind::largeWrite;
}

bool StandingPermission::allows(const QString &categoryID, qint64 bytes, const QDateTime &now) const
{
    // The period includes grantedAt and excludes reviewAt: at the very moment of review the
    // permission no longer holds.
    if (category != categoryID || isSuspended || !(grantedAt <= now && now < reviewAt))
        return false;
    // The rule is looked up on each call, so the built-in table as it stands now decides, not as
    // it stood when the permission was given. Only plain removal under the home anchor, in class a
    // and without unknown folders, can be allowed in advance.
    const Rule *rule = RuleTable::builtIn().rule(categoryID);
    if (!rule || rule->anchor != Anchor::home || rule->safety != SafetyClass::a
        || rule->method.kind != FreeMethod::Kind::remove || rule->takesUnknownFolders)
        return false;
    // A permission lapses once the rule signs differently from when it was stored. One with no
    // stored signature allows nothing.
    if (!ruleSignature || *ruleSignature != rule->sign())
        return false;
    // No cap means no upper limit. An amount equal to the cap passes; zero or less does not.
    return bytes > 0 && (!capBytes || bytes <= *capBytes);
}

bool StandingPermission::covers(const CleanPlan &plan, const QDateTime &now) const
{
    if (plan.items.isEmpty())
        return false;
    // The cap is held against the whole plan: with a cap of 10 GB, three items of 4 GB each are
    // refused together, though each would fit alone.
    qint64 bytes = 0;
    for (const CleanPlan::Item &item : plan.items) {
        if (item.category != category || item.safety != SafetyClass::a
            || item.action != CleanPlan::Action::remove)
            return false;
        bytes += item.bytes;
    }
    return allows(category, bytes, now);
}

// With the default figures a 100 GB disk gives 5 GB, raised to the floor of 10 GB; 400 GB gives 20
// GB; 1000 GB gives 50 GB, cut to the ceiling of 25 GB. The ceiling is applied last, so it wins if
// the two are ever set crosswise.
qint64 StoragePolicy::lowThreshold(qint64 totalBytes) const
{
    qint64 threshold = qint64(double(totalBytes) * lowFraction);
    threshold = std::max(threshold, lowFloorBytes);
    return std::min(threshold, lowCeilingBytes);
}

// Takes the median of the daily change over pairs of readings, so one large download or clean-up
// sways it little. Free space of 100, 98 and 90 GB on three successive days gives -2, -8 and -5 GB
// a day, hence -5. A negative result means the disk is filling. The list must be in time order: a
// pair running backwards has negative days and is dropped.
std::optional<double> medianDailyChange(const QList<StorageReading> &ordered)
{
    QList<double> changes;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        for (qsizetype j = i + 1; j < ordered.size(); ++j) {
            const double days = secondsBetween(ordered[i].at, ordered[j].at) / daySeconds;
            // A short span would blow a small change up: 1 GB within an hour would count as 24 GB
            // a day. The limit also keeps zero out of the division.
            if (days >= 0.5)
                changes << double(ordered[j].freeBytes - ordered[i].freeBytes) / days;
        }
    }
    // Three readings at least half a day apart give just enough pairs.
    if (changes.size() < 3)
        return std::nullopt;
    std::sort(changes.begin(), changes.end());
    const qsizetype middle = changes.size() / 2;
    if (changes.size() % 2 == 1)
        return changes[middle];
    return (changes[middle - 1] + changes[middle]) / 2.0;
}

// The first entry is taken whatever its value, so a map of zeros or negative sizes still has a
// result; only an empty one has none.
std::optional<std::pair<QString, qint64>> largestEntry(const QMap<QString, qint64> &entries)
{
    std::optional<std::pair<QString, qint64>> best;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) // ascending keys: ties keep the first
        if (!best || it.value() > best->second)
            best = std::pair { it.key(), it.value() };
    return best;
}

// Compares the oldest and newest readings that carry category sizes and ignores those between. A
// default Cause, of kind unknown, means there was too little to compare; elsewhere means the
// comparison was made and no category explains enough of the loss.
StorageAdvice::Cause StoragePolicy::fillCause(const QList<StorageReading> &ordered) const
{
    using Cause = StorageAdvice::Cause;
    QList<StorageReading> kept;
    for (const StorageReading &reading : ordered)
        if (!reading.categoryBytes.isEmpty())
            kept << reading;
    if (kept.isEmpty())
        return Cause {};
    const StorageReading &first = kept.first();
    const StorageReading &last = kept.last();
    const double span = secondsBetween(first.at, last.at);
    const qint64 lost = first.freeBytes - last.freeBytes;
    if (span < daySeconds || lost <= 0)
        return Cause {};
    QMap<QString, qint64> growth;
    // A category absent from the first reading is skipped, since its whole size would otherwise
    // pass for growth.
    for (auto it = last.categoryBytes.cbegin(); it != last.categoryBytes.cend(); ++it)
        if (first.categoryBytes.contains(it.key()) && first.categoryBytes.value(it.key()) < it.value())
            growth.insert(it.key(), it.value() - first.categoryBytes.value(it.key()));
    const auto largest = largestEntry(growth);
    // If 20 GB were lost, the largest growth must reach 2 GB by the default share. For losses
    // under 10 GB the 1 GB minimum is the stricter test.
    if (!largest || largest->second < minimumUsefulBytes
        || double(largest->second) < double(lost) * namedShareOfFill)
        return Cause { Cause::Kind::elsewhere };
    qint64 days = nearest(span / daySeconds);
    if (days < 2)
        days = 1;
    return Cause { Cause::Kind::category, largest->first, largest->second, days };
}

// Gives a rate only when free space shrinks over both the last 14 days and the last 30, so a brief
// dip or an old trend that has ended yields nothing. The rate comes from the 14 days, the cause
// from the 30.
std::optional<std::pair<double, StorageAdvice::Cause>>
StoragePolicy::fillForecast(const QList<StorageReading> &readings, const QDateTime &now) const
{
    QList<StorageReading> kept;
    for (const StorageReading &reading : readings) {
        const double age = secondsBetween(reading.at, now);
        // A reading dated after now, as when the clock was set back, has a negative age and is
        // left out.
        if (age >= 0 && age <= 2'592'000)
            kept << reading;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto &x, const auto &y) { return x.at < y.at; });
    QList<StorageReading> recent;
    for (const StorageReading &reading : kept)
        if (secondsBetween(reading.at, now) <= 1'209'600)
            recent << reading;
    // The minimum counts the 30-day list. The 14-day list has no minimum of its own but must still
    // yield a median.
    if (kept.size() < minimumReadings)
        return std::nullopt;
    const auto recentChange = medianDailyChange(recent);
    const auto allChange = medianDailyChange(kept);
    if (!recentChange || !allChange)
        return std::nullopt;
    // The sign is turned, so -3 GB a day is returned as 3 GB. Both tests are strict, which lets
    // advice divide by the rate.
    if (*recentChange < 0 && *allChange < 0)
        return std::pair { -*recentChange, fillCause(kept) };
    return std::nullopt;
}

QString StoragePolicy::adviceMessage(const StorageAdvice::Reason &reason, qint64 freeableBytes,
                                     const std::optional<StorageAdvice::Proposal> &first,
                                     const QDateTime &now) const
{
    QString tail;
    if (freeableBytes >= minimumUsefulBytes && first) {
        // With 5 GB freeable, a first proposal of 3 GB is more than half and reads as most of it;
        // one of 2 GB is named as the largest part, with its size.
        const QString part = freeableBytes < 2 * first->bytes
            ? QString(QStringLiteral("most of it ") + titleInSentence(first->title))
            : QString(QStringLiteral("the largest part ") + titleInSentence(first->title)
                      + QStringLiteral(" (") + byteCountText(first->bytes) + QLatin1Char(')'));
        tail = QLatin1Char(' ') + byteCountText(freeableBytes) + QStringLiteral(" can be freed safely, ")
            + part + QLatin1Char('.');
    }
    QString body;
    if (const auto *below = std::get_if<StorageAdvice::BelowThreshold>(&reason)) {
        body = (below->isCritical ? QStringLiteral("Only ") : QString()) + byteCountText(below->freeBytes)
            + QStringLiteral(" is free on this computer.");
    } else if (const auto *filling = std::get_if<StorageAdvice::FillingUp>(&reason)) {
        // Anything under a day and a half, even a date already past, is worded as one day.
        qint64 days = nearest(secondsBetween(now, filling->fullBy) / daySeconds);
        if (days < 2)
            days = 1;
        body = QStringLiteral("At this rate the disk is full in about ") + groupedNumber(days)
            + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"))
            + QStringLiteral(": it fills by ") + byteCountText(filling->bytesPerDay)
            + QStringLiteral(" a day.");
        const auto &cause = filling->cause;
        if (cause.kind == StorageAdvice::Cause::Kind::elsewhere) {
            body += QStringLiteral(
                " The caches Orvane tracks hardly grew, so the space is going to your own folders, "
                "apps or the system.");
        } else if (cause.kind == StorageAdvice::Cause::Kind::category) {
            // A category that the built-in table does not know adds no sentence, as there is no
            // title to show.
            if (const Rule *rule = RuleTable::builtIn().rule(cause.category))
                body += QLatin1Char(' ') + rule->title + QStringLiteral(" grew by ")
                    + byteCountText(cause.bytes) + QStringLiteral(" in the last ") + groupedNumber(cause.days)
                    + (cause.days == 1 ? QStringLiteral(" day.") : QStringLiteral(" days."));
        }
    } else {
        // LargeWritePending is the one alternative left. Another type added to the variant needs
        // its own branch above, or std::get throws here.
        const auto &write = std::get<StorageAdvice::LargeWritePending>(reason);
        body = write.what + QStringLiteral(" needs ") + byteCountText(write.neededBytes)
            + QStringLiteral(" and ") + byteCountText(write.freeBytes) + QStringLiteral(" is free.");
    }
    return body + tail;
}

StorageAdvice StoragePolicy::advice(const StorageReport &report, qint64 totalBytes, qint64 freeBytes,
                                    const QList<StorageReading> &readings,
                                    const QList<StandingPermission> &permissions,
                                    const std::optional<PendingWrite> &pendingWrite,
                                    const QMap<StorageAdvice::Kind, QDateTime> &lastRaised,
                                    const QDateTime &now) const
{
    StorageAdvice advice;
    qint64 shortfall = 0;
    const qint64 threshold = lowThreshold(totalBytes);
    // The write must leave the critical reserve untouched: with 10 GB free, a write of 8 GB and a
    // reserve of 5 GB, the shortfall is 3 GB. This reason is added first, so it is the one the
    // message words.
    if (pendingWrite && freeBytes < pendingWrite->bytes + criticalBytes) {
        advice.reasons << StorageAdvice::LargeWritePending { pendingWrite->what, pendingWrite->bytes,
                                                             freeBytes };
        shortfall = pendingWrite->bytes + criticalBytes - freeBytes;
    }
    // The forecast is tried only at or above the threshold, so freeBytes - threshold cannot be
    // negative below.
    if (freeBytes < threshold) {
        advice.reasons << StorageAdvice::BelowThreshold { freeBytes, threshold, freeBytes < criticalBytes };
        shortfall = std::max(shortfall, threshold - freeBytes);
    } else if (const auto forecast = fillForecast(readings, now)) {
        const double rate = forecast->first;
        // The horizon runs to the threshold, while fullBy runs to zero. With 60 GB free, a
        // threshold of 20 GB and 4 GB a day, the threshold is 10 days off, within 14, and the disk
        // is full in 15; the shortfall is 4 * 14 - 40 = 16 GB.
        if (double(freeBytes - threshold) / rate <= horizonDays) {
            const QDateTime fullBy = now.addMSecs(qint64(double(freeBytes) / rate * daySeconds * 1000.0));
            advice.reasons << StorageAdvice::FillingUp { fullBy, qint64(rate), forecast->second };
            shortfall = std::max(shortfall, qint64(rate * horizonDays) - (freeBytes - threshold));
        }
    }
    // The categories come largest first, which is why the first proposal can stand for the largest
    // part in the message.
    for (const auto *category : report.readyCategories())
        advice.proposed << StorageAdvice::Proposal { category->id, category->title, category->readyBytes };
    advice.freeableBytes = report.freeableNowBytes();
    for (const auto &proposal : std::as_const(advice.proposed))
        if (std::any_of(permissions.begin(), permissions.end(), [&](const StandingPermission &permission) {
                return permission.allows(proposal.category, proposal.bytes, now);
            }))
            advice.alreadyAllowed << proposal;
    // With nothing to report, the proposals and the freeable sum are still filled in for the
    // caller.
    if (advice.reasons.isEmpty())
        return advice;
    advice.message = adviceMessage(
        advice.reasons.first(), advice.freeableBytes,
        advice.proposed.isEmpty() ? std::nullopt : std::optional(advice.proposed.first()), now);
    // For a shortfall of 16 GB at least 1.6 GB must be freeable by the default share. The message
    // is already set, so quiet advice carries both it and the explanation.
    if (advice.freeableBytes < minimumUsefulBytes
        || double(shortfall) * minimumShareOfShortfall > double(advice.freeableBytes)) {
        advice.quietBecause = QStringLiteral("The rules can return ") + byteCountText(advice.freeableBytes)
            + QStringLiteral(", too little to help. The owner's own folders hold the space.");
        return advice;
    }
    // One reason that is due is enough. Dates are kept by kind, so a disk that turns critical is
    // raised even if low space was raised yesterday; a large write never waits.
    const bool raises = std::any_of(advice.reasons.begin(), advice.reasons.end(), [&](const auto &reason) {
        const auto kind = StorageAdvice::kindOf(reason);
        if (kind == StorageAdvice::Kind::largeWrite)
            return true;
        return !lastRaised.contains(kind)
            || secondsBetween(lastRaised.value(kind), now) >= repeatAfterDays * daySeconds;
    });
    if (!raises) {
        advice.quietBecause = QStringLiteral("This was brought up less than ")
            + QString::number(qint64(repeatAfterDays)) + QStringLiteral(" days ago.");
        return advice;
    }
    // The last-raised dates are not changed here. Until the caller records the new ones, the next
    // call may raise the same reasons again.
    advice.shouldRaise = true;
    return advice;
}

} // namespace orvane::storage
