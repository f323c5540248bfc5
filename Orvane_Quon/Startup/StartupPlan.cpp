/*
 * Decides how the process starts and does none of it: a test run ends the decision at once, then
 * the arguments are parsed, and a parse error is handed back in place of a plan. Only a plan that
 * opens a window weighs the renderer.
 */
#include "Orvane_Quon/Startup/StartupPlan.h"

#include "Platform/Rendering.h"

namespace orvane::quon {

namespace {

bool rendererChosen(const QProcessEnvironment &environment)
{
    // A variable set to an empty value counts as no choice, unlike the test runner's variable
    // below, whose presence is enough.
    for (const char *name : { "QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND" }) {
        if (!environment.value(QString::fromLatin1(name)).isEmpty())
            return true;
    }
    return false;
}

} // namespace

Expected<StartupPlan, QuonLaunchError> planStartup(const QStringList &arguments,
                                                   const QProcessEnvironment &environment,
                                                   const QString &workingFolder,
                                                   const platform::SystemRoot &machine)
{
    // Any value counts, the empty one too: the variable's presence is the signal.
    if (environment.contains(QStringLiteral("XCTestConfigurationFilePath")))
        return StartupPlan { .opensWindow = false, .launch = {} };
    auto launch = QuonLaunch::parse(arguments, workingFolder);
    if (!launch)
        return unexpected(std::move(launch).error());
    // The graphics hardware is looked for only when no renderer was chosen, as `&&` stops at the
    // first false.
    return StartupPlan { .opensWindow = true,
                         .launch = std::move(launch).value(),
                         .drawsInSoftware = !rendererChosen(environment)
                             && !platform::hasGraphicsHardware(machine, environment) };
}

} // namespace orvane::quon
