/*
 * Checks the words a run is told in, calling the wording functions directly with no QML loaded.
 * Small builders make changes, steps and ended runs, and tables set each beside the exact text
 * expected. Runs are summed up from their state, while steps are first gathered into groups, which
 * then feed the one line that stands for them all. Many tables are read in a US and a German
 * locale: numbers and units change with it, the English words do not. The last test holds the verb
 * list against the real tool catalogue.
 */
#include "OrvaneMachineUI/Runs/DecisionWords.h"
#include "OrvaneMachineUI/Runs/RequestFiles.h"
#include "OrvaneMachineUI/Runs/RunSummary.h"
#include "OrvaneMachineUI/Runs/StepGroup.h"
#include "OrvaneMachineUI/Runs/StepWords.h"
#include "OrvaneQuonLive/StandIn/StandInMac.h"
#include "OrvaneQuonLive/StandIn/StandInProcesses.h"
#include "OrvaneTools/Catalogue/ToolCatalog.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/QtPrinting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::machineui;

namespace {

// Fixed locales keep the expected texts free of the machine's own settings. German differs in its
// signs: 1.200 for 1,200 and 1,5 for 1.5.
const QLocale runWordsUS(QLocale::English, QLocale::UnitedStates);
const QLocale runWordsDE(QLocale::German, QLocale::Germany);

Change runWordsChange(int n, Change::Kind kind, const QString &path,
                      const QString &summary = QStringLiteral("Changed it"))
{
    return test::runTestChange(n, kind, path, summary);
}

// Ends the run by applying a RunFinished event, so the state comes about as it does from an engine
// and is not set field by field. `undoable` offers to undo the whole run, while `restorable` holds
// the ids of single changes that can be put back.
RunState runWordsFinished(Outcome outcome, QList<Change> changes, bool undoable = false,
                          QSet<QUuid> restorable = {})
{
    RunState state(QUuid::createUuid(), QStringLiteral("r"), QDateTime());
    const Receipt receipt
        = test::runTestReceipt(outcome, std::move(changes), undoable, std::move(restorable));
    // The event carries the state's own id, so it belongs to this run.
    state.apply(
        EngineEvent { state.id, 0, QDateTime(), Lane::composer, engineEvent::RunFinished { receipt } });
    return state;
}

// The index also goes into the sentence, so an expected "Sentence 2" tells which step the words
// came from. A missing digest and an empty one are different inputs, and the group test uses both.
RunState::Step runWordsStep(int index, const char *tool, StepState state,
                            std::optional<QString> digest = std::nullopt)
{
    RunState::Step step;
    step.index = index;
    step.tool = QString::fromLatin1(tool);
    step.domain = QStringLiteral("files");
    step.sentence = QStringLiteral("Sentence %1").arg(index);
    step.state = state;
    step.digest = std::move(digest);
    return step;
}

} // namespace

TEST(RunSummary, ChangesSentence)
{
    // A lone change is told by its own summary when that is short. At 49 characters it is passed
    // over, and the row expects the counted form "1 item renamed".
    const QString many = QStringLiteral("x").repeated(49);
    // Stands for a whole balancing of tasks as one change. The sentence must say 3 tasks and not 1
    // item; the summary and the three names in the id agree on that number.
    Change marker
        = runWordsChange(9, Change::Kind::setting, "system:balance", "Lowered the priority of 3 tasks");
    marker.item
        = ItemReference { QStringLiteral("system"), QStringLiteral("balance"), QStringLiteral("a,b,c") };
    // Only the summary differs from `marker`, so the change from "given a lower priority" to
    // "moved" must come from it.
    Change moved = marker;
    moved.summary = QStringLiteral("Moved 3 tasks");
    // Sizes add up in decimal units: 1,500,000 and 500,000 bytes make "2 MB freed".
    Change freed1 = runWordsChange(1, Change::Kind::deleted, "/a");
    freed1.bytes = 1500000;
    Change freed2 = runWordsChange(2, Change::Kind::deleted, "/b");
    freed2.bytes = 500000;
    // One deletion of unknown size is enough to drop the total: with `freed1` the sentence counts
    // "2 items deleted for good" and does not claim 1.5 MB.
    const Change sizeless = runWordsChange(3, Change::Kind::deleted, "/c");
    Change event1 = runWordsChange(4, Change::Kind::created, "cal");
    event1.item = ItemReference { QStringLiteral("calendar"), QStringLiteral("event"), QStringLiteral("1") };
    Change event2 = event1;
    // A copy keeps the id of its source, so the second event is given its own.
    event2.id = QUuid::createUuid();
    // Copied from a calendar event with just the item's kind altered, so the word "emails" has to
    // follow that kind.
    Change mail = event1;
    mail.item->kind = QStringLiteral("message");
    const Change quit1 = runWordsChange(5, Change::Kind::quit, "/apps/a");
    const Change quit2 = runWordsChange(6, Change::Kind::quit, "/apps/b");
    const Change trash1 = runWordsChange(7, Change::Kind::trashed, "/t1");
    const Change trash2 = runWordsChange(8, Change::Kind::trashed, "/t2");
    // Kinds are told side by side when a balancing is among them, as in "3 background tasks given
    // a lower priority, 2 apps quit". One trashed item and one app quit have no common wording and
    // become "2 changes made". No changes give no sentence at all, which is nullopt and not an
    // empty string.
    const struct {
        const char *name;
        QList<Change> changes;
        std::optional<QString> en;
        std::optional<QString> de;
    } rows[] = {
        { "none", {}, std::nullopt, std::nullopt },
        // German puts a no-break space before a unit.
        { "freed", { freed1, freed2 }, "2 MB freed", "2\u00A0MB freed" },
        { "deleted without a size",
          { freed1, sizeless },
          "2 items deleted for good",
          "2 items deleted for good" },
        { "balance",
          { marker, quit1, quit2 },
          "3 background tasks given a lower priority, 2 apps quit",
          "3 background tasks given a lower priority, 2 apps quit" },
        { "balance moved", { moved }, "3 background tasks moved", "3 background tasks moved" },
        { "one summary",
          { runWordsChange(1, Change::Kind::renamed, "/a", " Renamed a to b. ") },
          "Renamed a to b",
          "Renamed a to b" },
        { "a summary of 49 characters",
          { runWordsChange(1, Change::Kind::renamed, "/a", many) },
          "1 item renamed",
          "1 item renamed" },
        { "events", { event1, event2 }, "2 events added", "2 events added" },
        { "an email", { mail, mail }, "2 emails created", "2 emails created" },
        { "trashed", { trash1, trash2 }, "2 items moved to the Trash", "2 items moved to the Trash" },
        { "mixed", { trash1, quit1 }, "2 changes made", "2 changes made" },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(RunSummary::changesSentence(row.changes, runWordsUS), row.en) << row.name;
        EXPECT_EQ(RunSummary::changesSentence(row.changes, runWordsDE), row.de) << row.name;
    }
    QList<Change> thousand;
    // The same change 1200 times over: the sentence counts entries in the list, not distinct ids.
    for (int i = 0; i < 1200; ++i)
        thousand.append(trash1);
    EXPECT_EQ(RunSummary::changesSentence(thousand, runWordsDE), "1.200 items moved to the Trash");
    EXPECT_EQ(RunSummary::egressSentence(1200, runWordsUS), "1,200 requests left this computer");
    // Zero has its own sentence and does not read "0 requests".
    EXPECT_EQ(RunSummary::egressSentence(0, runWordsUS), "Nothing left this computer");
}

