// The "Balance the Load" card in a window over a flow whose engine answers when the test says: what
// each phase shows in each form, the Balance button's enabling, Cancel asking nothing, and Undo
// offered only while there is something to put back.
#include "HeldAnswers.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "tests/Support/VisibleItems.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

// Puts a BalanceView in a real window over a model whose engine waits for the test's answers. The
// question is different: it says yes at once and only counts, so pressing Balance runs straight on
// to the held carrying out. Tests act through the names of the QML items and then wait, since the
// view follows the model's changes.
struct Card {
    testing::HeldAnswers<std::optional<BalanceFound>> finds;
    testing::HeldAnswers<BalanceOutcome> applies;
    testing::HeldAnswers<QString> undos;
    int asked = 0;
    BalanceModel model {
        BalanceModel::Engine {
            [this]() -> QCoro::Task<std::optional<BalanceFound>> { co_return co_await finds.wait(); },
            [this](QList<BalanceCandidate>, LoadReading) -> QCoro::Task<BalanceOutcome> {
                co_return co_await applies.wait();
            },
            [this](QList<LoadProcess>) -> QCoro::Task<QString> { co_return co_await undos.wait(); } },
        [this](QList<BalanceCandidate>) -> QCoro::Task<bool> {
            ++asked;
            co_return true;
        }
    };
    // Every process is the user's own program, without an app.
    ProcessLook look { { [](qint32, const QString &) { return QString(); }, [](qint32) { return QString(); },
                         [](qint32 pid) { return pid == 1; } } };
    // The order of these members matters at the end: the view is destroyed first, then the window
    // and the engine, and only then the look and the model that the view's properties point to.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    explicit Card(bool compact)
    {
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneMachineUI\n"
                          "BalanceView { width: 380 }",
                          QUrl());
        view.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { "model", QVariant::fromValue(&model) },
                                                    { "look", QVariant::fromValue(&look) },
                                                    { "compact", compact } })));
        // ASSERT cannot be used in a constructor, so a failed load is noted here and the
        // constructor returns early. Each test therefore checks card.view before it uses anything
        // else.
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view)
            return;
        // This places the item in the window's scene, without which it would not be shown; the
        // unique_ptr still owns it.
        view->setParentItem(window.contentItem());
        window.resize(400, 400);
        window.show();
    }

    // Repeated rows belong to the item tree only, not to the object tree.
    static QQuickItem *find(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        // Searches depth first and returns the first match, so an item's own name wins over the
        // same name further down.
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *part(const char *name) const { return find(view.get(), QString::fromLatin1(name)); }
    // False both for a part that does not exist and for one that is hidden, itself or through a
    // parent, so a test need not know how the view leaves a part out.
    bool shows(const char *name) const
    {
        QQuickItem *item = part(name);
        return item && item->isVisible();
    }
    // Emits the item's clicked signal directly, without a mouse event. The signal would go out
    // from a disabled item too, so the enabled state is checked first.
    void press(const char *name) const
    {
        QQuickItem *item = part(name);
        ASSERT_TRUE(item) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        QMetaObject::invokeMethod(item, "clicked");
    }
    // The part has to exist, for there is no check here; tests wait for a phase that has it before
    // they read it.
    QString text(const char *name) const { return part(name)->property("text").toString(); }
};

// Gives bindings and coroutines up to ten seconds to catch up, and returns as soon as the
// condition holds.
bool cardSettles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10'000);
}

// Two processes with the same name, told apart by id. The names of their rows are made of process
// id and start time, as in "choice-slow-20:5" and "choice-slow-30:5". Neither is preferred, so the
// card opens with nothing ticked.
BalanceFound twoToSlow()
{
    BalanceFound found;
    for (qint32 pid : { 20, 30 }) {
        LoadProcess process;
        process.pid = pid;
        process.started = 5;
        process.name = QStringLiteral("node");
        process.path = QStringLiteral("/home/me/bin/node");
        found.candidates.append({ BalanceCandidate::Slow { process }, QStringLiteral("Busy."), false });
    }
    return found;
}

// Runs the same flow in both forms, because they differ in the idle part, in the name of the check
// button and in the size of the progress text.
TEST(BalanceViewTest, IdleDiffersByFormAndProgressSaysWhatIsAwaited)
{
    for (const bool compact : { true, false }) {
        SCOPED_TRACE(compact);
        Card card(compact);
        ASSERT_TRUE(card.view);
        ASSERT_TRUE(cardSettles([&] { return card.shows(compact ? "idleCompact" : "idleFull"); }));
        EXPECT_FALSE(card.shows(compact ? "idleFull" : "idleCompact"));
        if (compact) {
            EXPECT_EQ(card.part("idleCompact")->height(), 36);
        }

        card.press(compact ? "check" : "checkFull");
        ASSERT_TRUE(cardSettles([&] { return card.shows("progress"); }));
        EXPECT_EQ(card.text("progressText"), "Reading the load for three seconds…");
        EXPECT_EQ(card.part("progressText")->property("font").value<QFont>().pixelSize(), compact ? 12 : 13);

        card.finds.answer(twoToSlow());
        ASSERT_TRUE(cardSettles([&] { return card.shows("balance"); }));
        card.press("choice-slow-20:5");
        card.press("balance");
        // Waiting for this text also makes sure that the carrying out has begun, which the answer
        // below needs: it fails when no call is waiting.
        ASSERT_TRUE(cardSettles(
            [&] { return card.text("progressText") == "Balancing, then reading the computer again…"; }));
        // Nothing may be left waiting when the card goes.
        card.applies.answer({ "Nothing was changed.", {} });
        ASSERT_TRUE(cardSettles([&] { return card.shows("sentence"); }));
    }
}

