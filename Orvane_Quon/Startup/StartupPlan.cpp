#include "Orvane_Quon/Startup/StartupPlan.h"

namespace orvane::quon {

Expected<StartupPlan, QuonLaunchError> planStartup(const QStringList &arguments,
                                                   const QProcessEnvironment &environment,
                                                   const QString &workingFolder)
{
    // Any value counts, the empty one too: the variable's presence is the signal.
    if (environment.contains(QStringLiteral("XCTestConfigurationFilePath")))
        return StartupPlan { .opensWindow = false, .launch = {} };
    auto launch = QuonLaunch::parse(arguments, workingFolder);
    if (!launch)
        return unexpected(std::move(launch).error());
    return StartupPlan { .opensWindow = true, .launch = std::move(launch).value() };
}

} // namespace orvane::quon
