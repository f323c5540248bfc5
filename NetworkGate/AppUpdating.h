// What the application asks of its updater: the state of the update check, a check on request, and a
// staged update put in place of the running application.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Update/UpdateSource.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace orvane::gate {

class AppUpdating {
public:
    virtual ~AppUpdating() = default;

    virtual QCoro::Task<UpdateStatus> status() = 0;

    // Whether this copy has an update feed and a key to check against; without them every check answers
    // "not set up". From any thread.
    virtual bool isSetUp() const = 0;

    // Runs one check and gives the status at its end; while a check runs, or once an update is
    // staged, it gives the present status and starts nothing.
    virtual QCoro::Task<UpdateStatus> check(CancellationFlag cancel = CancellationFlag::never()) = 0;

    // Every status from now on, starting with the present one.
    virtual QCoro::Task<EveryValueStream<UpdateStatus>> statusUpdates() = 0;

    // Whether a staged update can replace the application at `runningApp`; from any thread.
    virtual bool isUpdateReady(const QString &runningApp) const = 0;

    // Checks the staged update again and puts it in place of the application at `runningApp`; true
    // when it replaced it. From any thread; the application is not relaunched.
    virtual bool install(const QString &runningApp) const = 0;
};

} // namespace orvane::gate
