/*
 * Carries one update from the feed to a staged application and, on request, into the place of the
 * running one. check() moves the shared status from Checking to Downloading to Ready, or to a
 * status that says why it stopped; offerOf() judges the feed's answer and verifyDetached() does
 * the heavy checking on a pool thread. The status and its followers live in State, reached only
 * through m_state. The staged update itself lives on disk in the Ready folder: the constructor,
 * isUpdateReady() and install() read it from there, not from the status.
 */
#include "NetworkGate/AppUpdater.h"

#include "OrvaneCore/Overloaded.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Handoff.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {

// The archive's gate has a larger first limit and 900 seconds (15 minutes) against the feed's 30;
// the last three values are the same for both.
const EgressLimits AppUpdater::feedLimits { 2'000'000, std::chrono::seconds(30), 5, 2000, 4096 };
const EgressLimits AppUpdater::downloadLimits { 800'000'000, std::chrono::seconds(900), 5, 2000, 4096 };

struct AppUpdater::State {
    UpdateStatus status { UpdateStatus::Idle {} };
    EveryValueChannel<UpdateStatus> followers;

    // Stores before it publishes and gives the stored value back, so one job on m_state can change
    // the status and answer with it in a single step.
    UpdateStatus set(UpdateStatus next)
    {
        status = std::move(next);
        followers.publish(status);
        return status;
    }
};

