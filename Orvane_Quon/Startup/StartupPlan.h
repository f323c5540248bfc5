// What the process does before its event loop runs, decided from its arguments, its environment and the
// computer's graphics devices.
#pragma once

#include "Orvane_Quon/Startup/QuonLaunch.h"
#include "Platform/ProcFs.h"

#include <QProcessEnvironment>

namespace orvane::quon {

struct StartupPlan {
    // False when the process runs under a test runner ("XCTestConfigurationFilePath" is set): start-up
    // then stops before the window and reads no launch options.
    bool opensWindow = true;
    QuonLaunch launch;
    // True when the windows are drawn by Qt Quick's own software renderer: this computer has no graphics
    // hardware, so OpenGL would be emulated on the processor at several times the processor time and
    // memory, and the person has not chosen a renderer themselves (QT_QUICK_BACKEND, QMLSCENE_DEVICE or
    // QSG_RHI_BACKEND).
    bool drawsInSoftware = false;

    bool operator==(const StartupPlan &) const = default;
};

Expected<StartupPlan, QuonLaunchError> planStartup(const QStringList &arguments,
                                                   const QProcessEnvironment &environment,
                                                   const QString &workingFolder,
                                                   const platform::SystemRoot &machine);

} // namespace orvane::quon
