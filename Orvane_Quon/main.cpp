// The application's entry: decide what to do from the command line and environment, make sure there is a
// display, then hand over to the application delegate and run the event loop.
#include "OrvaneCore/WorkerThreads.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Orvane_Quon/Startup/DisplayCheck.h"
#include "Orvane_Quon/Startup/FontConfiguration.h"
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "Orvane_Quon/Startup/StartupPlan.h"
#include "Platform/ContentTypes.h"
#include "Platform/MemoryRelief.h"
#include "Platform/QuitSignals.h"
#include "Platform/SingleInstance.h"
#include "Platform/UserFolders.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScopeGuard>

int main(int argc, char *argv[])
{
    using namespace orvane;
    using namespace orvane::quon;

    // Before any thread: what pages and pictures leave free goes back to the system.
    platform::keepAllocatorLean();
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto plan = planStartup(commandLineArguments(argc, argv), environment, QDir::currentPath(),
                                  platform::SystemRoot());
    if (!plan)
        return exitWithSentence(plan.error().sentence, 2);
    // Before any window is made: the main window and the menu bar panel are windows of this process.
    if (plan->drawsInSoftware)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    const DisplayEnvironment display = DisplayEnvironment::from(environment);
    if (const auto sentence = missingDisplaySentence(display))
        return exitWithSentence(*sentence, 1);
    // The look's first font would have the main thread read fontconfig's configuration; a thread of its
    // own reads it meanwhile, as the application connects to the display and loads its platform plugin.
    WorkerThreads fontReading;
    fontReading.start(&readFontConfiguration);
    const auto application = openGuiApplication(argc, argv, display);
    // A logout, a shutdown or a closed terminal quits as the Quit command does, so what the application
    // keeps as it quits is kept. It outlives the delegate and the settling below, and once it goes the
    // signals stay ignored, so a second signal (a logout sends SIGTERM, then SIGHUP) changes nothing.
    platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &platform::QuitSignals::quitAsked, application.get(),
                     [] { QCoreApplication::quit(); });
    // Whatever way the launch ends, work still on a worker finishes first: it would otherwise run on
    // while the libraries it uses are unloaded.
    const auto settle = qScopeGuard([] { waitForOffloadedWork(std::chrono::seconds(10)); });

    // One running copy per home folder: a second launch on the same folder brings the first one's
    // window forward and ends.
    const QString home = plan->launch.sandbox.value_or(platform::userHome());
    platform::SingleInstance instance(home);
    if (plan->opensWindow && instance.claim() == platform::InstanceClaim::shownElsewhere)
        return 0;

    // Every page shows file types: their catalogue is built on a worker while the window opens.
    platform::ContentType::prepare();

    QuonDelegate delegate;
    fontReading.join();
    delegate.applicationWillFinishLaunching();
    if (plan->opensWindow && !delegate.applicationDidFinishLaunching(plan->launch))
        return 1;
    QObject::connect(&instance, &platform::SingleInstance::showRequested, &delegate,
                     [&delegate] { delegate.showMainWindow(); });
    return application->exec();
}
