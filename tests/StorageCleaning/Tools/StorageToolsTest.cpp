/*
 * Exercises the storage tools at two levels: the static helpers for arguments, wording and reach
 * are checked against tables of cases, then the tools themselves run on a small made-up home
 * folder. A run test passes a ToolCall to plan(), compares the preview, passes the same call to
 * run(), and compares the digest, data and changes. The folder tree is recorded before and
 * compared afterwards, so an unexpected change anywhere in it shows. clean_storage carries out
 * only what the same tool previewed earlier in the same run, so the order of plan() and run()
 * matters. Expected sentences are written out in full, so a change of wording has to be made here
 * too.
 */
#include "StorageCleaning/Tools/StorageTools.h"

#include "StorageCleaning/Wording.h"
#include "tests/StorageCleaning/CleaningHome.h"

#include <QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::storage;
using orvane::storage::testing::CleaningHome;

namespace {

// Takes the arguments by value and moves them on, so a test can write them as a braced list in
// place.
ToolCall call(const char *tool, JSONValue::Object arguments)
{
    return ToolCall { tool, std::move(arguments) };
}

// Flattens a result to "kind: message", so one comparison checks both the kind and the sentence
// and prints both on a mismatch. A success gives "ok" whatever it holds; tests that care about the
// value read it themselves.
template <typename T> QString failureOf(const Expected<T, ToolFailure> &result)
{
    return result ? QStringLiteral("ok") : toString(result.error().kind) + ": " + result.error().message;
}

// The same for results that can also end by cancellation. A cancelled result gives the bare word
// "cancelled", which cannot be mistaken for a failure, since a failure's text has a kind and a
// colon.
template <typename T> QString failureOf(const Expected<T, ToolError> &result)
{
    if (result)
        return QStringLiteral("ok");
    // Asked before failure(), because a cancelled result carries no failure to read.
    if (result.error().isCancelled())
        return QStringLiteral("cancelled");
    return toString(result.error().failure().kind) + ": " + result.error().failure().message;
}

TEST(StorageTools, SpecsComeFromTheRuleTable)
{
    const ToolSpec scan = ScanStorageTool::standardSpec();
    const ToolSpec clean = CleanStorageTool::standardSpec();
    const ToolSpec aside = SetAsideStorageTool::standardSpec();
    const ToolSpec back = PutBackStorageTool::standardSpec();
    struct Case {
        // A reference, so the specs above must outlive the table; they are locals of the same
        // test.
        const ToolSpec &spec;
        const char *name;
        const char *title;
        Effect effect;
        RiskTier tier;
        bool namedOnly;
        const char *parameter;
        qsizetype cues;
    };
    const Case cases[] = {
        { scan, "scan_storage", "Measure storage", Effect::reads, RiskTier::read, false, "everything", 0 },
        { clean, "clean_storage", "Free space", Effect::deletes, RiskTier::destructive, false, "categories",
          29 },
        { aside, "set_aside_storage", "Set items aside", Effect::writes, RiskTier::destructive, true, "items",
          1 },
        { back, "put_back_storage", "Put items back", Effect::writes, RiskTier::reversibleWrite, false,
          "items", 6 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.spec.name, c.name);
        EXPECT_EQ(c.spec.domain, "storage");
        EXPECT_EQ(c.spec.title, c.title) << c.name;
        EXPECT_EQ(c.spec.effects, QSet<Effect> { c.effect }) << c.name;
        EXPECT_EQ(c.spec.tier, c.tier) << c.name;
        EXPECT_EQ(c.spec.output, Provenance::personal);
        EXPECT_EQ(c.spec.takesOnlyNamedItems, c.namedOnly) << c.name;
        // Fatal, since first() on an empty list is not allowed.
        ASSERT_EQ(c.spec.parameters.size(), 1);
        EXPECT_EQ(c.spec.parameters.first().name, c.parameter);
        // The scan takes a single value; the three tools that change something take a list.
        EXPECT_EQ(c.spec.parameters.first().isList, c.spec.name != "scan_storage");
        EXPECT_EQ(c.spec.cues.size(), c.cues) << c.name;
    }
    // The options clean_storage offers have to be the ids of cleanWholeRules(), in the same order,
    // since comparing string lists is order-sensitive. A category offered without such a rule, or
    // the reverse, fails here.
    QStringList clearable;
    for (const Rule &rule : StorageTools::cleanWholeRules(RuleTable::builtIn()))
        clearable << rule.id;
    EXPECT_EQ(clean.parameters.first().options, clearable);
    EXPECT_EQ(clean.exclusions.size(), 48);
    // The clearable rules enter the expected count by themselves; the fixed 27 has to be edited
    // when the rest of the list changes.
    EXPECT_EQ(clean.subjects.size(), clearable.size() + 27);
    EXPECT_EQ(clean.subjects.first(), RuleTable::builtIn().rule(clearable.first())->title.toLower());
    EXPECT_TRUE(scan.subjects.contains("old installers and disk images"));
    // Documents has a rule in the table, as the refusals in the next test show, yet it is not a
    // subject of the scan tool.
    EXPECT_FALSE(scan.subjects.contains("documents"));

    // Scan and clean together set the first flag and leave the other two false. The full tool list
    // gives StorageTools::all, which a run test below checks.
    EXPECT_EQ(StorageTools::abilities({ scan, clean }), (StorageAbilities { true, false, false }));
    EXPECT_EQ(StorageTools::abilities({}), StorageTools::none);
}

// Calls the argument checks directly, with no scanner and no home folder. What is compared is the
// sentence a wrong call gets back, including its advice on what to do next.
TEST(StorageTools, ChecksTheCallsArguments)
{
    const ToolSpec clean = CleanStorageTool::standardSpec();
    const ToolSpec aside = SetAsideStorageTool::standardSpec();
    const RuleTable &table = RuleTable::builtIn();
    // Gives the accepted ids joined by commas, or the failure as text, so good and bad calls fit
    // in one table.
    const auto categories = [&](const char *tool, JSONValue::Object arguments) {
        const auto result = StorageTools::categories(tool, arguments, clean, table);
        return result ? result->join(',') : failureOf(result);
    };
    // Read from the spec, so the expected sentences that list the freeable categories follow the
    // rule table when it changes.
    const QString freeable = clean.parameters.first().options.join(", ");
    struct Case {
        const char *tool;
        JSONValue::Object arguments;
        QString expected;
    };
    // Spaces, hyphens and capitals do not matter in an id, empty entries are dropped and repeats
    // merge: "pip cache, pip_cache,, pip-cache" becomes the single id pip_cache. A list and a
    // comma-separated text are both accepted, but a number is not, alone or inside a list. Of two
    // unknown arguments, "beta" then "alpha", the message names "alpha". One bad entry fails the
    // whole call, and with "old_installers, nope" the first one decides the answer: a refusal, not
    // notFound.
    const QList<Case> cases {
        { "scan_storage",
          { { "categories", "pip_cache" } },
          "invalid: This call is for scan_storage, not clean_storage." },
        { "clean_storage",
          { { "zeta", 1 }, { "categories", "pip_cache" } },
          "invalid: clean_storage has no argument named \"zeta\". Its arguments are: categories." },
        { "clean_storage",
          { { "beta", 1 }, { "alpha", 1 } },
          "invalid: clean_storage has no argument named \"alpha\". Its arguments are: categories." },
        { "clean_storage", { { "categories", "pip cache, pip_cache,, pip-cache" } }, "pip_cache" },
        { "clean_storage",
          { { "categories", JSONValue::array({ "PIP CACHE", "npm_cache" }) } },
          "pip_cache,npm_cache" },
        { "clean_storage",
          { { "categories", 7 } },
          "invalid: clean_storage needs categories: category ids from scan_storage, e.g. gradle_caches. The "
          "categories that can be freed are: "
              + freeable + "." },
        { "clean_storage",
          { { "categories", JSONValue::array({ 7 }) } },
          "invalid: clean_storage: every entry of categories must be text, e.g. gradle_caches." },
        { "clean_storage",
          { { "categories", "nope" } },
          "notFound: \"nope\" is not a storage category. The categories that can be freed are: " + freeable
              + ". Run scan_storage to see what each holds." },
        { "clean_storage",
          { { "categories", "old_installers, nope" } },
          "refused: Old installers and disk images are never taken as a whole category: nothing rebuilds "
          "them. Show "
          "the user the items scan_storage lists, and pass the ids of the ones the user chooses to "
          "set_aside_storage." },
        { "clean_storage",
          { { "categories", "documents" } },
          "refused: Orvane does not delete Documents. It is the user's own data: Orvane shows its size and "
          "never "
          "deletes it. Tell the user; do not try another way of deleting it." },
        { "clean_storage",
          { { "categories", "apple_caches" } },
          "refused: Orvane does not delete caches of the system. The system looks after it and Orvane never "
          "touches "
          "it. Tell "
          "the user; do not try another way of deleting it." },
    };
    for (const Case &c : cases)
        EXPECT_EQ(categories(c.tool, c.arguments), c.expected) << c.expected.toStdString();

    struct IdCase {
        QStringList ids;
        QString expected;
    };
    // An item id is a category id, a colon and a code. Only the category is judged here: no scan
    // is passed in, so two made-up codes under old_installers are accepted and come back as that
    // one category. An id with no colon and one with an unknown category get the same notFound. A
    // known category that is not handled item by item is refused, and clean_storage is suggested
    // for pip_cache but not for documents, which it would refuse as well.
    const QList<IdCase> ids {
        { { "old_installers:3fa9c2", "old_installers:000001" }, "old_installers" },
        { { "old_installers" },
          "notFound: \"old_installers\" is not an item id. Run scan_storage: it lists the items that can be "
          "set "
          "aside, each with its id." },
        { { "nope:1" },
          "notFound: \"nope:1\" is not an item id. Run scan_storage: it lists the items that can be "
          "set aside, each with its id." },
        { { "pip_cache:123456" },
          "refused: pip cache is not set aside item by item. It is cleared as a whole category, with "
          "clean_storage." },
        { { "documents:123456" },
          "refused: Documents is not set aside item by item. Orvane never deletes it." },
    };
    for (const IdCase &c : ids) {
        const auto result = StorageTools::itemIDs(c.ids, table);
        // The row that succeeds holds one category, so the order in which values() lists them
        // cannot matter.
        EXPECT_EQ(result ? QStringList(result->values()).join(',') : failureOf(result), c.expected);
    }
    // Entries are trimmed and repeats dropped, with the first appearance setting the order.
    // Nothing is looked up at this stage: "a" is no category, and "a:1" still passes.
    const auto listed = StorageTools::textList("set_aside_storage", { { "items", " a:1 ,b:2, a:1 " } },
                                               "items", aside, "old_installers:3fa9c2");
    EXPECT_EQ(*listed, (QStringList { "a:1", "b:2" }));
}

TEST(StorageTools, WordsOfTheResults)
{
    using Pairs = QList<std::pair<QString, QString>>;
    EXPECT_EQ(StorageTools::leftAloneText({}), "");
    EXPECT_EQ(StorageTools::leftAloneText(Pairs { { "a", "x" }, { "b", "y" }, { "c", "z" } }),
              "a (x), b (y), c (z)");
    // At most three items are named and the others are counted, so the fourth turns into "1 more".
    EXPECT_EQ(StorageTools::leftAloneText(Pairs { { "a", "x" }, { "b", "y" }, { "c", "z" }, { "d", "w" } }),
              "a (x), b (y), c (z) and 1 more.");
    const RuleTable &table = RuleTable::builtIn();
    // There are three forms: everything comes back, nothing does, or a mixture that names what is
    // lost. pip_cache and npm_cache give the first.
    EXPECT_EQ(StorageTools::comesBackSentence({ "pip_cache", "npm_cache" }, table),
              "The apps and tools that own it make it again when they need it.");
    // An id missing from the table does not turn the sentence into the mixed form.
    EXPECT_EQ(StorageTools::comesBackSentence({ "crash_reports", "unknown" }, table),
              "It does not come back.");
    EXPECT_EQ(StorageTools::comesBackSentence({ "pip_cache", "crash_reports" }, table),
              "Crash reports do not come back; the rest is made again when needed.");
    // The verb follows the title: "Crash reports do not" above, "Saved app state does not" here.
    EXPECT_EQ(StorageTools::comesBackSentence({ "pip_cache", "saved_app_state" }, table),
              "Saved app state does not come back; the rest is made again when needed.");
    // An unknown id stands in for its own title, and the last name is joined with "and".
    EXPECT_EQ(StorageTools::categoryNames({ "pip_cache", "crash_reports", "mystery" }, table),
              "pip cache, crash reports and mystery");
    struct Lag {
        qint64 freed;
        std::optional<qint64> measured;
        bool note;
    };
    // The rows sit around a gap of 1,000,000,000 bytes between what was freed and what the disk
    // shows. 2,000,000,000 less 999,999,999 leaves 1,000,000,001, which gets a note; a gap of
    // exactly 1,000,000,000 does not, nor does one of 999,999,999. With no measurement there is
    // nothing to compare, so there is no note.
    for (const Lag &c :
         { Lag { 2'000'000'000, 999'999'999, true }, Lag { 2'000'000'000, 1'000'000'000, false },
           Lag { 999'999'999, 0, false }, Lag { 2'000'000'000, std::nullopt, false } })
        EXPECT_EQ(StorageTools::diskLagNote(c.freed, c.measured).has_value(), c.note) << c.freed;
    // The measured 999,999,999 bytes are rounded to "1 GB" in the sentence.
    EXPECT_EQ(*StorageTools::diskLagNote(2'000'000'000, 999'999'999),
              "The disk shows 1 GB more free space so far. The rest returns when the system lets go of it: a "
              "snapshot, "
              "or a program that still has a deleted file open, can hold it for a while.");

    using K = CleanRefusal::Kind;
    using F = ToolFailure::Kind;
    // An id that does not exist becomes notFound, a category whose rule forbids the action becomes
    // refused, and a scan, plan or holding folder that can no longer be relied on becomes
    // precondition. The message has to pass through unchanged.
    const std::pair<K, F> kinds[] = { { K::unknownCategory, F::notFound },
                                      { K::neverFreed, F::refused },
                                      { K::itemByItem, F::refused },
                                      { K::unknownItem, F::notFound },
                                      { K::changedSinceScan, F::precondition },
                                      { K::staleScan, F::precondition },
                                      { K::stalePlan, F::precondition },
                                      { K::holdingUnusable, F::precondition } };
    for (const auto &[refusal, failure] : kinds)
        EXPECT_EQ(StorageTools::toolFailure(CleanRefusal { refusal, "Said." }),
                  (ToolFailure { failure, "Said." }));
    // Names are matched exactly, capitals included, and an unknown name gives nullopt rather than
    // a default value.
    EXPECT_EQ(fromString<CleanRefusal::Kind>(u"staleScan"), K::staleScan);
    EXPECT_EQ(fromString<CleanRefusal::Kind>(u"StaleScan"), std::nullopt);
    EXPECT_EQ(fromString<CleanPlan::Action>(u"hold"), CleanPlan::Action::hold);
    EXPECT_EQ(fromString<CleanPlan::Action>(u"Hold"), std::nullopt);
}

TEST(StorageTools, ReachAndWhatEachToolVouchesFor)
{
    CleaningHome c;
    // Only folders are made. Tool.dmg is not created in this test, so reach() has to judge by the
    // path and the rules, not by finding a file.
    c.home.folder("Library/Caches/pip").folder("Downloads").folder("Documents");
    ASSERT_TRUE(c.home.ok());
    const Scope scope = c.scope();
    const RuleTable &table = RuleTable::builtIn();
    struct Case {
        QString path;
        StorageReach reach;
    };
    // Place decides, not the kind of file: Tool.dmg is holdable in Downloads, held under the
    // holding folder and outside at the top of the home. Being in Library/Caches is not enough
    // either: the pip folder is removable, while com.apple.Safari beside it is outside.
    const QList<Case> cases {
        { c.home.path("Library/Caches/pip"), StorageReach::removable },
        { c.home.path("Downloads/Tool.dmg"), StorageReach::holdable },
        { c.holding() + "/Storage/P/S/Downloads/Tool.dmg", StorageReach::held },
        { c.home.path("Tool.dmg"), StorageReach::outside },
        { c.home.path("Library/Caches/com.apple.Safari"), StorageReach::outside },
        { c.home.path("Documents/a.txt"), StorageReach::outside },
        { "/etc/passwd", StorageReach::outside },
    };
    for (const Case &test : cases)
        EXPECT_EQ(StorageTools::reach(test.path, scope, table), test.reach) << test.path.toStdString();

    // In a move, `from` is where the item was and `path` is where it went.
    const auto moved = [](const QString &from, const QString &to) {
        Change change;
        change.kind = Change::Kind::moved;
        change.from = from;
        change.path = to;
        return change;
    };
    Change deleted;
    deleted.kind = Change::Kind::deleted;
    deleted.path = c.home.path("Library/Caches/pip");
    const Change aside
        = moved(c.home.path("Downloads/Tool.dmg"), c.holding() + "/Storage/P/S/Downloads/Tool.dmg");
    // The same two ends as `aside`, swapped. Both have the kind moved, so a tool can only tell
    // them apart by their direction.
    const Change back
        = moved(c.holding() + "/Storage/P/S/Downloads/Tool.dmg", c.home.path("Downloads/Tool.dmg"));
    // Copied from `deleted`, so the kind stays deleted and only the path differs. The different
    // verdict therefore comes from the place alone.
    Change modifiedDocument = deleted;
    modifiedDocument.path = c.home.path("Documents/a.txt");
    const auto scanner = c.scanner();
    const CleanStorageTool clean(scanner, c.cleaner());
    const SetAsideStorageTool setAside(scanner, c.cleaner());
    const PutBackStorageTool putBack(scanner, c.cleaner());
    struct Covers {
        const Change &change;
        bool clean;
        bool aside;
        bool back;
    };
    // Each change a storage tool may make is covered by exactly one tool, and the deleted document
    // by none. A tool that vouched for another's change would fail its row.
    for (const Covers &test :
         { Covers { deleted, true, false, false }, Covers { aside, false, true, false },
           Covers { back, false, false, true }, Covers { modifiedDocument, false, false, false } }) {
        EXPECT_EQ(clean.covers(test.change, scope), test.clean) << test.change.path.toStdString();
        EXPECT_EQ(setAside.covers(test.change, scope), test.aside) << test.change.path.toStdString();
        EXPECT_EQ(putBack.covers(test.change, scope), test.back) << test.change.path.toStdString();
    }
    // withinReach() names no tool: it accepts a move into the holding folder and turns down the
    // document.
    EXPECT_TRUE(StorageTools::withinReach(aside, scope));
    EXPECT_FALSE(StorageTools::withinReach(modifiedDocument, scope));
}

// Gives each test a new home with one cache that can be cleared whole, one item that can be set
// aside, and a letter that no tool should touch.
class StorageToolRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes are not repeated in the expectations. Tests take the byte count from the
        // reported change and format it with byteCountText().
        c.home.file("Library/Caches/pip/http/a", QByteArray(50'000, 'p'))
            .file("Downloads/Tool.dmg", QByteArray(40'000, 'i'))
            .file("Documents/letter.txt", QByteArray(500, 'l'));
        ASSERT_TRUE(c.home.ok()) << c.home.errorText().toStdString();
        scanner = c.scanner();
        const auto list = StorageTools::tools(scanner, c.cleaner());
        // The casts below rely on the order scan, clean, set aside, put back. A fatal failure in
        // SetUp() keeps the test body from running, so the tests can use the four pointers without
        // checking them.
        ASSERT_EQ(list.size(), 4);
        scan = std::dynamic_pointer_cast<ScanStorageTool>(list[0]);
        clean = std::dynamic_pointer_cast<CleanStorageTool>(list[1]);
        aside = std::dynamic_pointer_cast<SetAsideStorageTool>(list[2]);
        back = std::dynamic_pointer_cast<PutBackStorageTool>(list[3]);
        ASSERT_TRUE(scan && clean && aside && back);
        // One run id serves the whole test, because a clean is tied to the preview made in the
        // same run.
        context.run = QUuid::createUuid();
        context.scope = c.scope();
    }

    // Declared first, so it is destroyed last, after the scanner and the tools made from it.
    CleaningHome c;
    std::shared_ptr<StorageScanner> scanner;
    std::shared_ptr<ScanStorageTool> scan;
    std::shared_ptr<CleanStorageTool> clean;
    std::shared_ptr<SetAsideStorageTool> aside;
    std::shared_ptr<PutBackStorageTool> back;
    ToolContext context;
};

TEST_F(StorageToolRuns, AStoppedRunEndsEveryStorageToolAsCancelled)
{
    const ToolCall cleanCall = call("clean_storage", { { "categories", "pip_cache" } });
    // The preview has to succeed before the flag is set. Otherwise the run below might end for
    // want of a preview and prove nothing about cancelling.
    ASSERT_TRUE(QCoro::waitFor(clean->plan(cleanCall, context)).hasValue());
    const QStringList before = c.tree();
    // The run is stopped after the preview: carrying the plan out deletes nothing.
    const CancellationFlag stopped;
    // The context gets a copy, and the original is cancelled afterwards. This works only because
    // copies of a flag share one state.
    context.cancel = stopped;
    stopped.cancel();
    EXPECT_EQ(failureOf(QCoro::waitFor(clean->run(cleanCall, context))), "cancelled");
    // The ids old_installers:1 and held:1 match nothing in this home. Both plan() and run() must
    // still say "cancelled", so the flag has to win over any complaint about the arguments.
    const QList<std::pair<std::shared_ptr<Tool>, ToolCall>> calls {
        { scan, call("scan_storage", { { "everything", true } }) },
        { clean, cleanCall },
        { aside, call("set_aside_storage", { { "items", "old_installers:1" } }) },
        { back, call("put_back_storage", { { "items", "held:1" } }) },
    };
    for (const auto &[tool, toolCall] : calls) {
        EXPECT_EQ(failureOf(QCoro::waitFor(tool->plan(toolCall, context))), "cancelled")
            << toolCall.tool.toStdString();
        EXPECT_EQ(failureOf(QCoro::waitFor(tool->run(toolCall, context))), "cancelled")
            << toolCall.tool.toStdString();
    }
    EXPECT_EQ(c.tree(), before);
}

TEST_F(StorageToolRuns, CleanDeletesWhatItsPreviewShowed)
{
    EXPECT_EQ(scan->abilities(), StorageTools::all);
    const ToolCall cleanCall = call("clean_storage", { { "categories", "pip_cache" } });
    const QStringList before = c.tree();
    const auto planned = QCoro::waitFor(clean->plan(cleanCall, context));
    ASSERT_TRUE(planned.hasValue()) << failureOf(planned).toStdString();
    ASSERT_EQ(planned->size(), 1);
    // Points into `planned`, which lives to the end of the test, so the previewed size can be
    // compared with the size freed later.
    const Change &preview = planned->first();
    EXPECT_EQ(preview.kind, Change::Kind::deleted);
    EXPECT_EQ(preview.path, c.home.path("Library/Caches/pip"));
    const QString size = byteCountText(qint64(*preview.bytes));
    EXPECT_EQ(preview.summary,
              "Delete Library/Caches/pip from pip cache for good (" + size
                  + "), which pip downloads again on the next install");
    // Planning must leave the tree as it was.
    EXPECT_EQ(c.tree(), before);

    // Another tool list has a shelf of its own: its clean tool finds nothing to carry out.
    const auto otherList = StorageTools::changingTools(scanner, c.cleaner());
    // changingTools() leaves the scan out, so its first tool is the clean one. It gets the same
    // scanner, call and context, and runs while the folder is still there, so the refusal comes
    // from the missing preview and not from a missing folder.
    const auto elsewhere = QCoro::waitFor(otherList.first()->run(cleanCall, context));
    EXPECT_EQ(failureOf(elsewhere),
              "precondition: clean_storage deletes only what its preview showed in this run, "
              "and nothing was previewed. Nothing was touched.");

    const auto ran = QCoro::waitFor(clean->run(cleanCall, context));
    ASSERT_TRUE(ran.hasValue()) << failureOf(ran).toStdString();
    EXPECT_EQ(ran->digest,
              "Freed " + size + ": pip cache " + size
                  + ". The apps and tools that own it make it again when they need it. This cannot be "
                    "undone.");
    EXPECT_EQ(*ran->detail,
              "Deleted Library/Caches/pip (" + size
                  + ").\npip cache: " + RuleTable::builtIn().rule("pip_cache")->explanation);
    EXPECT_EQ(ran->data->member("removedCount")->intValue(), 1);
    EXPECT_EQ(ran->data->member("freedBytes")->intValue(), qint64(*preview.bytes));
    // A clean deletes for good, so there is no undo to offer.
    EXPECT_TRUE(ran->undo.isEmpty());
    ASSERT_EQ(ran->changes.size(), 1);
    EXPECT_TRUE(clean->covers(ran->changes.first(), context.scope));
    // Comparing the whole tree also shows that the letter and the installer are still in place.
    EXPECT_EQ(c.tree(), CleaningHome::without(before, { "Library/Caches/pip" }));
    // The refused run of the other list used this same scanner and came first, so a count of 1
    // means only the real deletion was noted.
    EXPECT_EQ(scanner->changes(), 1);

    // A preview serves one run: the same call again has to fail. Only the failure is checked here,
    // not its sentence.
    const auto twice = QCoro::waitFor(clean->run(cleanCall, context));
    EXPECT_EQ(twice.hasValue(), false);
}

// Follows one item all the way round. The scan gives its item id, setting it aside moves it, a new
// scan gives it a held id, and putting it back needs that second id. Each step uses a value read
// from the step before.
TEST_F(StorageToolRuns, SetsAsideListsAndPutsBackByTheHeldID)
{
    const QStringList before = c.tree();
    const auto scanned = QCoro::waitFor(scan->run(call("scan_storage", {}), context));
    ASSERT_TRUE(scanned.hasValue()) << failureOf(scanned).toStdString();
    const auto items = scanned->data->member("setAsideItems")->arrayValue();
    ASSERT_TRUE(items && items->size() == 1);
    // Read from the scan rather than typed in, because the code after the colon is generated.
    const QString id = *items->first().member("id")->stringValue();
    ASSERT_TRUE(id.startsWith("old_installers:"));

    const ToolCall asideCall = call("set_aside_storage", { { "items", id } });
    const auto planned = QCoro::waitFor(aside->plan(asideCall, context));
    ASSERT_TRUE(planned.hasValue()) << failureOf(planned).toStdString();
    ASSERT_EQ(planned->size(), 1);
    // The holding folder mirrors the item's place in the home, so Downloads/Tool.dmg keeps its
    // folder name there.
    EXPECT_EQ(planned->first().path, c.storage() + "/Downloads/Tool.dmg");
    EXPECT_EQ(planned->first().from, c.home.path("Downloads/Tool.dmg"));
    const auto ran = QCoro::waitFor(aside->run(asideCall, context));
    ASSERT_TRUE(ran.hasValue()) << failureOf(ran).toStdString();
    const QString size = byteCountText(qint64(*ran->changes.first().bytes));
    EXPECT_EQ(ran->digest,
              "Set aside 1 item (" + size
                  + ") in Orvane's holding folder. It still takes up its space "
                    "there, so no space was freed. Undo or put_back_storage puts "
                    "it back; Orvane never deletes it.");
    // One undo step for the one item moved.
    EXPECT_EQ(ran->undo.size(), 1);
    EXPECT_EQ(ran->data->member("holding")->stringValue(), c.storage());
    EXPECT_TRUE(aside->covers(ran->changes.first(), context.scope));
    EXPECT_FALSE(QFile::exists(c.home.path("Downloads/Tool.dmg")));

    // A new scan lists the held item by its "held:" id, and put_back_storage brings it back by that id.
    const auto after = QCoro::waitFor(scan->run(call("scan_storage", { { "everything", "No" } }), context));
    ASSERT_TRUE(after.hasValue());
    const auto held = after->data->member("held")->arrayValue();
    ASSERT_TRUE(held && held->size() == 1);
    const QString heldID = *held->first().member("id")->stringValue();
    EXPECT_TRUE(heldID.startsWith("held:"));
    EXPECT_TRUE(after->detail->contains(heldID));
    EXPECT_EQ(held->first().member("original")->stringValue(), c.home.path("Downloads/Tool.dmg"));

    // A wrong id is answered with the ids that would work, each followed by the item's name.
    const auto unknown
        = QCoro::waitFor(back->plan(call("put_back_storage", { { "items", "held:000000" } }), context));
    EXPECT_EQ(failureOf(unknown),
              "notFound: \"held:000000\" is not the id of an item Orvane set aside. The held items "
              "are: "
                  + heldID + " (Tool.dmg).");
    // The held id is given twice on purpose. It counts once, as the restoredCount of 1 below
    // shows.
    const ToolCall backCall = call("put_back_storage", { { "items", QString(heldID + "," + heldID) } });
    const auto previewed = QCoro::waitFor(back->plan(backCall, context));
    ASSERT_TRUE(previewed.hasValue()) << failureOf(previewed).toStdString();
    EXPECT_EQ(previewed->first().summary,
              "Put Tool.dmg back in old installers and disk images (" + size + ")");
    const auto returned = QCoro::waitFor(back->run(backCall, context));
    ASSERT_TRUE(returned.hasValue()) << failureOf(returned).toStdString();
    EXPECT_EQ(returned->digest, "Put 1 item back where it was.");
    EXPECT_EQ(returned->data->member("restoredCount")->intValue(), 1);
    EXPECT_TRUE(back->covers(returned->changes.first(), context.scope));
    // The home ends as it began, except that the Storage folder inside the holding folder stays
    // behind, empty. The lists are compared in order, so the added entry has to be sorted into
    // place.
    QStringList expected = before;
    expected << ".orvane-quon/Holding/Storage/";
    expected.sort();
    EXPECT_EQ(c.tree(), expected);

    // Once the item is back its held id is no longer valid, and with nothing held the message says
    // so instead of listing ids.
    const auto nothing = QCoro::waitFor(back->plan(backCall, context));
    EXPECT_EQ(failureOf(nothing),
              "notFound: \"" + heldID
                  + "\" is not the id of an item Orvane set aside. Orvane is "
                    "keeping nothing set aside.");
}

TEST_F(StorageToolRuns, ReadsTheScanArgumentAndStopsWhenCancelled)
{
    struct Case {
        JSONValue::Object arguments;
        QString expected;
    };
    // A missing or empty value means false, and the text "Yes" counts as true just as a real true
    // does. The number 1 is turned down rather than read as true.
    const QList<Case> cases {
        { {}, "false" },
        { { { "everything", "Yes" } }, "true" },
        { { { "everything", "" } }, "false" },
        { { { "everything", true } }, "true" },
        { { { "everything", 1 } }, "invalid: scan_storage: everything must be true or false." },
        { { { "deep", true } },
          "invalid: scan_storage has no argument named \"deep\". Its arguments are: everything." },
    };
    for (const Case &test : cases) {
        const auto read = scan->everything(call("scan_storage", test.arguments));
        EXPECT_EQ(read ? QString(*read ? "true" : "false") : failureOf(read), test.expected);
    }
    const auto full = QCoro::waitFor(scan->run(call("scan_storage", { { "everything", true } }), context));
    ASSERT_TRUE(full.hasValue());
    EXPECT_EQ(full->data->member("isEverything")->boolValue(), true);

    // This flag goes to the tool's constructor, while the one in the context stays unset, so a
    // tool has to heed its own flag as well as the context's.
    const CancellationFlag cancel;
    cancel.cancel();
    const QStringList before = c.tree();
    SetAsideStorageTool cancelled(scanner, c.cleaner(), cancel);
    const auto refused = QCoro::waitFor(
        cancelled.plan(call("set_aside_storage", { { "items", "old_installers:1" } }), context));
    // A stopped task is no failure of the tool: it ends as cancelled, with no sentence to show.
    EXPECT_EQ(failureOf(refused), "cancelled");
    EXPECT_EQ(c.tree(), before);
}

} // namespace
