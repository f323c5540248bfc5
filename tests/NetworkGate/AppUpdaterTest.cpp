/*
 * Drives AppUpdater through checking, staging and installing, with scripted answers in place of
 * the network and a temporary folder for the ledger and the Updates folder. A check reads the feed
 * first and the archive second, so a test queues its answers on the transport in that order before
 * calling check. The status moves from Idle through Checking and Downloading to Ready, or ends as
 * UpToDate or Failed. A staged build lives in Updates/Ready, where a later updater finds it at
 * start and install takes it from.
 */
#include "NetworkGate/AppUpdater.h"

#include "GateTestSupport.h"
#include "NetworkGate/RequestHeaders.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "UpdateTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// UpdateStatus and not in the unnamed one below. With it, a failed comparison shows the sentence
// or version instead of raw bytes.
inline void PrintTo(const UpdateStatus &status, std::ostream *out)
{
    *out << std::visit(
        [](const auto &c) -> std::string {
            using C = std::decay_t<decltype(c)>;
            // The alternatives have different members, so the choice must be made with if
            // constexpr: a plain if would compile c.sentence for types that have none. Those
            // without a case of their own are printed by type name.
            if constexpr (std::is_same_v<C, UpdateStatus::Failed>)
                return "failed: " + c.sentence.toStdString();
            else if constexpr (std::is_same_v<
                                   C, UpdateStatus::Downloading> || std::is_same_v<C, UpdateStatus::Ready>)
                return "version " + c.version.toStdString();
            else if constexpr (std::is_same_v<C, UpdateStatus::UpToDate>)
                return "up to date at " + c.checked.toString(Qt::ISODateWithMs).toStdString();
            else
                return typeid(C).name();
        },
        status.value);
}

namespace {

using testing::answered;
using S = UpdateStatus;

const QString feedAddress = u"https://updates.example.com/appcast.xml"_s;
const QString archiveAddress = u"https://updates.example.com/Orvane-42.aar"_s;

UpdateStatus failed(const QString &sentence)
{
    return { S::Failed { sentence } };
}

class AppUpdaterTest : public ::testing::Test {
protected:
    // Declared first because the paths below are built from it as the members are initialised in
    // order. It is also destroyed last, after the ledger kept inside it.
    QTemporaryDir folder;
    QString updates = folder.filePath(u"Updates"_s);
    QString ledgerPath = folder.filePath(u"egress-ledger.jsonl"_s);
    std::shared_ptr<EgressLedger> ledger = *EgressLedger::open(ledgerPath);
    std::shared_ptr<testing::ScriptedTransport> transport = std::make_shared<testing::ScriptedTransport>();
    // The same key signs the archive in feed() and gives source() its public half, so an unaltered
    // archive passes the signature check.
    testing::SigningKey key;
    testing::InstallingPlatform installing;
    // Time stands still unless a test advances it, which lets an UpToDate status be compared with
    // its exact time.
    ManualClock clock;

    // A complete, valid source. Tests copy it and spoil one part, so that part alone explains the
    // outcome.
    UpdateSource source() const
    {
        return { QUrl(feedAddress), key.publicKey(), u"TEAM123456"_s, u"app.orvane.quon"_s };
    }

    // The running build is 41 in every test, so 42 is newer and 41 or 41.0 is not. With no
    // platform given, the updater falls back to that of the running system. The clock and platform
    // are handed over as raw pointers, so the updater must not outlive the fixture.
    std::unique_ptr<AppUpdater> updater(UpdateSource from,
                                        const platform::UpdateInstalling *platform = nullptr,
                                        bool withLedger = true, bool online = true)
    {
        return std::make_unique<AppUpdater>(std::move(from), withLedger ? ledger : nullptr, updates, u"41"_s,
                                            online, AppUpdaterOptions { transport, platform, &clock });
    }

    // The archive of build 42 as the fake platform unpacks it, and a feed offering it.
    QByteArray archive = "recipe\nOrvane.app=app.orvane.quon,42\n";
    // Length and signature are computed from archive, so the feed always fits the archive as it
    // stands; to make the two disagree, a test changes the queued answer instead. Only the build
    // varies: the version shown to the user stays 4.2.
    QByteArray feed(const QString &build = u"42"_s) const
    {
        return "<rss><channel><item><sparkle:version>" + build.toUtf8()
            + "</sparkle:version><sparkle:shortVersionString>4.2</sparkle:shortVersionString>"
              "<enclosure url=\""
            + archiveAddress.toUtf8() + "\" length=\"" + QByteArray::number(archive.size())
            + "\" sparkle:edSignature=\"" + key.sign(archive).toLatin1() + "\"/></item></channel></rss>";
    }

