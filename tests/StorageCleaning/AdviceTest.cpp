/*
 * Pins down the storage policy with fixed numbers: when free space, a pending write or the trend
 * of past readings gives a reason for advice, when that advice stays quiet, and the exact
 * sentences shown. The helpers build the inputs, a report of freeable categories and a series of
 * readings, which the policy receives along with the disk's sizes, permissions and the times of
 * earlier advice. The present is passed in as a constant, not read from the clock. Standing
 * permissions are tested alone first and then through the advice. The last test writes the records
 * to JSON and reads them back.
 */
#include "StorageCleaning/StoragePolicy.h"

#include <gtest/gtest.h>

using namespace orvane::storage;

namespace {

// Decimal, because the expected messages count that way: 10 * adviceGB has to read as "10 GB".
constexpr qint64 adviceGB = 1'000'000'000;
// A fixed present in UTC keeps day counts exact: addDays(-7) is 7 * 86,400 seconds back, with no
// change of clocks in between.
const QDateTime adviceNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// Builds a report in which all bytes of a category are ready to go, so the freeable amount is
// simply the sum of the arguments: 30 GB and 10 GB must give 40 GB.
StorageReport readyReport(qint64 pipBytes, qint64 logBytes = 0)
{
    StorageReport report;
    report.at = adviceNow;
    for (const auto &[id, bytes] :
         { std::pair<QString, qint64> { "pip_cache", pipBytes }, { "app_logs", logBytes } }) {
        // Zero leaves the category out instead of adding an empty one, so the default logBytes
        // yields a report with pip_cache alone.
        if (bytes == 0)
            continue;
        // Dereferenced unchecked, so both ids must exist in the built-in table. Title, safety and
        // method come from the rule, which keeps the report in step when the table changes.
        const Rule &rule = *RuleTable::builtIn().rule(id);
        StorageReport::Category c;
        c.id = id;
        c.title = rule.title;
        c.safety = rule.safety;
        c.method = rule.method;
        c.isPlannable = true;
        c.bytes = c.reclaimableBytes = c.readyBytes = bytes;
        report.categories << c;
    }
    return report;
}

// Readings over `days` days ending now, free space falling by `perDay` a day.
QList<StorageReading> falling(int count, double days, qint64 start, qint64 perDay)
{
    QList<StorageReading> readings;
    for (int i = 0; i < count; ++i) {
        // Age in days, from `days` for the first reading down to 0 for the last. With count 10 and
        // days 20 the readings lie 20/9 days apart; starting at 85 GB and losing 2 GB a day, the
        // last one has 85 - 40 = 45 GB. The max keeps a single reading from dividing by zero and
        // places it at the present.
        const double age = days * (count - 1 - i) / std::max(1, count - 1);
        readings << StorageReading { adviceNow.addSecs(-qint64(age * 86400)),
                                     start - qint64((days - age) * double(perDay)),
                                     {} };
    }
    return readings;
}

TEST(StorageAdvicePolicy, ThresholdsAndCriticalSpace)
{
    const StoragePolicy policy;
    // The three results fit a share of 5 % held between 10 GB and 25 GB: 5 % of 100 GB is 5,
    // raised to 10; of 300 GB it is 15; of 1000 GB it is 50, cut to 25.
    EXPECT_EQ(policy.lowThreshold(100 * adviceGB), 10 * adviceGB);
    EXPECT_EQ(policy.lowThreshold(300 * adviceGB), 15 * adviceGB);
    EXPECT_EQ(policy.lowThreshold(1000 * adviceGB), 25 * adviceGB);
    const StorageReport report = readyReport(30 * adviceGB, 10 * adviceGB);

    const auto atLimit
        = policy.advice(report, 100 * adviceGB, 10 * adviceGB, {}, {}, std::nullopt, {}, adviceNow);
    // Free space equal to the threshold is not yet low. What could be freed is still worked out
    // and proposed, even though there is no reason to speak.
    EXPECT_TRUE(atLimit.reasons.isEmpty());
    EXPECT_FALSE(atLimit.shouldRaise);
    EXPECT_EQ(atLimit.freeableBytes, 40 * adviceGB);
    EXPECT_EQ(atLimit.proposed.size(), 2);

    const auto below
        = policy.advice(report, 100 * adviceGB, 10 * adviceGB - 1, {}, {}, std::nullopt, {}, adviceNow);
    // One byte under the threshold is enough for a reason, while the message rounds and still says
    // 10 GB.
    ASSERT_EQ(below.reasons.size(), 1);
    EXPECT_EQ(StorageAdvice::kindOf(below.reasons.first()), StorageAdvice::Kind::lowSpace);
    EXPECT_TRUE(below.shouldRaise);
    EXPECT_EQ(below.message.value_or("").toStdString(),
              "10 GB is free on this computer. 40 GB can be freed safely, most of it pip cache.");
    // The wording depends on the largest category's share: 30 of 40 GB is "most of it", but 10 of
    // 20 GB is exactly half, so it is called the largest part and its size is given.
    EXPECT_EQ(
        policy
            .advice(readyReport(10 * adviceGB, 10 * adviceGB), 100 * adviceGB, 9 * adviceGB, {}, {},
                    std::nullopt, {}, adviceNow)
            .message.value_or("")
            .toStdString(),
        "9 GB is free on this computer. 20 GB can be freed safely, the largest part pip cache (10 GB).");

    const auto critical
        = policy.advice(report, 100 * adviceGB, 5 * adviceGB - 1, {}, {}, std::nullopt, {}, adviceNow);
    // On this 100 GB disk the critical limit is 5 GB and, like the low one, is strict: a byte less
    // is critical, exactly 5 GB only low. A critical reading gets one of the two kinds, not both,
    // and it comes first.
    EXPECT_EQ(StorageAdvice::kindOf(critical.reasons.first()), StorageAdvice::Kind::criticalSpace);
    EXPECT_TRUE(critical.message->startsWith("Only 5 GB is free on this computer."));
    const auto notCritical
        = policy.advice(report, 100 * adviceGB, 5 * adviceGB, {}, {}, std::nullopt, {}, adviceNow);
    EXPECT_EQ(StorageAdvice::kindOf(notCritical.reasons.first()), StorageAdvice::Kind::lowSpace);
    // Most of it in one category.
    EXPECT_EQ(policy
                  .advice(readyReport(30 * adviceGB), 100 * adviceGB, 9 * adviceGB, {}, {}, std::nullopt, {},
                          adviceNow)
                  .message,
              "9 GB is free on this computer. 30 GB can be freed safely, most of it pip cache.");
}

TEST(StorageAdvicePolicy, LargeWritesQuietReasonsAndRepeats)
{
    const StoragePolicy policy;
    const StorageReport report = readyReport(30 * adviceGB);
    const PendingWrite write { "The download of the model", 20 * adviceGB };
    const auto fits = policy.advice(report, 1000 * adviceGB, 26 * adviceGB, {}, {}, write, {}, adviceNow);
    // After the write 6 GB would remain. That is far below the 25 GB threshold of this disk, yet
    // gives no reason, so a write is not judged by the low threshold.
    EXPECT_TRUE(fits.reasons.isEmpty());
    const auto tight = policy.advice(report, 1000 * adviceGB, 24 * adviceGB, {}, {}, write, {}, adviceNow);
    // With 24 GB free only 4 GB would remain, which gives the largeWrite reason. 24 GB is also
    // under the 25 GB threshold, hence the second reason; the write has to come first because the
    // message opens with it.
    ASSERT_EQ(tight.reasons.size(), 2);
    EXPECT_EQ(StorageAdvice::kindOf(tight.reasons.first()), StorageAdvice::Kind::largeWrite);
    EXPECT_TRUE(tight.message->startsWith("The download of the model needs 20 GB and 24 GB is free."));

    const auto little = policy.advice(readyReport(adviceGB - 1), 100 * adviceGB, 9 * adviceGB, {}, {},
                                      std::nullopt, {}, adviceNow);
    // Space is low here, but the rules free one byte less than 1 GB. The advice then keeps its
    // reason to itself and explains the silence in quietBecause.
    EXPECT_FALSE(little.shouldRaise);
    EXPECT_EQ(little.quietBecause.value_or("").toStdString(),
              "The rules can return 1 GB, too little to help. The owner's own folders hold the space.");
    // 2 GB freeable against a 30 GB shortfall: at least 3 GB would be needed.
    const auto shortfall = policy.advice(readyReport(2 * adviceGB), 1000 * adviceGB,
                                         25 * adviceGB - 30 * adviceGB + 30 * adviceGB - 30 * adviceGB + 0,
                                         {}, {}, std::nullopt, {}, adviceNow);
    // The sum passed as free space comes to -5 GB, 30 GB below the 25 GB threshold. A tenth of
    // that shortfall is the 3 GB that 2 GB fails to reach, although 2 GB clears the bar of the
    // case above.
    EXPECT_FALSE(shortfall.shouldRaise);
    EXPECT_TRUE(shortfall.quietBecause->startsWith("The rules can return 2 GB, too little to help."));

    using K = StorageAdvice::Kind;
    // The map holds when each kind was last brought up. Six days ago keeps the same kind quiet;
    // exactly seven days ago no longer does.
    const auto sixDays = policy.advice(report, 100 * adviceGB, 8 * adviceGB, {}, {}, std::nullopt,
                                       { { K::lowSpace, adviceNow.addDays(-6) } }, adviceNow);
    EXPECT_FALSE(sixDays.shouldRaise);
    EXPECT_EQ(sixDays.quietBecause, "This was brought up less than 7 days ago.");
    EXPECT_TRUE(policy
                    .advice(report, 100 * adviceGB, 8 * adviceGB, {}, {}, std::nullopt,
                            { { K::lowSpace, adviceNow.addDays(-7) } }, adviceNow)
                    .shouldRaise);
    // 4 GB is critical, and the entry from yesterday is for lowSpace. The waiting time counts for
    // each kind separately, so a worsening is still reported at once.
    EXPECT_TRUE(policy
                    .advice(report, 100 * adviceGB, 4 * adviceGB, {}, {}, std::nullopt,
                            { { K::lowSpace, adviceNow.addDays(-1) } }, adviceNow)
                    .shouldRaise);
    EXPECT_EQ(adviceKindFrom("criticalSpace"), K::criticalSpace);
    // Names must match in full; a mere beginning of a name gives nullopt.
    EXPECT_EQ(adviceKindFrom("critical"), std::nullopt);
}

TEST(StorageAdvicePolicy, TheTrendForecastsFillingUp)
{
    const StoragePolicy policy;
    const qint64 threshold = policy.lowThreshold(500 * adviceGB); // 25 GB
    const StorageReport report = readyReport(30 * adviceGB);
    // 2 GB a day, 20 GB above the threshold: full within the horizon.
    const auto readings = falling(10, 20, threshold + 20 * adviceGB + 40 * adviceGB, 2 * adviceGB);
    const auto forecast = policy.fillForecast(readings, adviceNow);
    ASSERT_TRUE(forecast);
    // The first member of the forecast is the loss in bytes per day. The tolerance of 1 MB leaves
    // room for rounding in the fitted figures.
    EXPECT_NEAR(forecast->first, 2.0 * adviceGB, 1e6);
    // 46 GB free at 2 GB a day gives the 23 days in the message, so the days run until nothing is
    // left, not until the threshold, which would be 10.5 days away.
    const auto filling = policy.advice(report, 500 * adviceGB, threshold + 21 * adviceGB, readings, {},
                                       std::nullopt, {}, adviceNow);
    ASSERT_EQ(filling.reasons.size(), 1);
    const auto &reason = std::get<StorageAdvice::FillingUp>(filling.reasons.first());
    // The readings from falling() carry no category sizes, so there is nothing to blame the growth
    // on.
    EXPECT_EQ(reason.cause.kind, StorageAdvice::Cause::Kind::unknown);
    EXPECT_EQ(filling.message.value_or("").toStdString(),
              "At this rate the disk is full in about 23 days: it fills by 2 GB a day. 30 GB can be "
              "freed safely, most of it pip cache.");
    // The same readings with 65 GB free mean 32.5 days, too far off to be a reason.
    EXPECT_TRUE(policy
                    .advice(report, 500 * adviceGB, threshold + 40 * adviceGB, readings, {}, std::nullopt, {},
                            adviceNow)
                    .reasons.isEmpty());
    // Too few readings, or all within half a day, give no forecast.
    EXPECT_FALSE(policy.fillForecast(falling(6, 20, 100 * adviceGB, adviceGB), adviceNow));
    EXPECT_FALSE(policy.fillForecast(falling(10, 0.4, 100 * adviceGB, adviceGB), adviceNow));
    // Falling over two weeks but rising over the month.
    QList<StorageReading> mixed = falling(8, 10, 100 * adviceGB, adviceGB);
    // These eight rise from 10 to 17 GB between 29 and 22 days ago, while the other eight fall
    // from 100 to 90 GB in the last ten days. The recent fall alone must not produce a forecast.
    for (int i = 0; i < 8; ++i)
        mixed.prepend(StorageReading { adviceNow.addDays(-29 + i), 10 * adviceGB + i * adviceGB, {} });
    EXPECT_FALSE(policy.fillForecast(mixed, adviceNow));
}

TEST(StorageAdvicePolicy, TheCauseOfFilling)
{
    const StoragePolicy policy;
    const QDateTime start = adviceNow.addDays(-10);
    auto reading = [](QDateTime when, qint64 free, QMap<QString, qint64> bytes) {
        return StorageReading { when, free, bytes };
    };
    // pip_cache grew from 1 to 9 GB over the ten days, which gives the 8 GB and the 10 in the
    // expected cause. npm_cache is absent from the first reading and shows only 1 GB later.
    EXPECT_EQ(policy.fillCause({ reading(start, 50 * adviceGB, { { "pip_cache", adviceGB } }),
                                 reading(adviceNow, 30 * adviceGB,
                                         { { "pip_cache", 9 * adviceGB }, { "npm_cache", adviceGB } }) }),
              (StorageAdvice::Cause { StorageAdvice::Cause::Kind::category, "pip_cache", 8 * adviceGB, 10 }));
    // Both grew by 4 GB. The tie goes to npm_cache, the key that QMap orders first, so the answer
    // is the same on each run.
    EXPECT_EQ(policy
                  .fillCause({ reading(start, 50 * adviceGB,
                                       { { "pip_cache", adviceGB }, { "npm_cache", adviceGB } }),
                               reading(adviceNow, 30 * adviceGB,
                                       { { "pip_cache", 5 * adviceGB }, { "npm_cache", 5 * adviceGB } }) })
                  .category,
              "npm_cache");
    // Free space fell by 20 GB but no category grew, so the growth is put down to something
    // outside the categories.
    EXPECT_EQ(policy
                  .fillCause({ reading(start, 50 * adviceGB, { { "pip_cache", adviceGB } }),
                               reading(adviceNow, 30 * adviceGB, { { "pip_cache", adviceGB } }) })
                  .kind,
              StorageAdvice::Cause::Kind::elsewhere);
    // The same kind of growth within one hour is too short a span to name a cause.
    EXPECT_EQ(
        policy
            .fillCause({ reading(adviceNow.addSecs(-3600), 50 * adviceGB, { { "pip_cache", adviceGB } }),
                         reading(adviceNow, 30 * adviceGB, { { "pip_cache", 9 * adviceGB } }) })
            .kind,
        StorageAdvice::Cause::Kind::unknown);
    // Checks the singular "1 day" in both places, and that the sentence on what can be freed is
    // dropped when 0 and no category are passed.
    EXPECT_EQ(
        policy.adviceMessage(StorageAdvice::FillingUp { adviceNow.addDays(1),
                                                        3 * adviceGB,
                                                        { StorageAdvice::Cause::Kind::category, "pip_cache",
                                                          8 * adviceGB, 1 } },
                             0, std::nullopt, adviceNow),
        "At this rate the disk is full in about 1 day: it fills by 3 GB a day. pip cache grew by 8 GB in the "
        "last 1 day.");
}

TEST(StorageAdvicePolicy, StandingPermissions)
{
    const Rule &pip = *RuleTable::builtIn().rule("pip_cache");
    // Valid in all respects for 1 GB: granted yesterday, reviewed in 30 days, capped at 5 GB and
    // signed with the rule as it stands. Each case below spoils one thing on a copy, so a refusal
    // can have only that cause.
    const StandingPermission good {
        "pip_cache", adviceNow.addDays(-1), "free pip", adviceNow.addDays(30), 5 * adviceGB, pip.sign(), false
    };
    EXPECT_TRUE(good.allows("pip_cache", adviceGB, adviceNow));
    const auto changed = [&](auto change) {
        StandingPermission p = good;
        change(p);
        return p.allows("pip_cache", adviceGB, adviceNow);
    };
    // A permission is tied to the rule's wording at the time: without a signature, or with one
    // that differs from the rule's present one, it allows nothing.
    EXPECT_FALSE(changed([](StandingPermission &p) { p.ruleSignature.reset(); }));
    EXPECT_FALSE(
        changed([](StandingPermission &p) { p.ruleSignature = "pip_cache|A|remove|Library/Caches/*|-"; }));
    EXPECT_FALSE(changed([](StandingPermission &p) { p.isSuspended = true; }));
    // The time limits are strict: a grant one second in the future does not count yet, and one
    // whose review falls exactly now has already ended. A cap one byte under the 1 GB asked for
    // refuses all of it.
    EXPECT_FALSE(changed([](StandingPermission &p) { p.grantedAt = adviceNow.addSecs(1); }));
    EXPECT_FALSE(changed([](StandingPermission &p) { p.reviewAt = adviceNow; }));
    EXPECT_FALSE(changed([](StandingPermission &p) { p.capBytes = adviceGB - 1; }));
    // Zero bytes are refused too, so an empty category never counts as allowed.
    EXPECT_FALSE(good.allows("pip_cache", 0, adviceNow));
    StandingPermission caches = good;
    caches.category = "app_caches";
    caches.ruleSignature = RuleTable::builtIn().rule("app_caches")->sign();
    EXPECT_FALSE(caches.allows("app_caches", adviceGB, adviceNow)); // takes folders no rule describes

    using A = CleanPlan::Action;
    // A plan of the given (category, safety, action) items of one GB each, as the advice reads it.
    const auto planOf = [](std::initializer_list<std::tuple<const char *, SafetyClass, A>> rows) {
        CleanPlan plan;
        for (const auto &[category, safety, action] : rows) {
            CleanPlan::Item item;
            item.category = category;
            item.safety = safety;
            item.action = action;
            item.bytes = adviceGB;
            plan.items << item;
        }
        return plan;
    };
    EXPECT_TRUE(good.covers(planOf({ { "pip_cache", SafetyClass::a, A::remove } }), adviceNow));
    // Covering needs at least one item, and each item must be a removal in the permitted category.
    // An empty plan, an item to hold, or one foreign item beside a permitted one fails the whole
    // plan.
    EXPECT_FALSE(good.covers(CleanPlan {}, adviceNow));
    EXPECT_FALSE(good.covers(planOf({ { "pip_cache", SafetyClass::a, A::hold } }), adviceNow));
    EXPECT_FALSE(good.covers(
        planOf({ { "pip_cache", SafetyClass::a, A::remove }, { "npm_cache", SafetyClass::a, A::remove } }),
        adviceNow));

    const auto advice = StoragePolicy().advice(readyReport(3 * adviceGB, 2 * adviceGB), 100 * adviceGB,
                                               5 * adviceGB, {}, { good }, std::nullopt, {}, adviceNow);
    // Both categories are ready, but only pip_cache has a permission, and its 3 GB stay under the
    // cap of 5 GB.
    ASSERT_EQ(advice.alreadyAllowed.size(), 1);
    EXPECT_EQ(advice.alreadyAllowed.first().category, "pip_cache");
}

} // namespace

