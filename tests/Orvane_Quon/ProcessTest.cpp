// The built programs run as a user runs them: the application without a usable display or with a bad
// command line, and the screenshot tool against the real main window.
#include "Platform/HelperClock.h"
#include "Platform/SingleInstance.h"
#include "Platform/Sqlite.h"
#include "tests/Support/MappedLibraries.h"
#include "tests/Support/PrivateBus.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/XServer.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>

namespace orvane::quon {
namespace {

const QString quonBinary = QStringLiteral(ORVANE_QUON_BINARY);
const QString shotBinary = QStringLiteral(ORVANE_SHOT_BINARY);

struct ProgramRun {
    int exitCode = -1;
    QString standardError;
    QString standardOutput;
};

// The test's own environment without any display, plus `extra`.
QProcessEnvironment withoutDisplay(const QList<std::pair<QString, QString>> &extra = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                              "XCTestConfigurationFilePath" })
        environment.remove(QString::fromLatin1(name));
    for (const auto &[name, value] : extra)
        environment.insert(name, value);
    return environment;
}

// Waits for the program's end; only a minute of the program's own time (Platform/HelperClock.h), not
// the time a loaded machine keeps it waiting for a processor, counts as never ending.
ProgramRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun result;
    const bool started = process.waitForStarted();
    if (started) {
        const platform::HelperClock clock(process.processId(), std::chrono::minutes(1));
        while (process.state() != QProcess::NotRunning && !clock.hasExpired())
            process.waitForFinished(50);
    }
    if (!started || process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        result.standardError = QStringLiteral("did not finish: ") + process.errorString() + u'\n'
            + QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    result.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    return result;
}

struct RefusalCase {
    const char *name;
    QStringList arguments;
    QList<std::pair<QString, QString>> environment;
    int exitCode;
    QString sentence;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.name;
}

const RefusalCase refusalCases[] = {
    { "NoDisplayAtAll",
      {},
      {},
      1,
      "Orvane Quon needs a graphical display: no X11 or Wayland display was found." },
    { "X11DisplayThatDoesNotAnswer",
      {},
      { { "DISPLAY", ":7391" } },
      1,
      "Orvane Quon needs a graphical display: the display named by DISPLAY \":7391\" could not be opened." },
    { "UnknownPlatform",
      {},
      { { "QT_QPA_PLATFORM", "no-such-platform" } },
      1,
      "Orvane Quon needs a graphical display: the display platform \"no-such-platform\" named by "
      "QT_QPA_PLATFORM could not be started." },
    // A wrong command line is reported before the display is looked for.
    { "SandboxWithoutFolder",
      { "-sandbox" },
      {},
      2,
      "Orvane Quon cannot start: -sandbox must be followed by the path of a folder." },
    { "SandboxWithEmptyFolder",
      { "-sandbox", "" },
      { { "QT_QPA_PLATFORM", "offscreen" } },
      2,
      "Orvane Quon cannot start: -sandbox must be followed by the path of a folder." },
};

class QuonRefusalTest : public ::testing::TestWithParam<RefusalCase> { };

// The user reads exactly one sentence of ours: none of Qt's platform messages, and no abort.
TEST_P(QuonRefusalTest, EndsWithOneSentence)
{
    const RefusalCase &c = GetParam();
    const ProgramRun result = run(quonBinary, c.arguments, withoutDisplay(c.environment));
    EXPECT_EQ(result.exitCode, c.exitCode) << result.standardError.toStdString();
    EXPECT_EQ(result.standardError.toStdString(), c.sentence.toStdString() + '\n');
    EXPECT_TRUE(result.standardOutput.isEmpty()) << result.standardOutput.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, QuonRefusalTest, ::testing::ValuesIn(refusalCases),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

// True when the picture has more than one colour, i.e. something was drawn on the background.
bool hasMoreThanOneColour(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

TEST(QuonScreenshotToolTest, WritesAPictureOfTheStartingWindow)
{
    QTemporaryDir out;
    QTemporaryDir sandbox;
    ASSERT_TRUE(out.isValid() && sandbox.isValid());
    const QString folder = out.filePath(QStringLiteral("pictures"));

    const ProgramRun result = run(
        shotBinary, { "--out", folder, "--sandbox", sandbox.path(), "--settle", "200" }, withoutDisplay());

    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const QString picture = QDir(folder).filePath(QStringLiteral("main-window.png"));
    EXPECT_EQ(result.standardOutput.toStdString(), picture.toStdString() + '\n');
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("main-window.png") });

    QImage image;
    ASSERT_TRUE(image.load(picture, "PNG")) << picture.toStdString();
    EXPECT_EQ(image.size(), QSize(1320, 880));
    EXPECT_TRUE(hasMoreThanOneColour(image)) << "the picture is one flat colour";
}

