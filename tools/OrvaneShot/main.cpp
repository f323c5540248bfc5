// orvane-shot: starts Orvane Quon offscreen in this process, waits for its windows to draw and writes a
// PNG of each into a folder. A developer tool for checking views by eye; not part of the product.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "Orvane_Quon/Startup/QuonLaunch.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>

namespace {

void say(FILE *stream, const QString &line)
{
    std::fputs((line + u'\n').toLocal8Bit().constData(), stream);
}

bool readMilliseconds(const QCommandLineParser &parser, const QCommandLineOption &option,
                      std::chrono::milliseconds &into)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 0)
        return false;
    into = std::chrono::milliseconds(value);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace orvane;

    // Pictures come from the software renderer on the offscreen platform, whatever display exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a PNG of each window of Orvane Quon, started offscreen."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                 QStringLiteral("folder"));
    const QCommandLineOption sandbox(QStringLiteral("sandbox"),
                                     QStringLiteral("Run against this sandbox folder (-sandbox)."),
                                     QStringLiteral("folder"));
    const QCommandLineOption settle(QStringLiteral("settle"),
                                    QStringLiteral("Milliseconds to let the windows draw after their "
                                                   "first frame (default 800)."),
                                    QStringLiteral("ms"), QStringLiteral("800"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("Milliseconds to wait for the first frame "
                                                    "(default 20000)."),
                                     QStringLiteral("ms"), QStringLiteral("20000"));
    const QCommandLineOption appearance(QStringLiteral("appearance"),
                                        QStringLiteral("Picture the \"light\" or \"dark\" appearance "
                                                       "(default: the desktop's)."),
                                        QStringLiteral("light|dark"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Hold start-up at \"starting\", or end it \"failed\" "
                                                  "(with --failure), instead of letting it finish."),
                                   QStringLiteral("starting|failed"));
    const QCommandLineOption failure(QStringLiteral("failure"),
                                     QStringLiteral("The sentence of a failed start-up."),
                                     QStringLiteral("sentence"));
    parser.addOptions({ out, sandbox, settle, timeout, appearance, state, failure });
    parser.process(application);

    if (parser.isSet(appearance)) {
        const QString scheme = parser.value(appearance);
        if (scheme != QStringLiteral("light") && scheme != QStringLiteral("dark")) {
            say(stderr, QStringLiteral("orvane-shot: --appearance takes light or dark."));
            return 2;
        }
        design::Appearance::shared().forceDark(scheme == QStringLiteral("dark"));
    }
    const QString heldState = parser.value(state);
    if (parser.isSet(state) && heldState != QStringLiteral("starting")
        && heldState != QStringLiteral("failed")) {
        say(stderr, QStringLiteral("orvane-shot: --state takes starting or failed."));
        return 2;
    }

    tools::ShotTiming timing;
    if (!parser.isSet(out) || parser.value(out).isEmpty()) {
        say(stderr, QStringLiteral("orvane-shot needs --out and the folder for the pictures."));
        return 2;
    }
    if (!readMilliseconds(parser, settle, timing.settle)
        || !readMilliseconds(parser, timeout, timing.firstFrame)) {
        say(stderr,
            QStringLiteral("orvane-shot: --settle and --timeout take a whole number of milliseconds."));
        return 2;
    }

    QStringList launchArguments;
    if (parser.isSet(sandbox))
        launchArguments << QStringLiteral("-sandbox") << parser.value(sandbox);
    const auto launch = QuonLaunch::parse(launchArguments, QDir::currentPath());
    if (!launch) {
        say(stderr, launch.error().sentence);
        return 2;
    }

    QuonDelegate delegate;
    delegate.applicationWillFinishLaunching();
    delegate.setHoldsStartup(parser.isSet(state));
    if (!delegate.applicationDidFinishLaunching(*launch)) {
        say(stderr, QStringLiteral("orvane-shot: the main window could not be made."));
        return 1;
    }
    if (heldState == QStringLiteral("failed"))
        delegate.state().fail(parser.value(failure));

    const tools::ShotResult result = tools::captureWindows(parser.value(out), timing);
    for (const QString &path : result.written)
        say(stdout, path);
    for (const QString &problem : result.problems)
        say(stderr, QStringLiteral("orvane-shot: ") + problem);
    return result.written.isEmpty() || !result.problems.isEmpty() ? 1 : 0;
}