TEST(RunSummary, HeadlinesByOutcomeAndPutBack)
{
    const Change one = runWordsChange(1, Change::Kind::moved, "/a", "Moved a.");
    const Change trashA = runWordsChange(2, Change::Kind::trashed, "/t/a");
    const Change trashB = runWordsChange(3, Change::Kind::trashed, "/t/b");
    const Change renamed = runWordsChange(4, Change::Kind::renamed, "/r");
    RunState checked = runWordsFinished(Outcome::completed, { one }, true);
    // The checks are set on the ended run directly; a passed one puts "Checked on this computer"
    // at the head of the detail.
    checked.checks = { { QStringLiteral("a is there"), true } };
    RunState running(QUuid::createUuid(), QStringLiteral("r"), QDateTime());
    // Still running, so there is no receipt, yet the requests made so far are already counted. The
    // second entry gets its own id so that the two do not pass for one.
    running.egress = { LedgerEntry {}, LedgerEntry {} };
    running.egress[1].id = QUuid::createUuid();
    RunState cut(QUuid::createUuid(), QStringLiteral("r"), QDateTime());
    // Ended with no receipt, which must read as a failure and not as a run still at work.
    cut.endWithoutReceipt();
    RunState undone = runWordsFinished(Outcome::completed, { one, renamed }, true);
    // Everything was put back, so the title is "Undone" and the detail gives the count.
    undone.putBackSucceeded({ one, renamed });
    // Just one of the two changes can be restored. Putting it back succeeds, yet the title is "Put
    // back 1 item" and not "Undone", and the detail says that the rest stays.
    RunState putBackSome = runWordsFinished(Outcome::completed, { one, renamed }, false, { one.id });
    putBackSome.putBackSucceeded({ one });
    RunState part = runWordsFinished(Outcome::answered, { one, renamed }, true);
    // The reason is the word "hidden" so that it would stand out in a headline: the expected title
    // and detail use fixed words in its place, and the button becomes "Try again".
    part.putBackIncomplete({ one }, QStringLiteral("hidden"));
    RunState failed = runWordsFinished(Outcome::completed, { one }, false, { one.id });
    // A failed putting back leaves the run's own headline, "Moved a", as it was. The button title
    // is what changes.
    failed.putBackFailed(QStringLiteral("hidden"));
    using O = RunSummary::Outcome;
    // The summary has its own outcome, apart from the run's: unable and cancelled both count as
    // partial, and declined is done without changes but partial with some. Details are joined by a
    // middle dot and end with what left the computer, except for a run that only asked, where
    // nothing has happened yet.
    const struct {
        const char *name;
        RunState run;
        QString title;
        QString detail;
        O outcome;
        std::optional<QString> undo;
    } rows[] = {
        { "working", running, "Working", "2 requests left this computer", O::done, std::nullopt },
        { "ended without receipt", cut, "Orvane stopped without finishing", "Nothing left this computer",
          O::failed, std::nullopt },
        { "one change, checked", checked, "Moved a", "Checked on this computer · Nothing left this computer",
          O::done, "Undo" },
        { "nothing done", runWordsFinished(Outcome::completed, {}), "Done", "Nothing left this computer",
          O::done, std::nullopt },
        { "trashed only", runWordsFinished(Outcome::completed, { trashA, trashB }),
          "2 items moved to the Trash", "Nothing left this computer", O::done, std::nullopt },
        { "trashed and renamed",
          runWordsFinished(Outcome::completed, { trashA, trashB, renamed }, false, { trashA.id }),
          "3 changes made", "Deleted items are in the Trash · Nothing left this computer", O::done,
          "Put back 1 item" },
        { "answered", runWordsFinished(Outcome::answered, {}), "Answered", "Nothing left this computer",
          O::done, std::nullopt },
        { "partial", runWordsFinished(Outcome::partial, { one }), "Done in part",
          "Moved a · Nothing left this computer", O::partial, std::nullopt },
        { "declined without changes", runWordsFinished(Outcome::declined, {}), "Nothing was changed",
          "You said no · Nothing left this computer", O::done, std::nullopt },
        { "declined with changes", runWordsFinished(Outcome::declined, { one }), "Stopped when you said no",
          "You said no · Moved a · Nothing left this computer", O::partial, std::nullopt },
        { "unable", runWordsFinished(Outcome::unable, {}), "Nothing was changed",
          "Orvane could not do this · Nothing left this computer", O::partial, std::nullopt },
        { "failed", runWordsFinished(Outcome::failed, {}), "That did not work", "Nothing left this computer",
          O::failed, std::nullopt },
        { "failed after a change", runWordsFinished(Outcome::failed, { one }), "That did not work",
          "Before that: Moved a · Nothing left this computer", O::failed, std::nullopt },
        { "cancelled", runWordsFinished(Outcome::cancelled, {}), "Stopped. Nothing was changed",
          "Nothing left this computer", O::partial, std::nullopt },
        { "asked", runWordsFinished(Outcome::asked, {}), "One question first",
          "Nothing changes until you answer", O::question, std::nullopt },
        { "undone", undone, "Undone", "Put back 2 items · Nothing left this computer", O::done,
          std::nullopt },
        { "put back, rest not", putBackSome, "Put back 1 item",
          "The rest cannot be put back · Nothing left this computer", O::done, std::nullopt },
        { "partly", part, "Put back 1 item", "Some of it could not be put back · Nothing left this computer",
          O::partial, "Try again" },
        { "failed put back", failed, "Moved a", "Nothing left this computer", O::done, "Try again" },
    };
    for (const auto &row : rows) {
        const RunSummary summary(row.run, runWordsUS);
        EXPECT_EQ(summary.title, row.title) << row.name;
        EXPECT_EQ(summary.detail, row.detail) << row.name;
        EXPECT_EQ(summary.outcome, row.outcome) << row.name;
        // nullopt means that no button is offered, as for a run that only trashed files and has
        // nothing marked as restorable.
        EXPECT_EQ(summary.undoTitle, row.undo) << row.name;
    }
}

