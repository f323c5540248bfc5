// The Health page's "Balance the Load" button over a flow whose engine answers when the test says: a
// press opens the popover in every phase and starts a check only from idle; closing the popover returns
// a finished flow to idle, keeps found choices and leaves a reading or work running.
#include "HeldAnswers.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/MachineUIModule.h"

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

// Holds one button in a window with its own flow. Reading and carrying out wait for the test,
// while the question says yes and the undo returns at once, since these tests do not stop there.
// The button is declared last and so destroyed first, before the engine, the window and the model
// it shows.
struct ButtonFlow {
    testing::HeldAnswers<std::optional<BalanceFound>> finds;
    testing::HeldAnswers<BalanceOutcome> applies;
    // Counted at the start of each check, so a test can compare it before and after a press to see
    // whether that press began one.
    int findsAsked = 0;
    BalanceModel model { BalanceModel::Engine {
                             [this]() -> QCoro::Task<std::optional<BalanceFound>> {
                                 ++findsAsked;
                                 co_return co_await finds.wait();
                             },
                             [this](QList<BalanceCandidate>, LoadReading) -> QCoro::Task<BalanceOutcome> {
                                 co_return co_await applies.wait();
                             },
                             [](QList<LoadProcess>) -> QCoro::Task<QString> { co_return QString(); } },
                         [](QList<BalanceCandidate>) -> QCoro::Task<bool> { co_return true; } };
    ProcessLook look { { [](qint32, const QString &) { return QString(); }, [](qint32) { return QString(); },
                         [](qint32) { return false; } } };
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> button;

    explicit ButtonFlow(bool compact)
    {
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneMachineUI\nQuonBalanceButton { x: 600; y: 20 }",
                          QUrl());
        button.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { "model", QVariant::fromValue(&model) },
                                                    { "look", QVariant::fromValue(&look) },
                                                    { "compact", compact } })));
        // The failure is recorded and the constructor ends here; the tests assert on flow.button
        // before they go on.
        EXPECT_TRUE(button) << component.errorString().toStdString();
        if (!button)
            return;
        button->setParentItem(window.contentItem());
        window.resize(800, 700);
        window.show();
    }

    // Runs before any member is destroyed, so the coroutines still have a live model and live
    // queues to finish in. A test may thus stop in the middle of a reading or of work, and the
    // wait at the end lets the resumed coroutines run out.
    ~ButtonFlow()
    {
        // Nothing may be left waiting when the flow goes.
        while (finds.waiting() > 0)
            finds.answer(std::nullopt);
        while (applies.waiting() > 0)
            applies.answer({ QStringLiteral("Nothing was changed."), {} });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isBusy(); }, 10'000));
    }

    // Looked up anew on each call and null when the button has no such child, which popoverOpen()
    // treats as closed.
    QObject *popover() const { return button->findChild<QObject *>(QStringLiteral("balancePopover")); }
    // The property turns true only when the popup is fully open, after any opening transition, so
    // tests wait for it rather than read it right after a press.
    bool popoverOpen() const { return popover() && popover()->property("opened").toBool(); }
    void press() const { QMetaObject::invokeMethod(button.get(), "clicked"); }

    // Brings the flow to `phase` without the button, with the popover closed.
    void reach(const QString &phase)
    {
        if (phase == QStringLiteral("idle"))
            return;
        model.startCheck();
        if (phase == QStringLiteral("reading"))
            return;
        if (phase == QStringLiteral("nothing")) {
            // Returns without waiting for the phase, as the last step for done does too. The
            // caller has to wait until the phase is reached.
            finds.answer(BalanceFound { {}, QStringLiteral("Nothing needs balancing."), {} });
            return;
        }
        LoadProcess process;
        process.pid = 40;
        process.started = 7;
        process.name = QStringLiteral("node");
        BalanceFound found;
        // Preferred, so the choice is already ticked; with nothing ticked, startApply would do
        // nothing and working would never come.
        found.candidates.append({ BalanceCandidate::Slow { process }, QStringLiteral("Busy."), true });
        finds.answer(found);
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == QStringLiteral("found"); }, 10'000));
        if (phase == QStringLiteral("found"))
            return;
        model.startApply();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == QStringLiteral("working"); }, 10'000));
        if (phase == QStringLiteral("working"))
            return;
        // The outcome lists no slowed process, so the flow ends as done with nothing to undo.
        applies.answer({ QStringLiteral("One process was slowed."), {} });
    }
};

