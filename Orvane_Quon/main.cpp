// The application's entry: decide what to do from the command line and environment, make sure there is a
// display, then hand over to the application delegate and run the event loop.
#include "Orvane_Quon/Startup/DisplayCheck.h"
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "Orvane_Quon/Startup/StartupPlan.h"
#include "Platform/ContentTypes.h"

#include <QDir>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    using namespace orvane;
    using namespace orvane::quon;

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto plan = planStartup(commandLineArguments(argc, argv), environment, QDir::currentPath());
    if (!plan)
        return exitWithSentence(plan.error().sentence, 2);

    const DisplayEnvironment display = DisplayEnvironment::from(environment);
    if (const auto sentence = missingDisplaySentence(display))
        return exitWithSentence(*sentence, 1);
    const auto application = openGuiApplication(argc, argv, display);
    // Every page shows file types: their catalogue is built on a worker while the window opens.
    platform::ContentType::prepare();

    QuonDelegate delegate;
    delegate.applicationWillFinishLaunching();
    if (plan->opensWindow && !delegate.applicationDidFinishLaunching(plan->launch))
        return 1;
    return application->exec();
}
