/*
 * Plays the desktop's apps from fixed tables and keeps, behind one lock, the list of running apps
 * and the record of what was asked. Acts that leave a trace go through note(), which runs the
 * change under the lock and then writes the whole record to the file. Which app opens a file is
 * answered from the extension table and the installed table, without touching the locked state.
 * Apps to open or quit are matched by path, file handlers by app name, so a handler has to use a
 * name just as the installed table spells it.
 */
#include "OrvaneQuonLive/StandIn/StandInApps.h"

#include "OrvaneCore/NameParts.h"
#include "OrvaneSpec/Health/RecordCoding.h"
#include "OrvaneSpec/Support/BuildFacts.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orvane::json {

ORVANE_RECORD_CODER(live::StandInApps::Record)

auto Coder<live::StandInApps::Record>::fields()
{
    using R = live::StandInApps::Record;
    // A list added to Record needs its pair here too, or this tuple leaves it out.
    return std::tuple {
        field("opened", &R::opened),     field("quit", &R::quit),   field("openedFiles", &R::openedFiles),
        field("revealed", &R::revealed), field("links", &R::links), field("shared", &R::shared),
    };
}
ORVANE_RECORD_CODER_BODY(live::StandInApps::Record)

} // namespace orvane::json

namespace orvane::live {

using tools::MacApp;

namespace {

// Plain C strings, so that the table can be constexpr; installedTable() turns the rows into MacApp
// values. The folder has no slash at its end, because the location is joined as folder, slash,
// name and ".app".
struct Row {
    const char *name;
    const char *identifier; // null: this application's own, when the build names one
    const char *folder;
};

// clang-format off
constexpr Row installedRows[] = {
    { "Orvane", nullptr, "/Applications" },
    { "Cursor", "com.todesktop.230313mzl4w4u92", "/Applications" },
    { "Discord", "com.hnc.Discord", "/Applications" },
    { "Figma", "com.figma.Desktop", "/Applications" },
    { "Google Chrome", "com.google.Chrome", "/Applications" },
    { "Keynote", "com.apple.iWork.Keynote", "/Applications" },
    { "Microsoft Excel", "com.microsoft.Excel", "/Applications" },
    { "Microsoft PowerPoint", "com.microsoft.Powerpoint", "/Applications" },
    { "Microsoft Word", "com.microsoft.Word", "/Applications" },
    { "Notion", "notion.id", "/Applications" },
    { "Numbers", "com.apple.iWork.Numbers", "/Applications" },
    { "Pages", "com.apple.iWork.Pages", "/Applications" },
    { "Safari", "com.apple.Safari", "/Applications" },
    { "Slack", "com.tinyspeck.slackmacgap", "/Applications" },
    { "Spotify", "com.spotify.client", "/Applications" },
    { "Visual Studio Code", "com.microsoft.VSCode", "/Applications" },
    { "WhatsApp", "net.whatsapp.WhatsApp", "/Applications" },
    { "Xcode", "com.apple.dt.Xcode", "/Applications" },
    { "zoom.us", "us.zoom.xos", "/Applications" },
    { "App Store", "com.apple.AppStore", "/System/Applications" },
    { "Books", "com.apple.iBooksX", "/System/Applications" },
    { "Calculator", "com.apple.calculator", "/System/Applications" },
    { "Calendar", "com.apple.iCal", "/System/Applications" },
    { "Contacts", "com.apple.AddressBook", "/System/Applications" },
    { "FaceTime", "com.apple.FaceTime", "/System/Applications" },
    { "Mail", "com.apple.mail", "/System/Applications" },
    { "Maps", "com.apple.Maps", "/System/Applications" },
    { "Messages", "com.apple.MobileSMS", "/System/Applications" },
    { "Music", "com.apple.Music", "/System/Applications" },
    { "Notes", "com.apple.Notes", "/System/Applications" },
    { "Photo Booth", "com.apple.PhotoBooth", "/System/Applications" },
    { "Photos", "com.apple.Photos", "/System/Applications" },
    { "Podcasts", "com.apple.podcasts", "/System/Applications" },
    { "Preview", "com.apple.Preview", "/System/Applications" },
    { "QuickTime Player", "com.apple.QuickTimePlayerX", "/System/Applications" },
    { "Reminders", "com.apple.reminders", "/System/Applications" },
    { "System Settings", "com.apple.systempreferences", "/System/Applications" },
    { "TextEdit", "com.apple.TextEdit", "/System/Applications" },
    { "Activity Monitor", "com.apple.ActivityMonitor", "/System/Applications/Utilities" },
    { "Disk Utility", "com.apple.DiskUtility", "/System/Applications/Utilities" },
    { "Terminal", "com.apple.Terminal", "/System/Applications/Utilities" },
    { "Finder", "com.apple.finder", "/System/Library/CoreServices" },
};

// The app has to equal a name in installedRows letter for letter; otherwise installedNamed() finds
// nothing and files with these extensions have no app.
struct Handler {
    QStringList extensions;
    const char *app;
};

// Extensions are written in lower case and without the dot, because appForFile() lowers the file's
// extension before it looks here. No extension stands in two rows, so the order of the rows
// decides nothing.
const QList<Handler> &fileHandlers()
{
    static const QList<Handler> handlers {
        { { "pdf", "png", "jpg", "jpeg", "heic", "gif", "tiff" }, "Preview" },
        { { "txt", "md", "rtf" }, "TextEdit" },
        { { "docx", "doc" }, "Microsoft Word" },
        { { "xlsx", "xls", "csv" }, "Microsoft Excel" },
        { { "pages" }, "Pages" },
        { { "numbers" }, "Numbers" },
        { { "key" }, "Keynote" },
        { { "swift", "m", "h", "c", "cpp", "playground", "xcodeproj", "xcworkspace" }, "Xcode" },
    };
    return handlers;
}
// clang-format on

// The app's name from its location: the last path part without its extension (Pages.app gives Pages).
QString nameOf(const QUrl &app)
{
    return withoutExtension(platform::itemName(platform::lexicalPath(platform::urlPath(app))));
}

// Compares whole names, capitals included, and hands back a copy; a name outside the table gives
// nothing.
std::optional<MacApp> installedNamed(const QString &name)
{
    for (const MacApp &app : StandInApps::installedTable())
        if (app.name == name)
            return app;
    return std::nullopt;
}

// The outer loop walks the installed table, so the result is in table order, not in the order of
// the ids: Orvane, Safari, Slack, Spotify, Mail, Finder. A name that the table lacks is passed
// over. Orvane carries this process's real id and starts as the app in front.
QList<MacApp> startingApps()
{
    const QList<std::pair<QString, qint32>> pids {
        { QStringLiteral("Finder"), 320 },
        { QStringLiteral("Orvane"), qint32(QCoreApplication::applicationPid()) },
        { QStringLiteral("Safari"), 501 },
        { QStringLiteral("Mail"), 502 },
        { QStringLiteral("Slack"), 503 },
        { QStringLiteral("Spotify"), 504 },
    };
    QList<MacApp> running;
    // Taken by value: the id and the front flag belong to the running copy, and the shared table
    // has to stay as it is.
    for (MacApp app : StandInApps::installedTable()) {
        for (const auto &[name, pid] : pids) {
            if (app.name != name)
                continue;
            app.processIdentifier = pid;
            app.isFrontmost = name == QLatin1String("Orvane");
            running.append(app);
        }
    }
    return running;
}

} // namespace

const QList<MacApp> &StandInApps::installedTable()
{
    // A local static is made once, on first use, even when several threads ask at the same time.
    // The reference and iterators into it then stay valid, which openApp() relies on.
    static const QList<MacApp> table = [] {
        QList<MacApp> apps;
        for (const Row &row : installedRows) {
            MacApp app;
            app.name = QString::fromUtf8(row.name);
            // With no identifier in the row and none in the build, bundleIdentifier keeps its
            // default value.
            if (row.identifier)
                app.bundleIdentifier = QString::fromUtf8(row.identifier);
            else if (const auto own = BuildFacts::bundleIdentifier())
                app.bundleIdentifier = *own;
            // The row for Safari gives "/Applications/Safari.app". openApp() and quit() compare
            // this path as text, so a path with a slash at its end would not match.
            app.location = QUrl::fromLocalFile(QString::fromUtf8(row.folder) + u'/' + app.name
                                               + QStringLiteral(".app"));
            apps.append(app);
        }
        return apps;
    }();
    return table;
}

StandInApps::StandInApps(RecordFile file)
    : m_file(std::move(file))
    , m_state(State { startingApps(), {} })
{
}

// The change gets the state under the lock and answers whether anything is to be written. The file
// is written under the same lock, so two acts at once cannot leave the older record on disk. As a
// template defined here, it can be used in this file only.
template <typename Change> void StandInApps::note(Change change)
{
    m_state.withLock([&](State &state) {
        if (!change(state))
            return;
        // Made again when it was removed while the application runs.
        m_file.makeFolder();
        m_file.write(state.record);
    });
}

StandInApps::Record StandInApps::record() const
{
    return m_state.withLock([](const State &state) { return state.record; });
}

// Goes by the name alone and never looks at the file itself: "Report.PDF" becomes "pdf", which
// leads to Preview and its location. A name without an extension, or with one in no row, gives
// nothing.
std::optional<QUrl> StandInApps::appForFile(const QUrl &file)
{
    const QString extension = platform::extensionOf(platform::itemName(platform::urlPath(file))).toLower();
    if (extension.isEmpty())
        return std::nullopt;
    for (const Handler &handler : fileHandlers())
        if (handler.extensions.contains(extension))
            if (const auto app = installedNamed(QString::fromUtf8(handler.app)))
                return app->location;
    return std::nullopt;
}

QCoro::Task<QList<MacApp>> StandInApps::runningApps()
{
    // A copy made under the lock, so the caller's list stays the same while later acts change the
    // running one.
    co_return m_state.withLock([](const State &state) { return state.running; });
}

QCoro::Task<QList<MacApp>> StandInApps::installedApps()
{
    // The table comes as a const reference, so co_return copies it; moving from it would empty the
    // table for the whole process.
    co_return installedTable();
}

// Records the opening, then makes the app the one in front, starting it first if it is not
// running. The answer is Done for an unknown path as well, which therefore shows only as an
// opening absent from the record.
tools::MacWorkspace::Outcome StandInApps::openApp(const QUrl &app)
{
    note([&](State &state) {
        const auto samePath = [&](const MacApp &a) { return a.location.path() == app.path(); };
        auto found = std::find_if(installedTable().cbegin(), installedTable().cend(), samePath);
        std::optional<MacApp> opened;
        if (found != installedTable().cend())
            opened = *found;
        else if (auto running = std::find_if(state.running.cbegin(), state.running.cend(), samePath);
                 running != state.running.cend())
            opened = *running;
        if (!opened)
            return false; // in neither table: nothing changes, nothing is written
        state.record.opened.append(opened->name);
        // Cleared for all before one is set, so that a single app is in front afterwards.
        for (MacApp &running : state.running)
            running.isFrontmost = false;
        // An app that already runs keeps its place and its process id and is not listed twice;
        // only the front flag moves to it.
        if (auto running = std::find_if(state.running.begin(), state.running.end(), samePath);
            running != state.running.end()) {
            running->isFrontmost = true;
        } else {
            MacApp started = *opened;
            // Counted before the app is appended: with the six starting apps running, the first
            // one started gets 606.
            started.processIdentifier = qint32(600 + state.running.size());
            started.isFrontmost = true;
            started.isHidden = false;
            state.running.append(started);
        }
        return true;
    });
    return Done {};
}

QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::open(QUrl app)
{
    co_return openApp(app);
}

QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::openInBackground(QUrl app)
{
    co_return openApp(app);
}

// Only notes the opening: neither the running list nor the list of opened apps changes. An app
// given by the caller is used for its name without a look in the table. Without one, "/tmp/a.pdf"
// is noted as "/tmp/a.pdf in Preview", and a file of unknown extension as opened in "its usual
// app".
QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::open(QUrl file, std::optional<QUrl> app)
{
    if (!app)
        app = appForFile(file);
    const QString name = app ? nameOf(*app) : QStringLiteral("its usual app");
    note([&](State &state) {
        state.record.openedFiles.append(file.path() + QStringLiteral(" in ") + name);
        return true;
    });
    co_return Done {};
}

QCoro::Task<std::optional<QUrl>> StandInApps::defaultAppForFile(QUrl file)
{
    co_return appForFile(file);
}

// Gives one app at most, the one appForFile() finds, or an empty list.
QCoro::Task<QList<QUrl>> StandInApps::appsToOpen(QUrl fileOrLink)
{
    QList<QUrl> apps;
    if (const auto app = appForFile(fileOrLink))
        apps.append(*app);
    co_return apps;
}

QCoro::Task<void> StandInApps::revealInFinder(QList<QUrl> items)
{
    // One change for the whole list, so the file is written once however many items there are, and
    // also when there are none.
    note([&](State &state) {
        for (const QUrl &item : std::as_const(items))
            state.record.revealed.append(item.path());
        return true;
    });
    co_return;
}

// The running app is found by path, but the name noted is the one the caller passed. An app that
// is not running is noted too, and the answer is true in either case.
QCoro::Task<bool> StandInApps::quit(MacApp app)
{
    note([&](State &state) {
        state.running.removeIf([&](const MacApp &a) { return a.location.path() == app.location.path(); });
        state.record.quit.append(app.name);
        return true;
    });
    co_return true;
}

// Only links to the system settings have an app here; every other scheme, web links included, gets
// nothing.
QCoro::Task<std::optional<QUrl>> StandInApps::defaultAppForLink(QUrl link)
{
    if (link.scheme().toLower() != QLatin1String("x-apple.systempreferences"))
        co_return std::nullopt;
    const auto settings = installedNamed(QStringLiteral("System Settings"));
    co_return settings ? std::optional(settings->location) : std::nullopt;
}

// Shared by the five link openers, so the record tells links apart by their text and not by the
// method called. Fully encoded means that a space stays "%20" in the record.
tools::MacWorkspace::Outcome StandInApps::recordLink(const QUrl &link)
{
    note([&](State &state) {
        state.record.links.append(link.toString(QUrl::FullyEncoded));
        return true;
    });
    return Done {};
}

QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::openSettingsLink(QUrl link)
{
    co_return recordLink(link);
}

QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::openMapsLink(QUrl link)
{
    co_return recordLink(link);
}

QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::openWebPage(QUrl link)
{
    co_return recordLink(link);
}

QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::openWebSearch(QUrl link)
{
    co_return recordLink(link);
}

QCoro::Task<tools::MacWorkspace::Outcome> StandInApps::openSupportMail(QUrl link)
{
    co_return recordLink(link);
}

QCoro::Task<std::optional<QSet<QString>>> StandInApps::settingsExtensions()
{
    // No set at all, which a caller can tell from an empty set.
    co_return std::nullopt;
}

// Notes the last path part of each file, so files of one name from two folders look alike in the
// record. Any service other than AirDrop is noted under "Share: ", and the outcome is always Sent.
QCoro::Task<PhotoSharingOutcome> StandInApps::share(QList<QUrl> files, PhotoSharingService service)
{
    QStringList names;
    for (const QUrl &file : std::as_const(files))
        names.append(QFileInfo(file.path()).fileName());
    const QString lead
        = service == PhotoSharingService::airDrop ? QStringLiteral("AirDrop: ") : QStringLiteral("Share: ");
    note([&](State &state) {
        state.record.shared.append(lead + names.join(QStringLiteral(", ")));
        return true;
    });
    co_return PhotoSharingOutcome { PhotoSharingOutcome::Sent {} };
}

} // namespace orvane::live
