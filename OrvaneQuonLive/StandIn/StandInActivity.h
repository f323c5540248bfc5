// The activity of a sandbox run over its made-up computer: the rows and their figures are the reader's,
// the whole machine's memory is the made-up computer's, read from the stand-in vitals at each sample, so
// the Health page's Overview and its Activity tell one memory in use out of one total. Quitting goes to
// the reader unchanged. Lives on the main thread, as the reader it wraps.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::live {

class StandInActivity final : public ActivityProviding {
public:
    // The made-up computer's memory now; none when it cannot be read.
    using MemoryReading = std::function<QCoro::Task<std::optional<VitalsSnapshot::Memory>>()>;

    StandInActivity(std::shared_ptr<ActivityProviding> reader, MemoryReading memory);

    // A sample whose memory totals are the made-up computer's; when that is not read, the memory counts
    // are 0 (as a reader's that cannot read memory), never this computer's.
    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds needs) override;
    QCoro::Task<ProcessDetails> details(ProcessRow row) override;
    std::optional<QString> refusalToQuit(const ProcessRow &row) const override;
    QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force) override;
    std::optional<QString> refusalToQuitSession(const AgentSession &session) const override;
    QCoro::Task<QuitOutcome> quitSession(AgentSession session, bool force) override;

private:
    std::shared_ptr<ActivityProviding> m_reader;
    MemoryReading m_memory;
};

} // namespace orvane::live