    static UpdateStatus statusOf(AppUpdater &u) { return QCoro::waitFor(u.status()); }
    static UpdateStatus check(AppUpdater &u, CancellationFlag cancel = CancellationFlag::never())
    {
        return QCoro::waitFor(u.check(std::move(cancel)));
    }
    // Reads the entries back through the ledger object, whereas tests that care about the file
    // itself count its lines.
    QList<LedgerEntry> held() { return QCoro::waitFor(ledger->heldEntries()); }

    // Lays out by hand what a finished download leaves in Ready: the app, and a record with its
    // build and version. The updater takes no part in it, so tests call this before they make the
    // updater that is meant to find the build.
    void stage(const QString &build, const QString &version)
    {
        testing::makeApp(
            updates + u"/Ready/Orvane.app"_s,
            { { u"CFBundleIdentifier"_s, u"app.orvane.quon"_s }, { u"CFBundleVersion"_s, build } });
        testing::writeFile(updates + u"/Ready/update.plist"_s,
                           testing::plist({ { u"build"_s, build }, { u"version"_s, version } }));
    }
};

TEST_F(AppUpdaterTest, SendsNothingWhenNotSetUpOrOffline)
{
    UpdateSource noKey = source();
    noKey.publicKey.reset();
    UpdateSource badKey = source();
    badKey.publicKey = u"c2hvcnQ="_s;
    // An optional that holds an empty string is not the same as one that was reset, yet both have
    // to count as having no key.
    UpdateSource emptyKey = source();
    emptyKey.publicKey = QString();
    UpdateSource noFeed = source();
    noFeed.feed.reset();
    struct Case {
        const char *name;
        std::unique_ptr<AppUpdater> updater;
        UpdateStatus status;
    };
    // A missing ledger gives Offline, not NotSetUp: the source is complete, but nothing may be
    // sent without a record of it.
    Case cases[] = {
        { "no key", updater(noKey), { S::NotSetUp {} } },
        { "a key that is not 32 bytes", updater(badKey), { S::NotSetUp {} } },
        { "an empty key", updater(emptyKey), { S::NotSetUp {} } },
        { "no feed", updater(noFeed), { S::NotSetUp {} } },
        { "no ledger", updater(source(), &installing, false), { S::Offline {} } },
        { "offline", updater(source(), &installing, true, false), { S::Offline {} } },
    };
    // A vector, because the last row is added only for some builds. Case owns a unique_ptr and
    // cannot be copied, so the rows are moved in one at a time.
    std::vector<Case> all;
    for (Case &c : cases)
        all.push_back(std::move(c));
    // A build made without update settings says so.
    if (!UpdateSource::release().isSetUp())
        all.push_back({ "this build's settings", updater(UpdateSource::release()), { S::NotSetUp {} } });
    for (Case &c : all) {
        SCOPED_TRACE(c.name);
        // Known before any check: a copy without a feed or key is not set up, an offline one is.
        EXPECT_EQ(c.updater->isSetUp(), !c.status.is<S::NotSetUp>());
        EXPECT_EQ(statusOf(*c.updater), c.status);
        EXPECT_EQ(check(*c.updater), c.status);
        // Asked again to show that a check which cannot start leaves the status as it was.
        EXPECT_EQ(statusOf(*c.updater), c.status);
    }
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_TRUE(testing::lines(ledgerPath).isEmpty());
}

TEST_F(AppUpdaterTest, OnThisSystemSaysWhichVersionIsAvailableAndDownloadsNothing)
{
    auto u = updater(source()); // the running platform
    EXPECT_EQ(statusOf(*u), S { S::Idle {} });
    // Only the feed is queued, since no second request is expected.
    transport->answer(answered(200, feed()));
    EXPECT_EQ(check(*u),
              failed(u"Version 4.2 is available, but Orvane cannot check its code signature on this "
                     u"system, so it does not download or install it."_s));

    // The feed was read through the gate, as the application itself, and recorded; nothing else left.
    ASSERT_EQ(transport->requests().size(), 1);
    const TransferRequest sent = transport->requests().first();
    EXPECT_EQ(sent.url, QUrl(feedAddress));
    EXPECT_TRUE(sent.headers.contains({ "User-Agent", userAgent(EgressIdentity::orvane).toUtf8() }));
    const QList<LedgerEntry> entries = held();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().purpose, LedgerEntry::Purpose::update);
    EXPECT_EQ(entries.first().status, 200);
    // One request puts two lines in the file, which heldEntries gives back as a single entry.
    EXPECT_EQ(testing::lines(ledgerPath).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(updates + u"/Incoming"_s));
}