#include "OrvaneSpec/Json/Coding.h"
#include "StorageCleaning/StorageRecordsJson.h"

#include <QJsonDocument>

namespace {

TEST(StorageAdviceRecords, StoredForms)
{
    const StandingPermission permission { "pip_cache",  adviceNow, "free pip", adviceNow.addDays(30),
                                          std::nullopt, "sig",     false };
    const auto json = orvane::json::toJson(permission);
    ASSERT_TRUE(json.hasValue());
    // The absent cap leaves no capBytes key at all, rather than a null. The keys compare in
    // alphabetical order because QJsonObject returns them sorted.
    const QJsonObject object = json->toObject();
    EXPECT_EQ(object.keys(),
              (QStringList { "category", "grantedAt", "isSuspended", "reviewAt", "ruleSignature", "words" }));
    // Times are stored as Unix seconds less 978,307,200, so adviceNow becomes 821,692,800.
    // Changing the offset would shift the dates in records already written.
    EXPECT_EQ(object.value("grantedAt").toDouble(), double(adviceNow.toSecsSinceEpoch() - 978'307'200));
    EXPECT_EQ(orvane::json::fromJson<StandingPermission>(*json).value(), permission);
    QJsonObject missing = object;
    missing.remove("words");
    EXPECT_FALSE(orvane::json::fromJson<StandingPermission>(missing).hasValue());

    const StorageReading reading { adviceNow, 5 * adviceGB, { { "pip_cache", 3 * adviceGB + 1 } } };
    const auto readingJson = orvane::json::toJson(reading);
    // The odd byte in 3,000,000,001 shows that sizes beyond 32 bits are written digit for digit,
    // neither rounded nor in exponent form.
    EXPECT_EQ(QJsonDocument(readingJson->toObject()).toJson(QJsonDocument::Compact),
              QByteArray("{\"at\":") + QByteArray::number(adviceNow.toSecsSinceEpoch() - 978'307'200)
                  + ",\"categoryBytes\":{\"pip_cache\":3000000001},\"freeBytes\":5000000000}");
    EXPECT_EQ(orvane::json::fromJson<StorageReading>(*readingJson).value(), reading);
    const PendingWrite write { "The download", 7 };
    EXPECT_EQ(orvane::json::fromJson<PendingWrite>(*orvane::json::toJson(write)).value(), write);
    const VolumeState volume { 3, 2, 2 };
    EXPECT_EQ(orvane::json::toJson(volume)->toObject().keys(),
              (QStringList { "availableBytes", "importantBytes", "totalBytes" }));
    EXPECT_EQ(orvane::json::toJson(StorageAdvice::Kind::fillingUp)->toString(), "fillingUp");
    // An unknown name must fail to read instead of falling back to some kind.
    EXPECT_FALSE(orvane::json::fromJson<StorageAdvice::Kind>(QJsonValue("filling")).hasValue());
}

} // namespace
