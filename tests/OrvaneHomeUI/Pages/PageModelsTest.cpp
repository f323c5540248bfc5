/*
 * Drives the file search, duplicates and sources page models over a library whose calls stay open
 * until the test releases them, so the test decides in which order answers arrive. A typical test
 * starts a load or search, releases the recorded call by its index with a made-up answer, waits in
 * test::settle until the model shows it, and then checks header lines, choices and requests. Where
 * an answer has to be ignored there is no change to wait for, so test::drain stands in for settle.
 * Texts with numbers are checked under a fixed locale, because separators and decimal marks follow
 * it.
 */
#include "HeldLibrary.h"
#include "OrvaneHomeUI/Pages/DuplicatesModel.h"
#include "OrvaneHomeUI/Search/FileSearchModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

using test::file;
using test::HeldLibrary;

// Builds an answer that lists `shown` files of 100 bytes out of `total` found. Names count down
// from n999, so the given order, which stands for the library's ranking, is the reverse of the
// order by name: answer(3, 3) lists n999, n998, n997. That lets a test tell a sorted list from an
// untouched one.
SearchResult answer(int shown, qint64 total, const QString &folder = QStringLiteral("/s"))
{
    SearchResult result;
    for (int i = 0; i < shown; ++i)
        result.items.append(file(QStringLiteral("%1/n%2").arg(folder).arg(999 - i), 100));
    result.total = total;
    return result;
}

TEST(FileSearchModelTest, HeaderLinesByOrderAndCount)
{
    const test::DefaultLocale locale(test::english());
    auto library = std::make_shared<HeldLibrary>();
    FileSearchModel model(QStringLiteral("taxes"), library, ViewMemory::inMemory());
    EXPECT_EQ(model.layout(), FileLayout::list);
    EXPECT_EQ(model.order(), FileOrder::bestMatch);
    // Before the first answer there is no header at all, rather than one that counts zero files.
    EXPECT_EQ(model.headerLine(), std::nullopt);
    model.search();
    EXPECT_TRUE(model.isSearching());
    library->searchCalls[0].release(answer(200, 500));
    ASSERT_TRUE(test::settle([&] { return model.hasResult(); }));
    EXPECT_FALSE(model.isSearching());
    // With 500 found and 200 listed, the line has to say which 200 these are. They are the best
    // ones only while the ranking is the order; sorted by name they are just 200 of them.
    EXPECT_EQ(model.headerLine(), QStringLiteral("500 files · showing the best 200"));
    model.setOrder(FileOrder::byName);
    EXPECT_EQ(model.headerLine(), QStringLiteral("500 files · showing 200 of them"));
    // 200 names counting down from n999 end at n800, which comes first by name.
    EXPECT_EQ(model.items().first().path, QStringLiteral("/s/n800")); // sorted away from the ranking
    model.setOrder(FileOrder::bestMatch);
    EXPECT_EQ(model.items(), answer(200, 500).items); // the library's ranking exactly

    model.search();
    library->searchCalls[1].release(answer(3, 3));
    // Waits on the number of items, because hasResult() is already true from the first answer and
    // would end the wait at once.
    ASSERT_TRUE(test::settle([&] { return model.items().size() == 3; }));
    // Nothing is left out now, so the line gives the size of the listed files instead: 3 × 100
    // bytes.
    EXPECT_EQ(model.headerLine(), QStringLiteral("3 files · 300 bytes"));
}

TEST(FileSearchModelTest, ReadingLines)
{
    const test::DefaultLocale locale(test::english());
    // Below 1000 ms the time is given in whole milliseconds, from 1000 on in seconds with one
    // decimal, so 12345 becomes 12.3 s. A negative time reads as 0 ms.
    const std::tuple<DecisionRecord::Source, qint64, const char *> cases[] = {
        { DecisionRecord::Source::rule, 12, "Read by rules in 12 ms" },
        { DecisionRecord::Source::rule, 999, "Read by rules in 999 ms" },
        { DecisionRecord::Source::rule, 1000, "Read by rules in 1.0 s" },
        { DecisionRecord::Source::rule, -5, "Read by rules in 0 ms" },
        { DecisionRecord::Source::model, 1400, "Read by the agent’s model on this computer in 1.4 s" },
        { DecisionRecord::Source::rule, 12345, "Read by rules in 12.3 s" },
    };
    for (const auto &[source, ms, line] : cases) {
        ParsedSearch parsed;
        parsed.source = source;
        parsed.milliseconds = ms;
        EXPECT_EQ(FileSearchModel::readingLine(parsed), QString::fromUtf8(line));
    }
    // Takes over from the English locale above, so the same 1400 ms now gets a decimal comma. The
    // source is left at its default, which reads as rules.
    const test::DefaultLocale german(test::german());
    ParsedSearch slow;
    slow.milliseconds = 1400;
    EXPECT_EQ(FileSearchModel::readingLine(slow), QStringLiteral("Read by rules in 1,4 s"));
}