TEST_F(AppUpdaterTest, EndsEachFailedCheckWithItsSentence)
{
    // All rows share this updater, so each check but the first starts from the failure before it.
    auto u = updater(source(), &installing);
    // Answers are used up in order, so a row has to queue exactly as many as its check will ask
    // for; one left over would be served to the next row. The altered archive is one byte longer
    // than the feed's length, so its size is what gives it away.
    const struct {
        const char *name;
        QList<TransferOutcome> answers;
        UpdateStatus status;
    } cases[] = {
        { "feed not modified", { answered(304) }, failed(u"The update feed answered 304."_s) },
        { "feed not xml", { answered(200, "<rss><item>") }, failed(u"The update feed could not be read."_s) },
        { "archive missing",
          { answered(200, feed()), answered(404) },
          failed(u"The update's download answered 404."_s) },
        { "archive altered",
          { answered(200, feed()), answered(200, archive + "x") },
          failed(u"The update came to a different size than the feed says, so it was not used."_s) },
        { "site gone",
          { [] {
              TransferOutcome o;
              o.failure = TransferFailure { TransferFailure::Kind::hostNotFound, 6 };
              return o;
          }() },
          failed(u"The update could not be reached (No site was found at updates.example.com.)."_s) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const TransferOutcome &answer : c.answers)
            transport->answer(answer);
        EXPECT_EQ(check(*u), c.status); // a failed check can be followed by another at once
    }

    // A feed address the gate refuses never leaves.
    UpdateSource plain = source();
    plain.feed = QUrl(u"http://updates.example.com/appcast.xml"_s);
    // The transport is shared with the updater above and already holds its requests, so the count
    // is compared with this one and not with zero.
    const qsizetype before = transport->requests().size();
    EXPECT_EQ(check(*updater(plain, &installing)),
              failed(u"The update could not be reached (Only https addresses can be opened, not http.)."_s));
    EXPECT_EQ(transport->requests().size(), before);
}

TEST_F(AppUpdaterTest, FindsNothingNewerOrStagesTheNewestAndStaysReady)
{
    auto u = updater(source(), &installing);
    // Joined before the first check, so that Idle is the first value it delivers. The values are
    // read only at the end, so the stream has to keep each one until then.
    EveryValueStream<UpdateStatus> follower = QCoro::waitFor(u->statusUpdates());

    clock.advance(std::chrono::hours(5));
    // The feed's 41.0 equals the running 41: a trailing zero does not make a build newer.
    transport->answer(answered(200, feed(u"41.0"_s)));
    EXPECT_EQ(check(*u), S { S::UpToDate { clock.wallNow() } });

    transport->answer(answered(200, feed()));
    transport->answer(answered(200, archive));
    EXPECT_EQ(check(*u), S { S::Ready { u"4.2"_s } });
    EXPECT_EQ(transport->requests().last().url, QUrl(archiveAddress));
    EXPECT_EQ(held().last().purpose, LedgerEntry::Purpose::download);
    // The record on disk carries both the build, which is used for comparing, and the version,
    // which is shown.
    EXPECT_EQ(readStagedUpdate(updates), (StagedUpdate { u"42"_s, u"4.2"_s }));

    // Ready is final: a later check reads nothing.
    const qsizetype sent = transport->requests().size();
    // No answer is queued for this check.
    EXPECT_EQ(check(*u), S { S::Ready { u"4.2"_s } });
    EXPECT_EQ(transport->requests().size(), sent);

    // The follower saw every status in order, starting with the one it joined at.
    const QList<UpdateStatus> expected {
        { S::Idle {} },
        { S::Checking {} },
        { S::UpToDate { clock.wallNow() } },
        { S::Checking {} },
        { S::Downloading { u"4.2"_s } },
        { S::Ready { u"4.2"_s } },
    };
    for (const UpdateStatus &status : expected)
        EXPECT_EQ(QCoro::waitFor(follower.next()), status);

    // The next start finds the staged build newer than the running one.
    auto restarted = updater(source(), &installing);
    EXPECT_EQ(statusOf(*restarted), S { S::Ready { u"4.2"_s } });
    // A stream taken after a restart opens with the current status, so a late follower learns of
    // Ready without a new check.
    EXPECT_EQ(QCoro::waitFor(QCoro::waitFor(restarted->statusUpdates()).next()), S { S::Ready { u"4.2"_s } });
}

