// The files answer of a run: size phrases and the words of a request, count lines, durations, place
// lines (home as passed and as its real path), measured sizes and their cache, the answer made from a
// run over a small folder, and the trash line of a run that moved files to the Trash.
#include "OrvaneAgentUI/Panel/PanelFiles.h"

#include "OrvaneMachineUI/Runs/RunState.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::agentui;
using namespace orvane::machineui;

namespace {

// Fixed so that the expected texts, such as "1,200 files" and "1.4 s", don't depend on the
// machine's settings.
const QLocale panelFilesLocale(QLocale::English, QLocale::UnitedStates);
// The moment that ages are counted from: three days earlier reads "3 days ago" and one day earlier
// "yesterday", whatever the real date is.
const QDateTime panelFilesNow(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

// Creates the folders on the way and replaces an existing file, so a second call with 3000 bytes
// leaves 3000 and not 4000. A failed ASSERT returns from this helper only; the calling test goes
// on with the failure recorded.
void panelFilesWrite(const QString &path, qsizetype bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(QByteArray(bytes, 'x'));
}

// Builds an answered run with one file search step and one card of files. The tests alter a copy
// of it to break one condition at a time. A total of 0 stands for a card that claims no count
// beyond its files.
RunState panelFilesRun(const QString &request, QList<FilesFound::File> files, qint64 total = 0,
                       std::optional<int> milliseconds = std::nullopt,
                       std::optional<QString> digest = std::nullopt)
{
    RunState run(QUuid::createUuid(), request, panelFilesNow.addSecs(-60));
    RunState::Step step;
    step.index = 2;
    step.tool = QStringLiteral("find_files");
    step.milliseconds = milliseconds;
    step.digest = std::move(digest);
    run.steps = { step };
    // The card carries index 2, the same as the step above, which ties it to that step's duration
    // and digest.
    run.shown
        = { RunState::Shown { 2, RichResult::files(FilesFound { std::move(files), total, std::nullopt }) } };
    run.receipt = test::runTestReceipt(Outcome::answered);
    return run;
}

// The names in the order of the entries, so one comparison checks both the filter and the sorting.
QStringList panelFilesNames(const PanelFiles &answer)
{
    QStringList names;
    for (const auto &entry : answer.entries)
        names.append(entry.name);
    return names;
}

} // namespace

// Three readings of the same request: the size phrase for the header, whether it is about size,
// and whether removal may be offered. A request can be about size without a phrase, as in "free up
// some space".
TEST(PanelFilesTest, SizePhrasesAndTheWordsOfARequest)
{
    // A number needs a comparing word and a real unit: "at most 300k" gives "under 300 KB", but
    // the m of "10 miles" is no megabyte and "500dmg" is no size. Case is ignored, as in
    // "BIGGEST", while "spaces" and "older" don't count as "space" and "old". In this table each
    // request about size also invites removal, but "old installers" invites it without being about
    // size.
    const struct {
        QString request;
        std::optional<QString> phrase;
        bool aboutSize;
        bool invitesRemoval;
    } cases[] = {
        { "find files over 2gb", QStringLiteral("over 2 GB"), true, true },
        { "Larger than 1.5 megabytes", QStringLiteral("over 1.5 MB"), true, true },
        { "at most 300k", QStringLiteral("under 300 KB"), true, true },
        { "under 4 gigs please", QStringLiteral("under 4 GB"), true, true },
        { "exceeding 2 TB", QStringLiteral("over 2 TB"), true, true },
        { "more than 10 miles", std::nullopt, false, false },
        { "free up some space", std::nullopt, true, true },
        { "my BIGGEST videos", std::nullopt, true, true },
        { "old installers", std::nullopt, false, true },
        { "500dmg", std::nullopt, false, true },
        { "list my invoices", std::nullopt, false, false },
        { "spaces and older files", std::nullopt, false, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PanelFiles::sizePhrase(c.request), c.phrase) << qPrintable(c.request);
        EXPECT_EQ(PanelFiles::asksAboutSize(c.request), c.aboutSize) << qPrintable(c.request);
        EXPECT_EQ(PanelFiles::invitesRemoval(c.request), c.invitesRemoval) << qPrintable(c.request);
    }
}

TEST(PanelFilesTest, CountLinesAndDurations)
{
    // One row uses this as a quoted term: at 41 characters it is left out of the line, while "tax
    // 2023" stays.
    const QString longTerm(41, u'a');
    // The request's size phrase comes before the term quoted in the digest, so "files over 500 MB"
    // ignores “x”. A term that is empty, too long or never closed is dropped, and the plain count
    // remains. A count of one takes the singular.
    const struct {
        const char *name;
        qint64 count;
        QString request;
        std::optional<QString> digest;
        QString line;
    } lines[] = {
        { "one file", 1, "list invoices", std::nullopt, "1 file" },
        { "size phrase", 12, "files over 500 MB", QStringLiteral("Searched for “x”"),
          "12 files over 500 MB" },
        { "quoted term", 3, "find tax", QStringLiteral("Searched for “tax 2023” in Documents"),
          "3 files for “tax 2023”" },
        { "term too long", 3, "find", QStringLiteral("Searched for “") + longTerm + u'”', "3 files" },
        { "empty quotes", 3, "find", QStringLiteral("Searched for “” here"), "3 files" },
        { "no closing quote", 3, "find", QStringLiteral("Searched for “tax"), "3 files" },
        { "grouped count", 1200, "find", std::nullopt, "1,200 files" },
    };
    for (const auto &c : lines)
        EXPECT_EQ(PanelFiles::countLine(c.count, c.request, c.digest, panelFilesLocale), c.line) << c.name;

    // Zero is raised to 0.1 s. The choice between seconds and minutes is made before rounding, so
    // 59990 ms stays in seconds and reads "60.0 s", while 60000 ms is "1 min 0 s". From a minute
    // on, whole seconds are rounded: 90500 ms is 90.5 s, becomes 91 and reads "1 min 31 s".
    const struct {
        qint64 milliseconds;
        const char *text;
    } durations[] = { { 0, "0.1 s" },           { 1400, "1.4 s" },      { 59900, "59.9 s" },
                      { 59990, "60.0 s" },      { 60000, "1 min 0 s" }, { 90500, "1 min 31 s" },
                      { 720000, "12 min 0 s" }, { 65000, "1 min 5 s" } };
    for (const auto &d : durations)
        EXPECT_EQ(PanelFiles::duration(d.milliseconds), d.text) << d.milliseconds;
}

// The last folders below home are joined, at most three, so "Work" falls away from Work › Clients
// › 2024 › Invoices. Outside home only the containing folder is named. The age follows after a dot
// when a date is given.
TEST(PanelFilesTest, PlaceLinesNameTheFolderUnderHome)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString realHome = root.path() + QStringLiteral("/real-home");
    QDir().mkpath(realHome);
    // Home reached through a link: paths may arrive in either spelling, and both must be
    // recognised as lying under home.
    const QString linkedHome = root.path() + QStringLiteral("/home");
    ASSERT_TRUE(QFile::link(realHome, linkedHome));

