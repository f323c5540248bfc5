// orvane-shot: starts Orvane Quon offscreen in this process, waits for its windows to draw and writes a
// PNG of each into a folder. A developer tool for checking views by eye; not part of the product.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneTools/Files/FileViewReader.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "Orvane_Quon/Startup/QuonLaunch.h"
#include "tools/OrvaneShot/ActivityShot.h"
#include "tools/OrvaneShot/AgentPagesShot.h"
#include "tools/OrvaneShot/BalanceShot.h"
#include "tools/OrvaneShot/CheckupPageShot.h"
#include "tools/OrvaneShot/ConversationShot.h"
#include "tools/OrvaneShot/Gallery.h"
#include "tools/OrvaneShot/GaugesShot.h"
#include "tools/OrvaneShot/HealthShot.h"
#include "tools/OrvaneShot/HomePageShot.h"
#include "tools/OrvaneShot/HomeWindowShot.h"
#include "tools/OrvaneShot/MenuBarItemShot.h"
#include "tools/OrvaneShot/NowPlayingShot.h"
#include "tools/OrvaneShot/PanelShot.h"
#include "tools/OrvaneShot/RunViewShot.h"
#include "tools/OrvaneShot/StoragePageShot.h"
#include "tools/OrvaneShot/SummonPanelShot.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

void say(FILE *stream, const QString &line)
{
    std::fputs((line + u'\n').toLocal8Bit().constData(), stream);
}

// Stores the option's value in `into` and leaves `into` as it was when it answers false. "0" and
// "1500" are taken; "-5", "1.5" and an empty value are refused, so callers never wait for a
// negative time.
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

// The value of --screen on the command line, read before the application exists: the offscreen
// platform takes its screen when it starts.
QByteArray screenArgument(int argc, char *argv[])
{
    // Both spellings are known, "--screen=1366x768" and "--screen 1366x768", and the first one
    // found wins. A last "--screen" with nothing behind it falls through to the default here and
    // is turned down later by the parser, which knows the option takes a value.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--screen="))
            return argument.mid(int(std::strlen("--screen=")));
        if (argument == "--screen" && i + 1 < argc)
            return QByteArray(argv[i + 1]);
    }
    return QByteArrayLiteral("2560x1440");
}