TEST_F(AppUpdaterTest, StartsOnlyOneCheckAtATimeAndGoesIdleWhenCancelled)
{
    auto u = updater(source(), &installing);
    std::optional<UpdateStatus> duringDownload;
    transport->answer(answered(200, feed()));
    // This callback runs while the first check waits for its archive, which places the second
    // check exactly in the middle of the download.
    transport->answer([&](const TransferRequest &) {
        duringDownload = check(*u); // a second check while the first downloads
        return answered(404);
    });
    EXPECT_EQ(check(*u), failed(u"The update's download answered 404."_s));
    // The second check returns the status of the moment instead of waiting for the first one or
    // starting its own.
    EXPECT_EQ(duringDownload, S { S::Downloading { u"4.2"_s } });
    // The feed and the archive of the first check; the second added nothing.
    EXPECT_EQ(transport->requests().size(), 2);

    CancellationFlag cancel;
    // Raised before the check begins. The status was still the 404 failure, so Idle also shows
    // that cancelling replaces an old failure.
    cancel.cancel();
    EXPECT_EQ(check(*u, cancel), S { S::Idle {} });
}

TEST_F(AppUpdaterTest, ClearsAStagedUpdateThatIsNotNewerAtStart)
{
    // The same build as the running one: equal is not newer, so it is cleared.
    stage(u"41"_s, u"4.1"_s);
    // Asking for the status is enough to trigger the clearing; no check is made.
    EXPECT_EQ(statusOf(*updater(source(), &installing)), S { S::Idle {} });
    EXPECT_FALSE(QFileInfo::exists(updates + u"/Ready"_s));

    // An unreadable record counts as nothing staged.
    stage(u"42"_s, u"4.2"_s);
    // The record now lacks its version. The app beside it is still build 42 and would count as
    // newer, so the record alone causes the clearing.
    testing::writeFile(updates + u"/Ready/update.plist"_s, testing::plist({ { u"build"_s, u"42"_s } }));
    EXPECT_EQ(statusOf(*updater(source(), &installing)), S { S::Idle {} });
    EXPECT_FALSE(QFileInfo::exists(updates + u"/Ready"_s));
}

TEST_F(AppUpdaterTest, InstallsOnlyAStagedAppThatPassesItsChecksAgain)
{
    const QString running = folder.filePath(u"Applications/Orvane.app"_s);
    testing::makeApp(running, { { u"CFBundleVersion"_s, u"41"_s } });
    stage(u"42"_s, u"4.2"_s);
    auto u = updater(source(), &installing);
    // The path of the running app decides as well as the staged build: the same updater gives
    // different answers for the paths below.
    EXPECT_TRUE(u->isUpdateReady(running));
    EXPECT_FALSE(u->isUpdateReady(folder.filePath(u"AppTranslocation/X/Orvane.app"_s)
                                      .replace(u"AppTranslocation"_s, u"/AppTranslocation/"_s)));
    EXPECT_FALSE(u->isUpdateReady(folder.filePath(u"no such folder/Orvane.app"_s))); // cannot be written

    testing::makeApp(updates + u"/Ready/Second.app"_s, {});
    EXPECT_FALSE(u->isUpdateReady(running)); // two apps staged
    // Removed again so that the install steps below find a single app.
    QDir(updates + u"/Ready/Second.app"_s).removeRecursively();

    // The checks pass and only the replacing fails. The staged app has to survive this, because
    // the same updater installs it a few lines on.
    installing.replaceFails = true;
    EXPECT_FALSE(u->install(running));
    EXPECT_TRUE(QFileInfo::exists(updates + u"/Ready/Orvane.app"_s)); // kept for another try
    installing.replaceFails = false;
    EXPECT_TRUE(u->install(running));
    // Build 42 at the running path shows that the app was really replaced, as it was made with 41.
    EXPECT_TRUE(testing::readAllText(running + u"/Contents/Info.plist"_s).contains("<string>42</string>"));
    EXPECT_FALSE(QFileInfo::exists(updates + u"/Ready"_s));

    // A staged app of another identifier is discarded, and nothing is replaced.
    stage(u"43"_s, u"4.3"_s);
    UpdateSource other = source();
    other.bundleIdentifier = u"com.example.other"_s;
    EXPECT_FALSE(updater(other, &installing)->install(running));
    EXPECT_FALSE(QFileInfo::exists(updates + u"/Ready"_s));
    // Still 42 from the install above, not 43.
    EXPECT_TRUE(testing::readAllText(running + u"/Contents/Info.plist"_s).contains("<string>42</string>"));

    // Linux never installs: its code checks cannot pass.
    stage(u"44"_s, u"4.4"_s);
    EXPECT_FALSE(updater(source())->install(running));
}

} // namespace
} // namespace orvane::gate
