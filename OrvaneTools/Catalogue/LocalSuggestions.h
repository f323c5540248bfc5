// Ready-made requests about the user's own files and disk: downloads nobody opened for 90 days, files
// over 100 MB, screenshots older than 30 days, installers older than 2 weeks, and the disk's free space.
// Each card appears only when there is something to act on. It looks only at the folders the agent may
// work in and at the volume of the home folder, and never leaves the machine.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneSpec/Web/Suggestions.h"
#include "OrvaneTools/Files/FileSearch.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {
class VolumeSpaceReader;
}

namespace orvane::tools {

class LocalSuggestions final : public SuggestionProviding {
public:
    // `cancel`: once cancelled, a request gets no cards and makes no search.
    LocalSuggestions(Scope scope, std::function<QDateTime()> now,
                     CancellationFlag cancel = CancellationFlag::never());

    // The cards, in the order above; the searches run on a worker, and a failure there gives none.
    QCoro::Task<QList<SuggestionCard>> suggestions() override;
    // The same, on the caller's thread.
    QList<SuggestionCard> gather(const QDateTime &now) const;

    Scope scope;
    std::function<QDateTime()> now;
    // The downloads folder where it is not the allowed folder named "Downloads" (a real home's download
    // folder, wherever the desktop puts it); none: that one.
    std::optional<QString> downloads;
    // A ceiling of 5,000 hits, 3 s for walking folders and 4 s for the metadata index; the holding place
    // is the scope's.
    FileSearch search;
    std::shared_ptr<const platform::VolumeSpaceReader> volumes;

private:
    CancellationFlag m_cancel;
};

} // namespace orvane::tools