// Writes the offscreen platform's description of one screen of `size` ("WIDTHxHEIGHT") into `folder`
// and answers the platform setting that uses it, or nothing when the size is not one.
std::optional<QByteArray> offscreenPlatform(const QByteArray &size, const QString &folder)
{
    // "1366x768" splits into two sides. "1366" gives one and "1366x768x2" three, and then both
    // flags stay false, so the test below refuses them along with "0x768" and "widexhigh".
    const QList<QByteArray> sides = size.split('x');
    bool wideOk = false;
    bool highOk = false;
    const int width = sides.size() == 2 ? sides[0].toInt(&wideOk) : 0;
    const int height = sides.size() == 2 ? sides[1].toInt(&highOk) : 0;
    if (!wideOk || !highOk || width < 1 || height < 1)
        return std::nullopt;
    // With a device pixel ratio of 1 and the logical resolution equal to its base, one point is
    // one pixel: a view 1440 points wide gives a picture 1440 pixels wide.
    const QJsonObject screen { { "name", "orvane-shot" }, { "x", 0 },           { "y", 0 },
                               { "width", width },        { "height", height }, { "logicalDpi", 96 },
                               { "logicalBaseDpi", 96 },  { "dpr", 1 } };
    // No frame: the picture is the window's content, and the frame would take room from it.
    const QJsonObject configuration { { "windowFrameMargins", false }, { "screens", QJsonArray { screen } } };
    QFile file(QDir(folder).filePath(QStringLiteral("screens.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(configuration).toJson()) < 0)
        return std::nullopt;
    // The file is still open here and may hold buffered bytes; leaving the function flushes and
    // closes it, before the caller hands this setting to the platform. The folder belongs to the
    // caller and has to outlive the platform's reading of the file.
    return QByteArrayLiteral("offscreen:configfile=") + QFile::encodeName(file.fileName());
}

// Pictures every shown window, names what was written and what failed; the exit status.
int captureAndReport(const QString &folder, const orvane::shot::ShotTiming &timing)
{
    const orvane::shot::ShotResult result = orvane::shot::captureWindows(folder, timing);
    for (const QString &path : result.written)
        say(stdout, path);
    for (const QString &problem : result.problems)
        say(stderr, QStringLiteral("orvane-shot: ") + problem);
    // One problem is enough for status 1, even when pictures were written: three windows saved and
    // one of them flat prints three paths and one complaint and returns 1. Nothing written is a
    // failure by itself.
    return result.written.isEmpty() || !result.problems.isEmpty() ? 1 : 0;
}

} // namespace

// Tries the modes in a fixed order and returns from the first that is asked for: menu bar item,
// now-playing strip, single page, summon panel or quick bar, replayed run, gallery, and last the
// whole application. Options of a later mode are then left unused, so the order decides what a
// mixed command line pictures. Status 2 stands for refused arguments, 1 for a view or picture that
// failed (and for a bad --size with --now-playing), 0 for pictures without complaint.
int main(int argc, char *argv[])
{
    using namespace orvane;
    using namespace orvane::quon;

    // Pictures come from the software renderer on the offscreen platform, whatever display exists, on
    // one screen of the asked size (the window is fitted into it as into a real screen).
    const QTemporaryDir platformFolder;
    // Taken from the raw arguments, because the parser below runs on an application object and
    // that object needs the platform setting first. The temporary folder is a local of main, so
    // the description stays on disk until main returns.
    const auto platform = offscreenPlatform(screenArgument(argc, argv), platformFolder.path());
    if (!platform) {
        say(stderr, QStringLiteral("orvane-shot: --screen takes WIDTHxHEIGHT in points, e.g. 1366x768."));
        return 2;
    }
    // Replaces a QT_QPA_PLATFORM the caller may have set. QGuiApplication reads the variable in
    // its constructor, so a later change would have no effect.
    qputenv("QT_QPA_PLATFORM", *platform);
    // Qt wants the graphics API chosen before the first QQuickWindow is made; the software one
    // draws without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Takes argc by reference and removes the arguments Qt itself understands, so the parser sees
    // what remains. argc and argv must live as long as the application, which main's parameters
    // do.
    QGuiApplication application(argc, argv);
    shot::findIconsInDataFolders();
    // Every view is pictured in the application's own style and type face, not only the main window.
    QuonDelegate::useTheLook();
    // The file views read the pictured files as the application does.
    design::fileViewReaders::use(std::make_shared<tools::FileViewReader>());

    // An option built with a value name takes a value, one without is a plain switch read through
    // isSet. Building the object is not enough: it must also go through addOption or addOptions
    // before process() runs, or the parser ends the program with an unknown-option error. The
    // order of adding is the order in which --help lists them.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a PNG of each window of Orvane Quon, started offscreen."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                 QStringLiteral("folder"));
    const QCommandLineOption sandbox(QStringLiteral("sandbox"),
                                     QStringLiteral("Run against this sandbox folder (-sandbox)."),
                                     QStringLiteral("folder"));
    // The default is text the parser hands out when the option is absent, so it is read and
    // written over ShotTiming's own default in each run that gets that far. A new default has to
    // be changed in both places to stay the same, and in the help text.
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
    // Declared so that the parser accepts it and --help shows it; the value itself was used before
    // the application was made, by screenArgument, whose fallback is the 2560x1440 named here.
    const QCommandLineOption screen(QStringLiteral("screen"),
                                    QStringLiteral("The size of the screen the window is fitted into "
                                                   "(default 2560x1440)."),
                                    QStringLiteral("WIDTHxHEIGHT"));
    // The names are checked further down against a separate list, so a new page needs an entry
    // there, a branch that makes its view, and its name in these two texts.
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral(
            "Picture one page by itself instead of the application "
            "(\"home\", \"storage\", \"balance\", \"window\", the menu bar \"panel\", the health \"gauges\", "
            "\"privacy\", \"checkup\", \"health\", \"glance\", \"readings-item\" or \"health-settings\", "
            "read "
            "from the --sandbox folder; or \"knowledge\", \"settings\", \"routines\", \"agent\" or "
            "\"activity\"; or \"page-frame\", the page frame's parts with the sandbox badge)."),
        QStringLiteral("home|storage|balance|window|gauges|privacy|checkup|knowledge|settings|routines|panel|"
                       "health|glance|readings-item|health-settings|agent|activity|page-frame"));
    const QCommandLineOption destination(
        QStringLiteral("destination"),
        QStringLiteral(
            "With --page window: the page shown (kind:images, folder:Documents, search:<sentence>, "
            "duplicates, sources, list:<smart list>, home)."),
        QStringLiteral("destination"), QStringLiteral("home"));
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("With --page window: show the files as a grid or a list."),
                                    QStringLiteral("grid|list"));
    const QCommandLineOption chosen(QStringLiteral("chosen"),
                                    QStringLiteral("With --page window: choose the first N listed files."),
                                    QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption choose(
        QStringLiteral("choose"), QStringLiteral("With --page window: choose the listed file of this name."),
        QStringLiteral("name"));
    const QCommandLineOption enter(
        QStringLiteral("enter"),
        QStringLiteral(
            "With --page window: double-click the listed folder of this name and picture its page."),
        QStringLiteral("name"));
    parser.addOption(enter);
    const QCommandLineOption narrowTo(
        QStringLiteral("narrow-to"),
        QStringLiteral("With --page window: narrow the window to this width once its page is shown."),
        QStringLiteral("width"));
    parser.addOption(narrowTo);
    const QCommandLineOption inspector(QStringLiteral("inspector"),
                                       QStringLiteral("With --page window: show the inspector column."));
    const QCommandLineOption sidebar(QStringLiteral("sidebar"),
                                     QStringLiteral("With --page window: show the window's own sidebar."));
    const QCommandLineOption quickLook(
        QStringLiteral("quick-look"),
        QStringLiteral("With --page window: the preview window of the chosen file."));
    const QCommandLineOption flight(
        QStringLiteral("flight"),
        QStringLiteral("With --page window: the chosen files flying towards the window's bottom edge."));
    const QCommandLineOption removeChosen(
        QStringLiteral("remove"),
        QStringLiteral("With --page window: move the chosen files (on the duplicates page, the extra "
                       "copies its delete button names) to the sandbox's Trash as the application does, "
                       "and picture the window once Home has read again."));
    const QCommandLineOption undoRemoval(
        QStringLiteral("undo"), QStringLiteral("With --remove: then put the files back, as Undo does."));
    const QCommandLineOption typed(QStringLiteral("typed"),
                                   QStringLiteral("With --page window: text typed into the search field."),
                                   QStringLiteral("text"));
    const QCommandLineOption storageState(
        QStringLiteral("storage-state"), QStringLiteral("The Storage page's state (default ready)."),
        QStringLiteral("ready|quick|scanning|measuring"), QStringLiteral("ready"));
    const QCommandLineOption balanceState(
        QStringLiteral("balance-state"), QStringLiteral("The Balance the Load card's phase (default idle)."),
        QStringLiteral("idle|reading|found|nothing|working|done|undone"), QStringLiteral("idle"));
    const QCommandLineOption compact(
        QStringLiteral("compact"),
        QStringLiteral("The Balance the Load card, or with --gallery the reply cards, in "
                       "the compact form."));
    const QCommandLineOption checkupMode(QStringLiteral("mode"),
                                         QStringLiteral("The Checkup page's mode (default overview)."),
                                         QStringLiteral("overview|activity"), QStringLiteral("overview"));
    const QCommandLineOption checkupOpen(
        QStringLiteral("open"),
        QStringLiteral(
            "On the Checkup page: open the findings list, the first finding's Why it matters, the "
            "first area's sheet, the score's explanation, the first process's quit question or sheet, "
            "or the balance popover on a check's outcome."),
        QStringLiteral("findings|why|area|score|quit|sheet|balance"));
    const QCommandLineOption grouped(
        QStringLiteral("grouped"),
        QStringLiteral("On the Checkup page's activity tabs: lines grouped by app."));
    const QCommandLineOption activityTab(
        QStringLiteral("tab"),
        QStringLiteral("On the Checkup page in activity mode: every process on this tab."),
        QStringLiteral("cpu|memory|energy|disk|network|agents"));
    const QCommandLineOption firstCheckup(
        QStringLiteral("before-checkup"),
        QStringLiteral("Picture the Checkup page before its first checkup."));
    // The default serves --page and --now-playing. The whole application looks at --size when it
    // was given, so without it the main window keeps the size the launch gives it.
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("The size of the page's window (default 1440x900)."),
                                  QStringLiteral("WIDTHxHEIGHT"), QStringLiteral("1440x900"));
    const QCommandLineOption gallery(QStringLiteral("gallery"),
                                     QStringLiteral("Picture a gallery of views from the values recorded in "
                                                    "this JSON file instead of the application's windows."),
                                     QStringLiteral("file"));
    const QCommandLineOption gaugesState(QStringLiteral("gauges-state"),
                                         QStringLiteral("The gauges before the first reading, or with their "
                                                        "cards (default ready)."),
                                         QStringLiteral("reading|ready"), QStringLiteral("ready"));
    const QCommandLineOption span(QStringLiteral("span"),
                                  QStringLiteral("The history card's span (default day)."),
                                  QStringLiteral("hour|day|week|month"), QStringLiteral("day"));
    const QCommandLineOption ranking(
        QStringLiteral("ranking"),
        QStringLiteral("What the apps using the most rank by (default processor)."),
        QStringLiteral("processor|memory|energy|disk"), QStringLiteral("processor"));
    const QCommandLineOption seedHealth(
        QStringLiteral("seed-health"),
        QStringLiteral("Fill the sandbox's empty health record with a made-up "
                       "week first (the product never does)."));
    const QCommandLineOption front(
        QStringLiteral("front"),
        QStringLiteral("Past the welcome (without --sandbox this marks the welcome seen in the settings of "
                       "the home folder it runs on: point HOME at a fixture home), with this page of the "
                       "main window in front (home, health, storage, privacy or settings)."),
        QStringLiteral("page"));
    const QCommandLineOption ask(
        QStringLiteral("question"),
        QStringLiteral("With --front: a question over the window, as before files go "
                       "to the Trash."));
    const QCommandLineOption banner(QStringLiteral("banner"),
                                    QStringLiteral("With --front: a confirmation over the window."));
    const QCommandLineOption healthFrames(
        QStringLiteral("health-frames"),
        QStringLiteral("With --page health: outline the frame of every named piece of the page."));
    const QCommandLineOption glance(QStringLiteral("glance"),
                                    QStringLiteral("With --sandbox: picture the vitals glance by itself."));
    const QCommandLineOption readingsItem(
        QStringLiteral("readings-item"),
        QStringLiteral("With --sandbox: picture the readings item with its figures open."));
    const QCommandLineOption scoreWhy(QStringLiteral("score-why"),
                                      QStringLiteral("With --page health: the score's explanation open."));
    const QCommandLineOption healthSettings(
        QStringLiteral("health-settings"),
        QStringLiteral("With --sandbox: picture the Health section of the settings by itself."));
    const QCommandLineOption balanceRun(
        QStringLiteral("balance-run"),
        QStringLiteral("With --page health: the agent's balancing replayed from a recording, in the reply."));
    const QCommandLineOption removalSheet(
        QStringLiteral("removal-sheet"),
        QStringLiteral("Picture the sheet that asks before a recorded run removes items, by itself."));
    parser.addOptions(
        { healthFrames, glance, readingsItem, scoreWhy, healthSettings, removalSheet, balanceRun });
    const QCommandLineOption nowPlaying(
        QStringLiteral("now-playing"),
        QStringLiteral("Picture the now-playing strip over this audio file, before and after its facts are "
                       "read, in a window of --size."),
        QStringLiteral("file"));
    const QCommandLineOption frontSheet(
        QStringLiteral("front-sheet"),
        QStringLiteral("With --front health: this area's sheet open once the checkup is read (security, "
                       "performance, …)."),
        QStringLiteral("area"));
    const QCommandLineOption tabs(
        QStringLiteral("tabs"),
        QStringLiteral("With --front: press Tab this many times halfway through the settling time, so that "
                       "the picture shows where the keyboard focus is."),
        QStringLiteral("count"));
    parser.addOptions(
        { front, frontSheet, ask, banner, quickLook, flight, nowPlaying, removeChosen, undoRemoval, tabs });
    const QCommandLineOption mainMenu(
        QStringLiteral("menu"),
        QStringLiteral("With the main window: its main menu of this title open (Orvane Quon, File, Edit, Go "
                       "or Window)."),
        QStringLiteral("title"));
    parser.addOption(mainMenu);
    const QCommandLineOption menuBarItem(
        QStringLiteral("menu-bar-item"),
        QStringLiteral("Picture the full menu bar item with readouts, and the tray's square icon."));
    parser.addOption(menuBarItem);
    // Serves four modes: the runs of --page agent, which takes each value in order, and the single
    // run of the summon panel, of the quick bar or of a card by itself, which take the last value
    // when it is repeated.
    const QCommandLineOption agentReplay(QStringLiteral("agent-replay"),
                                         QStringLiteral("A run's card, played from a recorded run's file."),
                                         QStringLiteral("file"));
    const QCommandLineOption until(QStringLiteral("until"),
                                   QStringLiteral("With --agent-replay: the last event played (its number)."),
                                   QStringLiteral("seq"));
    const QCommandLineOption runView(
        QStringLiteral("run-view"),
        QStringLiteral("With --agent-replay: the card's style, window or compact."), QStringLiteral("style"),
        QStringLiteral("window"));
    const QCommandLineOption stepsOpen(QStringLiteral("steps-open"),
                                       QStringLiteral("With --agent-replay: \"How it was done\" open."));
    const QCommandLineOption runPutBack(
        QStringLiteral("put-back"), QStringLiteral("With --agent-replay: the finished run put back first."));
    parser.addOptions({ agentReplay, until, runView, stepsOpen, runPutBack });
    const QCommandLineOption ownWindow(
        QStringLiteral("own-window"),
        QStringLiteral("With --summon-panel: in the panel's own window, transparent around its surface."));
    const QCommandLineOption noCompositor(
        QStringLiteral("no-compositor"),
        QStringLiteral("With --summon-panel: as a desktop without a compositing manager shows it "
                       "(transparency is black)."));
    parser.addOptions({ ownWindow, noCompositor });
    const QCommandLineOption summonPanel(
        QStringLiteral("summon-panel"),
        QStringLiteral(
            "Picture the summon panel's content (with --panel-state; --agent-replay plays a run in it)."));
    const QCommandLineOption panelState(
        QStringLiteral("panel-state"),
        QStringLiteral(
            "With --summon-panel: suggested, recents, mentions, working, answer, question, "
            "files, receipt, unavailable, search (typed words finding files) or unavailable-search."),
        QStringLiteral("state"), QStringLiteral("suggested"));
    const QCommandLineOption quickBar(
        QStringLiteral("quick-bar"),
        QStringLiteral("Picture the quick bar (with --panel-state suggested, recents, working, answer or "
                       "unavailable; --agent-replay plays the run it follows)."));
    parser.addOptions({ summonPanel, panelState, quickBar });
    const QCommandLineOption agentView(
        QStringLiteral("agent-view"),
        QStringLiteral(
            "With --page agent: welcome, starters, thread, scrolled or classic; the thread's turns "
            "are the runs of every --agent-replay, in order."),
        QStringLiteral("view"), QStringLiteral("welcome"));
    const QCommandLineOption availability(
        QStringLiteral("availability"),
        QStringLiteral("With --page agent: whether the agent can run (ready, unavailable, gettingReady, …)."),
        QStringLiteral("case"), QStringLiteral("ready"));
    parser.addOptions({ agentView, availability });
    const QCommandLineOption locale(QStringLiteral("locale"),
                                    QStringLiteral("The locale the views follow (en_US, de_DE, …)."),
                                    QStringLiteral("name"));
    parser.addOption(locale);
    parser.addOptions({ out,          sandbox,     settle,      timeout,      appearance,  state,
                        failure,      screen,      page,        size,         gallery,     storageState,
                        balanceState, compact,     destination, layout,       chosen,      choose,
                        inspector,    sidebar,     typed,       gaugesState,  span,        ranking,
                        seedHealth,   checkupMode, checkupOpen, firstCheckup, activityTab, grouped });
    // Ends the program itself for --help, an unknown option or a missing value, so the code below
    // deals with wrong values but not with wrong spelling. Options must have been added before it.
    parser.process(application);
    // Set before a view is made: a QLocale built by default takes the default of that moment and
    // keeps it after a change. A name Qt does not know gives the C locale.
    if (parser.isSet(locale))
        QLocale::setDefault(QLocale(parser.value(locale)));

    // Empty without --appearance, and comparing it with "dark" then gives false. The modes that
    // capture windows therefore ask isSet before calling forceDark, or an absent option would
    // count as a choice of light.
    const QString scheme = parser.value(appearance);
    if (parser.isSet(appearance) && scheme != QStringLiteral("light") && scheme != QStringLiteral("dark")) {
        say(stderr, QStringLiteral("orvane-shot: --appearance takes light or dark."));
        return 2;
    }
    const QString heldState = parser.value(state);
    if (parser.isSet(state) && heldState != QStringLiteral("starting")
        && heldState != QStringLiteral("failed")) {
        say(stderr, QStringLiteral("orvane-shot: --state takes starting or failed."));
        return 2;
    }

    shot::ShotTiming timing;
    if (!parser.isSet(out) || parser.value(out).isEmpty()) {
        say(stderr, QStringLiteral("orvane-shot needs --out and the folder for the pictures."));
        return 2;
    }
    // Writes its pictures without the window capture, so it stands before the timing is read:
    // --settle and --timeout play no part and are not looked at. Without --appearance the dark
    // argument is false.
    if (parser.isSet(menuBarItem)) {
        QString problem;
        if (!shot::writeMenuBarItem(parser.value(out), scheme == QStringLiteral("dark"), problem)) {
            say(stderr, QStringLiteral("orvane-shot: ") + problem);
            return 1;
        }
        return 0;
    }
    if (!readMilliseconds(parser, settle, timing.settle)
        || !readMilliseconds(parser, timeout, timing.firstFrame)) {
        say(stderr,
            QStringLiteral("orvane-shot: --settle and --timeout take a whole number of milliseconds."));
        return 2;
    }

    if (parser.isSet(nowPlaying)) {
        const QStringList sides = parser.value(size).split(u'x');
        // "800x120" gives 800 by 120. A side that is no number counts as 0, and text without
        // exactly one "x" gives the invalid default QSize; isEmpty() is true for both, and for
        // negative sides too.
        const QSize stripSize = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
        QString problem;
        // An empty size skips show() altogether, which leaves `problem` empty, so the message
        // below picks its own sentence for that case. The strip is held in this scope because its
        // window has to last until captureAndReport has returned.
        const std::unique_ptr<shot::NowPlayingShot> strip = stripSize.isEmpty()
            ? nullptr
            : shot::NowPlayingShot::show(parser.value(nowPlaying), stripSize, problem);
        if (!strip) {
            say(stderr,
                QStringLiteral("orvane-shot: ")
                    + (stripSize.isEmpty() ? QStringLiteral("--size takes WIDTHxHEIGHT.") : problem));
            return 1;
        }
        if (parser.isSet(appearance))
            design::Appearance::shared().forceDark(scheme == QStringLiteral("dark"));
        return captureAndReport(parser.value(out), timing);
    }

    if (parser.isSet(page) || parser.isSet(glance) || parser.isSet(readingsItem)
        || parser.isSet(healthSettings) || parser.isSet(removalSheet)) {
        const QStringList sides = parser.value(size).split(u'x');
        const QSize pageSize = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
        // Turns the switches into page names so that the rest of the block knows one way of
        // asking. The first match wins and a switch beats --page: "--page home --glance" pictures
        // the glance.
        const QString pageName = parser.isSet(removalSheet) ? QStringLiteral("removal-sheet")
            : parser.isSet(healthSettings)                  ? QStringLiteral("health-settings")
            : parser.isSet(glance)                          ? QStringLiteral("glance")
            : parser.isSet(readingsItem)                    ? QStringLiteral("readings-item")
                                                            : parser.value(page);
        const QStringList storageStates { "ready", "quick", "scanning", "measuring" };
        // These pages are let through without --sandbox; for a page that is not in this list a
        // missing --sandbox is refused below.
        const QStringList madeUpPages { "knowledge", "settings",      "routines",  "agent",
                                        "activity",  "removal-sheet", "page-frame" };
        // All conditions are tested for each page, whether the page uses the option or not, so
        // "--page home --gauges-state x" is refused too. A default has to be a member of its list,
        // or a call that leaves the option out would be refused as well.
        if (!QStringList { "home", "storage", "balance", "window", "gauges", "privacy", "checkup",
                           "knowledge", "settings", "routines", "panel", "health", "glance", "readings-item",
                           "health-settings", "agent", "activity", "removal-sheet", "page-frame" }
                 .contains(pageName)
            || (!parser.isSet(sandbox) && !madeUpPages.contains(pageName)) || pageSize.isEmpty()
            || !storageStates.contains(parser.value(storageState))
            || !shot::BalanceShot::states().contains(parser.value(balanceState))
            || !QStringList { "reading", "ready" }.contains(parser.value(gaugesState))
            || !shot::ConversationShot::views().contains(parser.value(agentView))) {
            say(stderr,
                QStringLiteral("orvane-shot: --page takes home, storage, balance, window or gauges, with "
                               "--sandbox and a "
                               "--size WIDTHxHEIGHT; --storage-state takes ready, quick, scanning or "
                               "measuring; --gauges-state takes reading or ready; --balance-state takes ")
                    + shot::BalanceShot::states().join(QStringLiteral(", ")) + u'.');
            return 2;
        }
        // Receives the reason from whichever show() fails. Of the pointers that follow, the
        // branches fill at most one and the others stay null. They are declared out here, not in
        // the branches, because the view has to live on until captureAndReport has returned.
        QString problem;
        std::unique_ptr<shot::HomePageShot> home;
        std::unique_ptr<shot::StoragePageShot> storage;
        std::unique_ptr<shot::BalanceShot> balance;
        std::unique_ptr<shot::HomeWindowShot> homeWindow;
        std::unique_ptr<shot::GaugesShot> gauges;
        std::unique_ptr<shot::HealthShot> health;
        std::unique_ptr<shot::AgentPagesShot> agentPage;
        std::unique_ptr<shot::CheckupPageShot> checkup;
        std::unique_ptr<shot::PanelShot> panel;
        std::unique_ptr<shot::ConversationShot> conversation;
        std::unique_ptr<shot::ActivityShot> activity;
        if (pageName == QStringLiteral("agent")) {
            conversation = shot::ConversationShot::show(
                { parser.value(agentView), parser.value(availability), parser.values(agentReplay), pageSize },
                problem);
        } else if (pageName == QStringLiteral("activity") || pageName == QStringLiteral("removal-sheet")) {
            // ORVANE_RUN_RECORDINGS is a string literal defined by the build, so the place of the
            // recordings is fixed at compile time and no option changes it.
            activity = shot::ActivityShot::show(pageName == QStringLiteral("activity")
                                                    ? shot::ActivityShot::View::page
                                                    : shot::ActivityShot::View::removalSheet,
                                                QStringLiteral(ORVANE_RUN_RECORDINGS), pageSize, problem);
        } else if (pageName == QStringLiteral("panel")) {
            panel = shot::PanelShot::show(parser.value(sandbox), { parser.value(typed), parser.value(out) },
                                          problem);
        } else if (pageName == QStringLiteral("balance")) {
            balance = shot::BalanceShot::show(parser.value(sandbox), pageSize, parser.value(balanceState),
                                              parser.isSet(compact), problem);
        } else if (pageName == QStringLiteral("checkup")) {
            shot::CheckupPageShot::Options checkupOptions;
            checkupOptions.mode = parser.value(checkupMode);
            checkupOptions.open = parser.value(checkupOpen);
            checkupOptions.tab = parser.value(activityTab);
            checkupOptions.grouped = parser.isSet(grouped);
            checkupOptions.beforeFirstCheckup = parser.isSet(firstCheckup);
            checkup = shot::CheckupPageShot::show(parser.value(sandbox), pageSize, checkupOptions, problem);
        } else if (pageName == QStringLiteral("home")) {
            home = shot::HomePageShot::show(parser.value(sandbox), pageSize, problem);
        } else if (pageName == QStringLiteral("window")) {
            // The third argument is filled by position, thirteen values in the order of the
            // struct's fields. Several neighbours are plain bools, so two of them swapped would
            // still compile and picture the wrong thing. Numbers that were not given arrive as 0,
            // such as the width of --narrow-to.
            homeWindow = shot::HomeWindowShot::show(
                parser.value(sandbox), pageSize,
                { parser.value(destination), parser.value(layout), parser.value(chosen).toInt(),
                  parser.value(choose), parser.isSet(inspector), parser.isSet(sidebar), parser.value(typed),
                  parser.isSet(quickLook), parser.isSet(flight), parser.isSet(removeChosen),
                  parser.isSet(undoRemoval), parser.value(enter), parser.value(narrowTo).toInt() },
                problem);
        } else if (pageName == QStringLiteral("gauges")) {
            shot::GaugesShot::Choice choice;
            choice.reading = parser.value(gaugesState) == QStringLiteral("reading");
            choice.span = parser.value(span);
            choice.ranking = parser.value(ranking);
            choice.seedHealth = parser.isSet(seedHealth);
            gauges = shot::GaugesShot::show(parser.value(sandbox), pageSize, choice, problem);
        } else if (QStringList { "health", "glance", "readings-item", "health-settings" }.contains(
                       pageName)) {
            shot::HealthShot::Choice choice;
            // The last case stands for "health" alone, as the condition of this branch lets just
            // these four names in. A name added to that condition without a case here would
            // picture the whole page.
            choice.view = pageName == QStringLiteral("health-settings") ? shot::HealthShot::View::settings
                : pageName == QStringLiteral("glance")                  ? shot::HealthShot::View::glance
                : pageName == QStringLiteral("readings-item")           ? shot::HealthShot::View::readingsItem
                                                                        : shot::HealthShot::View::page;
            // The parser's default is "idle", so value() would hand that over even when nobody
            // asked for a balance; asking isSet lets choice.balanceState keep its own initial
            // value then.
            if (parser.isSet(balanceState))
                choice.balanceState = parser.value(balanceState);
            choice.frames = parser.isSet(healthFrames);
            choice.scoreOpen = parser.isSet(scoreWhy);
            choice.balanceRun = parser.isSet(balanceRun);
            choice.seedHealth = parser.isSet(seedHealth);
            health = shot::HealthShot::show(parser.value(sandbox), pageSize, choice, problem);
        } else if (pageName == QStringLiteral("storage")) {
            storage = shot::StoragePageShot::show(parser.value(sandbox), pageSize, parser.value(storageState),
                                                  problem);
        } else {
            // What is left over: privacy, knowledge, settings, routines and page-frame. A name
            // added to the accepted list without a branch of its own ends up here as well. Of
            // these five, privacy is the one that must have a sandbox.
            agentPage = shot::AgentPagesShot::show(pageName, parser.value(sandbox), pageSize, problem);
        }
        // At most one view is set, so the order of the tests does not matter. Null covers both a
        // failed show() and a new kind of view that has no line here; the latter would end with an
        // empty reason.
        QQuickWindow *const shownWindow = home ? home->window()
            : storage                          ? storage->window()
            : balance                          ? balance->window()
            : homeWindow                       ? homeWindow->window()
            : gauges                           ? gauges->window()
            : health                           ? health->window()
            : agentPage                        ? agentPage->window()
            : checkup                          ? checkup->window()
            : panel                            ? panel->window()
            : conversation                     ? conversation->window()
            : activity                         ? activity->window()
                                               : nullptr;
        if (!shownWindow) {
            say(stderr, QStringLiteral("orvane-shot: ") + problem);
            return 1;
        }
        if (parser.isSet(appearance)) {
            const bool dark = scheme == QStringLiteral("dark");
            // With --appearance dark the view first draws light, and the first swapped frame
            // switches it to dark. This slot is connected before the capture connects its own to
            // the same signal, and the settling time that follows the first frame leaves room to
            // draw again before the grab. The single shot keeps later frames from setting it
            // again.
            design::Appearance::shared().forceDark(!dark);
            QObject::connect(
                shownWindow, &QQuickWindow::frameSwapped, &application,
                [dark] { design::Appearance::shared().forceDark(dark); }, Qt::SingleShotConnection);
        }
        return captureAndReport(parser.value(out), timing);
    }

    // Both options build the same kind of view and --quick-bar sets the flag that tells them
    // apart, also when both are given. Recording and end are set when asked for, so the Choice's
    // own defaults count otherwise.
    if (parser.isSet(summonPanel) || parser.isSet(quickBar)) {
        shot::SummonPanelShot::Choice choice;
        choice.state = parser.value(panelState);
        choice.quickBar = parser.isSet(quickBar);
        if (parser.isSet(agentReplay))
            choice.recording = parser.value(agentReplay);
        if (parser.isSet(until))
            choice.until = parser.value(until).toInt();
        choice.putBack = parser.isSet(runPutBack);
        choice.ownWindow = parser.isSet(ownWindow);
        // Has to come before show(), so that the design is told while no window of this view
        // exists yet; the flag it sets also makes captureWindows lay the picture over black.
        if (parser.isSet(noCompositor))
            shot::pictureWithoutCompositing();
        QString problem;
        const std::unique_ptr<shot::SummonPanelShot> shown = shot::SummonPanelShot::show(choice, problem);
        if (!shown) {
            say(stderr, QStringLiteral("orvane-shot: ") + problem);
            return 1;
        }
        if (parser.isSet(appearance))
            design::Appearance::shared().forceDark(scheme == QStringLiteral("dark"));
        return captureAndReport(parser.value(out), timing);
    }

    // Reached when --agent-replay stands without --page, --summon-panel or --quick-bar, which use
    // the recording in their own way and have returned by now.
    if (parser.isSet(agentReplay)) {
        shot::RunViewShot::Choice choice;
        choice.recording = parser.value(agentReplay);
        // Starts true because a missing --until is fine. "--until 12" stores 12 and leaves it
        // true; "--until twelve" makes it false and ends with status 2 before the card is made.
        bool untilRead = true;
        if (parser.isSet(until))
            choice.until = parser.value(until).toInt(&untilRead);
        const QString style = parser.value(runView);
        if (!untilRead || (style != QStringLiteral("window") && style != QStringLiteral("compact"))) {
            say(stderr,
                QStringLiteral(
                    "orvane-shot: --until takes an event's number and --run-view window or compact."));
            return 2;
        }
        choice.compact = style == QStringLiteral("compact");
        choice.stepsOpen = parser.isSet(stepsOpen);
        choice.putBack = parser.isSet(runPutBack);
        QString problem;
        const std::unique_ptr<shot::RunViewShot> card = shot::RunViewShot::show(choice, problem);
        if (!card) {
            say(stderr, QStringLiteral("orvane-shot: ") + problem);
            return 1;
        }
        if (parser.isSet(appearance))
            design::Appearance::shared().forceDark(scheme == QStringLiteral("dark"));
        return captureAndReport(parser.value(out), timing);
    }

    // The engine is a local of this block: it has to stay alive while its views are drawn and
    // grabbed, so the capture runs inside the block too. The window comes back as a plain pointer
    // that this code does not delete.
    if (parser.isSet(gallery)) {
        QQmlEngine engine;
        QString problem;
        QQuickWindow *window
            = shot::showGallery(engine, parser.value(gallery), problem, parser.isSet(compact));
        if (!window) {
            say(stderr, QStringLiteral("orvane-shot: ") + problem);
            return 1;
        }
        if (parser.isSet(appearance))
            design::Appearance::shared().forceDark(scheme == QStringLiteral("dark"));
        return captureAndReport(parser.value(out), timing);
    }

    // From here on the application itself is started. The launch options are built in the
    // application's own form, so "--sandbox X" becomes "-sandbox", "X" and goes through
    // QuonLaunch::parse; without it the list is empty.
    QStringList launchArguments;
    if (parser.isSet(sandbox))
        launchArguments << QStringLiteral("-sandbox") << parser.value(sandbox);
    auto launch = QuonLaunch::parse(launchArguments, QDir::currentPath());
    if (!launch) {
        say(stderr, launch.error().sentence);
        return 2;
    }
    if (parser.isSet(size)) {
        // The main window of this size, as the launch option asks it (fitted into the screen).
        const QStringList sides = parser.value(size).split(u'x');
        // Both sides have to be positive numbers; otherwise the launch is left as parse made it.
        // "1280x800" sets 1280 by 800 together with sizeAsked, which marks the size as asked for.
        if (sides.size() == 2 && sides[0].toInt() > 0 && sides[1].toInt() > 0) {
            launch->size = QSizeF(sides[0].toInt(), sides[1].toInt());
            launch->sizeAsked = true;
        }
    }

    const std::optional<QuonPage> frontPage = quonPageNamed(parser.value(front));
    // frontPage is empty for a name that is no page. --state is refused beside --front because the
    // code below waits for the root model of a running start-up, while --state holds the start-up
    // back.
    if (parser.isSet(front) && (!frontPage || parser.isSet(state))) {
        say(stderr,
            QStringLiteral("orvane-shot: --front takes home, health, storage, privacy or settings, "
                           "without --state."));
        return 2;
    }

    QuonDelegate delegate;
    delegate.applicationWillFinishLaunching();
    // The hold has to be in place before applicationDidFinishLaunching gets the launch. It is set
    // for "starting" and "failed" alike: a held start-up stays where it is, so the failure put in
    // further down is not overtaken by a finished start.
    delegate.setHoldsStartup(parser.isSet(state));
    if (!delegate.applicationDidFinishLaunching(*launch)) {
        say(stderr, QStringLiteral("orvane-shot: the main window could not be made."));
        return 1;
    }
    if (frontPage) {
        // Past the welcome once the root model is made; the page asked for in front.
        const QDeadlineTimer deadline(timing.firstFrame);
        // Runs the pending events in turns of at most 50 ms and looks again after each, as the
        // root model is made by the start-up while events run. A failed start-up ends the wait
        // early. The capture begins a wait of its own afterwards, so with --timeout 20000 the two
        // can take up to about 40 seconds, before the settling time.
        while (!delegate.product() && delegate.state().phase() != QuonState::Phase::failed
               && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QuonProduct *product = delegate.product();
        if (!product) {
            say(stderr, QStringLiteral("orvane-shot: the start-up did not make the root model."));
            return 1;
        }
        product->window().setWelcomed(true);
        product->window().setPage(*frontPage);
        if (parser.isSet(span)) {
            // Read when --span is given, so the model keeps its own span otherwise and the
            // option's default "day" has no say here. An unknown name gives no span and is
            // refused.
            const auto spanChosen = fromString<machineui::HistorySpan>(parser.value(span));
            if (!spanChosen) {
                say(stderr, QStringLiteral("orvane-shot: --span takes hour, day, week or month."));
                return 2;
            }
            product->healthHistoryModel()->setSpan(*spanChosen);
        }
        if (parser.isSet(frontSheet)) {
            machineui::CheckupPageState *checkup = product->checkupPage();
            const QString area = parser.value(frontSheet);
            // Shared through a pointer because the lambda is copied into the connection and also
            // called directly. A bool captured by value would give each copy its own, and the
            // sheet could open twice.
            const auto opened = std::make_shared<bool>(false);
            const auto open = [checkup, area, opened] {
                if (!*opened && checkup->hasCheckup()) {
                    *opened = true;
                    // The flag is set before this call, so that a `changed` sent from inside
                    // openArea finds the work done and does not open the sheet again.
                    checkup->openArea(area);
                }
            };
            // `changed` can come several times, before and after the checkup is read; hasCheckup
            // picks the moment and the flag lets one opening through, so a sheet that is closed
            // later is not opened again from here.
            QObject::connect(checkup, &machineui::CheckupPageState::changed, checkup, open);
            // Covers a checkup that is already there, for which no further `changed` may come.
            open();
        }
        if (const int presses = parser.value(tabs).toInt(); presses > 0) {
            // Pressed once the page had time to read what it shows, and drawn before the picture.
            QQuickWindow *window = delegate.window();
            const auto halfway = timing.settle / 2;
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [window, presses, halfway] {
                    // With the default 800 ms the keys are pressed about 400 ms after the first
                    // frame, which leaves about as long to draw the moved focus before the grab.
                    // The window is the timer's context, so the presses are dropped if it is gone.
                    QTimer::singleShot(halfway, window, [window, presses] {
                        for (int n = 0; n < presses; ++n) {
                            // sendEvent delivers at once, so each press and release is finished
                            // before the next and "--tabs 3" asks for three moves of the focus in
                            // turn. It does not take ownership, which is why events on the stack
                            // will do.
                            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                            QCoreApplication::sendEvent(window, &press);
                            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
                            QCoreApplication::sendEvent(window, &release);
                        }
                    });
                },
                Qt::SingleShotConnection);
        }
        if (parser.isSet(banner)) {
            // Shown once the window draws, so that its four seconds on screen are not spent waiting
            // for the first frame.
            QObject::connect(
                delegate.window(), &QQuickWindow::frameSwapped, product,
                [product] {
                    product->window().show(design::Confirmation::announce(
                        QStringLiteral("Moved 3 items to the Trash"), QStringLiteral("trash")));
                },
                Qt::SingleShotConnection);
        }
        if (parser.isSet(ask)) {
            // The trash question in the root model's own words, over three made-up files.
            QList<FileItem> files;
            // The three pairs must have one and the same type, here a text and an int.
            // 1'180'000'000 still fits a 32-bit int, whose limit is 2'147'483'647; a larger size
            // would get a wider type and the list would no longer compile.
            for (const auto &[name, bytes] :
                 { std::pair { "Invoice March.pdf", 240'000 }, std::pair { "Holiday.mov", 1'180'000'000 },
                   std::pair { "Setup.deb", 52'000'000 } }) {
                FileItem file;
                file.name = QString::fromUtf8(name);
                file.path = product->live().home + QStringLiteral("/Downloads/") + file.name;
                file.size = bytes;
                files.append(file);
            }
            static_cast<void>(product->window().ask(QuonRemovals::trashQuestionTitle(files),
                                                    QuonRemovals::trashQuestionMessage(files, QLocale()),
                                                    QStringLiteral("Move to Trash"), true));
        }
    }
    // Comes after the launch, on a start-up that is being held, so the failure is the state that
    // gets pictured. Without --failure the sentence is empty.
    if (heldState == QStringLiteral("failed"))
        delegate.state().fail(parser.value(failure));
    if (parser.isSet(mainMenu)) {
        // Opened once the window draws, as a click on its title opens it.
        QObject::connect(
            delegate.window(), &QQuickWindow::frameSwapped, &application,
            [window = delegate.window(), title = parser.value(mainMenu)] {
                // The bar is looked up by property name and is null when the window has none; the
                // loop is then skipped and the complaint at the end is printed.
                auto *bar = window->property("menuBar").value<QQuickItem *>();
                for (int n = 0; bar && n < bar->property("count").toInt(); ++n) {
                    QVariant item;
                    // A QML function without type annotations takes and returns QVariant when
                    // called by name from C++, so index and result are wrapped; with other types
                    // the call would not find it.
                    QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QVariant, item),
                                              Q_ARG(QVariant, n));
                    auto *shown = item.value<QQuickItem *>();
                    if (shown && shown->property("text").toString() == title) {
                        QMetaObject::invokeMethod(bar, "open", Q_ARG(QVariant, n));
                        return;
                    }
                }
                // Runs inside the capture's event loop and can just print: the exit status comes
                // from the capture's result, and the window is still pictured, with no menu
                // opened.
                say(stderr, QStringLiteral("orvane-shot: the main menu has no menu named ") + title);
            },
            Qt::SingleShotConnection);
    }
    // The window first draws in the other appearance and switches after its first frame, as when the
    // desktop switches while the application runs, so a view that does not follow a switch shows in
    // the picture.
    if (parser.isSet(appearance)) {
        const bool dark = scheme == QStringLiteral("dark");
        design::Appearance::shared().forceDark(!dark);
        // Slots on one signal run in the order of connecting, so with --menu the menu opens first
        // and goes through the switch as well.
        QObject::connect(
            delegate.window(), &QQuickWindow::frameSwapped, &application,
            [dark] { design::Appearance::shared().forceDark(dark); }, Qt::SingleShotConnection);
    }

    // The delegate is a local of main and lasts through the capture. Without --front this is the
    // first place where main itself runs the event loop, so start-up work that needs events goes
    // on during the wait for first frames, and a short --settle may picture an earlier stage of
    // it.
    return captureAndReport(parser.value(out), timing);
}
