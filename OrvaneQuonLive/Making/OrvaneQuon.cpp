#include "OrvaneQuonLive/Making/OrvaneQuon.h"

#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/Service/Library.h"
#include "NetworkGate/AppUpdater.h"
#include "NetworkGate/EgressLedger.h"
#include "OrvaneQuonLive/Balance/LoadBalancing.h"
#include "OrvaneQuonLive/Making/StorageAdapters.h"
#include "OrvaneQuonLive/Opener/Opener.h"
#include "OrvaneQuonLive/Sandbox/RealHomes.h"
#include "OrvaneQuonLive/Sandbox/Sandboxes.h"
#include "OrvaneQuonLive/StandIn/StandInActivity.h"
#include "OrvaneQuonLive/StandIn/StandInApps.h"
#include "OrvaneQuonLive/StandIn/StandInLiveProcesses.h"
#include "OrvaneQuonLive/StandIn/StandInMac.h"
#include "OrvaneQuonLive/StandIn/StandInProcesses.h"
#include "OrvaneQuonLive/StandIn/StandInVitals.h"
#include "OrvaneQuonLive/Startup/StartupItems.h"
#include "OrvaneQuonLive/Storage/StorageOverviewReader.h"
#include "OrvaneQuonLive/Trash/HomeTrash.h"
#include "OrvaneSpec/Support/BuildFacts.h"
#include "OrvaneTools/SystemMac/SystemMac.h"
#include "OrvaneTools/Workspace/SystemWorkspace.h"
#include "OrvaneVitals/Activity/ActivityReader.h"
#include "OrvaneVitals/Activity/LiveProcesses.h"
#include "OrvaneVitals/Checkup/CheckupReader.h"
#include "OrvaneVitals/HealthHistory.h"
#include "OrvaneVitals/HealthRecord.h"
#include "OrvaneVitals/HealthRecorder.h"
#include "OrvaneVitals/VitalsSampler.h"
#include "Platform/BaseFolders.h"
#include "Platform/DesktopHandOver.h"
#include "Platform/DesktopScreenshots.h"
#include "Platform/DesktopSettings.h"
#include "Platform/Installers.h"
#include "Platform/Machine.h"
#include "Platform/Paths.h"
#include "Platform/SystemError.h"
#include "Platform/UserFolders.h"
#include "StorageCleaning/HoldingShelf.h"
#include "StorageCleaning/RunningApps.h"
#include "StorageCleaning/StorageScanner.h"
#include "StorageCleaning/StorageSuggestions.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace orvane::live {

namespace {

const QString sandboxSupportName = QStringLiteral(".orvane-quon");
const QString supportName = QStringLiteral("Orvane Quon");

// Makes the folder with every missing parent, each with the usual mode; the error's description when one
// cannot be made.
std::optional<QString> makeFolders(const QString &path)
{
    QString made;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + part;
        const QByteArray native = QFile::encodeName(made);
        struct stat st { };
        if (::stat(native.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return platform::SystemError { ENOTDIR }.description();
            continue;
        }
        if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST)
            return platform::SystemError::last().description();
    }
    return std::nullopt;
}

} // namespace

// A network ledger that could not be opened: it lists nothing, and a follower's stream ends at once.
class QuonSilentLedger final : public gate::EgressLedgerReading {
public:
    QCoro::Task<QList<LedgerEntry>> entries() override { co_return QList<LedgerEntry> {}; }
    EveryValueStream<LedgerEntry> stream() override
    {
        EveryValueChannel<LedgerEntry> ended;
        ended.finish();
        return ended.subscribe();
    }
};

OrvaneQuon::Options OrvaneQuon::Options::forSandbox(std::optional<QString> sandbox)
{
    Options options;
    options.sandbox = std::move(sandbox);
    return options;
}

namespace {

// Whether the sandbox's made-up Mac is kept awake now.
QCoro::Task<bool> isKeptAwake(std::shared_ptr<StandInMac> mac)
{
    const std::optional<AwakeState> state = co_await mac->awakeState();
    co_return state.has_value();
}

} // namespace