TEST(BalanceViewTest, BalanceNeedsATickAndCancelAsksNothing)
{
    Card card(false);
    ASSERT_TRUE(card.view);
    card.model.startCheck();
    card.finds.answer(twoToSlow());
    ASSERT_TRUE(cardSettles([&] { return card.shows("balance"); }));
    EXPECT_FALSE(card.part("balance")->isEnabled()) << "nothing is ticked";
    // Ticked, cleared and ticked again, so the button is seen to follow in both directions and
    // Cancel is pressed while a choice is ticked. A count of 0 then shows that Cancel drops even a
    // ready choice without a question.
    card.press("choice-slow-30:5");
    ASSERT_TRUE(cardSettles([&] { return card.part("balance")->isEnabled(); }));
    card.press("choice-slow-30:5");
    ASSERT_TRUE(cardSettles([&] { return !card.part("balance")->isEnabled(); }));
    card.press("choice-slow-30:5");
    card.press("cancel");
    ASSERT_TRUE(cardSettles([&] { return card.shows("idleFull"); }));
    EXPECT_EQ(card.asked, 0);
}

// By the keyboard alone: Tab rings the first choice, Space ticks it, and Return on the Balance button the
// ring then marks carries the choice out, after the question.
TEST(BalanceViewTest, TheKeyboardTicksAChoiceAndReturnPressesBalance)
{
    Card card(false);
    ASSERT_TRUE(card.view);
    card.model.startCheck();
    card.finds.answer(twoToSlow());
    ASSERT_TRUE(cardSettles([&] { return card.shows("balance"); }));
    // Key events reach an item through the window's focus, so the test waits until the window
    // really has it before it sends the first Tab.
    card.window.requestActivate();
    ASSERT_TRUE(cardSettles([&] { return QGuiApplication::focusWindow() == &card.window; }));
    // Gives an empty name when no item has the focus, so a lost focus fails the comparison instead
    // of crashing.
    const auto focusName = [&] {
        const QQuickItem *item = card.window.activeFocusItem();
        return item ? item->objectName().toStdString() : std::string();
    };
    const auto ringShown = [&] {
        QQuickItem *item = card.window.activeFocusItem();
        return item && !test::visibleItemsOfType(item, "FocusRing").isEmpty();
    };
    QTest::keyClick(&card.window, Qt::Key_Tab);
    EXPECT_EQ(focusName(), "choice-slow-20:5");
    EXPECT_TRUE(ringShown()) << "a choice shows that it has the focus";
    QTest::keyClick(&card.window, Qt::Key_Space);
    ASSERT_TRUE(cardSettles([&] { return card.part("balance")->isEnabled(); }));
    // The number of stops between the choice and the button is left open: Tab is pressed up to six
    // times and no further once the button is reached. The comparison after the loop catches the
    // case where it never was.
    for (int step = 0; step < 6 && focusName() != "balance"; ++step)
        QTest::keyClick(&card.window, Qt::Key_Tab);
    EXPECT_EQ(focusName(), "balance");
    EXPECT_TRUE(ringShown());
    QTest::keyClick(&card.window, Qt::Key_Return);
    EXPECT_TRUE(cardSettles([&] { return card.asked == 1; })) << "Return pressed Balance";
    card.applies.answer({ "Nothing was changed.", {} });
    ASSERT_TRUE(cardSettles([&] { return card.shows("sentence"); }));
}

TEST(BalanceViewTest, UndoIsOfferedOnlyWhileSomethingCanBePutBack)
{
    Card card(true);
    ASSERT_TRUE(card.view);
    card.model.startCheck();
    card.finds.answer(twoToSlow());
    ASSERT_TRUE(cardSettles([&] { return card.shows("balance"); }));
    card.press("choice-slow-20:5");
    card.press("balance");
    // Waits for the engine call itself, not for a text, so that the answer finds its caller.
    ASSERT_TRUE(cardSettles([&] { return card.applies.waiting() == 1; }));
    // One slowed process in the outcome is enough for Undo to appear. The next part answers the
    // undo, after which nothing is left to put back and the button goes.
    card.applies.answer({ "Moved node to a lower priority.",
                          { std::get<BalanceCandidate::Slow>(twoToSlow().candidates[0].action).process } });
    ASSERT_TRUE(cardSettles([&] { return card.shows("sentence"); }));
    EXPECT_EQ(card.text("sentence"), "Moved node to a lower priority.");
    EXPECT_TRUE(card.shows("undo"));

    card.press("undo");
    card.undos.answer("Put node back on every core.");
    ASSERT_TRUE(cardSettles([&] { return card.text("sentence") == "Put node back on every core."; }));
    EXPECT_FALSE(card.shows("undo"));

    card.press("done");
    ASSERT_TRUE(cardSettles([&] { return card.shows("idleCompact"); }));

    // A failed reading ends in a sentence as finished work does, but with nothing slowed: the same
    // part shows the words, without Undo and with a way to check again.
    card.press("check");
    card.finds.answer(std::nullopt);
    ASSERT_TRUE(cardSettles([&] { return card.shows("sentence"); }));
    EXPECT_EQ(card.text("sentence"), "The load could not be read just now.");
    EXPECT_FALSE(card.shows("undo"));
    EXPECT_TRUE(card.shows("checkAgain"));
}

} // namespace
} // namespace orvane::machineui