TEST(RunSummary, PutBackSentences)
{
    using U = RunState::UndoState;
    const Change c = runWordsChange(1, Change::Kind::moved, "/a");
    QList<Change> many;
    // 1500 entries take the count past a thousand, so that the grouping sign shows in both
    // locales.
    for (int i = 0; i < 1500; ++i)
        many.append(c);
    // Partly restored and failed states carry a sentence of their own, which is passed on word for
    // word in both locales. Not having asked gives nullopt, so no line is shown.
    const struct {
        U::Value value;
        std::optional<QString> en;
        std::optional<QString> de;
    } rows[] = {
        { U::NotAsked {}, std::nullopt, std::nullopt },
        { U::Working {}, "Putting it back", "Putting it back" },
        { U::Restored { many }, "Put back 1,500 items", "Put back 1.500 items" },
        { U::NothingToPutBack {}, "There was nothing to put back", "There was nothing to put back" },
        { U::PartlyRestored { { c }, "One is gone." }, "One is gone.", "One is gone." },
        { U::Failed { "No record." }, "No record.", "No record." },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(RunSummary::undoSentence(U { row.value }, runWordsUS), row.en);
        EXPECT_EQ(RunSummary::undoSentence(U { row.value }, runWordsDE), row.de);
    }
}

TEST(StepWords, SymbolsTitlesAndProgressiveForms)
{
    // A known tool has its own symbol. An unknown one takes that of its domain, and a domain that
    // is not matched, such as an empty one or "Files" with a capital, falls back to the computer.
    EXPECT_EQ(StepWords::symbol("quit_idle_apps", "apps"), "xmark.app");
    EXPECT_EQ(StepWords::symbol("juggle", "apps"), "macwindow");
    EXPECT_EQ(StepWords::symbol("juggle", ""), "desktopcomputer");
    EXPECT_EQ(StepWords::symbol("juggle", "Files"), "desktopcomputer");

    // Known tools have fixed titles with singular and plural, and ignore the sentence passed in.
    // The unknown "juggle" uses that sentence, trimmed and without its full stop, and adds how
    // often: "Juggle the balls, 3 times".
    const struct {
        const char *tool;
        qsizetype count;
        const char *en;
        const char *de;
    } titles[] = {
        { "web_search", 1, "Search the web 1 time", "Search the web 1 time" },
        { "read_file", 1200, "Read 1,200 files", "Read 1.200 files" },
        { "send_mail", 2, "Send 2 emails", "Send 2 emails" },
        { "juggle", 3, "Juggle the balls, 3 times", "Juggle the balls, 3 times" },
    };
    for (const auto &row : titles) {
        EXPECT_EQ(
            StepWords::groupTitle(row.tool, row.count, QStringLiteral(" Juggle the balls. "), runWordsUS),
            row.en);
        EXPECT_EQ(
            StepWords::groupTitle(row.tool, row.count, QStringLiteral(" Juggle the balls. "), runWordsDE),
            row.de);
    }

    // Only the first word changes form, so "quit, then reopen Mail" keeps "reopen". Capitals are
    // evened out, a closing full stop gives way to the ellipsis, and an unknown verb stays as
    // written. The verbs cover the spelling cases: a doubled letter in "Summing", a dropped e in
    // "Moving", a kept one in "Freeing" and a single l in "Canceling".
    const struct {
        const char *sentence;
        const char *progressive;
    } forms[] = {
        { "MOVE the files to Archive.", "Moving the files to Archive\u2026" },
        { "quit, then reopen Mail", "Quitting, then reopen Mail\u2026" },
        { "Juggle the balls", "Juggle the balls\u2026" },
        { "   ", "Working\u2026" },
        { "see what is there", "Seeing what is there\u2026" },
        { "free some space", "Freeing some space\u2026" },
        { "Cancel the order", "Canceling the order\u2026" },
        { "sum the totals", "Summing the totals\u2026" },
        { "write", "Writing\u2026" },
        // The verbs the catalogue's tools are named for.
        { "Open Safari.", "Opening Safari\u2026" },
        { "Read report.pdf", "Reading report.pdf\u2026" },
        { "Trash 3 items", "Trashing 3 items\u2026" },
        { "Let the computer sleep", "Letting the computer sleep\u2026" },
        { "Balance the load", "Balancing the load\u2026" },
        { "Power off the computer", "Powering off the computer\u2026" },
    };
    // Read as UTF-8 because the ellipsis is more than one byte in these literals; as Latin-1 it
    // would turn into other characters.
    for (const auto &row : forms)
        EXPECT_EQ(StepWords::progressive(QString::fromUtf8(row.sentence)), QString::fromUtf8(row.progressive))
            << row.sentence;

    EXPECT_EQ(StepWords::countOf(1200, 7000, runWordsDE), "1.200 of 7.000");
    // Text that names a tool, such as list_running_apps, is not for the reader and gives nullopt,
    // as blank text does. An underscore alone is no reason to drop it: "2_000" stays. Outer white
    // space is trimmed, but the full stop in "Fine." is kept.
    const struct {
        std::optional<QString> text;
        std::optional<QString> plain;
    } plains[] = {
        { std::nullopt, std::nullopt },
        { QStringLiteral("  \n "), std::nullopt },
        { QStringLiteral(" Called list_running_apps."), std::nullopt },
        { QStringLiteral("Run 2_000 times\n"), QStringLiteral("Run 2_000 times") },
        { QStringLiteral("Fine."), QStringLiteral("Fine.") },
    };
    for (const auto &row : plains)
        EXPECT_EQ(StepWords::plainText(row.text), row.plain);
}

