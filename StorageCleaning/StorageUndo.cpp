/*
 * Splits a mixed undo list into runs of neighbouring steps of one sort, taken from the end of the
 * list to its front. Each run goes either to the cleaner, through offload, or to the next handler,
 * and the partial reports are merged into one. The scanner hears of a change at most once, after
 * the last run, and only if a storage item came back.
 */
#include "StorageCleaning/StorageUndo.h"

#include "OrvaneSpec/Concurrency/Offload.h"

namespace orvane::storage {

StorageUndo::StorageUndo(StorageCleaner cleaner, std::shared_ptr<StorageScanner> scanner,
                         std::shared_ptr<UndoReplaying> others, CancellationFlag cancel)
    : m_cleaner(std::move(cleaner))
    , m_scanner(std::move(scanner))
    , m_others(std::move(others))
    , m_cancel(std::move(cancel))
{
}

QCoro::Task<UndoReport> StorageUndo::replay(QList<UndoStep> steps, Scope scope)
{
    UndoReport total;
    bool touched = false;
    qsizetype end = steps.size();
    // Runs of like steps, from the last to the first, so that what remains keeps the steps' own order.
    while (end > 0) {
        const bool storage = StorageCleaner::isStorageStep(steps[end - 1], scope);
        qsizetype start = end - 1;
        while (start > 0 && StorageCleaner::isStorageStep(steps[start - 1], scope) == storage)
            --start;
        // For steps S1 S2 F3 S4, with S for storage, the runs are S4, then F3, then S1 S2.
        const QList<UndoStep> run = steps.mid(start, end - start);
        UndoReport part;
        if (!storage) {
            part = co_await m_others->replay(run, scope);
        } else if (m_cancel.isCancelled()) {
            part.remaining = run;
            for (qsizetype i = 0; i < run.size(); ++i)
                part.failures << QStringLiteral("Undo was canceled before it started. Nothing was put back.");
        } else {
            QFuture<UndoReport> putBack = offload(Quality::userInitiated, [cleaner = m_cleaner, run, scope] {
                return cleaner.putBack(run, scope);
            });
            part = co_await putBack;
            touched = touched || !part.restored.isEmpty();
        }
        total.restored << part.restored;
        // Runs arrive last first, so remaining and failures are prepended to regain the list's own
        // order.
        total.remaining = part.remaining + total.remaining;
        total.failures = part.failures + total.failures;
        end = start;
    }
    if (touched && m_scanner)
        m_scanner->noteChange();
    co_return total;
}

} // namespace orvane::storage