    // None of these files is created; only the two homes exist. A line must therefore come out for
    // a path with no file behind it, such as one that was found and has since gone.
    const struct {
        const char *name;
        QString path;
        QString home;
        std::optional<QDateTime> modified;
        QString line;
    } cases[] = {
        { "directly in home", linkedHome + "/a.pdf", linkedHome, std::nullopt, "Home" },
        { "home with a trailing slash", linkedHome + "/a.pdf", linkedHome + "/", std::nullopt, "Home" },
        { "the file under the real home", realHome + "/a.pdf", linkedHome, std::nullopt, "Home" },
        { "one folder with an age", linkedHome + "/Documents/a.pdf", linkedHome, panelFilesNow.addDays(-3),
          "Documents · 3 days ago" },
        { "the last three folders", realHome + "/Work/Clients/2024/Invoices/a.pdf", linkedHome, std::nullopt,
          "Clients › 2024 › Invoices" },
        { "outside home", "/srv/share/a.pdf", linkedHome, std::nullopt, "share" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanelFiles::placeLine(c.path, c.home, c.modified, panelFilesNow, panelFilesLocale), c.line)
            << c.name;
}

// The cache goes by path alone and doesn't notice that a file has changed, so code that changes or
// removes a file has to call forgetSizes before the size is asked for again.
TEST(PanelFilesTest, MeasuredSizesAreCachedUntilForgotten)
{
    QTemporaryDir root;
    const QString path = root.path() + QStringLiteral("/grow.bin");
    panelFilesWrite(path, 1000);
    EXPECT_EQ(PanelFiles::measuredSize(path), 1000u);
    panelFilesWrite(path, 3000);
    EXPECT_EQ(PanelFiles::measuredSize(path), 1000u) << "the cached size";
    PanelFiles::forgetSizes({ path });
    EXPECT_EQ(PanelFiles::measuredSize(path), 3000u);

    // A sparse file measures its logical size, not the blocks it takes.
    const QString sparse = root.path() + QStringLiteral("/sparse.bin");
    {
        // The inner block closes the file before it is measured. Growing it with resize writes no
        // data, yet the full 50,000,000 bytes must be reported.
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(50 * 1000 * 1000));
    }
    EXPECT_EQ(PanelFiles::measuredSize(sparse), 50u * 1000 * 1000);
    const QString gone = root.path() + QStringLiteral("/gone.bin");
    // A missing file measures 0 and raises no error, so 0 can mean either an empty file or a
    // failed read.
    EXPECT_EQ(PanelFiles::measuredSize(gone), 0u);
    panelFilesWrite(gone, 10);
    EXPECT_EQ(PanelFiles::measuredSize(gone), 0u) << "the failed read is cached too";
    // The cache belongs to no object and outlives the test, so the paths used here are taken out
    // again.
    PanelFiles::forgetSizes({ path, sparse, gone });
}

