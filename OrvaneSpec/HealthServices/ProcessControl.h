// What Balance the Load asks of the running processes: the machine's load over a short window,
// whether one process runs in the background band, moving the user's process into it and back, and
// asking an app to quit. A process is named by its id and its start time, so a later process given
// the same id is never taken for it.
#pragma once

#include "OrvaneSpec/Core/Expected.h"
#include "OrvaneSpec/Health/LoadReading.h"

#include <QString>

#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

namespace orvane {

struct ProcessControlFailure {
    // The system refused for another reason; `text` is its description of the error.
    struct Failed {
        QString text;
        bool operator==(const Failed &) const = default;
    };
    // The process ended, or its id now names another one.
    struct Gone {
        bool operator==(const Gone &) const = default;
    };
    // The application does not act on it (itself, the first process, another user's, the system's).
    struct NotAllowed {
        bool operator==(const NotAllowed &) const = default;
    };
    std::variant<Failed, Gone, NotAllowed> value;

    static ProcessControlFailure failed(QString text) { return { Failed { std::move(text) } }; }
    static ProcessControlFailure gone() { return { Gone {} }; }
    static ProcessControlFailure notAllowed() { return { NotAllowed {} } ; }
    bool isGone() const { return std::holds_alternative<Gone>(value); }
    bool isNotAllowed() const { return std::holds_alternative<NotAllowed>(value); }

    bool operator==(const ProcessControlFailure &) const = default;
};

inline size_t qHash(const ProcessControlFailure &failure, size_t seed = 0)
{
    if (const auto *failed = std::get_if<ProcessControlFailure::Failed>(&failure.value))
        return qHash(failed->text, seed);
    return qHash(failure.value.index(), seed);
}

class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // The load over `seconds` (no wait at 0); none when the process list cannot be read.
    virtual QCoro::Task<std::optional<LoadReading>> readLoad(double seconds) = 0;
    // Whether the process runs in the background band; none when it is gone.
    virtual QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) = 0;
    // Moves the process into the band (`into`) or back out of it.
    virtual QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                              bool into) = 0;
    // True when the app is not running any more when this ends.
    virtual QCoro::Task<bool> quitApp(LoadApp app) = 0;
};

} // namespace orvane