bool buttonSettles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10'000);
}

// Takes each phase through one press and one close. Only a press from idle changes the phase, to
// reading, and only the finished phases, nothing and done, go back to idle on closing; choices, a
// reading and work are kept.
TEST(QuonBalanceButtonTest, PressOpensInEveryPhaseAndChecksOnlyFromIdle)
{
    const struct {
        const char *phase;
        bool compact;
        const char *afterPress; // a press from idle starts the check
        const char *afterClose;
    } cases[] = {
        { "idle", false, "reading", "reading" },    { "idle", true, "reading", "reading" },
        { "reading", false, "reading", "reading" }, { "found", false, "found", "found" },
        { "nothing", true, "nothing", "idle" },     { "working", false, "working", "working" },
        { "done", false, "done", "idle" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.phase) + (c.compact ? " compact" : " full"));
        ButtonFlow flow(c.compact);
        ASSERT_TRUE(flow.button);
        flow.reach(QString::fromLatin1(c.phase));
        ASSERT_TRUE(buttonSettles([&] { return flow.model.phaseName() == QLatin1String(c.phase); }));
        // The baseline: every phase but idle has already used one check to get there, so only the
        // difference made by the press is compared.
        const int asked = flow.findsAsked;
        EXPECT_FALSE(flow.popoverOpen());

        flow.press();
        EXPECT_TRUE(flow.model.presented());
        EXPECT_TRUE(buttonSettles([&] { return flow.popoverOpen(); }));
        // Read without a further wait: the check begins within the press, and the held answer
        // keeps the flow in reading.
        EXPECT_EQ(flow.model.phaseName(), QLatin1String(c.afterPress));
        EXPECT_EQ(flow.findsAsked, asked + (QLatin1String(c.phase) == QLatin1String("idle") ? 1 : 0));

        // Closed the way a user closes it (Escape, a click outside).
        QMetaObject::invokeMethod(flow.popover(), "close");
        // Closing the popover has to reach the model as well, or presented would stay true and a
        // later setPresented(true) would change nothing.
        EXPECT_TRUE(buttonSettles([&] { return !flow.model.presented(); }));
        EXPECT_FALSE(flow.popoverOpen());
        EXPECT_EQ(flow.model.phaseName(), QLatin1String(c.afterClose));
    }
}

TEST(QuonBalanceButtonTest, OutcomeOfWorkEndedWhileClosedShowsAtTheNextPressWithoutANewCheck)
{
    ButtonFlow flow(false);
    ASSERT_TRUE(flow.button);
    flow.reach(QStringLiteral("working"));
    flow.press();
    QMetaObject::invokeMethod(flow.popover(), "close");
    ASSERT_TRUE(buttonSettles([&] { return !flow.model.presented(); }));
    // The work ends while the popover is closed. Closing came earlier, when the flow was working
    // and could not be reset, so the outcome is still there to be shown.
    flow.applies.answer({ QStringLiteral("One process was slowed."), {} });
    ASSERT_TRUE(buttonSettles([&] { return flow.model.phaseName() == QStringLiteral("done"); }));
    const int asked = flow.findsAsked;

    flow.press();
    EXPECT_TRUE(buttonSettles([&] { return flow.popoverOpen(); }));
    EXPECT_EQ(flow.model.phaseName(), QStringLiteral("done"));
    // The press came in the phase done, so the count is unchanged and the result is not replaced
    // by a new reading.
    EXPECT_EQ(flow.findsAsked, asked);

    // Opened from elsewhere, the same flow opens this button's popover too.
    QMetaObject::invokeMethod(flow.popover(), "close");
    ASSERT_TRUE(buttonSettles([&] { return !flow.popoverOpen(); }));
    EXPECT_EQ(flow.model.phaseName(), QStringLiteral("idle"));
    // The flow is idle here, yet the count stays the same: it is the button's press that starts a
    // check, not the opening of the popover.
    flow.model.setPresented(true);
    EXPECT_TRUE(buttonSettles([&] { return flow.popoverOpen(); }));
    EXPECT_EQ(flow.findsAsked, asked);
}

} // namespace
} // namespace orvane::machineui