TEST(FileSearchModelTest, StaleCancelledAndPendingAnswers)
{
    auto library = std::make_shared<HeldLibrary>();
    FileSearchModel model(QStringLiteral("x"), library, ViewMemory::inMemory());
    // Asked for before any file is listed, so the choice has to wait for the first answer that is
    // accepted. Of the two paths the one that answer lists becomes chosen, and the other is
    // dropped.
    model.reveal({ QStringLiteral("/new/n999"), QStringLiteral("/nowhere") });
    model.search();
    model.search();
    // The second search is answered first, while the first one is still out.
    library->searchCalls[1].release(answer(2, 2, QStringLiteral("/new")));
    ASSERT_TRUE(test::settle([&] { return model.hasResult(); }));
    EXPECT_EQ(model.selection().ids, QSet<QString> { "/new/n999" });
    EXPECT_EQ(model.selection().reveals, 1);
    library->searchCalls[0].release(answer(5, 5, QStringLiteral("/old"))); // slower and older: dropped
    test::drain();
    EXPECT_EQ(model.items(), answer(2, 2, QStringLiteral("/new")).items);
    EXPECT_FALSE(model.isSearching());

    CancellationFlag task;
    // The flag is cancelled after the search has started but before its answer is released. The
    // answer then ends the searching state and changes nothing else: the two files and the choice
    // from the earlier search stay.
    model.search(task);
    task.cancel();
    library->searchCalls[2].release(answer(1, 1, QStringLiteral("/late")));
    ASSERT_TRUE(test::settle([&] { return !model.isSearching(); }));
    EXPECT_EQ(model.items().size(), 2);
    EXPECT_EQ(model.selection().ids, QSet<QString> { "/new/n999" });
}

TEST(FileSearchModelTest, EverySearchPageSharesItsSettings)
{
    // Both models get the same memory but different sentences. The second one starts with the
    // first one's layout, order and tile size, so these are kept for search pages as a whole and
    // not for each sentence.
    auto library = std::make_shared<HeldLibrary>();
    auto memory = ViewMemory::inMemory();
    FileSearchModel first(QStringLiteral("a"), library, memory);
    first.setLayout(FileLayout::grid);
    first.setOrder(FileOrder::largest);
    first.setTileSize(232);
    EXPECT_EQ(first.tileSize(), 224);
    // Empties the stored entry while the model still holds 224. If the next call skipped the write
    // because its snapped size equals the held one, the entry would stay empty.
    memory->write(QVariant(), QStringLiteral("OrvaneHome.tileSize.search"));
    first.setTileSize(230); // snaps to the held size, but was not snapped: written again
    EXPECT_EQ(memory->read(QStringLiteral("OrvaneHome.tileSize.search")).toDouble(), 224);
    FileSearchModel second(QStringLiteral("b"), library, memory);
    EXPECT_EQ(second.layout(), FileLayout::grid);
    EXPECT_EQ(second.order(), FileOrder::largest);
    EXPECT_EQ(second.tileSize(), 224);
}

// ---- duplicates -----------------------------------------------------------------------------------

DuplicateGroup group(const QString &fingerprint, const QStringList &paths, qint64 size = 1000)
{
    // Each copy gets the group's size, so a group's extra copies take up (copies − 1) × size.
    DuplicateGroup made { fingerprint, size, {} };
    for (const QString &path : paths)
        made.items.append(file(path, size));
    return made;
}

// A duplicates model together with the library it asks. The library is declared first because
// members are initialised in that order and the model's construction uses it. Leaving out the
// reach puts no folder limit on what may be deleted.
struct Duplicates {
    std::shared_ptr<HeldLibrary> library = std::make_shared<HeldLibrary>();
    std::unique_ptr<DuplicatesModel> model;

    explicit Duplicates(std::optional<QStringList> reach = std::nullopt)
        : model(std::make_unique<DuplicatesModel>(library, 500, std::move(reach)))
    {
    }
    // Runs one load from the call to its answer. It releases the latest recorded call, so it can
    // be used again on the same model. A failed ASSERT here leaves this helper only, and the
    // calling test goes on.
    void load(QList<DuplicateGroup> groups, bool complete = true)
    {
        model->load(false);
        library->duplicateCalls.last().release({ std::move(groups), complete });
        ASSERT_TRUE(test::settle([&] { return !model->isLoading(); }));
    }
};

