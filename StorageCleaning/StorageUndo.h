// The storage module's undo handler: puts back the items set aside in the holding folder's storage part
// through the cleaner, and hands every other step on, unchanged and in order, to the next handler, so that
// one list mixing storage steps with file steps is put back by one call.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Tools/UndoReplaying.h"
#include "StorageCleaning/StorageCleaner.h"

#include <memory>

namespace orvane::storage {

class StorageUndo final : public UndoReplaying {
public:
    // `scanner` (may be null) is told when something came back; `others` gets the other steps. A
    // cancellation is looked at before each run of storage steps, never during one.
    StorageUndo(StorageCleaner cleaner, std::shared_ptr<StorageScanner> scanner,
                std::shared_ptr<UndoReplaying> others, CancellationFlag cancel = CancellationFlag::never());

    QCoro::Task<UndoReport> replay(QList<UndoStep> steps, Scope scope) override;

private:
    StorageCleaner m_cleaner;
    std::shared_ptr<StorageScanner> m_scanner;
    std::shared_ptr<UndoReplaying> m_others;
    CancellationFlag m_cancel;
};

} // namespace orvane::storage
