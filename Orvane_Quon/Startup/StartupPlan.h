// What the process does before its event loop runs, decided from its arguments and environment alone.
#pragma once

#include "Orvane_Quon/Startup/QuonLaunch.h"

#include <QProcessEnvironment>

namespace orvane::quon {

struct StartupPlan {
    // False when the process runs under a test runner ("XCTestConfigurationFilePath" is set): start-up
    // then stops before the window and reads no launch options.
    bool opensWindow = true;
    QuonLaunch launch;

    bool operator==(const StartupPlan &) const = default;
};

Expected<StartupPlan, QuonLaunchError> planStartup(const QStringList &arguments,
                                                   const QProcessEnvironment &environment,
                                                   const QString &workingFolder);

} // namespace orvane::quon