QString OrvaneQuon::sandboxSupport(const QString &sandbox)
{
    return QDir(sandbox).filePath(sandboxSupportName);
}

library::LibraryOptions OrvaneQuon::libraryOptions(const QString &support)
{
    const QDir folder(support);
    library::LibraryOptions options;
    options.fingerprintFile = folder.filePath(QStringLiteral("Library/fingerprints.json"));
    options.summaryFile = folder.filePath(QStringLiteral("Library/summary.json"));
    options.duplicatesOnDemand = true;
    return options;
}

namespace {

using Failure = OrvaneQuon::Failure;

// What the makers of the groups of services share while the services are made: the options, the value
// being filled, and the pieces more than one group is built over.
struct Making {
    const OrvaneQuon::Options &options;
    OrvaneQuon &quon;
    QDir support;
    QStringList appFolders;
    std::shared_ptr<gate::EgressLedger> ledger; // none: the ledger could not be opened
    std::shared_ptr<const platform::Machine> machine;
    std::shared_ptr<Clock> clock;
    // The sandbox's made-up Mac: its keep-awake state is also what its sleep reading answers.
    std::shared_ptr<StandInMac> standInMac;
    // The sandbox's made-up processes the health readings tell of; Balance the Load quits and slows
    // the same ones, so that what it did shows on every page.
    std::shared_ptr<StandInProcesses> standInTable;

