// The Privacy page in a QML engine, over a ledger whose load the test answers: a placeholder count card
// until the ledger is loaded, no day sections for an empty ledger, one section per day with a card per
// entry, and cards that arrive one after another but never later than the ninth.
#include "NetworkGate/EgressLedgerReading.h"
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneMachineUI/PrivacyPage/LedgerModel.h"
#include "OrvaneMachineUI/PrivacyPage/PrivacyPageState.h"

#include <QFuture>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

// Holds the load open until the test finishes `load`, so the page can be looked at both before and
// after the ledger answers.
class AnsweredLedger final : public gate::EgressLedgerReading {
public:
    // One promise stands for one load: a test adds the list and then calls finish(), which lets
    // the waiting entries() go on.
    QPromise<QList<LedgerEntry>> load;
    EveryValueChannel<LedgerEntry> recorded;

    // Started here, before a model can ask, so entries() waits on a load that is already running.
    AnsweredLedger() { load.start(); }
    QCoro::Task<QList<LedgerEntry>> entries() override { co_return co_await load.future(); }
    EveryValueStream<LedgerEntry> stream() override { return recorded.subscribe(); }
};

// The order of the members matters. They are destroyed from the last to the first, so the page
// goes before the engine that made it, before `state`, to which it holds a plain pointer, and
// before the model that `state` was built on.
struct ShownPage {
    std::shared_ptr<AnsweredLedger> ledger = std::make_shared<AnsweredLedger>();
    LedgerModel model { ledger };
    PrivacyPageState state;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> page;

    // The clock, zone and locale are fixed, so day sections and texts come out the same on every
    // machine and at any hour.
    explicit ShownPage(const QDateTime &now)
        : state(model,
                PrivacyPageState::Options { {},
                                            QStringLiteral("Orvane"),
                                            std::nullopt,
                                            [now] { return now; },
                                            [] { return QTimeZone::utc(); },
                                            [] { return QLocale(QLocale::English, QLocale::UnitedStates); } })
    {
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                          "PrivacyPage { width: 1000; height: 800; pageScrolls: false }",
                          QUrl());
        // Passing `state` as an initial property sets it before the component completes, so the
        // page's start-up code already finds it. A failed creation or a root that is not an item
        // leaves `page` null.
        page.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("state"), QVariant::fromValue(&state) } })));
        // ASSERT_TRUE cannot be used in a constructor, so this only records the failure; the tests
        // check `page` again before they touch it.
        EXPECT_TRUE(page) << component.errorString().toStdString();
    }

    // Items made by repeaters have no object parent, so the search follows the item tree.
    QList<QQuickItem *> namedStarting(const QString &start) const
    {
        // Goes through the tree level by level, starting with the page itself, so the result is
        // not in the order the cards have on screen. The page must exist.
        QList<QQuickItem *> found;
        QList<QQuickItem *> waiting { page.get() };
        while (!waiting.isEmpty()) {
            QQuickItem *item = waiting.takeFirst();
            if (item->objectName().startsWith(start))
                found.append(item);
            waiting.append(item->childItems());
        }
        return found;
    }
    QQuickItem *named(const QString &name) const
    {
        // The prefix search can also return longer names, so the whole name is compared here.
        for (QQuickItem *item : namedStarting(name))
            if (item->objectName() == name)
                return item;
        return nullptr;
    }
};

// Each test's page goes before the test ends, and the task that followed its ledger returns.
void settleAfter(std::unique_ptr<ShownPage> &shown)
{
    // References and item pointers taken from the page are dead after this line.
    shown.reset();
    QTest::qWait(0);
}

TEST(PrivacyPageViewTest, PlaceholderUntilLoadedAndNoSectionsWhenEmpty)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(12, 0), QTimeZone::utc());
    auto made = std::make_unique<ShownPage>(now);
    ShownPage &shown = *made;
    ASSERT_TRUE(shown.page);
    EXPECT_TRUE(shown.model.hasStarted()) << "the page starts the model when it appears";
    QQuickItem *countLine = shown.named(QStringLiteral("privacy.countLine"));
    ASSERT_TRUE(countLine);
    // The same item is read again after the load, which shows that its own properties change.
    EXPECT_TRUE(countLine->property("hidden").toBool());
    ASSERT_TRUE(shown.named(QStringLiteral("privacy.statement")));
    ASSERT_TRUE(shown.named(QStringLiteral("privacy.explanation")));

    // An empty list is still a result: finish() without it would leave the waiting entries()
    // nothing to return.
    shown.ledger->load.addResult(QList<LedgerEntry> {});
    shown.ledger->load.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.model.isLoaded(); }, 10'000));
    EXPECT_FALSE(countLine->property("hidden").toBool());
    EXPECT_EQ(countLine->property("text").toString(), "Nothing has left this computer");
    EXPECT_EQ(shown.named(QStringLiteral("privacy.symbol"))->property("name").toString(), "checkmark.shield");
    EXPECT_TRUE(shown.namedStarting(QStringLiteral("privacy.day.")).isEmpty());
    settleAfter(made);
}

TEST(PrivacyPageViewTest, OneSectionPerDayAndArrivalsCappedAtTheNinthCard)
{
    // Late in the day, so entries going back minute by minute from 23:00 to 22:51 stay on 4 May.
    const QDateTime now(QDate(2026, 5, 4), QTime(23, 0), QTimeZone::utc());
    auto made = std::make_unique<ShownPage>(now);
    ShownPage &shown = *made;
    ASSERT_TRUE(shown.page);
    QList<LedgerEntry> held;
    for (int minute = 0; minute < 11; ++minute) {
        LedgerEntry entry;
        entry.id = QUuid::createUuid();
        entry.at = now.addSecs(-60 * minute);
        entry.host = QStringLiteral("example.org");
        held.append(entry);
    }
    // The eleventh entry moves to 23:00 on 3 May. It is still the oldest, so the list stays newest
    // first and now covers two days, with ten entries and one.
    held.last().at = now.addDays(-1);
    shown.ledger->load.addResult(held);
    shown.ledger->load.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.model.count() == 11; }, 10'000));

    EXPECT_EQ(shown.namedStarting(QStringLiteral("privacy.day.")).size(), 2);
    EXPECT_EQ(shown.named(QStringLiteral("privacy.symbol"))->property("name").toString(), "network");
    QList<int> delays;
    for (QQuickItem *card : shown.namedStarting(QStringLiteral("privacy.entry.")))
        delays.append(card->property("delay").toInt());
    std::sort(delays.begin(), delays.end());
    // Milliseconds, 45 per place, counted anew in each day. The ten cards of 4 May give 0, 45 and
    // so on to 360 for the ninth, and the tenth stays at 360; the single card of 3 May gives the
    // second 0.
    EXPECT_EQ(delays, (QList<int> { 0, 0, 45, 90, 135, 180, 225, 270, 315, 360, 360 }));
    settleAfter(made);
}

} // namespace
} // namespace orvane::machineui
