/*
 * Checks how runs are refused or started, how engine events are identified, what is allowed while
 * nobody is at the computer, and in which order undo steps are put back. CountingEngine shows
 * whether startFrom() reached the engine at all; a refused run then goes through
 * expectFinishedUnable(), which drains its stream and checks the two events a refusal consists of.
 * For undo, several RecordingUndo handlers write to the same two lists, so the order across
 * handlers becomes visible, and a list has to be cleared before it is checked again.
 */
#include "OrvaneSpec/Agent/Engine.h"

#include "OrvaneSpec/Agent/RunOrigin.h"
#include "OrvaneSpec/Agent/Unattended.h"
#include "OrvaneSpec/Agent/UndoRegistry.h"
#include "OrvaneSpec/Tools/ToolSpec.h"

#include <QCoroTask>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Blocks until next() yields an empty optional, so it suits runs whose stream gets closed; on one
// that stays open it would not return. Events come back in arrival order, which callers rely on
// when they index.
QList<EngineEvent> engineTestDrain(Run &run)
{
    QList<EngineEvent> events;
    while (const std::optional<EngineEvent> event = QCoro::waitFor(run.events.next()))
        events.append(*event);
    return events;
}

// Counts the runs it is asked to start; answers nothing else.
class CountingEngine final : public Engine {
public:
    // The other two start methods go through startAlone(), so a request adds exactly one here
    // whichever entry point startFrom() picks.
    int started = 0;

    Run startAlone(const QString &request) override
    {
        ++started;
        return Run { QUuid::createUuid(), request, {} };
    }
    Run start(const QString &request, std::optional<TurnContext>) override { return startAlone(request); }
    Run startWithAttachedText(const QString &request, const AttachedText &) override
    {
        return startAlone(request);
    }
    void fourthSync() override { }
    QCoro::Task<> answer(QUuid, bool) override { co_return; }
    QCoro::Task<> stop(QUuid) override { co_return; }
    QCoro::Task<Expected<QList<Change>, UndoError>> putBack(QUuid) override
    {
        co_return unexpected(UndoError { UndoError::Reason::noRecord, {}, {} });
    }
    EveryValueStream<EngineEvent> events() override { return {}; }
};

// Spells out a refusal: RunStarted on the intake lane with seq 0, then RunFinished on the composer
// lane with seq 1, holding a receipt with nothing changed and nothing to undo. A failed ASSERT
// leaves only this helper, so the calling test carries on.
void expectFinishedUnable(Run &run, const QString &request, const QString &answer)
{
    const QList<EngineEvent> events = engineTestDrain(run);
    // Has to be fatal, because the lines below index events 0 and 1, which a shorter list lacks.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].seq, 0);
    EXPECT_EQ(events[0].lane, Lane::intake);
    EXPECT_EQ(events[0].kind, EngineEvent::Kind(engineEvent::RunStarted { request }));
    EXPECT_EQ(events[1].seq, 1);
    EXPECT_EQ(events[1].lane, Lane::composer);
    const auto *finished = std::get_if<engineEvent::RunFinished>(&events[1].kind);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->receipt.outcome, Outcome::unable);
    EXPECT_EQ(finished->receipt.answer, answer);
    EXPECT_TRUE(finished->receipt.changes.isEmpty());
    EXPECT_FALSE(finished->receipt.undoable);
    EXPECT_TRUE(finished->receipt.restorable.isEmpty());
    for (const EngineEvent &event : events)
        EXPECT_EQ(event.run, run.id);
}

} // namespace