TEST(QuonScreenshotToolTest, FitsTheWindowIntoTheScreenAsked)
{
    QTemporaryDir out;
    QTemporaryDir home;
    ASSERT_TRUE(out.isValid() && home.isValid());
    // The tool's window takes the frame saved in the user's settings; this user has none saved.
    const ProgramRun result = run(
        shotBinary, { "--out", out.path(), "--state", "starting", "--screen", "1366x768", "--settle", "100" },
        withoutDisplay({ { QStringLiteral("HOME"), home.path() },
                         { QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")) } }));
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(QDir(out.path()).filePath(QStringLiteral("main-window.png")), "PNG"));
    EXPECT_EQ(image.size(), QSize(1320, 768)) << "the asked 880 points are cut to the screen's height";
}

TEST(QuonScreenshotToolTest, FailsWhenNoPictureCanBeWritten)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // A plain file where the folder should be made.
    const QString blocker = out.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const ProgramRun result = run(
        shotBinary, { "--out", blocker + QStringLiteral("/pictures"), "--settle", "0" }, withoutDisplay());

    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.standardOutput.isEmpty()) << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("could not be made")))
        << result.standardError.toStdString();
}

TEST(QuonScreenshotToolTest, PicturesTheAppearanceAsked)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const auto middleGrey = [&](const QString &appearance) {
        const QString folder = out.filePath(appearance);
        const ProgramRun result = run(shotBinary,
                                      { "--out", folder, "--state", "failed", "--failure", "No room.",
                                        "--appearance", appearance, "--settle", "100" },
                                      withoutDisplay());
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        QImage image;
        EXPECT_TRUE(image.load(QDir(folder).filePath(QStringLiteral("main-window.png")), "PNG"));
        return image.isNull() ? -1 : qGray(image.pixel(5, image.height() / 2));
    };
    EXPECT_LT(middleGrey(QStringLiteral("dark")), 60);
    EXPECT_GT(middleGrey(QStringLiteral("light")), 200);
}

TEST(QuonScreenshotToolTest, RefusesUnknownAppearancesAndStates)
{
    QTemporaryDir out;
    for (const QStringList &arguments :
         { QStringList { "--appearance", "sepia" }, QStringList { "--state", "ready" },
           QStringList { "--screen", "wide" } }) {
        const ProgramRun result
            = run(shotBinary, QStringList { "--out", out.path() } + arguments, withoutDisplay());
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.standardError.contains(arguments.constFirst()))
            << result.standardError.toStdString();
    }
}

TEST(QuonScreenshotToolTest, RefusesToRunWithoutAnOutputFolder)
{
    const ProgramRun result = run(shotBinary, {}, withoutDisplay());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("--out"))) << result.standardError.toStdString();
}

// Every page the screenshot program offers comes up and is pictured: a page whose views a module no
// longer brings along fails here, not in the hands of whoever pictures it next.
struct PictureCase {
    const char *page;
    bool inSandbox; // the made-up pages need no sandbox
    friend void PrintTo(const PictureCase &c, std::ostream *out) { *out << c.page; }
};

class QuonScreenshotPageTest : public ::testing::TestWithParam<PictureCase> { };

