// One sandbox folder run after run, by the root model made from its live services as the application
// makes it, each run ended as the application ends (a SIGTERM quits through the same path): however the
// run before ended, the next start's clean-up section fills, with the copies an earlier run compared.
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneSpec/Library/LibraryProviding.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Settings/FileSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

// A start of the application over the sandbox: the services made, the Home model's run begun and the
// Home page shown, as the window shows it as soon as it is made.
std::unique_ptr<QuonProduct> startOver(const QString &sandbox)
{
    auto made = live::OrvaneQuon::make(live::OrvaneQuon::Options::forSandbox(sandbox));
    if (!made)
        return nullptr;
    auto options = QuonProduct::homeOptions(*made);
    auto store = std::make_unique<FileSettingsStore>(FileSettingsStore::fileIn(made->support));
    auto product = std::make_unique<QuonProduct>(std::move(*made), std::move(store), std::move(options));
    product->start();
    product->homePage()->pageShown();
    return product;
}

bool settles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 60'000); // a loaded machine stretches the walks, nothing else
}

// The page's clean-up section is drawn from a whole reading: the cards, the storage part and the
// library's summary in, no pass under way.
bool cleanUpShown(QuonProduct &product)
{
    return product.homePage()->cleanUpReady() && product.home().summary() && !product.home().isReading();
}

TEST(QuonRestartTest, CleanUpFillsAfterARunEndedEarlyAndKeepsTheComparedCopies)
{
    const struct {
        const char *name;
        // The run before the last kept no summary: the next start has a whole pass to read.
        bool summaryLost;
    } cases[] = { { "ended just after its start", false }, { "ended before it kept its summary", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir sandbox;
        ASSERT_TRUE(sandbox.isValid());
        const QDir home(sandbox.path());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Documents")) && home.mkpath(QStringLiteral("Downloads")));
        for (const char *name : { "Documents/report.bin", "Downloads/report (1).bin" }) {
            QFile copy(home.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            ASSERT_EQ(copy.write(QByteArray(80'000, 'r')), 80'000);
        }

        // An earlier run reads Home, and the person opens Duplicates, which compares the copies.
        {
            std::unique_ptr<QuonProduct> earlier = startOver(sandbox.path());
            ASSERT_TRUE(earlier);
            ASSERT_TRUE(settles([&] { return cleanUpShown(*earlier); }));
            ASSERT_EQ(QCoro::waitFor(earlier->live().library->duplicateLook(10, false)).groups.size(), 1);
            ASSERT_TRUE(settles([&] {
                const auto card = earlier->home().cleanUpCard(SmartList::duplicates);
                return card && card->count == 1 && !earlier->home().isReading();
            }));
        }
        const QString support = home.filePath(QStringLiteral(".orvane-quon/Library/"));
        if (c.summaryLost) {
            ASSERT_TRUE(QFile::remove(support + QStringLiteral("summary.json")));
        }

        // The run the session ends right after its start: its window shows Home and asks for storage,
        // and it quits before it has read anything else.
        startOver(sandbox.path()).reset();

        std::unique_ptr<QuonProduct> next = startOver(sandbox.path());
        ASSERT_TRUE(next);
        EXPECT_TRUE(settles([&] { return cleanUpShown(*next); }))
            << "the clean-up section waits for a reading nothing starts";
        const std::optional<CleanUpCard> duplicates = next->home().cleanUpCard(SmartList::duplicates);
        ASSERT_TRUE(duplicates);
        EXPECT_EQ(duplicates->count, 1) << duplicates->detail.toStdString();
        EXPECT_NE(duplicates->figureNote, QStringLiteral("Not compared yet"));
        EXPECT_FALSE(duplicates->isPartial);
    }
}

} // namespace
} // namespace orvane::quon
