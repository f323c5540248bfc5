// The live services of the application, made once at start-up: where the application keeps its own
// files (the support folder), whether it works on the user's home folder or on a sandbox folder that
// stands in for it, and which implementation stands behind each service: the real ones of this
// computer, or the sandbox's stand-ins, which never touch it. The root model holds the value for the
// life of the process and hands its fields to the pages.
#pragma once

#include "HomeLibrary/CameraReading.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Update/UpdateSource.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class ActivityProviding;
class CheckupProviding;
class HealthRecordKeeping;
class LibraryProviding;
class MacControl;
class ProcessControl;
class VitalsProviding;
} // namespace orvane
namespace orvane::gate {
class AppUpdating;
class EgressLedgerReading;
} // namespace orvane::gate
namespace orvane::library {
struct LibraryOptions;
}
namespace orvane::platform {
struct Machine;
}
namespace orvane::storage {
class StorageScanner;
}
namespace orvane::tools {
class MacWorkspace;
}

namespace orvane::live {

class HomeTrash;
class LoadBalancing;
class Opener;
class StandInApps;
class StartupItems;
class StorageProviding;

struct OrvaneQuon {
    struct Options {
        // The folder standing in for the home folder, by its absolute and clean path (the start-up's
        // reading of the command line makes it so); none: the real one.
        std::optional<QString> sandbox;
        std::optional<QString> support; // replaces the computed support folder
        bool offline = false; // the updater is made with its online flag off
        UpdateSource updates = UpdateSource::release();
        // In a sandbox: the only real processes Balance the Load may act on, and the only ones that may
        // be quit; empty: it acts on a made-up scene.
        QSet<qint32> standInProcesses;
        bool realReadingsOnSandbox = false; // in a sandbox: this computer's vitals, not made-up ones
        // The computer the real services read and act on; none: this one.
        std::shared_ptr<const platform::Machine> machine;
        // The user's home folder, by its clean path; empty: this process's.
        QString userHome;
        // The wall clock the health recorder files its minutes by; none: the current date.
        std::function<QDateTime()> recordClock;
        // Reads a picture's camera for the searches that name one (the thumbnail helper's reading,
        // handed in by the application); none: a search by camera matches nothing.
        library::CameraReader cameras;
        // How long after the library is first listened to it sets up its watches of the home's
        // folders (`ChangeWatcherOptions::setUpDelay`): the application's start leaves them until its
        // window has settled.
        std::chrono::milliseconds changeSetUpDelay { 0 };
        // How long what the library shows is trusted for the changes no folder's times tell
        // (`ChangeWatcherOptions::shownTrustedFor`); none: never.
        std::optional<std::chrono::seconds> shownTrustedFor;

        // The start-up's options: only the sandbox is set.
        static Options forSandbox(std::optional<QString> sandbox);
    };

    struct Failure {
        enum class Kind {
            notASandbox, // the folder is refused as a sandbox; `sentence` says why
            cannotPrepare, // a folder could not be made
            noStandIn, // a stand-in of the sandbox could not be made, and nothing real may take its place
        };
        Kind kind = Kind::cannotPrepare;
        QString sentence; // shown when start-up fails, unchanged

        bool operator==(const Failure &) const = default;
    };

    QString home; // the home folder, or the sandbox folder in its clean form
    QString support;
    bool isSandbox = false;
    std::shared_ptr<LibraryProviding> library;
    std::shared_ptr<StorageProviding> storage;
    // The one storage scanner behind `storage` and the storage suggestions; it lists the holding folder's
    // items whenever a scan is given that folder.
    std::shared_ptr<storage::StorageScanner> storageScanner;
    std::shared_ptr<VitalsProviding> vitals;
    std::shared_ptr<HealthRecordKeeping> health;
    std::shared_ptr<CheckupProviding> checkup;
    std::shared_ptr<ActivityProviding> activity;
    std::shared_ptr<gate::EgressLedgerReading> ledger;
    std::shared_ptr<tools::MacWorkspace> workspace;
    std::shared_ptr<Opener> opener;
    std::shared_ptr<gate::AppUpdating> updater;
    std::shared_ptr<HomeTrash> trash;
    std::shared_ptr<StartupItems> startup;
    // The computer's controls: the live control of this computer, or a sandbox's stand-in.
    std::shared_ptr<MacControl> mac;
    std::shared_ptr<ProcessControl> processes;
    // Balance the Load over `processes`; in a sandbox the stand-in processes are always offered.
    std::shared_ptr<LoadBalancing> balancing;
    std::shared_ptr<StandInApps> standInApps; // the workspace's stand-in when there is one
    QStringList notes; // what the making could not do, for the user

    // Makes every service in one go, without waiting on anything; it blocks, so the start-up runs it off
    // the main thread.
    static Expected<OrvaneQuon, Failure> make(Options options);

    // A sandbox's support folder, by the sandbox's absolute and clean path (the making checks the sandbox;
    // this does not).
    static QString sandboxSupport(const QString &sandbox);

    // The library's options for a support folder: where it keeps its fingerprints and the summary
    // that the Home page shows at once on the next start.
    static library::LibraryOptions libraryOptions(const QString &support);
};

} // namespace orvane::live