    static QDateTime wallClock() { return QDateTime::currentDateTimeUtc(); }
};

// The home folder and the support folder, made with their parents (a sandbox's own standard folders
// too); a sandbox folder must be there already.
std::optional<Failure> makeHomeAndSupport(OrvaneQuon &quon, const OrvaneQuon::Options &options)
{
    const QString userHome = options.userHome.isEmpty() ? platform::userHome() : options.userHome;
    quon.isSandbox = options.sandbox.has_value();
    if (quon.isSandbox) {
        const QString &sandbox = *options.sandbox;
        // The making never makes a sandbox: the folder must be there already.
        if (!QFileInfo(sandbox).isDir())
            return Failure { Failure::Kind::notASandbox,
                             QStringLiteral("The sandbox folder ") + sandbox
                                 + QStringLiteral(" does not exist or is not a folder.") };
        if (const auto refusal = Sandboxes::refusal(sandbox, RealHomes::all()))
            return Failure { Failure::Kind::notASandbox, *refusal };
        quon.home = sandbox;
        quon.support = OrvaneQuon::sandboxSupport(sandbox);
    } else {
        quon.home = userHome;
        quon.support = QDir(platform::BaseFolders::read(userHome).dataHome).filePath(supportName);
    }
    if (options.support)
        quon.support = QDir::cleanPath(QDir(*options.support).absolutePath());

    QStringList folders { quon.support };
    if (quon.isSandbox) {
        const platform::UserFolderPlaces places = platform::UserFolderPlaces::of(quon.home);
        folders << places.desktop << places.documents << places.downloads;
    }
    for (const QString &folder : std::as_const(folders))
        if (const auto problem = makeFolders(folder))
            return Failure { Failure::Kind::cannotPrepare,
                             QStringLiteral("Orvane Quon could not make ") + folder + QStringLiteral(": ")
                                 + *problem };
    QFile::setPermissions(quon.support,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); // ignored if refused
    return std::nullopt;
}

// The network ledger: a sandbox run sends nothing out, so its updater is made offline.
void makeLedger(Making &m)
{
    OrvaneQuon &quon = m.quon;
    auto opened = gate::EgressLedger::open(m.support.filePath(QStringLiteral("egress-ledger.jsonl")));
    if (opened) {
        m.ledger = *opened;
        quon.ledger = m.ledger;
    } else {
        quon.notes.append(QStringLiteral("The network ledger could not be opened (")
                          + opened.error().sentence() + QStringLiteral("), so Orvane Quon is offline."));
        quon.ledger = std::make_shared<QuonSilentLedger>();
    }
}

void makeLibrary(Making &m)
{
    OrvaneQuon &quon = m.quon;
    library::LibraryOptions libraryOptions = OrvaneQuon::libraryOptions(quon.support);
    libraryOptions.cameras = m.options.cameras;
    libraryOptions.changeSetUpDelay = m.options.changeSetUpDelay;
    libraryOptions.shownTrustedFor = m.options.shownTrustedFor;
    // What the desktop's screenshot tool saved is known by its words in the person's language, read now
    // for the run about to start (a sandbox keeps the Mac's names, which need no reading).
    if (!quon.isSandbox)
        platform::readDesktopScreenshots();
    m.appFolders = quon.isSandbox ? QStringList { platform::appImageFolder(quon.home) }
                                  : library::LibraryScope::defaultAppFolders(quon.home);
    quon.library = std::make_shared<library::Library>(quon.home, m.appFolders, nullptr, libraryOptions);
}

// The machine the readings are taken of: the options' own, else this computer.
void makeMachine(Making &m)
{
    m.machine = m.options.machine;
    if (!m.machine)
        m.machine = std::make_shared<const platform::Machine>(platform::Machine::live());
}

// Storage: the scanner, its suggestions (which never free, set aside or put back) and the reader.
void makeStorage(Making &m)
{
    OrvaneQuon &quon = m.quon;
    const QString holding = m.support.filePath(QStringLiteral("Holding"));
    // What runs, and on the real home folder the apps installed, by whose names their caches tell their
    // app; a sandbox's apps are its own bundles.
    storage::RunningReader running = [] { return storage::RunningApps::read(); };
    if (!quon.isSandbox && m.machine->apps)
        running = [apps = m.machine->apps] {
            storage::RunningApps now = storage::RunningApps::read();
            now.setInstalledApps(apps->index());
            return now;
        };
    // Items set aside in the holding folder are listed by its shelf whenever a scan is given that folder.
    auto scanner = std::make_shared<storage::StorageScanner>(
        std::move(running), &Making::wallClock,
        quon.isSandbox ? std::nullopt : std::optional(QStringLiteral("/")), 6, nullptr,
        &storage::HoldingShelf::heldItems);
    quon.storageScanner = scanner;
    auto suggestions = std::make_shared<storage::StorageSuggestions>(
        scanner, storage::StorageAbilities { false, false, false }, quon.home, holding,
        storage::storageSuggestionMinimumBytes, &Making::wallClock, 21'600);
    StorageOverviewReader::Options storageOptions;
    // A sandbox's disk is the made-up Mac's, the one its health readings show.
    std::shared_ptr<const platform::VolumeSpaceReader> standInVolume;
    if (quon.isSandbox && !m.options.realReadingsOnSandbox)
        standInVolume = std::make_shared<StandInVolume>();
    storageOptions.scanner = std::make_shared<ScannerBehindInterface>(scanner, standInVolume);
    storageOptions.home = quon.home;
    storageOptions.cleaningEnabled = false;
    storageOptions.cards = std::make_shared<SuggestionsBehindInterface>(suggestions);
    storageOptions.reuseFor = 300;
    storageOptions.savedFile = m.support.filePath(QStringLiteral("Library/storage.json"));
    storageOptions.savedFor = 21'600;
    if (standInVolume)
        storageOptions.volume = standInVolume;
    if (!quon.isSandbox) // a sandbox's Trash advice keeps its fixed text, as the made-up machine has no
                         // desktop
        storageOptions.settings = std::make_shared<platform::GioDesktopSettings>();
    quon.storage = std::make_shared<StorageOverviewReader>(storageOptions);
}

vitals::VitalsSampler::Configuration vitalsSampling()
{
    vitals::VitalsSampler::Configuration sampling;
    sampling.warmUp = std::chrono::milliseconds(250);
    sampling.staleAfter = std::chrono::seconds(10);
    sampling.processInterval = std::chrono::seconds(2);
    sampling.otherUsersInterval = std::chrono::seconds(10);
    sampling.topProcessCount = 12;
    sampling.appCount = 8;
    return sampling;
}

// The machine, its health record and its vitals, the checkup and the activity.
void makeHealth(Making &m)
{
    OrvaneQuon &quon = m.quon;
    const OrvaneQuon::Options &options = m.options;
    m.clock = std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system());
    auto record = std::make_shared<vitals::HealthRecord>(m.support.filePath(QStringLiteral("Health")));
    // The health record and the activity list read the same processes: each footprint is measured once,
    // and a reading of the process table one of them made a moment earlier serves the other.
    auto footprints = std::make_shared<vitals::ProcessCounters::FootprintStore>();
    auto tables = std::make_shared<vitals::ProcessTableShare>();
    auto sampler = std::make_shared<vitals::VitalsSampler>(vitalsSampling(), m.machine, m.clock, record,
                                                           footprints, tables);
    if (quon.isSandbox)
        m.standInMac = std::make_shared<StandInMac>(
            quon.home, RecordFile(m.support.filePath(QStringLiteral("stand-in-mac.json"))), false);
    std::shared_ptr<StandInVitals> standInVitals;
    if (quon.isSandbox && !options.realReadingsOnSandbox) {
        auto vitalsTable = std::make_shared<StandInProcesses>(
            StandInProcesses::Scene::busy,
            RecordFile(m.support.filePath(QStringLiteral("stand-in-processes.json"))));
        m.standInTable = vitalsTable;
        standInVitals = std::make_shared<StandInVitals>(vitalsTable, record,
                                                        [mac = m.standInMac] { return isKeptAwake(mac); });
        quon.vitals = standInVitals;
    } else {
        quon.vitals = sampler;
    }
    auto recorder = std::make_shared<vitals::HealthRecorder>(
        quon.vitals, record,
        options.recordClock ? options.recordClock : vitals::HealthRecorder::WallClock(&Making::wallClock));
    quon.health = std::make_shared<vitals::HealthHistory>(record, recorder);
    quon.checkup = std::make_shared<vitals::CheckupReader>(
        quon.home, m.support.filePath(QStringLiteral("Health/checkups.json")), quon.isSandbox, *m.clock,
        vitals::CheckupSources::live(*m.machine, quon.home));
    // Pictures of this computer's readings show every process; quitting stays with the stand-ins.
    quon.activity = std::make_shared<vitals::ActivityReader>(
        m.machine, *m.clock, quon.isSandbox ? std::optional(options.standInProcesses) : std::nullopt,
        options.realReadingsOnSandbox ? vitals::ActivityReader::SandboxRows::everyProcess
                                      : vitals::ActivityReader::SandboxRows::ownTree,
        footprints, tables);
    // The made-up computer's memory is the one its Overview shows: the activity's totals tell the same.
    // Where Balance the Load reads the made-up table too (no processes of this computer named for it),
    // the activity lists that table's processes, so that the tray panel's busy rows, the Activity page
    // and Balance the Load tell of the same ones.
    if (standInVitals) {
        StandInActivity::TableReading table;
        if (options.standInProcesses.isEmpty())
            table = [vitalsTable = m.standInTable] { return vitalsTable->readLoad(1); };
        quon.activity = std::make_shared<StandInActivity>(
            quon.activity, [standInVitals] { return standInVitals->memory(); }, std::move(table));
    }
}

// The desktop: the real one, or in a sandbox the stand-in and nothing real behind it; the opener over it.
void makeDesktop(Making &m)
{
    OrvaneQuon &quon = m.quon;
    if (quon.isSandbox) {
        quon.standInApps = std::make_shared<StandInApps>(
            RecordFile(m.support.filePath(QStringLiteral("stand-in-apps.json"))));
        quon.workspace = quon.standInApps;
        quon.mac = m.standInMac;
    } else {
        auto desktop = tools::SystemWorkspace::Desktop::live(m.machine->processes, m.machine->windows);
        desktop.webSearchAddress = BuildFacts::webSearchAddress();
        quon.workspace = std::make_shared<tools::SystemWorkspace>(quon.home, std::move(desktop));
        quon.mac = std::make_shared<tools::SystemMac>(
            quon.home, tools::SystemMac::Desktop::live(quon.workspace, quon.home));
    }

    QStringList realAppFolders;
    for (const QString &folder : std::as_const(m.appFolders))
        realAppFolders.append(platform::resolvedPath(folder));
    auto opener = std::make_shared<Opener>();
    opener->workspace = quon.workspace;
    opener->places = QStringList { platform::resolvedPath(quon.home) } + realAppFolders;
    opener->appFolders = realAppFolders;
    // A sandbox hands nothing to the real desktop's mail program.
    if (!quon.isSandbox)
        opener->mailProgram = platform::mailHandOverProgram();
    quon.opener = opener;
}

// The Trash and the startup items: what may be removed, and where it goes.
void makeRemovals(Making &m)
{
    OrvaneQuon &quon = m.quon;
    HomeTrash::Options trashOptions;
    trashOptions.home = quon.home;
    trashOptions.appFolders = m.appFolders;
    // The home folder's own standard folders are never moved to the Trash (what is in them may be): the
    // desktop's folders on the user's real home folder, the plain names elsewhere.
    trashOptions.standardFolders = HomeTrash::standardFolders(quon.home);
    if (quon.isSandbox)
        trashOptions.place
            = Scope::StandInTrash { QUrl::fromLocalFile(QDir(quon.home).filePath(QStringLiteral(".Trash"))) };
    quon.trash = std::make_shared<HomeTrash>(trashOptions);
    quon.startup
        = std::make_shared<StartupItems>(quon.isSandbox ? StartupItems::ofSandbox(quon.home, quon.support)
                                                        : StartupItems::ofHomeFolder(quon.support));
}

void makeUpdater(Making &m)
{
    OrvaneQuon &quon = m.quon;
    quon.updater = std::make_shared<gate::AppUpdater>(
        m.options.updates, m.ledger, m.support.filePath(QStringLiteral("Updates")), BuildFacts::version(),
        !m.options.offline && !quon.isSandbox);
}

// Balance the Load's process control; a sandbox's named processes need the process table.
std::optional<Failure> makeBalancing(Making &m)
{
    OrvaneQuon &quon = m.quon;
    const OrvaneQuon::Options &options = m.options;
    if (!quon.isSandbox) {
        quon.processes = std::make_shared<vitals::LiveProcesses>(m.machine, *m.clock);
    } else if (!options.standInProcesses.isEmpty()) {
        // Without the process table the named processes cannot be told from later ones with their ids.
        if (!m.machine->processes->isAvailable())
            return Failure { Failure::Kind::noStandIn,
                             QStringLiteral(
                                 "Orvane Quon could not make the sandbox's stand-in for Balance the "
                                 "Load: the running processes cannot be read.") };
        quon.processes = std::make_shared<StandInLiveProcesses>(
            options.standInProcesses, std::make_shared<vitals::LiveProcesses>(m.machine, *m.clock),
            *m.machine->processes);
    } else if (m.standInTable) {
        quon.processes = m.standInTable;
    } else {
        // With this computer's readings on the pages, Balance the Load keeps a made-up table of its own.
        quon.processes = std::make_shared<StandInProcesses>(
            StandInProcesses::Scene::busy,
            RecordFile(m.support.filePath(QStringLiteral("stand-in-balance.json"))));
    }
    quon.balancing = std::make_shared<LoadBalancing>(
        *quon.processes, *m.clock, quon.isSandbox ? options.standInProcesses : QSet<qint32> {});
    return std::nullopt;
}

} // namespace

Expected<OrvaneQuon, OrvaneQuon::Failure> OrvaneQuon::make(Options options)
{
    OrvaneQuon quon;
    if (auto failure = makeHomeAndSupport(quon, options))
        return unexpected(std::move(*failure));
    Making making { options, quon, QDir(quon.support), {}, nullptr, nullptr, nullptr, nullptr };
    makeLedger(making);
    makeLibrary(making);
    makeMachine(making);
    makeStorage(making);
    makeHealth(making);
    makeDesktop(making);
    makeRemovals(making);
    makeUpdater(making);
    if (auto failure = makeBalancing(making))
        return unexpected(std::move(*failure));
    return quon;
}

} // namespace orvane::live