TEST(PanelFilesTest, AnAnswerIsMadeOnlyFromAPureFileSearch)
{
    QTemporaryDir root;
    const QString home = root.path();
    panelFilesWrite(home + "/Movies/big.mov", 5000);
    panelFilesWrite(home + "/Movies/small.mov", 100);
    panelFilesWrite(home + "/notes.txt", 700);
    // Two folders to be left out, and three files whose card sizes disagree with the disk:
    // small.mov has none and measures 100, notes.txt says 9000 and measures 700, big.mov says 10
    // and measures 5000. The larger figure counts, so the sum is 100 + 9000 + 5000 = 14100, shown
    // as "14 KB".
    const QList<FilesFound::File> files {
        { home + "/Movies/small.mov", std::nullopt, std::nullopt, false },
        { home + "/Movies", std::nullopt, std::nullopt, true },
        { home + "/notes.txt", 9000, std::nullopt, false },
        { home + "/Documents", std::nullopt, std::nullopt, true },
        { home + "/Movies/big.mov", 10, panelFilesNow.addDays(-1), false },
    };
    // Stands in for the removal check: the two films may be removed, notes.txt may not.
    const auto removable
        = [&](const QUrl &url) { return url.toLocalFile().endsWith(QStringLiteral(".mov")); };

    // Not about size: the card's order, no removal offered, the size part and the time part.
    const auto plain = PanelFiles::make(panelFilesRun("list what I saved", files, 2, 1400), home, removable,
                                        panelFilesNow, panelFilesLocale);
    ASSERT_TRUE(plain);
    EXPECT_EQ(panelFilesNames(*plain), (QStringList { "small.mov", "notes.txt", "big.mov" }));
    // The card claimed 2 but three files are listed; the total never falls below the number of
    // entries.
    EXPECT_EQ(plain->total, 3);
    EXPECT_EQ(plain->header, "3 files");
    EXPECT_EQ(plain->line, "14 KB total · found in 1.4 s");
    EXPECT_FALSE(plain->offersRemoval);
    EXPECT_EQ(plain->entries[1].bytes, 9000u) << "the card's larger size wins";
    EXPECT_EQ(plain->entries[2].bytes, 5000u) << "the measured larger size wins";
    EXPECT_EQ(plain->entries[2].line, "Movies · yesterday");
    EXPECT_TRUE(plain->entries[0].removable);
    EXPECT_FALSE(plain->entries[1].removable);

    // About size: largest first, twelve of forty counted, removal offered with the removable entries.
    const auto bySize = PanelFiles::make(panelFilesRun("find files over 2gb", files, 40), home, removable,
                                         panelFilesNow, panelFilesLocale);
    ASSERT_TRUE(bySize);
    EXPECT_EQ(panelFilesNames(*bySize), (QStringList { "notes.txt", "big.mov", "small.mov" }));
    EXPECT_EQ(bySize->header, "40 files over 2 GB");
    EXPECT_EQ(bySize->line, "14 KB in these 3");
    EXPECT_TRUE(bySize->offersRemoval);
    EXPECT_EQ(bySize->removableEntries().size(), 2);

    // Without a removal check nothing is removable, so nothing is offered.
    const auto unchecked = PanelFiles::make(panelFilesRun("old installers", files), home, panelFilesNow,
                                            design::FileCommands {});
    ASSERT_TRUE(unchecked);
    EXPECT_FALSE(unchecked->offersRemoval);

    // Only folders: an answer with no entries and an empty line.
    const auto folders = PanelFiles::make(panelFilesRun("folders", { files[1], files[3] }, 5), home,
                                          removable, panelFilesNow, panelFilesLocale);
    ASSERT_TRUE(folders);
    EXPECT_TRUE(folders->entries.isEmpty());
    // With no entries the card's total of 5 is still used for the header.
    EXPECT_EQ(folders->header, "5 files");
    EXPECT_EQ(folders->line, QString());

    // No answer: a change, another card beside the files, an empty card.
    RunState changed = panelFilesRun("x", files);
    // One change in the receipt is enough to rule the answer out, even though the card still lists
    // files.
    changed.receipt->changes = { test::runTestChange(1, Change::Kind::trashed, home + "/notes.txt") };
    RunState mixed = panelFilesRun("x", files);
    mixed.shown.prepend(RunState::Shown { 1, RichResult() });
    // The last run has a card with no files at all and gives no answer, unlike the card of folders
    // above, which gives an answer without entries.
    for (const RunState &run : { changed, mixed, panelFilesRun("x", {}) })
        EXPECT_EQ(PanelFiles::make(run, home, removable, panelFilesNow, panelFilesLocale), std::nullopt);

    // An entry as a file item.
    const FileItem item = plain->entries[0].fileItem();
    EXPECT_EQ(item.name, "small.mov");
    EXPECT_EQ(item.size, 100);
    EXPECT_EQ(item.contentType, "com.apple.quicktime-movie");
    PanelFiles::Entry odd;
    odd.path = QStringLiteral("/x/file.zzqq");
    EXPECT_EQ(odd.fileItem().contentType, "public.data");
    PanelFiles::forgetSizes({ home + "/Movies/big.mov", home + "/Movies/small.mov", home + "/notes.txt" });
}