TEST(DuplicatesModelTest, RequestSentenceKeeperFirstAndReach)
{
    const test::DefaultLocale locale(test::english());
    Duplicates d({ { QStringLiteral("/h/in/") } });
    d.load({ group("f1", { "/h/in/a1", "/h/in/a2", "/h/out/a3" }), group("f2", { "/h/in/b1", "/h/in/b2" }),
             group("f3", { "/h/in/c1", "/h/in/c2" }) });
    ASSERT_EQ(d.library->duplicateCalls[0].limit, 500);
    // Each group counts its copies less one: 2 + 1 + 1 = 4, at 1000 bytes each. The copy outside
    // the reach is counted too.
    EXPECT_EQ(d.model->headerLine(), QStringLiteral("4 extra copies in 3 files · 4 KB"));
    const FileItem a2 = d.model->groups()->at(0).items[1];
    // Makes a2 the kept copy of f1 in place of a1. Group f2 gets no such choice and so keeps its
    // first copy, while f3 is left out of the request altogether.
    d.model->keep(a2, "f1", d.model->groups()->at(0).items);
    d.model->include(false, "f3");
    const auto request = d.model->request();
    ASSERT_TRUE(request);
    // a3 lies outside the reach: never deleted, though its group's keeper is kept.
    EXPECT_EQ(request->sentence,
              QStringLiteral(
                  "Delete these 2 extra copies of duplicate files. One copy of each stays where it is."));
    EXPECT_EQ(pathsOf(request->files), (QStringList { "/h/in/a1", "/h/in/b2" }));
    EXPECT_EQ(pathsOf(request->keep), (QStringList { "/h/in/a2", "/h/in/b1" }));
    EXPECT_EQ(request->keep, d.model->keepers());
    ASSERT_EQ(request->duplicates.size(), 2);
    // The chosen keeper moves to the front and the others follow in their old order. The copy
    // outside the reach is still named in the group, though not among the files to delete.
    EXPECT_EQ(pathsOf(request->duplicates[0].items), (QStringList { "/h/in/a2", "/h/in/a1", "/h/out/a3" }));
    EXPECT_EQ(d.model->freedBytes(), 3000);
    // The left-alone group still counts in the header line.
    EXPECT_EQ(d.model->headerLine(), QStringLiteral("4 extra copies in 3 files · 4 KB"));

    d.model->keep(d.model->groups()->at(0).items[0], "f1", d.model->groups()->at(0).items);
    EXPECT_TRUE(d.model->kept().isEmpty()); // the first copy is the default: no entry

    Duplicates one;
    // An incomplete answer adds "found so far" to the header but does not hold back the request.
    // The complete one loaded next takes the words away again.
    one.load({ group("g", { "/x/1", "/x/2" }) }, false);
    EXPECT_EQ(
        one.model->request()->sentence,
        QStringLiteral("Delete this 1 extra copy of duplicate files. One copy of each stays where it is."));
    EXPECT_EQ(one.model->headerLine(), QStringLiteral("1 extra copy in 1 file · 1 KB · found so far"));
    one.load({ group("g", { "/x/1", "/x/2" }) }, true);
    EXPECT_EQ(one.model->headerLine(), QStringLiteral("1 extra copy in 1 file · 1 KB"));

    // No copy lies within the reach, so there is no request at all, rather than one with an empty
    // list.
    Duplicates outside({ { QStringLiteral("/elsewhere") } });
    outside.load({ group("g", { "/x/1", "/x/2" }) });
    EXPECT_EQ(outside.model->request(), std::nullopt);
}