TEST_P(QuonScreenshotPageTest, WritesAPictureOfThePage)
{
    QTemporaryDir out;
    QTemporaryDir sandbox;
    ASSERT_TRUE(out.isValid() && sandbox.isValid());
    QStringList arguments { "--out",  out.path(), "--page",   QString::fromLatin1(GetParam().page),
                            "--size", "900x700",  "--settle", "100" };
    if (GetParam().inSandbox)
        arguments << "--sandbox" << sandbox.path();

    // What is asked here is that each page comes up and is pictured; the views' leaks are their own
    // tests' business. The program ends right after its one picture, with textures of the page's scene
    // graph still held, which the sanitizers' build would take for leaks.
    const QString sanitizers = qEnvironmentVariable("ASAN_OPTIONS");
    const ProgramRun result = run(shotBinary, arguments,
                                  withoutDisplay({ { QStringLiteral("ASAN_OPTIONS"),
                                                     sanitizers + (sanitizers.isEmpty() ? "" : ":")
                                                         + QStringLiteral("detect_leaks=0") } }));

    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const QString picture = result.standardOutput.trimmed();
    EXPECT_EQ(QFileInfo(picture).dir().path(), QDir(out.path()).path());
    QImage image;
    ASSERT_TRUE(image.load(picture, "PNG")) << picture.toStdString();
    EXPECT_TRUE(hasMoreThanOneColour(image)) << "the picture is one flat colour";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, QuonScreenshotPageTest,
    ::testing::Values(PictureCase { "knowledge", false }, PictureCase { "settings", false },
                      PictureCase { "routines", false }, PictureCase { "agent", false },
                      PictureCase { "activity", false }, PictureCase { "removal-sheet", false },
                      PictureCase { "page-frame", false }, PictureCase { "home", true },
                      PictureCase { "storage", true }, PictureCase { "balance", true },
                      PictureCase { "window", true }, PictureCase { "gauges", true },
                      PictureCase { "privacy", true }, PictureCase { "checkup", true },
                      PictureCase { "panel", true }, PictureCase { "health", true },
                      PictureCase { "glance", true }, PictureCase { "readings-item", true },
                      PictureCase { "health-settings", true }),
    [](const ::testing::TestParamInfo<PictureCase> &info) {
        std::string name = info.param.page;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Runs the event loop of nobody: waits, polling, until `done`, or until `program` ends without it, or
// has spent a minute of its own time (as in `run`) without it.
template <typename Done> bool waitUntil(const QProcess &program, Done done)
{
    const platform::HelperClock clock(program.processId(), std::chrono::minutes(1));
    while (!done()) {
        if (clock.hasExpired() || program.state() == QProcess::NotRunning)
            return done();
        QThread::msleep(20);
    }
    return true;
}

// An application running over a sandbox (offscreen, on a private session bus, with a home and a
// configuration folder of its own), ended as the session ends it.
struct SandboxRun {
    testing::PrivateBus bus;
    QTemporaryDir sandbox;
    QTemporaryDir user; // HOME and the configuration folder, where a normal launch keeps its frame
    QProcess process;
    QString display; // an X server's display to run on instead of offscreen

    QString support(const QString &name) const
    {
        return QDir(sandbox.path()).filePath(QStringLiteral(".orvane-quon/") + name);
    }
    bool start()
    {
        if (!sandbox.isValid() || !user.isValid())
            return false;
        QProcessEnvironment environment
            = withoutDisplay({ { "QT_QPA_PLATFORM", "offscreen" },
                               { "HOME", user.path() },
                               { "XDG_CONFIG_HOME", user.filePath(QStringLiteral("config")) },
                               { "XDG_DATA_HOME", user.filePath(QStringLiteral("data")) } });
        if (!display.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), display);
            // libxkbcommon-x11 hands strndup a length beyond the end of xcb's reply when it reads the
            // key map's names, which the strict string checks take for an overflow.
            if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
                environment.insert(QStringLiteral("ASAN_OPTIONS"),
                                   environment.value(QStringLiteral("ASAN_OPTIONS"))
                                       + QStringLiteral(":strict_string_checks=0"));
        }
        if (bus.address.isEmpty())
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        else
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        process.setProcessEnvironment(environment);
        process.start(quonBinary, { QStringLiteral("-sandbox"), sandbox.path() });
        return process.waitForStarted();
    }
    // Ready: the home page has read its first figures and written them as the snapshot, a regular file
    // holding a JSON object.
    bool becomesReady()
    {
        return waitUntilRunning([this] {
            const QString snapshot = support(QStringLiteral("Library/home.json"));
            QFile file(snapshot);
            return QFileInfo(snapshot).isFile() && file.open(QIODevice::ReadOnly)
                && QJsonDocument::fromJson(file.readAll()).isObject();
        });
    }
    template <typename Done> bool waitUntilRunning(Done done)
    {
        const platform::HelperClock clock(process.processId(), std::chrono::minutes(1));
        while (!done()) {
            if (clock.hasExpired() || process.state() == QProcess::NotRunning)
                return done();
            process.waitForFinished(20); // also takes in the end of the program
        }
        return true;
    }
    // Sends `signal` and waits for the end as `run` does; false when it did not end.
    bool endWith(int signal)
    {
        const platform::HelperClock clock(process.processId(), std::chrono::minutes(1));
        ::kill(pid_t(process.processId()), signal);
        while (process.state() != QProcess::NotRunning && !clock.hasExpired())
            process.waitForFinished(50);
        return process.state() == QProcess::NotRunning;
    }
    ~SandboxRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// The names in `folder` that are no file of a finished write: a temporary file of one cut short.
QStringList leftOver(const QString &folder)
{
    QStringList left;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!name.endsWith(QStringLiteral(".json")) && !name.endsWith(QStringLiteral(".plist"))
            && !name.endsWith(QStringLiteral(".jsonl")) && !name.endsWith(QStringLiteral(".sqlite")))
            left.append(name);
    return left;
}