TEST(QuestionWords, NotesSymbolsAndApps)
{
    Change trashA = runWordsChange(1, Change::Kind::trashed, "/home/ada/a.pdf");
    trashA.bytes = 1000000;
    Change trashB = runWordsChange(2, Change::Kind::trashed, "/home/ada/b.pdf");
    trashB.bytes = 500000;
    const Change renamed = runWordsChange(3, Change::Kind::renamed, "/home/ada/c.pdf");
    // Sets just the two fields the note depends on and leaves the rest of the request at its
    // defaults.
    const auto asking = [](QList<Change> changes, bool undoable) {
        ApprovalRequest request;
        request.changes = std::move(changes);
        request.undoable = undoable;
        return request;
    };
    // The total is told when everything goes to the Trash: 1,000,000 and 500,000 bytes make 1.5
    // MB. With another kind of change beside it the size is left out, though `trashA` has one, and
    // "cannot be undone" is softened to "some of it". With nothing trashed, the sentence about
    // undoing stands alone.
    const struct {
        const char *name;
        ApprovalRequest request;
        QString en;
        QString de;
    } notes[] = {
        { "two trashed with sizes", asking({ trashA, trashB }, true),
          "1.5 MB in all. They go to the Trash. You can undo this.",
          "1,5\u00A0MB in all. They go to the Trash. You can undo this." },
        { "one trashed, one other", asking({ trashA, renamed }, false),
          "The item you delete goes to the Trash. Some of it cannot be undone.",
          "The item you delete goes to the Trash. Some of it cannot be undone." },
        { "nothing trashed", asking({ renamed }, true), "You can undo this.", "You can undo this." },
        { "nothing trashed, for good", asking({}, false), "This cannot be undone.",
          "This cannot be undone." },
    };
    for (const auto &row : notes) {
        EXPECT_EQ(QuestionWords::undoNote(row.request, runWordsUS), row.en) << row.name;
        EXPECT_EQ(QuestionWords::undoNote(row.request, runWordsDE), row.de) << row.name;
    }
    ApprovalRequest noted = asking({ trashA }, true);
    // A note that comes with the request replaces the whole built sentence, the size and the Trash
    // included.
    noted.note = QStringLiteral("As you like.");
    EXPECT_EQ(QuestionWords::undoNote(noted, runWordsUS), "As you like.");

    ApprovalRequest sends;
    // With both an outbound entry and a payload the network symbol wins; clearing the entry below
    // leaves the payload to choose the paper plane. A request that sends something gets an empty
    // note, with no word about undoing.
    sends.outbound = { Outbound {} };
    sends.payload = QStringLiteral("hello");
    EXPECT_EQ(QuestionWords::symbol(sends), "network");
    EXPECT_EQ(QuestionWords::undoNote(sends, runWordsUS), "");
    sends.outbound.clear();
    EXPECT_EQ(QuestionWords::symbol(sends), "paperplane");
    EXPECT_EQ(QuestionWords::symbol(ApprovalRequest {}), "questionmark.bubble");

    // The app a question is about, read from the bundle or the desktop entry.
    QTemporaryDir home;
    const QString bundle = home.filePath(QStringLiteral("Notes.app"));
    // Creates the bundle's folder along with Contents, since QFile does not make missing folders.
    QDir().mkpath(bundle + QStringLiteral("/Contents"));
    QFile info(bundle + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.example.Notes</string></dict></plist>\n");
    // Closing writes out what QFile still holds in its buffer, so the plist is complete on disk
    // before it is looked up below.
    info.close();
    // An app is named for launching and quitting, not for moving its bundle as a file. A bundle's
    // id comes from its plist, so one that is not on disk has none; a desktop entry's id is its
    // file name without the ending. A plain program path names no app.
    const struct {
        const char *name;
        Change::Kind kind;
        QString path;
        std::optional<QString> app;
    } apps[] = {
        { "an app bundle", Change::Kind::quit, bundle, QStringLiteral("com.example.Notes") },
        { "a bundle without its plist", Change::Kind::launched, home.filePath(QStringLiteral("Gone.app")),
          std::nullopt },
        { "a desktop entry", Change::Kind::launched,
          QStringLiteral("/usr/share/applications/org.gnome.Evince.desktop"),
          QStringLiteral("org.gnome.Evince") },
        { "a process", Change::Kind::quit, QStringLiteral("/usr/bin/evince"), std::nullopt },
        { "a moved bundle", Change::Kind::moved, bundle, std::nullopt },
    };
    for (const auto &row : apps) {
        const ApprovalRequest request = asking({ runWordsChange(9, row.kind, row.path) }, false);
        EXPECT_EQ(QuestionWords::appBundleID(request), row.app) << row.name;
        // When the app is known the question lists no items of its own, hence 0; otherwise up to
        // 6.
        EXPECT_EQ(QuestionWords::itemLimit(request), row.app ? 0 : 6) << row.name;
    }
    ApprovalRequest photos;
    photos.title = QStringLiteral("Let Orvane look at your photos?");
    // This request has no changes and only a title, so the id must come from there.
    EXPECT_EQ(QuestionWords::appBundleID(photos), "com.apple.Photos");
}

TEST(DecisionWords, Labels)
{
    // Only question and answer are filled in, as the label depends on nothing else.
    const auto record = [](const char *q, const char *a) {
        return DecisionRecord { QString::fromLatin1(q), QString::fromLatin1(a) };
    };
    // An answer is looked up together with its question: "set_aside" has its own words under
    // file_act. One with no entry is made readable instead, with underscores as spaces and a
    // capital first, so "very_high" becomes "Very high".
    const struct {
        DecisionRecord record;
        const char *answer;
    } answers[] = {
        { record("file_act", "set_aside"), "Move them to the Trash" },
        { record("file_act", "yes"), "Yes" },
        { record("web_source", "open_web"), "Brave Search" },
        { record("web_source", "relay"), "Relay" },
        { record("file_role", "where"), "Where they go" },
        { record("file_fill", "nothing"), "They stay where they are" },
        { record("intent", "manage_storage"), "Look after storage" },
        { record("risk", "ask first"), "Yes" },
        { record("risk", "very_high"), "Very high" },
        { record("risk", "Yes"), "Yes" },
    };
    for (const auto &row : answers)
        EXPECT_EQ(DecisionWords::answer(row.record), row.answer) << qPrintable(row.record.answer);
    // Questions work the same way: needs_web has its own wording, while file_kind is just tidied
    // into "File kind" and a capital that is already there stays.
    EXPECT_EQ(DecisionWords::question("needs_web"), "Needs the internet");
    EXPECT_EQ(DecisionWords::question("file_kind"), "File kind");
    EXPECT_EQ(DecisionWords::question("Intent"), "Intent");
}

TEST(DecisionWords, NotesAndDurations)
{
    DecisionRecord web { QStringLiteral("needs_web"), QStringLiteral("no"), 1.0,
                         DecisionRecord::Source::rule };
    web.milliseconds = 40;
    DecisionRecord intent { QStringLiteral("intent"), QStringLiteral("chat"), 0.8,
                            DecisionRecord::Source::model };
    intent.milliseconds = 1250;
    // An approval is the person's answer, not part of understanding. Its 5000 ms must stay out of
    // the time, and alone it gives no note.
    DecisionRecord approval { QStringLiteral("approval"), QStringLiteral("yes"), 1.0,
                              DecisionRecord::Source::rule };
    approval.milliseconds = 5000;
    // 40 and 1250 ms come to 1290, shown as 1.3 s; with the approval it would read 6.3 s. One
    // decision by the model is enough to name the model, and the 80% is that decision's. The rule
    // alone reads "on this computer" and 100%. German sets a no-break space before the percent
    // sign.
    const struct {
        QList<DecisionRecord> decisions;
        std::optional<QString> en;
        std::optional<QString> de;
    } notes[] = {
        { { approval }, std::nullopt, std::nullopt },
        { { web, approval, intent },
          QStringLiteral("Understood by the on-device model in 1.3 s · 80% sure"),
          QStringLiteral("Understood by the on-device model in 1,3 s · 80\u00a0% sure") },
        { { web },
          QStringLiteral("Understood on this computer in 40 ms · 100% sure"),
          QStringLiteral("Understood on this computer in 40 ms · 100\u00a0% sure") },
    };
    for (const auto &row : notes) {
        EXPECT_EQ(UnderstoodWords::note(row.decisions, runWordsUS), row.en);
        EXPECT_EQ(UnderstoodWords::note(row.decisions, runWordsDE), row.de);
    }
    // The unit changes at 1000 ms: 999 is still given in milliseconds, and 1000 already in seconds
    // with one decimal, even when that is zero.
    EXPECT_EQ(UnderstoodWords::duration(999, runWordsUS), "999 ms");
    EXPECT_EQ(UnderstoodWords::duration(1000, runWordsDE), "1,0 s");
    EXPECT_EQ(UnderstoodWords::duration(1000, runWordsUS), "1.0 s");
    EXPECT_EQ(DecisionWords::note(web, runWordsUS), "A rule · 100% sure · 40 ms");
    // The place the run works in is left out by its kind, whatever its words.
    const QList<Chip> chips { { QStringLiteral("Works in"), QStringLiteral("Home"), true },
                              { QStringLiteral("works in"), QStringLiteral("Desktop") },
                              { QStringLiteral("Works in"), QStringLiteral("Music") },
                              { QStringLiteral("Searches in"), QStringLiteral("Documents"), true } };
    // The first and last chips carry the flag and go, though "Searches in" has other words; the
    // two unflagged ones stay in order. The outer brackets keep the macro from splitting the list
    // at its commas.
    EXPECT_EQ(UnderstoodWords::chips(chips), (QList<Chip> { chips[1], chips[2] }));
}

TEST(StepGroup, GroupsStatesAndDetails)
{
    using S = StepState;
    // Only neighbours with the same tool are joined: a, a, b, a gives three groups, and the last
    // "a" does not go back to the first. Step order is kept this way.
    const QList<RunState::Step> steps { runWordsStep(1, "a", S::done), runWordsStep(2, "a", S::done),
                                        runWordsStep(3, "b", S::pending), runWordsStep(4, "a", S::pending) };
    const QList<StepGroup> groups = StepGroup::groups(steps);
    // Stops the test here on a wrong size, since the next line indexes all three groups.
    ASSERT_EQ(groups.size(), 3);
    // A group takes the index of its first step as its id, so it keeps that id when more steps
    // join at its end.
    EXPECT_EQ((QList<int> { groups[0].id(), groups[1].id(), groups[2].id() }), (QList<int> { 1, 3, 4 }));

    // Builds a group straight from its members, past the grouping above, so that states and
    // details are tested on their own.
    const auto group = [](QList<RunState::Step> members) { return StepGroup { std::move(members) }; };
    RunState::Step doneWithSummary = runWordsStep(1, "a", S::done);
    doneWithSummary.summary = QStringLiteral("Summary one");
    // Has a summary of its own, yet the expected detail is "Online": for a running web step, that
    // it goes online comes before what it says.
    RunState::Step webRunning = runWordsStep(1, "web_search", S::running);
    webRunning.domain = QStringLiteral("web");
    webRunning.summary = QStringLiteral("Searching on this computer");
    // Done beside pending counts as running, as the group is midway, and a failure outweighs the
    // done steps. Digests are joined as the first one plus a count, "Moved 2 files, and 2 more.",
    // where a skipped step's digest counts too but an empty or missing one does not. A failed
    // group says "Did not work" even if another step has a digest.
    const struct {
        const char *name;
        StepGroup group;
        StepState state;
        QString detail;
    } rows[] = {
        { "running beside done and pending",
          group({ doneWithSummary, runWordsStep(2, "a", S::running), runWordsStep(3, "a", S::pending) }),
          S::running, "Sentence 2" },
        { "pending then done",
          group({ runWordsStep(1, "a", S::pending), runWordsStep(2, "a", S::done), doneWithSummary }),
          S::running, "Summary one" },
        { "a single web step", group({ webRunning }), S::running, "Online" },
        { "digests",
          group({ runWordsStep(1, "a", S::done, "Moved 2 files. "),
                  runWordsStep(2, "a", S::done, "Put 1 item back"),
                  runWordsStep(3, "a", S::skipped, "Made 1 folder") }),
          S::done, "Moved 2 files, and 2 more." },
        { "one digest",
          group({ runWordsStep(1, "a", S::done, "Moved it."), runWordsStep(2, "a", S::done, ""),
                  runWordsStep(3, "a", S::done) }),
          S::done, "Moved it." },
        { "failed without digest",
          group({ runWordsStep(1, "a", S::failed), runWordsStep(2, "a", S::done, "ok") }), S::failed,
          "Did not work" },
        { "skipped", group({ runWordsStep(1, "a", S::skipped) }), S::skipped, "Not needed" },
        { "pending", group({ runWordsStep(1, "a", S::pending) }), S::pending, "Next" },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(row.group.state(), row.state) << row.name;
        EXPECT_EQ(row.group.detail(runWordsUS), row.detail) << row.name;
    }
    RunState::Step one = runWordsStep(1, "a", S::running);
    // A total of 1 gives no progress, since a count up to one tells nothing. With a total of 5 and
    // nothing done yet it starts at 0 of 5.
    one.total = 1;
    EXPECT_EQ(group({ one }).progress(), std::nullopt);
    one.total = 5;
    EXPECT_EQ(group({ one }).progress(), (std::pair { 0, 5 }));
    // The title counts all members, the pending one included, so it does not change as the steps
    // finish.
    EXPECT_EQ(group({ runWordsStep(1, "read_file", S::done), runWordsStep(2, "read_file", S::pending) })
                  .title(runWordsUS),
              "Read 2 files");
}

TEST(StepsLine, WhatTheLineSays)
{
    using S = StepState;
    using K = StepGlyph::Kind;
    const QUuid id = QUuid::createUuid();
    // Each call gives a new run under the same id, with nothing in it yet; the states below each
    // add just what their row is about.
    const auto fresh = [&] { return RunState(id, QStringLiteral("r"), QDateTime()); };
    RunState understanding = fresh();
    RunState looking = fresh();
    looking.discovery = RunState::Discovery { 2, {} };
    RunState writing = fresh();
    writing.phase = Phase::compose;
    // Still composing, but with the first piece of an answer. That alone moves the line from
    // "Writing the answer" to "Answering".
    RunState answering = writing;
    answering.answer = QStringLiteral("Hel");
    RunState waiting = fresh();
    // The last field, the step a question belongs to, is empty here, so the line has no sentence
    // to borrow and says "Waiting for you".
    waiting.questions.append(
        RunState::Question { ApprovalRequest {}, RunState::Question::Waiting {}, std::nullopt });
    RunState stopping = waiting;
    // Stopping overrides the words of the open question, while the glyph keeps asking.
    stopping.isStopping = true;

    RunState counting = fresh();
    RunState::Step third = runWordsStep(2, "b", S::running);
    third.sentence = QStringLiteral("Move the files");
    // The "3 of 7" are items within this one step, which is itself the second of three. The line
    // puts the 3 into `done` and turns the sentence into its progressive form.
    third.done = 3;
    third.total = 7;
    counting.steps = { runWordsStep(1, "a", S::done), third, runWordsStep(3, "c", S::pending) };
    RunState between = fresh();
    // Nothing runs at this moment, so the line names the next step in its plain form, with its
    // number as the glyph. The glyph's flag is true here, after a finished group, and false in
    // `before`, where none has run.
    between.steps = { runWordsStep(1, "a", S::done), runWordsStep(2, "b", S::pending) };
    RunState before = fresh();
    before.steps = { runWordsStep(1, "a", S::pending) };
    RunState asking = counting;
    // The question is about step 3 while step 2 is still running. The line follows the question:
    // it shows "Sentence 3" and drops the running step's count.
    asking.questions.append(RunState::Question { ApprovalRequest {}, RunState::Question::Waiting {}, 3 });

    const Change moved = runWordsChange(1, Change::Kind::moved, "/a", "Moved a");
    RunState completed = runWordsFinished(Outcome::completed, { moved }, true);
    RunState putBack = completed;
    // Copied from `completed` before this call, so the same run can be seen both with its change
    // and after putting it back.
    putBack.putBackSucceeded({ moved });
    RunState cut = fresh();
    cut.endWithoutReceipt();
    const struct {
        const char *name;
        RunState run;
        StepGlyph glyph;
        QString text;
        std::optional<int> done;
    } rows[] = {
        { "understanding", understanding, StepGlyph::of(K::running), "Understanding your request",
          std::nullopt },
        { "looking", looking, StepGlyph::of(K::running), "Looking at what is there", std::nullopt },
        { "writing", writing, StepGlyph::of(K::running), "Writing the answer", std::nullopt },
        { "answering", answering, StepGlyph::of(K::running), "Answering", std::nullopt },
        { "waiting", waiting, StepGlyph::of(K::asking), "Waiting for you", std::nullopt },
        { "stopping", stopping, StepGlyph::of(K::asking), "Stopping", std::nullopt },
        { "step 3 of 7", counting, StepGlyph::of(K::running), "Moving the files\u2026", 3 },
        { "between groups", between, StepGlyph::numbered(2, true), "Sentence 2", std::nullopt },
        { "before any group", before, StepGlyph::numbered(1, false), "Sentence 1", std::nullopt },
        { "asking about a pending group", asking, StepGlyph::of(K::asking), "Sentence 3", std::nullopt },
        { "completed with a change", completed, StepGlyph::of(K::done), "Moved a", std::nullopt },
        { "answered", runWordsFinished(Outcome::answered, {}), StepGlyph::of(K::howItWasDone),
          "How it was done", std::nullopt },
        { "put back", putBack, StepGlyph::of(K::putBack), "Undone", std::nullopt },
        { "without receipt", cut, StepGlyph::of(K::failed), "Orvane stopped without finishing",
          std::nullopt },
    };
    for (const auto &row : rows) {
        // The groups are made from the run's own steps, as the line expects both to speak of the
        // same run.
        const StepsLineState line(row.run, StepGroup::groups(row.run.steps), runWordsUS);
        EXPECT_EQ(line.glyph, row.glyph) << row.name;
        EXPECT_EQ(line.text, row.text) << row.name;
        EXPECT_EQ(line.done, row.done) << row.name;
        // Whether the line counts as finished must agree with the run itself in every row, so the
        // table has no column for it.
        EXPECT_EQ(line.finished, row.run.hasEnded()) << row.name;
    }
    // An ended run needs no groups to have its line and its undo title.
    const StepsLineState done(completed, {}, runWordsUS);
    EXPECT_EQ(done.undoTitle, "Undo");
    // Numbered symbols go up to 50; from 51 on the glyph is a plain circle without a number.
    EXPECT_EQ(StepGlyph::numbered(51, false).symbolName(), "circle");
    EXPECT_EQ(StepGlyph::numbered(50, false).symbolName(), "50.circle");
}

TEST(RequestFiles, ChipsThumbnailsAndTheRest)
{
    const auto paths = [](int count) {
        QStringList made;
        for (int i = 1; i <= count; ++i)
            made.append(QStringLiteral("/home/ada/Documents/File %1.pdf").arg(i));
        return made;
    };
    // Up to three files are chips and from four on thumbnails. At most eight are shown, so 11
    // leaves "and 3 more", while the label still counts all 11. With nothing left over the text is
    // empty.
    const struct {
        int count;
        bool chips;
        qsizetype shown;
        QString more;
        QString label;
    } rows[] = {
        { 3, true, 3, QString(), "3 files" },
        { 4, false, 4, QString(), "4 files" },
        { 11, false, 8, "and 3 more", "11 files" },
        { 1, true, 1, QString(), "1 file" },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(RequestFiles::asChips(paths(row.count)), row.chips) << row.count;
        EXPECT_EQ(RequestFiles::shown(paths(row.count)).size(), row.shown) << row.count;
        EXPECT_EQ(RequestFiles::more(paths(row.count), runWordsUS), row.more) << row.count;
        EXPECT_EQ(RequestFiles::label(paths(row.count), runWordsUS), row.label) << row.count;
    }
    // 1208 less the eight shown is 1200, which also brings out the German grouping.
    EXPECT_EQ(RequestFiles::more(paths(1208), runWordsDE), "and 1.200 more");
    // The ninth and later arrive with the ninth.
    EXPECT_EQ((QList<int> { RequestFiles::arrivalDelay(0), RequestFiles::arrivalDelay(1),
                            RequestFiles::arrivalDelay(8), RequestFiles::arrivalDelay(10) }),
              (QList<int> { 0, 45, 360, 360 }));
    // Pictures, films and documents fill the frame, other kinds show an icon. The ending is
    // matched in any case, as .JPG shows, and a name without one gets the icon.
    const struct {
        const char *path;
        const char *style;
    } styles[] = {
        { "/home/ada/Pictures/Beach.JPG", "fill" },  { "/home/ada/Movies/Trip.mp4", "fill" },
        { "/home/ada/Documents/Tax.pdf", "fill" },   { "/home/ada/Documents/notes.txt", "fill" },
        { "/home/ada/Downloads/setup.zip", "icon" }, { "/home/ada/Music/song.mp3", "icon" },
        { "/home/ada/no-extension", "icon" },
    };
    for (const auto &row : styles)
        EXPECT_EQ(RequestFiles::thumbnailStyle(QString::fromUtf8(row.path)), row.style) << row.path;
    // A folder's path may end in a slash; its name is the last part before it, where
    // QFileInfo::fileName would give an empty string.
    EXPECT_EQ(RequestFiles::name(QStringLiteral("/home/ada/Documents/")), "Documents");
}

// A running step is worded by its first verb: every tool of the catalogue is named for the verb its
// steps start with ("open_app": "Open Safari"), so each such verb has its in-progress form.
TEST(StepWordsTest, EveryVerbOfTheToolCatalogueHasItsInProgressForm)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    const auto catalogue = tools::ToolCatalog::tools(
        std::make_shared<orvane::testing::FakeWorkspace>(), [] { return QDateTime::currentDateTimeUtc(); },
        std::make_shared<live::StandInMac>(sandbox.path(), live::RecordFile(), false),
        std::make_shared<live::StandInProcesses>(live::StandInProcesses::Scene::busy),
        tools::LoadTiming::standard());
    // An exact count, so that adding or removing a tool fails here and brings its author to this
    // test and the noun list below.
    ASSERT_EQ(catalogue.size(), 31);
    // First words of tool names that are nouns, not what a step does.
    const QStringList nouns { "mac", "web", "screen" };
    // Gathers every verb without a form, so one failing run names them all and not just the first.
    QStringList missing;
    for (const auto &tool : catalogue) {
        const QString name = tool->spec().name;
        // Takes the part before the first underscore, "open" from "open_app". A name without an
        // underscore is taken whole.
        const QString verb = name.section(u'_', 0, 0);
        if (!nouns.contains(verb) && !StepWords::ingForm(verb))
            missing << verb + QStringLiteral(" (") + name + u')';
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}
