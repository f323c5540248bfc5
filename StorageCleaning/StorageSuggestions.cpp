/*
 * Turns the latest storage report into at most two suggestion cards and keeps that report fresh.
 * Asking for suggestions answers at once from the report at hand; a missing or stale one starts a
 * refresh without waiting for it. The refresher allows one current refresh, identified by a serial
 * number, and passes each finished report to the scanner, where the next request finds it. Only an
 * explicit refresh waits for the result.
 */
#include "StorageCleaning/StorageSuggestions.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "StorageCleaning/Wording.h"

namespace orvane::storage {
namespace {

// Empty text stays empty; "old files" becomes "Old files".
QString upperFirst(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace

// Joins the refresh under way or starts a new one. The one exception to joining is an urgent
// request that finds a routine refresh: it cancels that one and takes its place. The lock is held
// until the new task is stored, so even a very quick refresh can't reach its finish step before
// there is a task to clear.
Refresher::Run Refresher::start(const std::shared_ptr<Refresher> &self,
                                const std::shared_ptr<StorageScanner> &scanner, const QString &home,
                                const std::optional<QString> &holding, bool urgent)
{
    return self->m_state.withLock([&](State &state) {
        if (state.task && !state.task->isFinished()) {
            if (!urgent || state.isUrgent)
                return Run { state.serial, *state.task };
            state.cancel->cancel();
        }
        const qint64 serial = ++state.serial;
        state.isUrgent = urgent;
        state.started << urgent;
        state.cancel = std::make_shared<CancelFlag>();
        // An urgent refresh runs at normal priority, a routine one in the background band. The job
        // is not narrowed, which is why the report is later kept with false for wasNarrowed.
        const ScanJob job = scanner->job(home, ScanDepth::rules, std::nullopt, !urgent, holding);
        const qint64 noted = scanner->changes();
        // The work holds the refresher weakly, so a running scan does not keep it alive. The
        // scanner is held strongly, because the report is handed to it at the end.
        const std::weak_ptr<Refresher> weak = self;
        auto work = [job, cancel = state.cancel, scanner, noted, weak, serial] {
            if (auto report = job.walk(cancel))
                scanner->keep(*report, false, noted);
            if (const auto refresher = weak.lock())
                refresher->finish(serial);
        };
        state.task = offload(Quality::background, std::move(work));
        return Run { serial, *state.task };
    });
}

void Refresher::finish(qint64 serial)
{
    m_state.withLock([&](State &state) {
        // If routine refresh 4 was replaced by urgent refresh 5, the late finish of 4 must not
        // clear the task of 5.
        if (state.serial != serial)
            return; // a later start replaced this refresh
        state.task.reset();
        state.isUrgent = false;
    });
}

std::optional<Refresher::Run> Refresher::running() const
{
    return m_state.withLock([](const State &state) -> std::optional<Run> {
        if (!state.task)
            return std::nullopt;
        return Run { state.serial, *state.task };
    });
}

Refresher::Snapshot Refresher::snapshot() const
{
    return m_state.withLock([](const State &state) {
        return Snapshot { state.task.has_value(), state.serial, state.isUrgent, state.started };
    });
}

// An empty clock is replaced by the current UTC time, so suggestions can call it without a check.
StorageSuggestions::StorageSuggestions(std::shared_ptr<StorageScanner> scanner, StorageAbilities abilities,
                                       QString home, std::optional<QString> holding, qint64 minimumBytes,
                                       WallClock now, double staleAfter)
    : m_scanner(std::move(scanner))
    , m_abilities(abilities)
    , m_home(std::move(home))
    , m_holding(std::move(holding))
    , m_staleAfter(staleAfter)
    , m_minimumBytes(minimumBytes)
    , m_now(now ? std::move(now) : WallClock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_refresher(std::make_shared<Refresher>())
{
}

QCoro::Task<QList<SuggestionCard>> StorageSuggestions::suggestions()
{
    // latest is empty before the first kept report and again after each noted change. The answer
    // is then an empty list, and cards appear on a later call once a refresh has been kept.
    const auto report = m_scanner->latest();
    if (report && double(report->at.msecsTo(m_now())) / 1000.0 <= m_staleAfter)
        co_return cards(*report, m_abilities, m_minimumBytes);
    if (!m_refresher->running())
        Refresher::start(m_refresher, m_scanner, m_home, m_holding, false);
    if (!report)
        co_return QList<SuggestionCard>();
    co_return cards(*report, m_abilities, m_minimumBytes);
}

QCoro::Task<> StorageSuggestions::refresh(bool urgent)
{
    Refresher::Run awaited = Refresher::start(m_refresher, m_scanner, m_home, m_holding, urgent);
    // The awaited refresh may have been cancelled and replaced meanwhile. If 4 ends and 5 is
    // running, the loop goes on to wait for 5; it stops when nothing runs or the serial is the one
    // just awaited.
    while (true) {
        QFuture<void> future = awaited.second;
        co_await future;
        const auto now = m_refresher->running();
        if (!now || now->first == awaited.first)
            break;
        awaited = *now;
    }
}

// Builds each card independently, and an amount exactly equal to the minimum is enough for one.
QList<SuggestionCard> StorageSuggestions::cards(const StorageReport &report, StorageAbilities abilities,
                                                qint64 minimumBytes)
{
    QList<SuggestionCard> result;
    const auto ready = report.readyCategories();
    const qint64 freeable = report.freeableNowBytes();
    if (freeable >= minimumBytes) {
        QStringList names, gone;
        for (const auto *category : ready) {
            names << titleInSentence(category->title);
            // gone collects the categories that are not made again. Its size against that of ready
            // picks the sentence: none, all or some of them.
            if (!category->comesBack())
                gone << titleInSentence(category->title);
        }
        QString detail;
        if (abilities.frees) {
            QString comesBack;
            // In the mixed case a single name without a final s takes "does"; several names, or
            // one ending in s such as "downloads", take "do".
            if (gone.isEmpty())
                comesBack = QStringLiteral("Their apps and tools make all of it again.");
            else if (gone.size() == ready.size())
                comesBack = QStringLiteral("None of it comes back.");
            else
                comesBack = upperFirst(nameList(gone, 2)) + QLatin1Char(' ')
                    + (gone.size() == 1 && !gone.first().endsWith(QLatin1Char('s')) ? QStringLiteral("does")
                                                                                    : QStringLiteral("do"))
                    + QStringLiteral(" not come back; the rest is made again.");
            detail = QStringLiteral("From ") + nameList(names, 2) + QStringLiteral(". ") + comesBack;
        } else {
            detail = QStringLiteral("In ") + nameList(names, 2)
                + QStringLiteral(". Orvane measures it and frees nothing yet.");
        }
        result << SuggestionCard {
            QStringLiteral("storage-free-safely"),
            abilities.frees ? QStringLiteral("Free up safely") : QStringLiteral("Could be freed"),
            byteCountText(freeable),
            detail,
            QStringLiteral("internaldrive"),
            QString::fromUtf8(abilities.frees ? freeSafelyRequest : couldBeFreedRequest)
        };
    }
    const qint64 review = report.reviewBytes();
    if (review >= minimumBytes) {
        QList<const StorageReport::Category *> chosen;
        // The loop takes references because it stores the address of each category; a copy's
        // address would dangle after its turn. The pointers stay valid as long as the report does.
        for (const auto &category : report.categories)
            if (category.safety == SafetyClass::b && category.reclaimableBytes > 0)
                chosen << &category;
        // Largest first, so the biggest categories head the name list. Equal sizes keep the order
        // they have in the report.
        std::stable_sort(chosen.begin(), chosen.end(), [](const auto *x, const auto *y) {
            return x->reclaimableBytes > y->reclaimableBytes;
        });
        QStringList names;
        for (const auto *category : chosen)
            names << titleInSentence(category->title);
        QString explanation;
        // The amount is tested before the ability: with nothing to set aside, the card points to
        // the owning apps whatever Orvane is able to do.
        if (report.setAsideBytes() < 1)
            explanation = QStringLiteral("Each is deleted in the app that owns it; Orvane shows where.");
        else if (abilities.setsAside)
            explanation
                = QStringLiteral("Orvane can set aside ") + byteCountText(report.setAsideBytes())
                + QStringLiteral(
                      " of it, only the items you choose; the rest is deleted in the app that owns it.");
        else
            explanation = QStringLiteral("Orvane shows what is there and deletes nothing.");
        result << SuggestionCard {
            QStringLiteral("storage-worth-a-look"),
            QStringLiteral("Worth a look"),
            byteCountText(review),
            QStringLiteral("In ") + nameList(names, 2) + QStringLiteral(". ") + explanation,
            QStringLiteral("eye"),
            QStringLiteral("Show me what is taking up space on this computer that I may not need")
        };
    }
    return result;
}

} // namespace orvane::storage