TEST(PanelFilesTest, ALinkIsListedAsItselfNotAsTheFileItPointsTo)
{
    // Removing a listed item removes the item the user saw: a link's entry is the link, in its folder's
    // real place, and only the folders on the way are resolved.
    QTemporaryDir root;
    const QString home = root.path() + QStringLiteral("/home");
    panelFilesWrite(home + "/Elsewhere/film.mov", 3000);
    ASSERT_TRUE(QDir().mkpath(home + "/Movies"));
    ASSERT_TRUE(QFile::link(home + "/Elsewhere/film.mov", home + "/Movies/film link.mov"));
    // A link to a folder, so that one route below passes through a linked folder and ends at a
    // linked file.
    ASSERT_TRUE(QFile::link(home + "/Movies", home + "/Films"));
    // The temporary folder may itself lie behind a link, so the expected paths start from its
    // resolved form.
    const QString realHome = QFileInfo(home).canonicalFilePath();
    // Three routes: the link itself, the same link through the linked folder, and the real film by
    // way of "..". Folders are resolved in each, but the last part of the path is kept as it
    // stands.
    const QList<FilesFound::File> files {
        { home + "/Movies/film link.mov", std::nullopt, std::nullopt, false },
        { home + "/Films/film link.mov", std::nullopt, std::nullopt, false },
        { home + "/Films/../Elsewhere/film.mov", std::nullopt, std::nullopt, false },
    };
    const auto answer = PanelFiles::make(
        panelFilesRun("old videos", files), home, [](const QUrl &) { return true; }, panelFilesNow,
        panelFilesLocale);
    ASSERT_TRUE(answer);
    // Asserted because the next lines index the entries. The first two end up with the same path
    // and both stay: duplicates are not merged.
    ASSERT_EQ(answer->entries.size(), 3);
    // Resolving the last part as well would give Elsewhere/film.mov, and removing the entry would
    // then take the film and leave the link behind.
    EXPECT_EQ(answer->entries[0].path, realHome + "/Movies/film link.mov");
    EXPECT_EQ(answer->entries[1].path, realHome + "/Movies/film link.mov");
    EXPECT_EQ(answer->entries[2].path, realHome + "/Elsewhere/film.mov");
    EXPECT_EQ(answer->entries[0].name, "film link.mov");
    PanelFiles::forgetSizes({ files[0].path, files[1].path, files[2].path });
}