TEST(DuplicatesModelTest, RemovalsShrinkGroupsAndTidyChoices)
{
    QTemporaryDir home;
    // The temporary folder may itself be reached through a link, so its canonical path is used for
    // the paths in the groups.
    const QString real = QDir(home.path()).canonicalPath();
    ASSERT_TRUE(QDir(real).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/folder"), real + QStringLiteral("/link")));
    const QString in = real + QStringLiteral("/folder/");
    Duplicates d;
    d.load({ group("three", { in + "1", in + "2", in + "3" }), group("two", { in + "a", in + "b" }) });
    // Gives group "two" both a chosen keeper and a left-alone mark, so that the removal below has
    // both to clear.
    d.model->keep(d.model->groups()->at(1).items[1], "two", d.model->groups()->at(1).items);
    d.model->include(false, "two");
    QSignalSpy groups(d.model.get(), &DuplicatesModel::groupsChanged);
    d.model->takeAway({ QStringLiteral("/unrelated") });
    EXPECT_EQ(groups.count(), 0);
    // Named through the link, matched under the folder's real path.
    d.model->takeAway({ real + QStringLiteral("/link/2"), in + "a" });
    // Group "three" loses one copy and stays with two. Group "two" is down to a single copy, which
    // is no duplicate any more, so the group goes and takes its choices with it.
    ASSERT_EQ(d.model->groups()->size(), 1);
    EXPECT_EQ(pathsOf(d.model->groups()->at(0).items), (QStringList { in + "1", in + "3" }));
    EXPECT_TRUE(d.model->kept().isEmpty());
    EXPECT_TRUE(d.model->leftAlone().isEmpty());
}

TEST(DuplicatesModelTest, AStaleLoadNeverReplacesANewerOne)
{
    Duplicates d;
    d.model->load(false);
    d.model->load(true);
    EXPECT_TRUE(d.library->duplicateCalls[1].fresh);
    d.library->duplicateCalls[1].release({ { group("new", { "/1", "/2" }) }, true });
    ASSERT_TRUE(test::settle([&] { return d.model->hasGroups(); }));
    EXPECT_FALSE(d.model->isLoading());
    // The older answer differs in its fingerprint and is also incomplete, so accepting either part
    // of it would show below.
    d.library->duplicateCalls[0].release({ { group("old", { "/3", "/4" }) }, false });
    test::drain();
    EXPECT_EQ(d.model->groups()->at(0).fingerprint, QStringLiteral("new"));
    EXPECT_FALSE(d.model->isPartial());
}

TEST(SourcesModelTest, HeaderLineAndStaleAnswers)
{
    const test::DefaultLocale locale(test::english());
    auto library = std::make_shared<HeldLibrary>();
    SourcesModel model(library);
    model.load();
    model.load();
    EXPECT_EQ(library->sourceCalls[0].limit, 500);
    // The header adds up the places: 1200 + 4 files, and 3,000,000,000 + 100,000,000 bytes, which
    // is 3.1 GB in decimal units.
    library->sourceCalls[1].release(
        { { "web", "Web", 1200, 3000000000, {} }, { "mail", "Mail", 4, 100000000, {} } });
    ASSERT_TRUE(test::settle([&] { return model.hasGroups(); }));
    library->sourceCalls[0].release({});
    test::drain();
    EXPECT_EQ(model.headerLine(), QStringLiteral("1,204 files from 2 places · 3.1 GB"));

    SourcesModel empty(library);
    empty.load();
    // Index 2, because this model shares the library with the one above, whose two loads took 0
    // and 1. An empty answer still counts as loaded, but it gives no header line.
    library->sourceCalls[2].release({});
    ASSERT_TRUE(test::settle([&] { return empty.hasGroups(); }));
    EXPECT_EQ(empty.headerLine(), std::nullopt);
}

TEST(DuplicatesWordsTest, CardLinesAndTheOutsideNote)
{
    const test::DefaultLocale locale(test::english());
    // The group's own size is 0, so the sizes in the card lines can come only from the lengths of
    // its files.
    DuplicateGroup two { QStringLiteral("f2"),
                         0,
                         { file(QStringLiteral("/a/x"), 1000), file(QStringLiteral("/b/x"), 1000) } };
    DuplicateGroup three = two;
    three.items.append(file(QStringLiteral("/c/x"), 1000));
    // The first copy alone becomes 2000 bytes long, and the line takes its length for each copy:
    // two extra copies at 2 KB make 4 KB, although the other two files hold 1000 bytes each.
    three.items[0].length = 2000;
    struct Case {
        const char *name;
        DuplicateGroup group;
        bool included;
        QString line;
    };
    const Case cases[] = {
        { "two included", two, true, "2 copies · 1 KB each" },
        { "two left alone", two, false, "2 copies · 1 KB each · left alone" },
        { "three by the first copy's length", three, true, "3 copies · 2 KB each · 4 KB in extra copies" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DuplicatesModel::cardDetail(c.group, c.included, test::english()), c.line) << c.name;
    const QString folders = QStringLiteral("Desktop, Documents and Downloads");
    // With no copy outside there is no note, not a sentence about zero copies.
    EXPECT_EQ(DuplicatesModel::outsideNote(0, folders), QString());
    EXPECT_EQ(
        DuplicatesModel::outsideNote(1, folders),
        QStringLiteral("1 extra copy is outside Desktop, Documents and Downloads, so Orvane leaves it."));
    EXPECT_EQ(DuplicatesModel::outsideNote(1200, folders, test::english()),
              QStringLiteral(
                  "1,200 extra copies are outside Desktop, Documents and Downloads, so Orvane leaves them."));
}

} // namespace
} // namespace orvane::homeui
