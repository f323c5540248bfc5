// The rows of the built-in rule table, in table order: the first row that takes a path wins, so narrower
// rows stand before the broader ones that would also take their items. Texts are shown as written.
//
// Each row whose tool or place this computer has also holds this computer's place for it: a tool's cache
// at its place in the XDG cache folder (".cache/pip"), Flatpak's apps' caches beside the App Store apps',
// the Android SDK, Docker Desktop and pnpm where they keep their files here, the freedesktop Trash, the
// system's own folders. The rows are written for a home folder shaped as the Mac's with ".cache" as the
// cache folder (a sandbox); on the real home folder `RuleTable::forHome` moves ".cache" to
// $XDG_CACHE_HOME and the standard folders to the desktop's user folders where they lie elsewhere inside
// the home folder.
#include "OrvaneCore/Mutex.h"
#include "Platform/BaseFolders.h"
#include "Platform/Installers.h"
#include "Platform/Paths.h"
#include "Platform/UserFolders.h"
#include "StorageCleaning/Rules.h"

#include <QDir>

#include <memory>

namespace orvane::storage {
namespace {

using Kind = FreeMethod::Kind;
using Signal = Precondition::AgeSignal;
using OwnerKind = Precondition::Owner::Kind;

// Builds a row from the fields that every row has. Precondition, exclusions, cost, comesBack and
// takesUnknownFolders keep their defaults from Rule, so a caller sets them afterwards. Because
// each use in rows() assigns a whole new Rule to r, nothing set for one row carries over to the
// next.
Rule row(const char *id, const char *title, SafetyClass safety, Anchor anchor, ScanDepth depth, Kind method,
         QStringList patterns, const char *explanation)
{
    Rule rule;
    rule.id = QString::fromUtf8(id);
    rule.title = QString::fromUtf8(title);
    rule.safety = safety;
    rule.anchor = anchor;
    rule.depth = depth;
    rule.method.kind = method;
    rule.patterns = std::move(patterns);
    rule.explanation = QString::fromUtf8(explanation);
    return rule;
}

// Makes a precondition for an owner known in advance, by its display name, its app ids and its
// process names. It returns a whole Precondition, so an age limit has to be set after the
// assignment; set before, it would be overwritten.
Precondition owned(const char *name, QStringList apps, QStringList processes)
{
    Precondition precondition;
    precondition.ownerName = QString::fromUtf8(name);
    precondition.apps = std::move(apps);
    precondition.processes = std::move(processes);
    return precondition;
}

// Makes a precondition whose owner is worked out from the matched path, for patterns where each
// match may belong to a different app. ownerName, apps and processes stay at their defaults. The
// index matters for pathComponent, where it counts from 0; the itemName rows leave it at 0.
Precondition ownedByName(OwnerKind kind, int index = 0)
{
    Precondition precondition;
    precondition.owner = { kind, index };
    return precondition;
}

// Replaces the row's whole method, including the kind given to row(), with one that carries the
// instruction. Every ownersTool row in the table goes through here, so none lacks its instruction.
Rule &tool(Rule &rule, const char *instruction)
{
    rule.method = FreeMethod::tool(QString::fromUtf8(instruction));
    return rule;
}

// Builds a fresh copy of the table on each call, which lets forHome change the rows it gets
// without touching the built-in table. Patterns are relative to the row's anchor:
// "Library/Developer" is the home folder's under home and the computer's under system. A new row
// has to stand above any broader one that also takes its items.
QList<Rule> rows()
{
    // The class and the method go together in this table: A rows are remove or ownersTool, B rows
    // hold or ownersTool, C rows show and D rows never.
    constexpr auto A = SafetyClass::a, B = SafetyClass::b, C = SafetyClass::c, D = SafetyClass::d;
    constexpr auto home = Anchor::home, system = Anchor::system;
    constexpr auto rules = ScanDepth::rules, full = ScanDepth::full;
    QList<Rule> t;
    Rule r;

    r = row("xcode_build_data", "Xcode build data", A, home, rules, Kind::remove,
            { "Library/Developer/Xcode/DerivedData/*" },
            "What Xcode built for each project. Xcode builds it again when the project is next opened; that "
            "first build is slower.");
    r.precondition
        = owned("Xcode", { "com.apple.dt.Xcode" },
                { "xcodebuild", "swift-build", "swift-frontend", "XCBBuildService", "SWBBuildService" });
    // The age limit is added after owned(), which has just replaced the whole precondition.
    r.precondition.minimumAgeDays = 30;
    r.precondition.ageSignal = Signal::xcodeLastAccessed;
    r.cost = QStringLiteral("Xcode builds again, more slowly, when the project is next opened");
    t << r;

    r = row("xcode_caches", "Xcode caches", A, home, rules, Kind::remove,
            { "Library/Developer/CoreSimulator/Caches/*", "Library/Developer/Xcode/DocumentationCache/*",
              "Library/Developer/DVTDownloads/*" },
            "Indexes and downloads Xcode keeps so it starts faster. Xcode makes them again.");
    r.precondition
        = owned("Xcode", { "com.apple.dt.Xcode", "com.apple.iphonesimulator" }, { "xcodebuild", "simctl" });
    r.cost = QStringLiteral("Xcode makes again");
    t << r;

    r = row(
        "xcode_previews", "Xcode preview devices", A, home, rules, Kind::ownersTool,
        { "Library/Developer/Xcode/UserData/Previews", "Library/Developer/XCPGDevices" },
        "Devices Xcode keeps for previews and playgrounds. They have their own index, so only Xcode's tool "
        "may delete them.");
    tool(r, "Run xcrun simctl --set previews delete all in Terminal.");
    r.precondition = owned("Xcode", { "com.apple.dt.Xcode", "com.apple.iphonesimulator" }, {});
    t << r;

    r = row(
        "xcode_device_support", "Xcode device support", B, home, rules, Kind::hold,
        { "Library/Developer/Xcode/iOS DeviceSupport/*", "Library/Developer/Xcode/watchOS DeviceSupport/*",
          "Library/Developer/Xcode/tvOS DeviceSupport/*",
          "Library/Developer/Xcode/visionOS DeviceSupport/*" },
        "Debug symbols copied from each system version of a device you connected. Xcode copies them again "
        "only from a device still on that version.");
    r.precondition = owned("Xcode", { "com.apple.dt.Xcode" }, {});
    t << r;

    // The first * stands for the folder that groups archives and the second for the archive's
    // name, so each .xcarchive is an item of its own and can be judged singly.
    r = row("xcode_archives", "Xcode archives", B, home, rules, Kind::hold,
            { "Library/Developer/Xcode/Archives/*/*.xcarchive" },
            "Builds you archived for release, with their debug symbols. Nothing can rebuild them.");
    r.precondition = owned("Xcode", { "com.apple.dt.Xcode" }, {});
    t << r;

    r = row(
        "simulator_devices", "Simulator devices", B, home, rules, Kind::ownersTool,
        { "Library/Developer/CoreSimulator/Devices/*", "Library/Developer/XCTestDevices/*" },
        "Simulated iPhones and iPads with the apps and data inside them. The set has its own index, so the "
        "folders are never deleted by hand.");
    tool(r,
         "Run xcrun simctl delete unavailable in Terminal, or delete devices in Xcode under Devices and "
         "Simulators.");
    r.precondition = owned("Simulator", { "com.apple.iphonesimulator" }, {});
    t << r;

    // The system anchor makes these paths start at the root of the disk. The row must precede
    // system_assets and shared_tools, whose "System/Library/AssetsV2" and "Library/Developer"
    // contain these folders and would otherwise claim them.
    r = row("simulator_runtimes", "Simulator system versions", B, system, rules, Kind::ownersTool,
            { "Library/Developer/CoreSimulator/Images", "Library/Developer/CoreSimulator/Cryptex",
              "Library/Developer/CoreSimulator/Profiles/Runtimes",
              "System/Library/AssetsV2/com_apple_MobileAsset_iOSSimulatorRuntime" },
            "The iOS, watchOS and visionOS versions the Simulator runs. Xcode can download them again.");
    tool(r,
         "Run xcrun simctl runtime delete with the version's id in Terminal, or remove it in Xcode's "
         "Components settings.");
    r.precondition = owned("Simulator", { "com.apple.iphonesimulator" }, {});
    t << r;

    // One entry of the lists below, which share class A, the home anchor and the remove method.
    // The lists fill it by position, and cost and explanation are both plain strings, so swapping
    // them would compile and show the wrong text.
    struct Cache {
        const char *id, *title;
        QStringList patterns;
        const char *owner;
        QStringList apps, processes;
        const char *cost, *explanation;
    };
    const QList<Cache> caches1 {
        { "homebrew_downloads",
          "Homebrew downloads",
          { "Library/Caches/Homebrew", ".cache/Homebrew" },
          "Homebrew",
          {},
          { "brew" },
          "Homebrew downloads again if it needs it",
          "Installers Homebrew kept after installing. It downloads them again if it needs them." },
        { "npm_cache",
          "npm cache",
          { ".npm/_cacache", ".npm/_npx", ".npm/_logs" },
          "npm",
          {},
          { "npm", "npx", "npm-cli", "npx-cli" },
          "npm downloads again on the next install",
          "Packages npm downloaded. It downloads them again on the next install." },
        { "yarn_cache",
          "Yarn cache",
          { "Library/Caches/Yarn", ".yarn/berry/cache", ".cache/yarn" },
          "Yarn",
          {},
          { "yarn", "yarnpkg" },
          "Yarn downloads again on the next install",
          "Packages Yarn downloaded. It downloads them again on the next install." },
        { "pip_cache",
          "pip cache",
          { "Library/Caches/pip", ".cache/pip" },
          "pip",
          {},
          { "pip", "pip3" },
          "pip downloads again on the next install",
          "Python packages pip downloaded. It downloads them again on the next install." },
    };
    for (const Cache &c : caches1) {
        r = row(c.id, c.title, A, home, rules, Kind::remove, c.patterns, c.explanation);
        r.precondition = owned(c.owner, c.apps, c.processes);
        r.cost = QString::fromUtf8(c.cost);
        t << r;
    }

    // Kept apart from the lists because it is not a remove row. It has to stay above tool_caches,
    // or ".cache/uv" would become an item to delete by hand, which uv forbids.
    r = row("uv_cache", "uv cache", A, home, rules, Kind::ownersTool, { ".cache/uv" },
            "Python packages uv downloaded. uv says its cache must never be changed by hand, so only its own "
            "command may clear it.");
    tool(r, "Run uv cache prune in Terminal.");
    r.precondition = owned("uv", {}, { "uv", "uvx" });
    t << r;

    r = row(
        "pnpm_store", "pnpm store", A, home, rules, Kind::ownersTool,
        { "Library/pnpm/store", ".pnpm-store", ".local/share/pnpm/store" },
        "Packages pnpm shares with your projects. Most of it is still in use there, so only pnpm can tell "
        "what is spare.");
    tool(r, "Run pnpm store prune in Terminal.");
    r.precondition = owned("pnpm", {}, { "pnpm" });
    t << r;

    // Cargo's entry names subfolders of .cargo and never .cargo itself, because bin,
    // credentials.toml and config.toml live beside them and are sealed in sealedPaths(). Gradle's
    // entry lists java since Gradle runs on the Java virtual machine, which means that other Java
    // programs carry the same process name.
    const QList<Cache> caches2 {
        { "cargo_caches",
          "Cargo caches",
          { ".cargo/registry/cache", ".cargo/registry/src", ".cargo/registry/index", ".cargo/git" },
          "Cargo",
          {},
          { "cargo", "rustc" },
          "Cargo restores on the next build",
          "Rust packages Cargo downloaded. It restores what it needs on the next build." },
        { "gradle_caches",
          "Gradle caches",
          { ".gradle/caches", ".gradle/wrapper/dists", ".gradle/daemon" },
          "Gradle",
          {},
          { "gradle", "gradlew", "java" },
          "the next build downloads again, more slowly",
          "Libraries and Gradle versions downloaded for Android and Java builds. The next build downloads "
          "them "
          "again and is slower." },
        { "cocoapods_cache",
          "CocoaPods cache",
          { "Library/Caches/CocoaPods", ".cocoapods/repos" },
          "CocoaPods",
          {},
          { "pod" },
          "CocoaPods downloads again on the next install",
          "Libraries and indexes CocoaPods downloaded. It downloads them again on the next install." },
        { "swiftpm_cache",
          "Swift package cache",
          { "Library/Caches/org.swift.swiftpm", ".cache/org.swift.swiftpm" },
          "Xcode",
          { "com.apple.dt.Xcode" },
          { "swift-build", "swift-package", "xcodebuild" },
          "is fetched again on the next build",
          "Swift packages fetched for your projects. They are fetched again on the next build." },
        { "go_build_cache",
          "Go build cache",
          { "Library/Caches/go-build", ".cache/go-build" },
          "Go",
          {},
          { "go" },
          "Go compiles again on the next build",
          "What Go compiled before. It compiles again on the next build." },
    };
    for (const Cache &c : caches2) {
        r = row(c.id, c.title, A, home, rules, Kind::remove, c.patterns, c.explanation);
        r.precondition = owned(c.owner, c.apps, c.processes);
        r.cost = QString::fromUtf8(c.cost);
        t << r;
    }

    r = row(
        "go_modules", "Go modules", A, home, rules, Kind::ownersTool, { "go/pkg/mod" },
        "Go packages downloaded for your projects. Go keeps them read-only, so deleting them by hand stops "
        "halfway.");
    tool(r, "Run go clean -modcache in Terminal.");
    r.precondition = owned("Go", {}, { "go" });
    t << r;

    // The Dart entry takes the downloaded parts of .pub-cache and leaves its bin folder, where
    // globally activated packages put their launchers, to home_other.
    const QList<Cache> caches3 {
        { "deno_cache",
          "Deno cache",
          { "Library/Caches/deno", ".cache/deno" },
          "Deno",
          {},
          { "deno" },
          "Deno downloads again when a script needs it",
          "Packages Deno downloaded. It downloads them again when a script needs them." },
        { "dart_caches",
          "Dart and Flutter caches",
          { ".pub-cache/hosted", ".pub-cache/hosted-hashes", ".pub-cache/git", ".dartServer/*" },
          "Dart",
          {},
          { "dart", "flutter", "dartaotruntime" },
          "comes back when you run pub get in a project",
          "Packages Dart and Flutter downloaded. They come back when you run pub get in a project." },
        { "nuget_packages",
          "NuGet packages",
          { ".nuget/packages" },
          ".NET",
          {},
          { "dotnet" },
          "the next build restores",
          "Packages .NET downloaded. The next build restores them." },
    };
    for (const Cache &c : caches3) {
        r = row(c.id, c.title, A, home, rules, Kind::remove, c.patterns, c.explanation);
        r.precondition = owned(c.owner, c.apps, c.processes);
        r.cost = QString::fromUtf8(c.cost);
        t << r;
    }

    r = row("android_emulators", "Android emulator devices", B, home, rules, Kind::ownersTool,
            { ".android/avd/*" }, "Emulated Android devices with the apps and data inside them.");
    tool(r, "Delete them in Android Studio's Device Manager.");
    r.precondition = owned("The Android emulator", {}, { "qemu-system-aarch64", "emulator" });
    t << r;

    r = row("android_system_images", "Android system images", B, home, rules, Kind::ownersTool,
            { "Library/Android/sdk/system-images/*", "Android/Sdk/system-images/*" },
            "The Android versions the emulator runs. Android Studio can download them again.");
    tool(r, "Remove them in Android Studio's SDK Manager.");
    r.precondition = owned("The Android emulator", {}, { "qemu-system-aarch64", "emulator" });
    t << r;

    t << row(
        "docker_disk", "Docker disk image", C, home, rules, Kind::show,
        { "Library/Containers/com.docker.docker/Data/vms", ".docker/desktop/vms" },
        "Every Docker container, image and volume, in one file. Free space from inside Docker; deleting the "
        "file loses all of it.");
    t << row("orbstack_data", "OrbStack data", C, home, rules, Kind::show,
             { ".orbstack", "Library/Group Containers/HUAQ24HBR6.dev.orbstack" },
             "Every OrbStack container, image and machine. Free space from inside OrbStack.");

    r = row(
        "iphone_backups", "iPhone and iPad backups", B, home, rules, Kind::ownersTool,
        { "Library/Application Support/MobileSync/Backup/*" },
        "Backups of your devices kept on this computer. An old one may be the only copy of what was on that "
        "device.");
    tool(r, "In the file manager, open the folder of device backups and remove the ones you no longer need.");
    t << r;

    t << row("device_software", "iPhone and iPad software", B, home, rules, Kind::hold,
             { "Library/iTunes/iPhone Software Updates/*", "Library/iTunes/iPad Software Updates/*" },
             "System installers downloaded for your devices. They are only needed to restore a device and "
             "can be downloaded again.");

    QStringList downloadedInstallers;
    for (const QString &extension : platform::installerExtensions() + QStringList { "xip", "ipsw" })
        downloadedInstallers << QStringLiteral("Downloads/*.") + extension;
    r = row(
        "old_installers", "Old installers and disk images", B, home, rules, Kind::hold, downloadedInstallers,
        "Installer packages and disk images that arrived in Downloads more than 30 days ago and were not "
        "opened or changed since. Most are left over from installing an app, but a disk image can hold files "
        "of your own, so each is shown by name and only the ones you choose are set aside.");
    r.precondition.minimumAgeDays = 30;
    r.precondition.ageSignal = Signal::added;
    t << r;

    r = row("macos_installers", "System installers", B, system, rules, Kind::ownersTool,
            { "Applications/Install macOS*.app" },
            "A full system installer. It is only needed to install that "
            "version again.");
    tool(r, "Move it to the Trash in the file manager.");
    t << r;

    r = row("trash", "The Trash", B, home, rules, Kind::ownersTool, { ".Trash", ".local/share/Trash" },
            "What you moved to the Trash. Emptying it is final.");
    tool(r,
         "Choose Empty Trash in the file manager, or let the desktop empty it after 30 days in its privacy "
         "settings (File History & Trash).");
    t << r;

    // Matches the reports singly, so the limit of 30 days applies to each one and a new report
    // stays while an old one goes.
    r = row(
        "crash_reports", "Crash reports", A, home, rules, Kind::remove,
        { "Library/Logs/DiagnosticReports/*" },
        "Reports written when an app crashed, older than 30 days. They do not come back; only their history "
        "is lost.");
    r.precondition.minimumAgeDays = 30;
    r.cost = QStringLiteral("loses the record of that crash");
    // comesBack is cleared in three rows: here, in app_logs and in saved_app_state. Their
    // explanations say the same, so the flag and the text have to change together.
    r.comesBack = false;
    t << r;

    r = row("app_logs", "App logs", A, home, rules, Kind::remove, { "Library/Logs/*" },
            "Logs apps wrote more than 30 days ago. The old entries do not come back; apps start new logs.");
    r.exclusions = QStringList { "Library/Logs/DiagnosticReports", "Library/Logs/com.apple.*" };
    r.precondition = ownedByName(OwnerKind::itemName);
    r.precondition.minimumAgeDays = 30;
    r.cost = QStringLiteral("loses those log entries");
    r.comesBack = false;
    t << r;

    r = row(
        "saved_app_state", "Saved app state", A, home, rules, Kind::remove,
        { "Library/Saved Application State/*.savedState",
          "Library/Containers/*/Data/Library/Saved Application State/*.savedState" },
        "Which windows each app had open. It does not come back: the app opens once without restoring them.");
    r.exclusions = QStringList { "Library/Containers/com.apple.*" };
    r.precondition = ownedByName(OwnerKind::itemName);
    r.cost = QStringLiteral("makes that app open once without its windows");
    r.comesBack = false;
    t << r;

    // Flatpak's apps are this computer's sandboxed apps: each keeps its caches in its own folder, named
    // by the app's id as the third part of the path, as an App Store app's container is.
    r = row("sandboxed_app_caches", "Caches of App Store and Flatpak apps", A, home, rules, Kind::remove,
            { "Library/Containers/*/Data/Library/Caches/*", ".var/app/*/cache/*" },
            "Files apps keep so they open faster. The system lets apps lose these at any time; they make "
            "them again.");
    r.exclusions = QStringList { "Library/Containers/com.apple.*" };
    // The item here is a cache folder whose name need not tell its app, so the owner comes from
    // the path: in "Library/Containers/org.example.app/Data/Library/Caches/x" part 0 is Library, 1
    // is Containers and 2 is org.example.app. In ".var/app/org.example.app/cache/x" part 2 is the
    // id as well.
    r.precondition = ownedByName(OwnerKind::pathComponent, 2);
    r.cost = QStringLiteral("its app makes again");
    t << r;

    r = row(
        "browser_engine_caches", "Web caches inside apps", A, home, rules, Kind::remove,
        { "Library/Application Support/*/Cache", "Library/Application Support/*/Code Cache",
          "Library/Application Support/*/GPUCache", "Library/Application Support/*/CachedData",
          ".cache/mozilla/*" },
        "Web pages and compiled scripts kept by apps built on a browser engine. The apps make them again.");
    // These names belong to the system or hold personal data such as backups, contacts and call
    // history, so a Cache folder inside them is not taken by this row.
    r.exclusions
        = QStringList { "Library/Application Support/com.apple.*", "Library/Application Support/MobileSync",
                        "Library/Application Support/AddressBook",
                        "Library/Application Support/CallHistoryDB" };
    r.precondition = ownedByName(OwnerKind::pathComponent, 2);
    r.cost = QStringLiteral("its app makes again");
    t << r;

    // Claims the system's folders with an explanation of their own. The exclusions in app_caches
    // alone would keep them from being removed there, but would leave them to home_other.
    t << row("apple_caches", "Caches of the system", D, home, rules, Kind::never,
             { "Library/Caches/com.apple.*", "Library/Caches/CloudKit", "Library/Caches/FamilyCircle",
               "Library/Caches/GeoServices", "Library/Caches/PassKit", "Library/Caches/Metadata" },
             "Caches of the system itself. Services that are always running own them, and the system clears "
             "them when space "
             "is needed.");

    // Takes the folder whole, above tool_caches, which would otherwise list it as removable
    // together with the login. The two login files in it are also sealed by name in sealedPaths().
    r = row(
        "huggingface_downloads", "Hugging Face downloads", A, home, rules, Kind::ownersTool,
        { ".cache/huggingface" },
        "Models and datasets downloaded from Hugging Face. The same folder holds your login, so only its own "
        "command clears it.");
    tool(r, "Run hf cache ls in Terminal, then hf cache rm with what you no longer need.");
    t << r;

    r = row(
        "ide_caches", "JetBrains and Android Studio data", A, home, rules, Kind::ownersTool,
        { "Library/Caches/JetBrains/*", "Library/Caches/Google/AndroidStudio*", ".cache/JetBrains/*",
          ".cache/Google/AndroidStudio*" },
        "Indexes of your projects, kept with each project's local history. The history is how lost code is "
        "recovered, so only the IDE clears the rest.");
    tool(r, "In the IDE, choose File, then Invalidate Caches.");
    t << r;

    r = row(
        "poetry_cache", "Poetry cache", A, home, rules, Kind::ownersTool,
        { "Library/Caches/pypoetry", ".cache/pypoetry" },
        "Packages Poetry downloaded. The same folder holds the Python environments of your projects, which "
        "nothing rebuilds by itself.");
    tool(r, "Run poetry cache clear --all in Terminal.");
    t << r;

    // These folders match the wildcards of tool_caches and app_caches, which are remove rows.
    // Standing first, this row turns them into something that is only shown.
    t << row(
        "kept_tool_data", "Tool data kept in cache folders", C, home, rules, Kind::show,
        { "Library/Caches/rclone", ".cache/gallery-dl", ".cache/rclone" },
        "Data that tools keep in a cache folder although nothing rebuilds it: files waiting to be uploaded, "
        "saved logins.");

    r = row(
        "google_app_caches", "Google app caches", A, home, rules, Kind::remove,
        { "Library/Caches/Google/*", ".cache/google-chrome", ".cache/google-chrome-beta", ".cache/chromium" },
        "Files Chrome and other Google apps keep so they open faster, one folder per app. The apps make them "
        "again.");
    r.exclusions = QStringList { "Library/Caches/Google/AndroidStudio*", ".cache/Google/AndroidStudio*" };
    r.precondition = ownedByName(OwnerKind::itemName);
    r.cost = QStringLiteral("its app makes again");
    // Set on the three wildcard cache rows, google_app_caches, tool_caches and app_caches, whose
    // patterns take folders by position and not by a name the table knows.
    r.takesUnknownFolders = true;
    t << r;

    // The catch-all for .cache. What reaches it is what no earlier row named, so a tool that keeps
    // a login or irreplaceable data in .cache needs a row of its own above this one.
    r = row("tool_caches", "Tool caches", A, home, rules, Kind::remove, { ".cache/*" },
            "Folders command-line tools keep in the folder .cache, which is meant for downloads and working "
            "files "
            "a tool can fetch again. A folder that holds a login or other data of its own is left out.");
    // Firefox keeps its web caches there too, one folder per app of Mozilla's: the browser's row takes them.
    r.exclusions = QStringList { ".cache/mozilla" };
    r.precondition = ownedByName(OwnerKind::itemName);
    r.cost = QStringLiteral("its tool is expected to fetch again");
    r.takesUnknownFolders = true;
    t << r;

    r = row("app_caches", "App caches", A, home, rules, Kind::remove, { "Library/Caches/*" },
            "Folders apps keep in Library/Caches, which is meant for files an app can make again; the system "
            "itself "
            "may clear it. A folder known to hold more than that is left out.");
    r.exclusions = QStringList { "Library/Caches/com.apple.*",  "Library/Caches/CloudKit",
                                 "Library/Caches/FamilyCircle", "Library/Caches/GeoServices",
                                 "Library/Caches/PassKit",      "Library/Caches/Metadata",
                                 "Library/Caches/Google",       "Library/Caches/JetBrains" };
    r.precondition = ownedByName(OwnerKind::itemName);
    r.cost = QStringLiteral("its app is expected to make again");
    r.takesUnknownFolders = true;
    t << r;

    // From here on every row has full depth and is show or never: these rows account for space and
    // offer nothing to clean. The six rows of the person's folders have a single pattern each, the
    // folder itself, which titleByFolder relies on.
    t << row("desktop", "Desktop", C, home, full, Kind::show, { "Desktop" }, "Your files on the Desktop.");
    t << row("documents", "Documents", C, home, full, Kind::show, { "Documents" }, "Your documents.");
    t << row("downloads", "Downloads", C, home, full, Kind::show, { "Downloads" },
             "Everything else you downloaded.");
    t << row("movies", "Movies", C, home, full, Kind::show, { "Movies" }, "Your videos and video projects.");
    t << row("music", "Music", C, home, full, Kind::show, { "Music" }, "Your music and audio projects.");
    t << row("pictures", "Pictures", C, home, full, Kind::show, { "Pictures" }, "Your photos and images.");
    // Narrower rows have already drawn from these four roots: browser_engine_caches,
    // iphone_backups, trash, pnpm_store and sandboxed_app_caches all take items inside them. What
    // is left counts as the person's data.
    t << row("app_data", "App data", C, home, full, Kind::show,
             { "Library/Application Support", ".local/share", ".config", ".var/app" },
             "What your apps saved: settings, libraries, projects and their own files.");
    t << row("applications", "Applications", C, system, full, Kind::show,
             { "Applications", "var/lib/flatpak/app", "snap" }, "The apps installed on this computer.");
    t << row(
        "system_assets", "System assets", D, system, full, Kind::never, { "System/Library/AssetsV2" },
        "What the system downloaded for itself: voices, fonts, and the on-device models Orvane runs on.");
    t << row(
        "system_working_data", "System working data", D, system, full, Kind::never,
        { "private/var/db", "private/var/folders", "private/var/log", "private/tmp", "Library/Updates",
          "var/cache", "var/log", "var/tmp", "tmp" },
        "Databases, temporary files, logs and staged updates of the system. The system cleans these itself.");
    t << row("shared_tools", "Tools shared by all users", C, system, full, Kind::show,
             { "opt", "usr/local", "Library/Developer", "Users/Shared", "home/linuxbrew" },
             "Developer tools and shared files outside your home folder, such as Homebrew in /opt or "
             "/home/linuxbrew.");
    // The pattern * matches everything in the home folder, so a home row added below this one
    // would never be reached. System rows have no such catch-all, so a system folder that no
    // pattern names belongs to no row.
    t << row(
        "home_other", "Other folders in your home folder", C, home, full, Kind::show, { "*" },
        "Everything else in your home folder: projects, the folders of tools, app containers and the rest of "
        "the Library.");
    return t;
}

// The shared sealed places, and the storage rules' own: the folders the storage page never offers
// to clean and the caches that hold credentials.
QStringList sealedPaths()
{
    // Some entries lie within reach of a row, such as ".cache/huggingface/token" inside
    // huggingface_downloads, and stay on this list whatever happens to the row order. Downloads is
    // not among the entries added here, as old_installers has its items there.
    return sealedPlaces::places()
        + QStringList { ".cargo/bin",
                        ".cargo/credentials.toml",
                        ".cargo/config.toml",
                        "Desktop",
                        "Documents",
                        "Movies",
                        "Music",
                        "Pictures",
                        "Public",
                        "Applications",
                        "Library/Caches/com.apple.*",
                        "Library/Caches/CloudKit",
                        ".cache/huggingface/token",
                        ".cache/huggingface/stored_tokens",
                        ".cache/gallery-dl",
                        "Library/Caches/JetBrains",
                        "Library/Caches/Google/AndroidStudio*",
                        "Library/Caches/pypoetry",
                        "Library/Caches/rclone" };
}

// The first parts of the rows' paths that the desktop places elsewhere on the real home folder, with
// where it places them (each inside the home folder): the cache folder ($XDG_CACHE_HOME, when it names
// an absolute path) and the standard folders (xdg-user-dirs). None for any other home folder.
QList<std::pair<QString, QString>> movedPlaces(const QString &home)
{
    // Both sides are cleaned before the comparison, so "/home/user/" equals "/home/user". Links
    // are not resolved: another spelling of the real home folder counts as another home and gets
    // no moves.
    const QString real = QDir::cleanPath(platform::userHome());
    if (home.isEmpty() || QDir::cleanPath(home) != real)
        return {};
    QList<std::pair<QString, QString>> moved;
    const auto add = [&](const char *name, const QString &place) {
        // A place that is unset or outside the home folder is not recorded, so the rows keep the
        // usual name. An empty relative path, the home folder itself, is skipped too; as a
        // replacement it would turn the pattern "Desktop" into "".
        const std::optional<QString> inside
            = place.isEmpty() ? std::nullopt : platform::pathInside(QDir::cleanPath(place), real);
        // An unchanged name is no move either; with no moves at all the list stays empty and
        // forHome can return the built-in table.
        if (inside && !inside->isEmpty() && *inside != QLatin1String(name))
            moved.append({ QString::fromLatin1(name), *inside });
    };
    add(".cache", platform::BaseFolders::read(real).cacheHome);
    const platform::UserFolderPlaces places = platform::UserFolderPlaces::read();
    add("Desktop", places.desktop);
    add("Documents", places.documents);
    add("Downloads", places.downloads);
    // The names differ between the systems, so the usual "Videos" folder alone gives a move,
    // Movies to Videos, and with it a table apart from the built-in one.
    add("Movies", places.videos);
    add("Music", places.music);
    add("Pictures", places.pictures);
    // No row is named Public; the move matters for the sealed entry of that name.
    add("Public", places.publicShare);
    return moved;
}

// Swaps the first part of a path for its new place. With .cache moved to work/cache, ".cache/pip"
// has the first part ".cache" and becomes "work/cache" plus "/pip". The whole part is compared, so
// ".cached/x" stays as it is, and a path without a slash is a first part by itself. The old place
// is replaced, not kept beside the new one.
QString movedPath(const QString &path, const QList<std::pair<QString, QString>> &moved)
{
    const qsizetype slash = path.indexOf(u'/');
    const QStringView first = QStringView(path).left(slash < 0 ? path.size() : slash);
    // Returning at the first match keeps a result from being moved again: with Documents at Music
    // and Music at Audio, "Documents" gives "Music", not "Audio".
    for (const auto &[from, to] : moved)
        if (first == from)
            return to + path.mid(first.size());
    return path;
}

QStringList movedPaths(const QStringList &paths, const QList<std::pair<QString, QString>> &moved)
{
    QStringList out;
    for (const QString &path : paths)
        out.append(movedPath(path, moved));
    return out;
}

// A row of one of the person's own folders is titled by that folder's name, as the sidebar and the file
// manager show it ("Vidéos" where the desktop keeps the videos there).
void titleByFolder(Rule &rule, const QList<std::pair<QString, QString>> &moved)
{
    static const QStringList folderRows {
        "desktop", "documents", "downloads", "movies", "music", "pictures"
    };
    if (!folderRows.contains(rule.id) || rule.patterns.size() != 1)
        return;
    // This compares with the unmoved name, so it works only on a row whose patterns have not been
    // through movedPaths yet.
    for (const auto &[from, to] : moved)
        if (rule.patterns.constFirst() == from)
            rule.title = platform::folderName(to, rule.title);
}

} // namespace

const RuleTable &RuleTable::builtIn()
{
    static const RuleTable table(rows(), sealedPaths());
    return table;
}

const RuleTable &RuleTable::forHome(const QString &home)
{
    const QList<std::pair<QString, QString>> moved = movedPlaces(home);
    if (moved.isEmpty())
        return builtIn();
    // Old and new names are joined with line ends to tell the pairs apart: .cache at work/cache
    // gives ".cache", a line end, "work/cache", a line end. movedPlaces adds the pairs in a fixed
    // order, so equal places give equal keys.
    QString key;
    for (const auto &[from, to] : moved)
        key += from + u'\n' + to + u'\n';
    // Kept for the life of the process, as the built-in table is: callers hold references.
    static Mutex<QHash<QString, std::shared_ptr<const RuleTable>>> made;
    // The lambda returns a copy of the shared pointer, and the table outlives that copy because
    // the map holds another and nothing here removes entries. Building inside the lock means that
    // two callers with the same key get the same table.
    return *made.withLock([&](QHash<QString, std::shared_ptr<const RuleTable>> &tables) {
        std::shared_ptr<const RuleTable> &table = tables[key];
        if (!table) {
            QList<Rule> rules = rows();
            for (Rule &rule : rules)
                if (rule.anchor == Anchor::home) {
                    // The title comes first: it looks for "Movies" in the pattern, which the next
                    // line turns into "Videos".
                    titleByFolder(rule, moved);
                    rule.patterns = movedPaths(rule.patterns, moved);
                    // Exclusions move with the patterns; otherwise tool_caches would match the
                    // moved mozilla folder but still exclude the old one.
                    rule.exclusions = movedPaths(rule.exclusions, moved);
                }
            // The sealed paths are moved by the same pairs, so ".cache/huggingface/token" follows
            // the cache folder and stays sealed at its new place.
            table = std::make_shared<const RuleTable>(std::move(rules), movedPaths(sealedPaths(), moved));
        }
        return table;
    });
}

} // namespace orvane::storage