// When the file at `path` was last written; none when there is none.
std::optional<timespec> modifiedAt(const QString &path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mtim;
}

// A time no write of this run can give a file: set as the last write of a file just before the signal,
// it is still there afterwards unless the file was written as the application quit.
const timespec markedTime { 1'000'000'000, 0 };

// Marks the file at `path` as last written at `markedTime`; false when there is no file to mark.
bool markWritten(const QString &path)
{
    const timespec times[2] = { markedTime, markedTime };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The file at `path` was written since it was marked (or made since): it is there, and its last write is
// not the mark.
bool writtenSinceMarked(const QString &path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0
        && (status.st_mtim.tv_sec != markedTime.tv_sec || status.st_mtim.tv_nsec != markedTime.tv_nsec);
}

// Whether the health record at `file` is a whole database that holds at least one minute.
bool isWholeRecord(const QString &file)
{
    auto record = platform::SqliteDatabase::open(file, SQLITE_OPEN_READONLY);
    if (!record)
        return false;
    auto check = record->prepare(QStringLiteral("PRAGMA integrity_check"));
    auto minutes = record->prepare(QStringLiteral("SELECT COUNT(*) FROM minutes"));
    return check && check->step() == platform::SqliteStatement::Step::row && check->text(0) == u"ok"
        && minutes && minutes->step() == platform::SqliteStatement::Step::row && minutes->int64(0) > 0;
}

// A logout ends the session's programs with SIGTERM (and SIGHUP right after), a closed terminal with
// SIGHUP: the application quits through its own path, as Ctrl+Q does, instead of dying by the signal. A
// second signal while it settles once ended it by that signal (exit 129).
TEST(QuonSessionEndTest, QuitSignalsQuitAsTheQuitCommandDoes)
{
    using std::chrono::milliseconds;
    const struct {
        int first;
        std::optional<int> second;
        milliseconds gap;
        bool repeated = false; // the second again after each gap until the end, so one meets the settling
    } cases[] = {
        { SIGTERM, std::nullopt, {} },
        { SIGHUP, std::nullopt, {} },
        { SIGTERM, SIGHUP, milliseconds(0) },
        { SIGTERM, SIGHUP, milliseconds(20) },
        { SIGTERM, SIGHUP, milliseconds(40) },
        { SIGTERM, SIGHUP, milliseconds(80) },
        { SIGTERM, SIGHUP, milliseconds(2), true },
    };
    for (const auto &c : cases) {
        std::string name = "signal " + std::to_string(c.first);
        if (c.second)
            name += " then " + std::to_string(*c.second) + (c.repeated ? " every " : " after ")
                + std::to_string(c.gap.count()) + " ms";
        SandboxRun run;
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.becomesReady())
            << QString::fromLocal8Bit(run.process.readAllStandardError()).toStdString();
        // Just before the signal the snapshot (there since "ready") is marked, and so is the health
        // record when its first minute made it already: what is read after the end is then what the quit
        // wrote, never what the start or a reading pass wrote before it. A record not there yet must be
        // there after.
        const QString record = run.support(QStringLiteral("Health/record.sqlite"));
        const QString snapshotFile = run.support(QStringLiteral("Library/home.json"));
        ASSERT_TRUE(markWritten(snapshotFile)) << name;
        ASSERT_TRUE(markWritten(record) || !QFileInfo::exists(record)) << name;
        bool ended = false;
        if (c.repeated) {
            // Until this thread takes in the end, the number stays the child's (as a zombie at the last).
            const pid_t pid = pid_t(run.process.processId());
            const platform::HelperClock clock(pid, std::chrono::minutes(1));
            ::kill(pid, c.first);
            while (run.process.state() != QProcess::NotRunning && !clock.hasExpired()) {
                ::kill(pid, *c.second);
                run.process.waitForFinished(int(c.gap.count()));
            }
            ended = run.process.state() == QProcess::NotRunning;
        } else if (c.second) {
            ::kill(pid_t(run.process.processId()), c.first);
            QThread::msleep(static_cast<unsigned long>(c.gap.count()));
            ended = run.endWith(*c.second);
        } else {
            ended = run.endWith(c.first);
        }
        ASSERT_TRUE(ended) << name;
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit) << name << ": it ended by the signal";
        EXPECT_EQ(run.process.exitCode(), 0) << name;
        // As after a normal quit: the minute in progress written into the health record as it quits, the
        // record whole; the snapshot whole, the sandbox's settings readable, no write cut short, and the
        // frame a normal launch keeps left alone by a sandbox run.
        for (const QString &folder : { QString(), QStringLiteral("Library"), QStringLiteral("Health") })
            EXPECT_EQ(leftOver(run.support(folder)), QStringList()) << name << " " << folder.toStdString();
        EXPECT_TRUE(writtenSinceMarked(record)) << name << ": the health record written as it quit";
        EXPECT_TRUE(isWholeRecord(record)) << name;
        EXPECT_TRUE(writtenSinceMarked(snapshotFile)) << name << ": the snapshot written as it quit";
        QFile snapshot(snapshotFile);
        ASSERT_TRUE(snapshot.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(QJsonDocument::fromJson(snapshot.readAll()).isObject()) << name;
        const QFileInfo settings(run.support(QStringLiteral("settings.plist")));
        EXPECT_TRUE(!settings.exists() || settings.isFile()) << name;
        EXPECT_FALSE(QFileInfo::exists(run.user.filePath(QStringLiteral("config/Orvane Quon/settings.json"))))
            << name;
    }
}

// FIFOs at the stored files' names blocked the main thread (the settings) or a worker (the snapshot and
// the summary) for good: the application now sets each aside, says so and becomes ready.
TEST(QuonSessionEndTest, FifosAtTheStoredFilesAreSetAsideAndTheApplicationBecomesReady)
{
    SandboxRun run;
    const QStringList stored { QStringLiteral("settings.plist"), QStringLiteral("Library/summary.json"),
                               QStringLiteral("Library/home.json") };
    ASSERT_TRUE(QDir().mkpath(run.support(QStringLiteral("Library"))));
    for (const QString &name : stored)
        ASSERT_EQ(::mkfifo(QFile::encodeName(run.support(name)).constData(), 0600), 0) << name.toStdString();
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(run.becomesReady());
    ASSERT_TRUE(run.endWith(SIGTERM));
    const QString said = QString::fromLocal8Bit(run.process.readAllStandardError());
    for (const QString &name : stored) {
        const QFileInfo info(run.support(name));
        const QStringList aside = info.dir().entryList(
            { info.completeBaseName() + QStringLiteral(" (damaged *).") + info.suffix() }, QDir::System);
        ASSERT_EQ(aside.size(), 1) << name.toStdString() << ": kept under a dated name";
        EXPECT_TRUE(said.contains(aside.first())) << name.toStdString() << " is said\n" << said.toStdString();
    }
}

// A second launch on the same home folder asks the first to show its window and ends at once; a launch
// on another folder runs by itself. All on a private session bus.
// A start loads what Home uses and no more: once Home has read its first figures, none of the libraries
// loaded by their sonames when a feature is first used is in the program (the sound server's client
// with the sound formats it brings, the crypto library of digests and update checks, the zip writer,
// the network transport), while Qt Quick, which draws the window, is.
TEST(QuonStartTest, AStartOnHomeLoadsNoLibraryOfAFeatureNotYetUsed)
{
    SandboxRun app;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.becomesReady());
    const QString maps = QStringLiteral("/proc/%1/maps").arg(app.process.processId());
    EXPECT_EQ(testing::mappedLibraries({ QStringLiteral("libpulse"), QStringLiteral("libsndfile"),
                                         QStringLiteral("libFLAC"), QStringLiteral("libcrypto"),
                                         QStringLiteral("libzip"), QStringLiteral("libcurl") },
                                       maps),
              QStringList());
    EXPECT_EQ(testing::mappedLibraries({ QStringLiteral("libQt6Quick.") }, maps).size(), 1);
    EXPECT_TRUE(app.endWith(SIGTERM));
}