namespace {

// Without a public key there is no verifier; then isSetUp() is false, check() ends as NotSetUp and
// readyUpdate() finds nothing.
std::optional<UpdateVerifier> verifierFor(const UpdateSource &source)
{
    if (!source.publicKey)
        return std::nullopt;
    return UpdateVerifier::make(*source.publicKey, source.team, source.bundleIdentifier);
}

EgressRequest updateRequest(LedgerEntry::Purpose purpose, const QUrl &url)
{
    EgressRequest request;
    request.purpose = purpose;
    request.url = url;
    request.method = EgressRequest::Method::get;
    request.identity = EgressIdentity::orvane; // the application's own face, never a browser's
    return request;
}

UpdateStatus failed(const QString &sentence)
{
    return { UpdateStatus::Failed { sentence } };
}

// The description goes into brackets: "no route" becomes "The update could not be reached (no
// route)."
UpdateStatus unreachable(const QString &description)
{
    return failed(u"The update could not be reached ("_s + description + u")."_s);
}

// How a send that gave no answer ends a check: a cancelled one leaves the updater idle.
UpdateStatus statusOf(const SendFailure &failure)
{
    if (const auto *error = std::get_if<EgressError>(&failure))
        return unreachable(error->sentence());
    return { UpdateStatus::Idle {} };
}

UpdateStatus statusOf(const VerifyFailure &failure)
{
    return std::visit(Overloaded {
                          [](const UpdateFailure &f) { return failed(f.sentence()); },
                          [](const UpdateFileProblem &problem) { return unreachable(problem.description); },
                      },
                      failure);
}

// None means that the archive arrived with status 200 and its body may be read; check() relies on
// this before it touches archive->body. Any other status, 206 and 404 alike, ends the check.
std::optional<UpdateStatus> archiveProblem(const SendResult &archive)
{
    if (!archive)
        return statusOf(archive.error());
    if (archive->status != 200)
        return failed(UpdateFailure(UpdateFailure::Download { archive->status }).sentence());
    return std::nullopt;
}

// Asks about the folder that holds the application, because swapping a directory entry needs write
// permission on its parent. The answer holds only for the moment of the call.
bool isWritableFolder(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// Verifies on a worker thread of its own, off the updater, and hands the outcome back. The bytes are
// moved to that thread before the first wait.
QCoro::Task<Expected<QString, VerifyFailure>> verifyDetached(const UpdateVerifier &verifier,
                                                             QByteArray &bytes, const UpdateItem &item,
                                                             const QString &folder,
                                                             const platform::UpdateInstalling &platform)
{
    using Outcome = Expected<QString, VerifyFailure>;
    // Shared by the coroutine and the worker, so it lives until both have let go of it.
    auto handoff = std::make_shared<detail::Handoff<Outcome>>();
    // The verifier, item and folder are copied into the job, but the platform is captured by
    // reference and must outlive it.
    poolFor(Quality::background)
        .start([handoff, verifier, bytes = std::move(bytes), item, folder, &platform] {
            QThread::currentThread()->setPriority(QThread::LowPriority);
            handoff->deliver(verifier.verify(bytes, item, folder, platform));
            QThread::currentThread()->setPriority(QThread::InheritPriority);
        });
    co_return co_await handoff->wait();
}

} // namespace

// The verifier is built from m_source, not from the parameter, which has been moved from by then;
// m_source must therefore stay declared before m_verifier. The gates are made ahead of
// firstStatus(), which reports Offline when either is absent.
AppUpdater::AppUpdater(UpdateSource source, std::shared_ptr<EgressLedger> ledger, QString folder,
                       QString build, bool online, Options options)
    : m_source(std::move(source))
    , m_verifier(verifierFor(m_source))
    , m_folder(std::move(folder))
    , m_build(std::move(build))
    , m_platform(options.platform != nullptr ? *options.platform : platform::UpdateInstalling::system())
    , m_clock(options.clock != nullptr ? *options.clock : Clock::system())
{
    // Every request of the updater goes through a gate, so it is always written to the ledger first:
    // without a ledger there are no gates.
    if (ledger && online) {
        // A transport passed in the options is shared by both gates, and only then do they get the
        // updater's clock as well.
        if (options.transport) {
            m_feedBroker = std::make_unique<EgressBroker>(ledger, feedLimits, options.transport, &m_clock);
            m_downloadBroker
                = std::make_unique<EgressBroker>(ledger, downloadLimits, options.transport, &m_clock);
        } else {
            m_feedBroker = EgressBroker::make(ledger, feedLimits);
            m_downloadBroker = EgressBroker::make(ledger, downloadLimits);
        }
    }
    m_state = std::make_unique<Isolated<State>>();
    // Nobody follows yet, so the first status is stored without telling anyone.
    m_state->post([first = firstStatus()](State &state) { state.status = first; });
}

AppUpdater::~AppUpdater()
{
    m_state.reset(); // runs what is queued, then finishes every follower's stream
}

bool AppUpdater::isSetUp() const
{
    return m_source.isSetUp() && m_verifier.has_value();
}

// Runs in the constructor, on the caller's thread, and touches the disk. The NotSetUp and Offline
// answers come before the disk is looked at, so in those cases a staged update is left where it
// is.
UpdateStatus AppUpdater::firstStatus() const
{
    if (!isSetUp())
        return { UpdateStatus::NotSetUp {} };
    if (!m_feedBroker || !m_downloadBroker)
        return { UpdateStatus::Offline {} };
    // With build 118 running, a staged 120 gives Ready; a staged 118, as after a finished update,
    // falls through and is removed.
    if (const std::optional<StagedUpdate> staged = readStagedUpdate(m_folder)) {
        if (isNewer(staged->build, m_build))
            return { UpdateStatus::Ready { staged->version } };
    }
    // Nothing newer is staged: whatever lies there is stale.
    removeQuietly(m_folder + u"/Ready"_s);
    return { UpdateStatus::Idle {} };
}

QCoro::Task<UpdateStatus> AppUpdater::setStatus(const UpdateStatus &status)
{
    // The status is copied into the job, which so does not depend on the caller's reference.
    return m_state->run([status](State &state) { return state.set(status); });
}

QCoro::Task<UpdateStatus> AppUpdater::status()
{
    return m_state->run([](State &state) { return state.status; });
}

QCoro::Task<EveryValueStream<UpdateStatus>> AppUpdater::statusUpdates()
{
    // Subscribing and reading the present status happen in one job, so no change can fall between
    // the first value and the later ones.
    return m_state->run([](State &state) { return state.followers.subscribe(state.status); });
}

// Once the status is Checking, each way out below has to set another one: a status left at
// Checking or Downloading would make every later check return at once.
QCoro::Task<UpdateStatus> AppUpdater::check(CancellationFlag cancel)
{
    // Every value that lives across an await is a named local: temporaries inside an awaited
    // expression are not safe with this compiler's coroutines.
    const bool setUp = m_source.isSetUp() && m_source.feed.has_value() && m_verifier.has_value();
    const bool hasGates = m_feedBroker && m_downloadBroker;
    // Decided and marked in one step on the updater, so that at most one check runs.
    QCoro::Task<std::pair<UpdateStatus, bool>> deciding = m_state->run([setUp, hasGates](State &state) {
        if (!setUp)
            return std::pair { state.set({ UpdateStatus::NotSetUp {} }), false };
        if (!hasGates)
            return std::pair { state.set({ UpdateStatus::Offline {} }), false };
        // The remaining statuses, such as Failed or UpToDate, let a new check start, so a failed
        // one can be tried again.
        if (state.status.is<UpdateStatus::Downloading>() || state.status.is<UpdateStatus::Ready>()
            || state.status.is<UpdateStatus::Checking>())
            return std::pair { state.status, false };
        return std::pair { state.set({ UpdateStatus::Checking {} }), true };
    });
    const std::pair<UpdateStatus, bool> decided = co_await deciding;
    if (!decided.second)
        co_return decided.first;

    // The feed address is present here, because the decision above goes on only when setUp is
    // true.
    const EgressRequest feedRequest = updateRequest(LedgerEntry::Purpose::update, *m_source.feed);
    const SendResult feed = co_await m_feedBroker->send(feedRequest, cancel);
    const std::variant<UpdateStatus, UpdateItem> found = offerOf(feed);
    if (const UpdateStatus *ended = std::get_if<UpdateStatus>(&found))
        co_return co_await setStatus(*ended);
    const UpdateItem &offer = std::get<UpdateItem>(found);

    // This status also covers the verification that follows the download, and so keeps a second
    // check out until the update is staged or refused.
    const UpdateStatus downloading { UpdateStatus::Downloading { offer.shortVersion } };
    co_await setStatus(downloading);
    const EgressRequest archiveRequest = updateRequest(LedgerEntry::Purpose::download, offer.url);
    // Not const, because verifyDetached() moves the body out instead of copying a large archive.
    SendResult archive = co_await m_downloadBroker->send(archiveRequest, cancel);
    const std::optional<UpdateStatus> unusable = archiveProblem(archive);
    if (unusable)
        co_return co_await setStatus(*unusable);

    // The cancel flag is not passed on: once the archive is here, verification runs to its end.
    const Expected<QString, VerifyFailure> staged
        = co_await verifyDetached(*m_verifier, archive->body, offer, m_folder, m_platform);
    const UpdateStatus outcome
        = staged ? UpdateStatus { UpdateStatus::Ready { offer.shortVersion } } : statusOf(staged.error());
    co_return co_await setStatus(outcome);
}

std::variant<UpdateStatus, UpdateItem> AppUpdater::offerOf(const SendResult &feed) const
{
    if (!feed)
        return statusOf(feed.error());
    if (feed->status != 200)
        return failed(UpdateFailure(UpdateFailure::Feed { feed->status }).sentence());
    const Expected<QList<UpdateItem>, UpdateFeed::Unreadable> items = UpdateFeed::parse(feed->body);
    if (!items)
        return failed(UpdateFailure(UpdateFailure::UnreadableFeed {}).sentence());
    // Only a build that suits both the running build number and this system's version is offered;
    // with none, the check ends as UpToDate, stamped with the clock's present time.
    std::optional<UpdateItem> offer = UpdateFeed::choose(*items, m_build, m_platform.systemVersion());
    if (!offer)
        return UpdateStatus { UpdateStatus::UpToDate { m_clock.wallNow() } };
    // Downloaded code is never run unchecked: where its code signature cannot be checked, nothing is
    // downloaded at all.
    if (!m_platform.canInstallUpdates())
        return failed(UpdateFailure(UpdateFailure::CannotCheckSignature { offer->shortVersion }).sentence());
    return std::move(*offer);
}

// Reads only constant members and the disk. install() calls it again instead of trusting an
// earlier isUpdateReady(), since the folder or its permissions may have changed in between.
std::optional<AppUpdater::StagedApp> AppUpdater::readyUpdate(const QString &runningApp) const
{
    if (!m_verifier)
        return std::nullopt;
    const std::optional<StagedUpdate> staged = readStagedUpdate(m_folder);
    if (!staged || !isNewer(staged->build, m_build))
        return std::nullopt;
    const QString ready = m_folder + u"/Ready"_s;
    const QStringList entries
        = QDir(ready).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList apps;
    for (const QString &entry : entries) {
        if (platform::extensionOf(entry) == u"app")
            apps.append(entry);
    }
    // Other entries in the folder are ignored, but there must be exactly one application: with
    // none or two it is not clear what to install.
    if (apps.size() != 1)
        return std::nullopt;
    // A copy run from a translocated place is never replaced.
    if (runningApp.contains(u"/AppTranslocation/"))
        return std::nullopt;
    // For a runningApp of "/opt/tools/Orvane.app" the folder asked about is "/opt/tools".
    if (!isWritableFolder(QFileInfo(runningApp).absolutePath()))
        return std::nullopt;
    return StagedApp { ready + u"/"_s + apps.first(), staged->build };
}

bool AppUpdater::isUpdateReady(const QString &runningApp) const
{
    return readyUpdate(runningApp).has_value();
}

// Works on the calling thread, including the repeated checks, and returns false without touching
// runningApp unless both checks pass.
bool AppUpdater::install(const QString &runningApp) const
{
    const std::optional<StagedApp> staged = readyUpdate(runningApp);
    if (!staged)
        return false;
    // The archive's signature is gone with the archive; the staged application itself is checked again.
    const bool passes = m_verifier->checkApp(staged->path, staged->build, m_platform).hasValue()
        && m_verifier->checkCode(staged->path, m_platform).hasValue();
    // A staged application that fails either check is thrown away, so that it is not offered
    // again.
    if (!passes) {
        removeQuietly(m_folder + u"/Ready"_s);
        return false;
    }
    if (!m_platform.replaceItem(runningApp, staged->path))
        return false; // the staged update stays for another try
    removeQuietly(m_folder + u"/Ready"_s);
    return true;
}

} // namespace orvane::gate
