// The ledger model over a reader whose load the test answers by hand, and over a real ledger file that
// records results while the model follows it: one task however often it is started, the first version
// of an id kept, entries placed by time with equal times in arrival order, and nothing merged once the
// model is gone.
#include "OrvaneMachineUI/PrivacyPage/LedgerModel.h"

#include "NetworkGate/EgressLedger.h"
#include "tests/Support/QtPrinting.h"

#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

class HeldLedger final : public gate::EgressLedgerReading {
public:
    QStringList calls;
    EveryValueChannel<LedgerEntry> recorded;

    QCoro::Task<QList<LedgerEntry>> entries() override
    {
        calls.append(QStringLiteral("entries"));
        m_load = std::make_shared<QPromise<QList<LedgerEntry>>>();
        m_load->start();
        co_return co_await m_load->future();
    }
    EveryValueStream<LedgerEntry> stream() override
    {
        calls.append(QStringLiteral("stream"));
        return recorded.subscribe();
    }

    void answer(const QList<LedgerEntry> &held)
    {
        ASSERT_TRUE(m_load) << "nothing is loading";
        m_load->addResult(held);
        m_load->finish();
        m_load.reset();
    }

private:
    std::shared_ptr<QPromise<QList<LedgerEntry>>> m_load;
};

LedgerEntry entryAt(int second, QString host = QStringLiteral("example.org"))
{
    LedgerEntry entry;
    entry.id = QUuid::createUuid();
    entry.at = QDateTime::fromSecsSinceEpoch(1'800'000'000 + second, Qt::UTC);
    entry.purpose = LedgerEntry::Purpose::page;
    entry.host = std::move(host);
    entry.url = QStringLiteral("https://") + entry.host + QStringLiteral("/");
    entry.method = QStringLiteral("GET");
    return entry;
}

QStringList hostsOf(const LedgerModel &model)
{
    QStringList hosts;
    for (const LedgerEntry &entry : model.entries())
        hosts.append(entry.host);
    return hosts;
}

bool ledgerSettles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10'000);
}

// A model that goes while it follows a stream has its task resume once more, to learn that the stream
// was cancelled; the test lets that happen before it ends.
struct Followed {
    std::unique_ptr<LedgerModel> model;

    explicit Followed(std::shared_ptr<gate::EgressLedgerReading> source)
        : model(std::make_unique<LedgerModel>(std::move(source)))
    {
    }
    ~Followed()
    {
        model.reset();
        QTest::qWait(0);
    }
    LedgerModel &operator*() const { return *model; }
};

TEST(LedgerModelTest, StartsOnceAsksForTheStreamFirstAndBecomesLoadedWhenEmpty)
{
    auto ledger = std::make_shared<HeldLedger>();
    Followed followed(ledger);
    LedgerModel &model = *followed;
    EXPECT_TRUE(ledger->calls.isEmpty()) << "nothing is read before start";
    model.start();
    model.start();
    EXPECT_EQ(ledger->calls, (QStringList { "stream", "entries" }));
    EXPECT_FALSE(model.isLoaded());

    QSignalSpy loaded(&model, &LedgerModel::isLoadedChanged);
    QSignalSpy changed(&model, &LedgerModel::entriesChanged);
    ledger->answer({});
    ASSERT_TRUE(ledgerSettles([&] { return model.isLoaded(); }));
    EXPECT_TRUE(model.entries().isEmpty());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(changed.count(), 0) << "an empty load changes no entries";

    // After the stream ended, starting again still reads nothing.
    ledger->recorded.finish();
    QTest::qWait(0);
    model.start();
    EXPECT_EQ(ledger->calls, (QStringList { "stream", "entries" }));
}

TEST(LedgerModelTest, KeepsTheFirstVersionOfAnIdAndPlacesEntriesByTime)
{
    auto ledger = std::make_shared<HeldLedger>();
    Followed followed(ledger);
    LedgerModel &model = *followed;
    model.start();

    const LedgerEntry noon = entryAt(100, "noon");
    LedgerEntry again = noon;
    again.failure = QStringLiteral("The server did not answer");
    again.bytesReceived = 900;
    again.status = 504;
    // Recorded while the load runs: it waits in the stream and arrives after the load, twice over.
    ledger->recorded.publish(again);
    ledger->answer({ entryAt(50, "early"), noon });
    ASSERT_TRUE(ledgerSettles([&] { return model.isLoaded(); }));
    QTest::qWait(0);
    EXPECT_EQ(hostsOf(model), (QStringList { "noon", "early" }));
    EXPECT_EQ(model.entries().front(), noon) << "the later version of a shown id changes nothing";

    QSignalSpy changed(&model, &LedgerModel::entriesChanged);
    const QList<LedgerEntry> streamed { entryAt(100, "same time, first"), entryAt(100, "same time, second"),
                                        entryAt(75, "older"), entryAt(200, "newest") };
    for (const LedgerEntry &entry : streamed)
        ledger->recorded.publish(entry);
    ASSERT_TRUE(ledgerSettles([&] { return model.count() == 6; }));
    EXPECT_EQ(hostsOf(model),
              (QStringList { "newest", "noon", "same time, first", "same time, second", "older", "early" }));
    EXPECT_EQ(changed.count(), 4) << "one change per new entry";

    changed.clear();
    model.merge({ streamed[2] });
    EXPECT_EQ(changed.count(), 0) << "merging what is shown tells nobody";
}

TEST(LedgerModelTest, ReleasedDuringTheLoadMergesNothing)
{
    auto ledger = std::make_shared<HeldLedger>();
    auto model = std::make_unique<LedgerModel>(ledger);
    model->start();
    EXPECT_EQ(ledger->recorded.subscriberCount(), 1);
    model.reset();
    EXPECT_EQ(ledger->recorded.subscriberCount(), 0) << "the stream is cancelled with the model";
    ledger->answer({ entryAt(1) });
    ledger->recorded.publish(entryAt(2));
    // The task resumes without its model and returns; the sanitizers see any touch of the freed model.
    QTest::qWait(0);
    EXPECT_EQ(ledger->recorded.subscriberCount(), 0);
}

TEST(LedgerModelTest, FollowsARealLedgerAsItRecordsResults)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto opened
        = gate::EgressLedger::open(folder.filePath(QStringLiteral(".orvane-quon/egress-ledger.jsonl")));
    ASSERT_TRUE(opened.hasValue());
    const std::shared_ptr<gate::EgressLedger> ledger = *opened;

    const LedgerEntry before = entryAt(10, "before.example.org");
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(before)).hasValue());
    ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(before)).hasValue());

    Followed followed(ledger);
    LedgerModel &model = *followed;
    model.start();
    ASSERT_TRUE(ledgerSettles([&] { return model.isLoaded(); }));
    EXPECT_EQ(hostsOf(model), QStringList { "before.example.org" });

    LedgerEntry during = entryAt(20, "during.example.org");
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(during)).hasValue());
    QTest::qWait(0);
    EXPECT_EQ(model.count(), 1) << "a pending line alone is not shown";
    during.status = 200;
    during.bytesReceived = 5120;
    ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(during)).hasValue());
    ASSERT_TRUE(ledgerSettles([&] { return model.count() == 2; }));
    EXPECT_EQ(model.entries().front(), during);
}

} // namespace
} // namespace orvane::machineui