TEST(QuonSingleInstanceTest, SecondLaunchOnTheSameHomeEndsAndAnotherHomeRuns)
{
    const testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const QString &address = bus.address;
    QTemporaryDir first;
    QTemporaryDir other;
    ASSERT_TRUE(first.isValid() && other.isValid());
    const QProcessEnvironment environment
        = withoutDisplay({ { "QT_QPA_PLATFORM", "offscreen" }, { "DBUS_SESSION_BUS_ADDRESS", address } });
    {
        QDBusConnection watcher = QDBusConnection::connectToBus(address, QStringLiteral("instance-watcher"));
        ASSERT_TRUE(watcher.isConnected());
        const auto owned = [&watcher](const QString &home) {
            return watcher.interface()->isServiceRegistered(platform::SingleInstance::busName(home)).value();
        };

        QProcess running;
        running.setProcessEnvironment(environment);
        running.start(quonBinary, { QStringLiteral("-sandbox"), first.path() });
        ASSERT_TRUE(running.waitForStarted());
        EXPECT_TRUE(waitUntil(running, [&] { return owned(first.path()); }))
            << "the first launch owns its home's name";

        const ProgramRun second
            = run(quonBinary, { QStringLiteral("-sandbox"), first.path() + "/." }, environment);
        EXPECT_EQ(second.exitCode, 0) << second.standardError.toStdString();
        EXPECT_EQ(running.state(), QProcess::Running) << "the first launch runs on";

        QProcess elsewhere;
        elsewhere.setProcessEnvironment(environment);
        elsewhere.start(quonBinary, { QStringLiteral("-sandbox"), other.path() });
        ASSERT_TRUE(elsewhere.waitForStarted());
        EXPECT_TRUE(waitUntil(elsewhere, [&] { return owned(other.path()); }))
            << "another home is not the first's";
        EXPECT_EQ(elsewhere.state(), QProcess::Running);

        for (QProcess *process : { &running, &elsewhere }) {
            process->terminate();
            if (!process->waitForFinished(20000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("instance-watcher"));
}

// xdotool on the display: what it printed, or none when it failed.
std::optional<QString> xdotool(const QString &display, const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = withoutDisplay({ { "DISPLAY", display } });
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(30'000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The program as a person meets it on a desktop, on a private X server with the keys pressed there: past
// the welcome, Home, Health (which runs a checkup), Storage, Privacy, Settings and Clean Up each come up
// in the window while the program runs on, it prints no QML warning, and Ctrl+Q ends it with status 0
// and its stored files whole. The test command runs it on the shipped build too, where a fault of the
// optimised code (opening Health once aborted the Release build) ends the program.
TEST(QuonWholeRunTest, EveryPageComesUpAndCtrlQEndsWithWholeFiles)
{
    const testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    SandboxRun run;
    run.display = server.display();
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.becomesReady())
        << QString::fromLocal8Bit(run.process.readAllStandardError()).toStdString();
    // The window, found as a desktop finds it: by the class name its desktop entry gives.
    QString window;
    ASSERT_TRUE(run.waitUntilRunning([&] {
        window = xdotool(server.display(),
                         { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--classname"), QStringLiteral("^orvane-quon$") })
                     .value_or(QString())
                     .section(u'\n', 0, 0);
        return !window.isEmpty();
    }));
    const quint32 id = window.toUInt();
    // The band across the window's top holds each page's own heading and controls, and none of the
    // figures that change while a page is shown.
    const QRect band(0, 40, 1366, 80);
    const auto settled = [&] {
        QByteArray last = server.pixels(id, band);
        const QDeadlineTimer enough(60'000);
        while (!enough.hasExpired() && run.process.state() == QProcess::Running) {
            run.process.waitForFinished(400);
            const QByteArray now = server.pixels(id, band);
            if (!now.isEmpty() && now == last)
                return now;
            last = now;
        }
        return QByteArray();
    };
    QList<QByteArray> seen { settled() };
    ASSERT_FALSE(seen.first().isEmpty()) << "the welcome settles";
    // Clean Up shows Home's clean-up lists: its band is Home's.
    const struct {
        const char *keys;
        const char *page;
        bool home = false;
    } steps[] = {
        { "Return", "Home, past the welcome", true },
        { "ctrl+alt+2", "Health" },
        { "ctrl+alt+3", "Storage" },
        { "ctrl+alt+4", "Privacy" },
        { "ctrl+comma", "Settings" },
        { "ctrl+shift+k", "Clean Up", true },
    };
    QByteArray home;
    for (const auto &step : steps) {
        ASSERT_TRUE(
            xdotool(server.display(),
                    { QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                      QStringLiteral("--clearmodifiers"), QString::fromLatin1(step.keys) }))
            << step.keys;
        QByteArray shown;
        const QDeadlineTimer enough(60'000);
        while (!enough.hasExpired() && run.process.state() == QProcess::Running) {
            shown = settled();
            if (!shown.isEmpty() && shown != seen.last())
                break;
        }
        ASSERT_EQ(run.process.state(), QProcess::Running)
            << step.page << " ended the program: "
            << QString::fromLocal8Bit(run.process.readAllStandardError()).toStdString();
        EXPECT_NE(shown, seen.last()) << step.keys << " brings up " << step.page;
        if (step.home && !home.isEmpty())
            EXPECT_EQ(shown, home) << step.page;
        else
            EXPECT_FALSE(seen.contains(shown)) << step.page << " looks like an earlier page";
        if (step.home)
            home = shown;
        seen.append(shown);
    }
    const QString record = run.support(QStringLiteral("Health/record.sqlite"));
    const std::optional<timespec> before = modifiedAt(record);
    ASSERT_TRUE(
        xdotool(server.display(),
                { QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                  QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q") }));
    ASSERT_TRUE(run.waitUntilRunning([&] { return run.process.state() == QProcess::NotRunning; }))
        << "Ctrl+Q ends the program";
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(run.process.readAllStandardError());
    for (const QString &line : said.split(u'\n'))
        EXPECT_FALSE(line.contains(QStringLiteral("qrc:")) || line.contains(QStringLiteral("qml:")))
            << "a QML warning: " << line.toStdString();
    for (const QString &folder : { QString(), QStringLiteral("Library"), QStringLiteral("Health") })
        EXPECT_EQ(leftOver(run.support(folder)), QStringList()) << folder.toStdString();
    const std::optional<timespec> after = modifiedAt(record);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->tv_sec != after->tv_sec || before->tv_nsec != after->tv_nsec) << "written as it quit";
    EXPECT_TRUE(isWholeRecord(record));
    QFile snapshot(run.support(QStringLiteral("Library/home.json")));
    ASSERT_TRUE(snapshot.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(snapshot.readAll()).isObject());
}

} // namespace
} // namespace orvane::quon
