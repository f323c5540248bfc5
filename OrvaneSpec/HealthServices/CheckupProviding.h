// What the checkup page asks of the checkup reader: a checkup built from the latest vitals reading,
// the stored history of checkup scores, and forgetting the kept slow checks so the next checkup
// gathers them again. None of them fails.
#pragma once

#include "OrvaneSpec/Health/Checkup.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class CheckupProviding {
public:
    virtual ~CheckupProviding() = default;

    virtual QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot> snapshot) = 0;
    // Oldest first; empty when nothing could be read.
    virtual QCoro::Task<QList<CheckupPoint>> history() = 0;
    virtual QCoro::Task<void> forgetSlowChecks() = 0;
};

} // namespace orvane