TEST(EngineEvent, IdentityEqualityAndHashing)
{
    const QUuid run = QUuid::fromString(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const EngineEvent first { run, 7, at, Lane::planner, engineEvent::AnswerDelta { "Hi" } };
    // A copy that differs only in its time, by 1 ms. The id is built from run and seq and stays
    // the same, while equality also takes in the time.
    EngineEvent later = first;
    later.at = at.addMSecs(1);
    EXPECT_EQ(first.id(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F-7");
    EXPECT_EQ(first.id(), later.id());
    EXPECT_NE(first, later);

    // Both kinds carry the same steps and an empty string, so only the variant's alternative tells
    // them apart; equality and hash must both respect it.
    const QList<PlanStep> steps { PlanStep { 0, "move_files", "files", "Move", RiskTier::reversibleWrite } };
    const EngineEvent::Kind proposed = engineEvent::PlanProposed { "", steps };
    const EngineEvent::Kind revised = engineEvent::PlanRevised { steps, "" };
    EXPECT_NE(proposed, revised);
    EXPECT_NE(engineEvent::qHash(proposed), engineEvent::qHash(revised));
    EXPECT_EQ(qHash(first), qHash(EngineEvent(first)));

    EXPECT_FALSE(fromString<Lane>(u"discover"));
    EXPECT_EQ(fromString<Lane>(u"discovery"), Lane::discovery);
    EXPECT_EQ(fromString<Phase>(u"discover"), Phase::discover);
    // Adding a lane or an event kind makes these counts fail, and composer has to stay last.
    EXPECT_EQ(allCases<Lane>().size(), 10);
    EXPECT_EQ(allCases<Lane>().last(), Lane::composer);
    EXPECT_EQ(std::variant_size_v<EngineEvent::Kind>, 23u);
}

TEST(Run, HandedTextThatCannotBeRead)
{
    orvane::Run run = Run::unableToReadHandedText("summarise this");
    EXPECT_EQ(run.request, "summarise this");
    expectFinishedUnable(
        run, "summarise this",
        "This copy of Orvane cannot read text handed to it from another app, so nothing was done.");
}

TEST(Run, GuardedStart)
{
    const QUuid routine = QUuid::createUuid();
    // The answer depends on who started the run, then on presence. A routine is refused even with
    // somebody here. A shortcut needs a known, unlocked presence idle for less than 300 s, so 299
    // passes and 300 does not. A person gets through even when away.
    const struct {
        const char *name;
        RunOrigin origin;
        bool refused;
    } cases[] = {
        { "routine, person here", { initiator::Routine { routine, "Morning" }, Presence::here(), {} }, true },
        { "routine, nothing known", { initiator::Routine { routine, "Morning" }, {}, {} }, true },
        { "shortcut, here", RunOrigin::fromShortcut("Tidy", Presence::here()), false },
        { "shortcut, 299 s idle", RunOrigin::fromShortcut("Tidy", Presence { false, 299 }), false },
        { "shortcut, 300 s idle", RunOrigin::fromShortcut("Tidy", Presence { false, 300 }), true },
        { "shortcut, no presence", RunOrigin::fromShortcut("Tidy", std::nullopt), true },
        { "shortcut, locked", RunOrigin::fromShortcut("Tidy", Presence::locked()), true },
        { "person", RunOrigin::byPerson(), false },
        { "person, away", { initiator::Person {}, Presence::away(), {} }, false },
    };
    for (const auto &c : cases) {
        CountingEngine engine;
        orvane::Run run = startFrom(engine, "tidy my desktop", c.origin);
        EXPECT_EQ(engine.started, c.refused ? 0 : 1) << c.name;
        EXPECT_EQ(run.request, "tidy my desktop") << c.name;
        if (c.refused)
            expectFinishedUnable(run, "tidy my desktop", Unattended::refusedAnswer());
    }
}

TEST(Unattended, AllowsAndMessages)
{
    // Tier and effects can each refuse on their own. A reversible write passes with writes alone
    // but fails once network is added; a read fails if it sends or deletes; the last three tiers
    // fail with no effects at all.
    const struct {
        RiskTier tier;
        QSet<Effect> effects;
        bool allowed;
    } cases[] = {
        { RiskTier::read, { Effect::reads }, true },
        { RiskTier::reversibleWrite, { Effect::writes }, true },
        { RiskTier::reversibleWrite, { Effect::writes, Effect::network }, false },
        { RiskTier::read, { Effect::sends }, false },
        { RiskTier::read, { Effect::deletes }, false },
        { RiskTier::destructive, {}, false },
        { RiskTier::outward, {}, false },
        { RiskTier::forbidden, {}, false },
    };
    for (const auto &c : cases) {
        ToolSpec spec;
        spec.tier = c.tier;
        spec.effects = c.effects;
        EXPECT_EQ(Unattended::allows(spec), c.allowed) << qPrintable(toString(c.tier));
    }
    EXPECT_EQ(Unattended::needsYesMessage("Empty the Trash"),
              QStringLiteral(
                  "Left undone: nobody was at the computer to say yes to \u201CEmpty the Trash\u201D, so it "
                  "was not done. It waits for you."));
    EXPECT_EQ(
        Unattended::outwardMessage("Send it"),
        QStringLiteral("Left undone: \u201CSend it\u201D would delete, send or go online, and Orvane never "
                       "does that while nobody is at the computer. It waits for you."));
    EXPECT_EQ(Unattended::ruleCode(), "nobody-there");
}

namespace {

// Records every group it is handed and puts back what its table says for each step.
class RecordingUndo final : public UndoReplaying {
public:
    // Both lists are borrowed and must outlive this object. The name is what tells the handlers
    // apart in the shared order list.
    RecordingUndo(QString name, QList<QList<UndoStep>> *calls, QStringList *order)
        : m_name(std::move(name))
        , m_calls(calls)
        , m_order(order)
    {
    }
    QMap<QString, Change> restores; // by the step's path or domain summary

    QCoro::Task<UndoReport> replay(QList<UndoStep> steps, Scope) override
    {
        m_calls->append(steps);
        m_order->append(m_name);
        UndoReport report;
        for (const UndoStep &step : steps) {
            // Whatever is not a Domain step is taken to be a Remove; std::get throws for any other
            // alternative, so tests can feed in just these two kinds.
            const QString key = std::holds_alternative<undo::Domain>(step)
                ? std::get<undo::Domain>(step).record.summary
                : std::get<undo::Remove>(step).path;
            if (restores.contains(key))
                report.restored.append(restores.value(key));
            else
                report.remaining.append(step);
        }
        co_return report;
    }

private:
    QString m_name;
    QList<QList<UndoStep>> *m_calls;
    QStringList *m_order;
};

UndoStep fileStep(const char *path)
{
    return undo::Remove { QString::fromUtf8(path) };
}

UndoStep domainStep(const char *domain, const char *summary)
{
    return undo::Domain { DomainUndo { QString::fromUtf8(domain), QString::fromUtf8(summary), JSONValue() } };
}

} // namespace

TEST(UndoRegistry, GroupsLatestFirst)
{
    QList<QList<UndoStep>> calls;
    QStringList order;
    auto others = std::make_shared<RecordingUndo>("others", &calls, &order);
    auto mac = std::make_shared<RecordingUndo>("mac", &calls, &order);
    auto mail = std::make_shared<RecordingUndo>("mail", &calls, &order);
    // Domain steps go to the handler registered under their domain, file steps to the fallback
    // given as the last argument.
    UndoRegistry registry({ { "mac", mac }, { "mail", mail } }, others);

    EXPECT_EQ(QCoro::waitFor(registry.replay({}, Scope {})), UndoReport {});
    EXPECT_TRUE(calls.isEmpty());

    const QList<UndoStep> twoFiles { fileStep("/a"), fileStep("/b") };
    QCoro::waitFor(registry.replay(twoFiles, Scope {}));
    EXPECT_EQ(calls, QList<QList<UndoStep>> { twoFiles });

    calls.clear();
    order.clear();
    const UndoStep a = fileStep("/A"), b = fileStep("/B"), m1 = domainStep("mac", "M"),
                   m2 = domainStep("mac", "N");
    Change f;
    f.id = QUuid::createUuid();
    f.path = "/B";
    Change m;
    m.id = QUuid::createUuid();
    m.path = "M";
    others->restores.insert("/B", f);
    mac->restores.insert("M", m);
    // The list splits into the groups {a}, {m1, m2} and {b}, replayed from the back. The two file
    // steps share a handler but are not merged: doing so would put /A back before the mac steps
    // that come after it in the list, and undo has to run backwards.
    const UndoReport report = QCoro::waitFor(registry.replay({ a, m1, m2, b }, Scope {}));
    EXPECT_EQ(order, (QStringList { "others", "mac", "others" }));
    EXPECT_EQ(calls, (QList<QList<UndoStep>> { { b }, { m1, m2 }, { a } }));
    EXPECT_EQ(report.restored, (QList<Change> { f, m })); // the later group's change first
    EXPECT_EQ(report.remaining, (QList<UndoStep> { a, m2 })); // in the order of the list

    order.clear();
    QCoro::waitFor(registry.replay({ domainStep("mail", "x"), domainStep("mac", "y") }, Scope {}));
    EXPECT_EQ(order, (QStringList { "mac", "mail" }));

    order.clear();
    // No handler is registered for music, so none is called. Each of the three steps stays in
    // remaining and adds its own failure, which is why the same sentence is expected three times.
    const QList<UndoStep> unknown { domainStep("music", "1"), domainStep("music", "2"),
                                    domainStep("music", "3") };
    const UndoReport missing = QCoro::waitFor(registry.replay(unknown, Scope {}));
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(missing.remaining, unknown);
    EXPECT_EQ(missing.failures,
              QStringList(3, "Nothing in this copy of Orvane can put back a change to music."));
    EXPECT_TRUE(missing.restored.isEmpty());
}