// The line is a pair, a headline and a detail, made from the receipt's changes and the state of
// the undo. These runs show no card, so it doesn't depend on one.
TEST(PanelFilesTest, TheTrashLineOfARunThatMovedFiles)
{
    using Undo = RunState::UndoState;
    // Only this change has a size. The sum counts the known sizes, so two files read "1.5 MB", and
    // with no known size the detail is empty.
    Change first = test::runTestChange(1, Change::Kind::trashed, QStringLiteral("/home/ada/a"));
    first.bytes = 1500000;
    const Change second = test::runTestChange(2, Change::Kind::trashed, QStringLiteral("/home/ada/b"));
    // Before and during an undo the line still says what was moved. After it, the headline counts
    // the files put back, not those moved, and the detail agrees in number: "it was" or "they
    // were". A partial undo gives its reason as the detail, a failed one as the headline. One
    // change of another kind, a path that is no file, or no changes at all gives no line.
    const struct {
        const char *name;
        QList<Change> changes;
        Undo::Value undo;
        std::optional<std::pair<QString, QString>> line;
    } cases[] = {
        { "moved",
          { first, second },
          Undo::NotAsked {},
          std::pair(QStringLiteral("Moved 2 files to the Trash"), QStringLiteral("1.5 MB")) },
        { "moved without sizes",
          { second },
          Undo::Working {},
          std::pair(QStringLiteral("Moved 1 file to the Trash"), QString()) },
        { "one put back",
          { first, second },
          Undo::Restored { { first } },
          std::pair(QStringLiteral("1 file put back"), QStringLiteral("Back where it was")) },
        { "two put back",
          { first, second },
          Undo::Restored { { first, second } },
          std::pair(QStringLiteral("2 files put back"), QStringLiteral("Back where they were")) },
        { "partly",
          { first, second },
          Undo::PartlyRestored { { first }, QStringLiteral("b is in the way.") },
          std::pair(QStringLiteral("1 file put back"), QStringLiteral("b is in the way.")) },
        { "failed",
          { first },
          Undo::Failed { QStringLiteral("It could not be put back.") },
          std::pair(QStringLiteral("It could not be put back."), QString()) },
        { "another kind beside",
          { first, test::runTestChange(3, Change::Kind::created, QStringLiteral("/home/ada/c")) },
          Undo::NotAsked {},
          std::nullopt },
        { "a path that is not a file",
          { test::runTestChange(4, Change::Kind::trashed, QStringLiteral("system:x")) },
          Undo::NotAsked {},
          std::nullopt },
        { "no changes", {}, Undo::NotAsked {}, std::nullopt },
    };
    for (const auto &c : cases) {
        RunState run(QUuid::createUuid(), QStringLiteral("clear"), panelFilesNow);
        run.receipt = test::runTestReceipt(Outcome::completed, c.changes, true);
        run.undo.value = c.undo;
        EXPECT_EQ(trashMoveLine(run, panelFilesLocale), c.line) << c.name;
    }
}
