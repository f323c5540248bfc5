// Both settings stores: the contract they share, and what each does with its file.
#include "OrvaneAgentUI/AgentPage/UnavailableFacts.h"
#include "Orvane_Quon/Root/QuonWindowState.h"
#include "Orvane_Quon/Settings/DefaultsSettingsStore.h"
#include "Orvane_Quon/Settings/FileSettingsStore.h"
#include "Orvane_Quon/Settings/GettingReadySettings.h"
#include "tests/Support/BinaryPlist.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace orvane::quon {
namespace {

using platform::PlistValue;
using platform::readPropertyList;

// A store of either kind, made on a file in a fresh folder; `reopen` makes a new store on the same file.
struct StoreKind {
    // Also the ending of each test's name in the list of tests, where GoogleTest takes only
    // letters, digits and underscores.
    const char *name;
    // The suffix matters beyond the name: the test of refused strings reads from ".plist" that the
    // store writes XML, and otherwise expects JSON.
    QString fileName;
    // Calling it again with the same path gives a second store on that file, which is how the
    // tests imitate a restart.
    std::function<std::unique_ptr<SettingsStore>(const QString &file)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the bytes of the struct.
void PrintTo(const StoreKind &kind, std::ostream *out)
{
    *out << kind.name;
}

// A DefaultsSettingsStore shares its values with every store of the same file in the process, so each
// test gets a file of its own.
const StoreKind storeKinds[] = {
    { "Sandbox", QStringLiteral("settings.plist"),
      [](const QString &file) { return std::make_unique<FileSettingsStore>(file); } },
    { "Defaults", QStringLiteral("settings.json"),
      [](const QString &file) { return std::make_unique<DefaultsSettingsStore>(file); } },
};

// Each test here runs once for every entry of storeKinds and sees the store only through
// SettingsStore, so it may expect only what both kinds do. GoogleTest makes a new fixture for each
// run, and with it a new folder.
class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // The "Support" folder does not exist at the start, so the stores have to make it themselves.
    // A test that plants a file of its own must make the folder first.
    QString file() const { return folder.filePath(QStringLiteral("Support/") + GetParam().fileName); }
    // For a true restart, let the earlier store go out of scope before calling this again: while
    // it lives, a Defaults store takes the shared values instead of reading the file.
    std::unique_ptr<SettingsStore> make() const { return GetParam().make(file()); }

    QTemporaryDir folder;
};

TEST_P(SettingsStoreContract, StartsEmptyWithoutAFileAndMakesItAtTheFirstChange)
{
    auto store = make();
    // A key that was never set answers none, not false, so callers can choose their own default.
    EXPECT_EQ(store->boolValue(settingsKey::welcomed), std::nullopt);
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders), std::nullopt);
    // Asking for values makes no file.
    EXPECT_FALSE(QFile::exists(file()));
    // A missing file is not an unread one: there was nothing to read, so this counts as a first
    // run and the welcome is due.
    EXPECT_FALSE(store->isUnread());
    EXPECT_FALSE(QuonWindowState(*store).welcomed()) << "a first run";

    store->setBool(true, settingsKey::welcomed);
    EXPECT_TRUE(QFile::exists(file())) << "the folder and the file are made at the first change";
}

TEST_P(SettingsStoreContract, ValuesKeepTheirKindsAcrossARestart)
{
    {
        // The block ends this store, so the one made after it has to take its values from the
        // file.
        auto store = make();
        store->setBool(true, settingsKey::welcomed);
        EXPECT_TRUE(store->setStrings({ QStringLiteral("Off") }, settingsKey::panelShortcut));
        EXPECT_TRUE(store->setStrings({}, settingsKey::pinnedFolders));
        EXPECT_TRUE(store->setStrings({ QStringLiteral("/home/a/One"), QStringLiteral("/home/a/Two") },
                                      QStringLiteral("two")));
    }
    const auto store = make();
    EXPECT_EQ(store->boolValue(settingsKey::welcomed), true);
    // A one-string list reads back as a list, not as the string.
    EXPECT_EQ(store->strings(settingsKey::panelShortcut), QStringList { QStringLiteral("Off") });
    // An empty list is stored as an empty list, not as a removal.
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders), QStringList {});
    EXPECT_EQ(store->strings(QStringLiteral("two")),
              (QStringList { QStringLiteral("/home/a/One"), QStringLiteral("/home/a/Two") }));
}

TEST_P(SettingsStoreContract, AValueOfTheOtherKindAnswersNone)
{
    auto store = make();
    // The string "true" in a list must not pass for a boolean.
    EXPECT_TRUE(store->setStrings({ QStringLiteral("true") }, QStringLiteral("list")));
    store->setBool(false, QStringLiteral("flag"));
    EXPECT_EQ(store->boolValue(QStringLiteral("list")), std::nullopt);
    EXPECT_EQ(store->strings(QStringLiteral("flag")), std::nullopt);

    // Writing a key again replaces its value, also with the other kind.
    store->setBool(true, QStringLiteral("list"));
    EXPECT_EQ(store->boolValue(QStringLiteral("list")), true);
    EXPECT_EQ(store->strings(QStringLiteral("list")), std::nullopt);
}

TEST_P(SettingsStoreContract, AFailedSaveIsSilentAndTheValueStaysInMemory)
{
    // A plain file where the store's folder should be made.
    ASSERT_TRUE(test::writeFileBytes(folder.filePath(QStringLiteral("Support")), "not a folder"));
    // The folder cannot be made where a plain file has its name, so the save made by the next call
    // fails.
    auto store = make();
    // True says that the value can be stored in this form, not that it reached the disk.
    EXPECT_TRUE(store->setStrings({ QStringLiteral("/x") }, settingsKey::pinnedFolders));
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders), QStringList { QStringLiteral("/x") });
    EXPECT_FALSE(QFile::exists(file()));
}

// The files beside the store's file that a damaged file was moved to.
QStringList setAside(const QString &file)
{
    // For settings.plist the pattern is "settings (damaged *).plist", where only the star is a
    // wildcard. QDir::Files leaves out a FIFO, so the FIFO test lists its folder itself.
    const QFileInfo info(file);
    return info.dir().entryList({ info.completeBaseName() + QStringLiteral(" (damaged *).") + info.suffix() },
                                QDir::Files, QDir::Name);
}

TEST_P(SettingsStoreContract, ADamagedFileIsMovedAsideOnceAndNeverOverwritten)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file()).path()));
    // One text that is broken in both forms: as a property list it is cut off with stray text
    // inside, and as JSON it is wrong from its first character. The true value before the break
    // must not be picked up either.
    const QByteArray damaged = "<plist version=\"1.0\"><dict><key>welcomed</key><true/>{\"welcomed\": tr";
    ASSERT_TRUE(test::writeFileBytes(file(), damaged));

    auto store = make();
    EXPECT_EQ(store->boolValue(settingsKey::welcomed), std::nullopt);
    EXPECT_FALSE(store->isUnread()) << "read, and found damaged";
    EXPECT_FALSE(QuonWindowState(*store).welcomed()) << "new settings, and the welcome with them";
    const QStringList aside = setAside(file());
    ASSERT_EQ(aside.size(), 1) << "the damaged file is kept in the same folder under a dated name";
    EXPECT_EQ(test::readFileBytes(QFileInfo(file()).dir().filePath(aside.first())), damaged);
    // The notice has to name the moved file, so that the user can find it.
    ASSERT_TRUE(store->notice().has_value());
    EXPECT_TRUE(store->notice()->contains(aside.first())) << store->notice()->toStdString();

    // The first change starts a new file under the old name; the moved one must keep its bytes.
    EXPECT_TRUE(store->setStrings({ QStringLiteral("/a") }, settingsKey::pinnedFolders));
    EXPECT_EQ(test::readFileBytes(QFileInfo(file()).dir().filePath(aside.first())), damaged);
    EXPECT_EQ(make()->strings(settingsKey::pinnedFolders), QStringList { QStringLiteral("/a") });
    // Still one: the new file is readable, so opening it moves nothing aside.
    EXPECT_EQ(setAside(file()).size(), 1);
}

// A FIFO at the file's name blocked the main thread at start for good.
TEST_P(SettingsStoreContract, AFifoAtTheFileIsSetAsideAndTheStoreStarts)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file()).path()));
    // Opening a FIFO for reading waits until someone opens it for writing, which nobody does here.
    // A store that simply opened the file would never return from make().
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);

    auto store = make();
    EXPECT_EQ(store->boolValue(settingsKey::welcomed), std::nullopt);
    ASSERT_TRUE(store->notice().has_value());
    const QFileInfo info(file());
    // Qt lists a FIFO among the system entries, not the files, hence QDir::System in place of the
    // helper above.
    const QStringList aside
        = info.dir().entryList({ info.completeBaseName() + QStringLiteral(" (damaged *).") + info.suffix() },
                               QDir::System, QDir::Name);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(store->notice()->contains(aside.first())) << store->notice()->toStdString();
    store->setBool(true, settingsKey::welcomed);
    // isFile() is false for a FIFO, so this shows that a regular file now has the name.
    EXPECT_TRUE(QFileInfo(file()).isFile()) << "a new file is started in its place";
    EXPECT_EQ(make()->boolValue(settingsKey::welcomed), true);
}

// With the descriptors used up at start, a valid settings file was set aside as damaged and new settings
// started over it. It stays byte for byte, the store says so, and nothing is written over it this run.
// Nor is it taken for a first run: the welcome, seen already, showed again.
TEST_P(SettingsStoreContract, AFileThatCannotBeReadNowStaysAndIsNotWrittenOver)
{
    {
        // Writes a valid file, then ends, so that the next store must read the file and cannot
        // share these values.
        auto first = make();
        first->setBool(true, settingsKey::welcomed);
    }
    const QByteArray kept = test::readFileBytes(file());
    ASSERT_FALSE(kept.isEmpty());
    std::unique_ptr<SettingsStore> store;
    {
        // The descriptors are held only to the end of this block. The store is made without any to
        // spare, while the checks below can open files again.
        const orvane::testing::DescriptorsUsedUp usedUp;
        // If a descriptor were left, the store could read the file and the test would show
        // nothing.
        ASSERT_TRUE(usedUp.full());
        store = make();
    }
    ASSERT_TRUE(store->notice().has_value());
    EXPECT_TRUE(store->notice()->contains(QStringLiteral("It was left as it is")))
        << store->notice()->toStdString();
    // This is what sets the case apart from a damaged file, which was read and answers false here.
    EXPECT_TRUE(store->isUnread());
    // The stored value is out of reach, yet the window state answers as if the welcome had been
    // seen.
    EXPECT_TRUE(QuonWindowState(*store).welcomed()) << "no first run";
    // Descriptors are free again by now, but the store still must not write: it never saw the
    // other values in the file and would lose them.
    EXPECT_TRUE(store->setStrings({ QStringLiteral("/a") }, settingsKey::pinnedFolders));
    EXPECT_EQ(store->strings(settingsKey::pinnedFolders), QStringList { QStringLiteral("/a") })
        << "kept in memory";
    EXPECT_EQ(test::readFileBytes(file()), kept);
    // Hidden entries are listed too, so neither a copy set aside nor a leftover temporary file
    // goes unnoticed.
    EXPECT_EQ(QFileInfo(file()).dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList { QFileInfo(file()).fileName() });
}

TEST_P(SettingsStoreContract, AStringIsStoredAsGivenOrRefusedNeverChanged)
{
    // Picks the column of the table below that holds for this store.
    const bool xml = GetParam().fileName.endsWith(QStringLiteral(".plist"));
    // A text and whether each file form can carry it unchanged. Where it can't, setStrings must
    // answer false and leave the old value.
    struct Case {
        const char *what;
        QString text;
        bool xmlCarries;
        bool jsonCarries;
    };
    // XML 1.0 has no way to write control characters other than tab, line feed and carriage
    // return, nor U+FFFE, not even as a character reference. JSON can escape them. A lone
    // surrogate has no UTF-8 form, and both stores refuse it.
    const Case cases[] = {
        { "carriage return", QStringLiteral("/h/A\rB"), true, true },
        { "carriage return and line feed", QStringLiteral("/h/A\r\nB\r"), true, true },
        { "tab and line feed", QStringLiteral("/h/\tA\nB"), true, true },
        { "escape", QStringLiteral("/h/A\x1b[0mB"), false, true },
        { "bell", QStringLiteral("/h/A\aB"), false, true },
        { "NUL", QString(QStringLiteral("/h/A")) + QChar(u'\0'), false, true },
        { "lone surrogate", QStringLiteral("/h/A") + QChar(0xD800), false, false },
        { "U+FFFE", QStringLiteral("/h/A") + QChar(0xFFFE), false, true },
        { "emoji", QStringLiteral("/h/A\U0001F600"), true, true },
    };
    auto store = make();
    ASSERT_TRUE(store->setStrings({ QStringLiteral("/h/before") }, settingsKey::pinnedFolders));
    for (const Case &each : cases) {
        const bool carries = xml ? each.xmlCarries : each.jsonCarries;
        // A good string stands before the doubtful one, so a refusal is seen to cover the whole
        // list: a store that dropped only the bad string would fail here.
        const QStringList value { QStringLiteral("/h/kept"), each.text };
        EXPECT_EQ(store->setStrings(value, settingsKey::pinnedFolders), carries) << each.what;
        const QStringList expected = carries ? value : QStringList { QStringLiteral("/h/before") };
        EXPECT_EQ(store->strings(settingsKey::pinnedFolders), expected) << each.what;
        EXPECT_EQ(make()->strings(settingsKey::pinnedFolders), expected) << each.what << ", read back";
        // Only an accepted value replaced "/h/before", so only then must it be put back for the
        // next case.
        if (carries) {
            ASSERT_TRUE(store->setStrings({ QStringLiteral("/h/before") }, settingsKey::pinnedFolders));
        }
    }
}

TEST_P(SettingsStoreContract, DatesKeepTheirMomentAcrossARestart)
{
    const QDateTime withMillis(QDate(2026, 12, 18), QTime(2, 57, 55, 120), QTimeZone::utc());
    // 23:30 at two hours ahead of UTC is 21:30 UTC on the same day.
    const QDateTime berlinEvening(QDate(2026, 7, 1), QTime(23, 30), QTimeZone(2 * 3600));
    {
        auto store = make();
        EXPECT_EQ(store->date(QStringLiteral("since")), std::nullopt);
        EXPECT_TRUE(store->setDate(withMillis, QStringLiteral("since")));
        EXPECT_TRUE(store->setDate(berlinEvening, QStringLiteral("evening")));
        // An invalid date is refused, and the key stays without a value.
        EXPECT_FALSE(store->setDate(QDateTime(), QStringLiteral("invalid")));
        store->setBool(true, settingsKey::welcomed);
    }
    const auto store = make();
    EXPECT_EQ(store->date(QStringLiteral("since")), withMillis);
    const std::optional<QDateTime> evening = store->date(QStringLiteral("evening"));
    ASSERT_TRUE(evening.has_value());
    EXPECT_EQ(*evening, berlinEvening) << "the same moment";
    // QDateTime compares moments whatever their offsets, so the equality above can't tell how the
    // date came back. The store keeps the moment but not the offset, and answers in UTC.
    EXPECT_EQ(evening->timeSpec(), Qt::UTC);
    EXPECT_EQ(store->date(QStringLiteral("invalid")), std::nullopt);
    // A date is no value of the other kinds, and they are no date.
    EXPECT_EQ(store->boolValue(QStringLiteral("since")), std::nullopt);
    EXPECT_EQ(store->strings(QStringLiteral("since")), std::nullopt);
    EXPECT_EQ(store->date(settingsKey::welcomed), std::nullopt);
}

TEST_P(SettingsStoreContract, RemovingTakesOutAValueOfAnyKindAndLeavesTheOthers)
{
    const QDateTime moment(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    {
        auto store = make();
        // Removing what is not there writes nothing.
        store->remove(QStringLiteral("absent"));
        EXPECT_FALSE(QFile::exists(file()));
        store->setBool(true, settingsKey::welcomed);
        EXPECT_TRUE(store->setStrings({ QStringLiteral("/a") }, settingsKey::pinnedFolders));
        EXPECT_TRUE(store->setDate(moment, QStringLiteral("since")));
        EXPECT_TRUE(store->setDate(moment, QStringLiteral("kept")));
        for (const QString &key :
             { settingsKey::welcomed, settingsKey::pinnedFolders, QStringLiteral("since") })
            store->remove(key);
        EXPECT_EQ(store->boolValue(settingsKey::welcomed), std::nullopt);
        EXPECT_EQ(store->strings(settingsKey::pinnedFolders), std::nullopt);
        EXPECT_EQ(store->date(QStringLiteral("since")), std::nullopt);
    }
    // Looks at the raw bytes, because a key left behind with an empty value could still answer
    // none through the store.
    const QByteArray written = test::readFileBytes(file());
    for (const char *gone : { "welcomed", "pinnedFolders", "since" })
        EXPECT_FALSE(written.contains(gone)) << gone << " in " << written.constData();
    const auto store = make();
    // The one date that was not removed is still there, although others of its kind were.
    EXPECT_EQ(store->date(QStringLiteral("kept")), moment);
    EXPECT_EQ(store->boolValue(settingsKey::welcomed), std::nullopt);
}

TEST_P(SettingsStoreContract, TheAgentDownloadsStartSurvivesARestartUntilTheAgentIsReady)
{
    using gettingReady::since;
    const QDateTime start(QDate(2026, 5, 1), QTime(12, 0, 0, 340), QTimeZone::utc());
    {
        auto store = make();
        GettingReadySettings kept(*store);
        // Nothing is kept yet, so the time given is stored and returned as the start.
        EXPECT_EQ(since(start, kept), start);
    }
    {
        auto store = make();
        GettingReadySettings kept(*store);
        // Asked 47 hours later, it returns the kept start and not the new time; otherwise each
        // restart would begin the wait again.
        EXPECT_EQ(since(start.addSecs(47 * 3600), kept), start) << "read back after a restart";
        // UnavailableFacts is handed no store and reaches this one through the shared pointer. The
        // pointer must be cleared before the block ends, since kept is destroyed there.
        gettingReady::setSharedStore(&kept);
        agentui::UnavailableFacts facts;
        facts.setAvailabilityName(QStringLiteral("gettingReady"));
        // While the agent is still getting ready, the start must stay.
        EXPECT_EQ(store->date(gettingReady::key), start);
        // Becoming ready takes the start out of the store, as the check of the file's bytes after
        // the block shows.
        facts.setAvailabilityName(QStringLiteral("ready"));
        gettingReady::setSharedStore(nullptr);
    }
    EXPECT_FALSE(test::readFileBytes(file()).contains("agentGettingReadySince"))
        << test::readFileBytes(file()).constData();
    // A value of another kind under the key gives way to a date.
    auto store = make();
    store->setBool(true, gettingReady::key);
    GettingReadySettings kept(*store);
    const QDateTime later = start.addDays(3);
    // The boolean is no date, so the key counts as having no start: the time given now, three days
    // on, is stored over it.
    EXPECT_EQ(since(later, kept), later);
    EXPECT_EQ(make()->date(gettingReady::key), later);
}

// Makes one set of tests for each store, with the store's name at the end, as in
// Stores/SettingsStoreContract.ValuesKeepTheirKindsAcrossARestart/Defaults.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreContract, ::testing::ValuesIn(storeKinds),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

// Holds what concerns the property list file alone. Its file lies directly in the temporary
// folder, so tests can write it without making a folder first.
class FileSettingsStoreTest : public ::testing::Test {
protected:
    QString file() const { return folder.filePath(QStringLiteral("settings.plist")); }

    QTemporaryDir folder;
};

TEST_F(FileSettingsStoreTest, UnusableFilesGiveAnEmptyStoreThatIsStartedAnewAtTheFirstChange)
{
    // The first is a sound property list, but settings need a dictionary at the root. Several of
    // the others hold a readable welcomed before the fault, and none of it may be used.
    const QByteArray unusable[] = {
        // a root that is an array
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array><string>a</string>"
        "</array></plist>",
        // not a property list at all
        "{\"welcomed\": true}",
        // a dictionary cut off in the middle
        "<plist version=\"1.0\"><dict><key>welcomed</key><true/>",
        // a key without a value
        "<plist version=\"1.0\"><dict><key>welcomed</key></dict></plist>",
        // two values at the root
        "<plist version=\"1.0\"><dict/><dict/></plist>",
        // an element no property list has
        "<plist version=\"1.0\"><dict><key>welcomed</key><yes/></dict></plist>",
    };
    for (const QByteArray &bytes : unusable) {
        ASSERT_TRUE(test::writeFileBytes(file(), bytes));
        // All rounds use the same file name and folder, so moved files pile up and the count is
        // compared with the one before. The dated names must therefore differ even for files set
        // aside within moments of each other.
        const qsizetype asideBefore = setAside(file()).size();
        FileSettingsStore store(file());
        EXPECT_EQ(store.boolValue(settingsKey::welcomed), std::nullopt) << bytes.constData();
        EXPECT_EQ(setAside(file()).size(), asideBefore + 1) << bytes.constData();

        EXPECT_TRUE(store.setStrings({ QStringLiteral("Option-Space") }, settingsKey::panelShortcut));
        // Made while the first store still lives: a FileSettingsStore reads the file itself, so
        // this sees what was written.
        const FileSettingsStore reread(file());
        EXPECT_EQ(reread.strings(settingsKey::panelShortcut), QStringList { QStringLiteral("Option-Space") })
            << bytes.constData();
        EXPECT_EQ(reread.boolValue(settingsKey::welcomed), std::nullopt) << bytes.constData();
    }
}

TEST_F(FileSettingsStoreTest, EntriesOfOtherKindsAreKeptAndWrittenBackAsTheyWere)
{
    // Values that a detour through common number types could change: the integer is 2^64 - 1, too
    // large for a signed 64-bit number, and the real has more digits than the shortest form, 0.1,
    // needs.
    const QByteArray written = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>count</key>
	<integer>18446744073709551615</integer>
	<key>ratio</key>
	<real>0.10000000000000001</real>
	<key>since</key>
	<date>2024-03-05T14:04:00Z</date>
	<key>blob</key>
	<data>
	AAEC/w==
	</data>
	<key>nested</key>
	<dict>
		<key>mixed</key>
		<array>
			<string>a</string>
			<integer>2</integer>
		</array>
	</dict>
	<key>welcomed</key>
	<false/>
</dict>
</plist>
)";
    ASSERT_TRUE(test::writeFileBytes(file(), written));
    const std::optional<PlistValue> before = readPropertyList(written);
    ASSERT_TRUE(before.has_value());

    FileSettingsStore store(file());
    // A stored false is an answer of its own, not none.
    EXPECT_EQ(store.boolValue(settingsKey::welcomed), false);
    // An array that holds anything but strings is not a list of strings.
    EXPECT_EQ(store.strings(QStringLiteral("nested")), std::nullopt);
    // One changed key has the whole file written again, which is when entries the store has no use
    // for could be lost.
    store.setBool(true, settingsKey::welcomed);

    std::optional<PlistValue> after = readPropertyList(test::readFileBytes(file()));
    ASSERT_TRUE(after.has_value());
    // Compares the parsed values and not the bytes, so the layout of the file may differ.
    for (const char *key : { "count", "ratio", "since", "blob", "nested" }) {
        const PlistValue *was = before->find(QString::fromLatin1(key));
        const PlistValue *is = after->find(QString::fromLatin1(key));
        ASSERT_NE(is, nullptr) << key;
        EXPECT_EQ(*is, *was) << key;
    }
    ASSERT_NE(after->find(settingsKey::welcomed), nullptr);
    EXPECT_EQ(*after->find(settingsKey::welcomed), PlistValue::boolean(true));
}

TEST_F(FileSettingsStoreTest, WritesAnXmlPropertyListOfTheSettings)
{
    FileSettingsStore store(file());
    store.setBool(true, settingsKey::welcomed);
    // &, < and > have meaning in XML and must be escaped in the file, then come back as they were.
    EXPECT_TRUE(store.setStrings({ QStringLiteral("A & <B>") }, settingsKey::savedSearches));

    const QByteArray bytes = test::readFileBytes(file());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                                 "\"-//Apple//DTD PLIST 1.0//EN\""))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("<plist version=\"1.0\">")) << bytes.constData();
    // The value stands on the line after its key, both indented by one tab.
    EXPECT_TRUE(bytes.contains("<key>welcomed</key>\n\t<true/>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<string>A &amp; &lt;B&gt;</string>")) << bytes.constData();
    EXPECT_EQ(FileSettingsStore(file()).strings(settingsKey::savedSearches),
              QStringList { QStringLiteral("A & <B>") });

    // Other readers of the file see a carriage return too, not a line break it became.
    EXPECT_TRUE(store.setStrings({ QStringLiteral("A\rB") }, settingsKey::savedSearches));
    // An XML reader turns a bare carriage return into a line feed, so it has to be written as the
    // reference &#13;.
    EXPECT_TRUE(test::readFileBytes(file()).contains("<string>A&#13;B</string>"))
        << test::readFileBytes(file()).constData();
}

TEST_F(FileSettingsStoreTest, ABinaryFileIsReadAndItsEntriesSurviveTheFirstSave)
{
    const QByteArray binary = testing::binaryPlistOf(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
	<key>welcomed</key><true/>
	<key>pinnedFolders</key><array><string>/home/a/Work</string><string>/home/a/Ünï</string></array>
	<key>count</key><integer>7</integer>
</dict></plist>)");
    // Makes sure the input really is in the binary form; with XML here the test would pass without
    // trying the binary reader.
    ASSERT_TRUE(binary.startsWith("bplist"));
    ASSERT_TRUE(test::writeFileBytes(file(), binary));
    {
        FileSettingsStore store(file());
        // The binary form is no damage, so there is no notice and, as checked at the end, no file
        // set aside.
        EXPECT_EQ(store.notice(), std::nullopt);
        EXPECT_EQ(store.boolValue(settingsKey::welcomed), true);
        // Any change will do: it makes the store write the file, including the entries it only
        // carries along.
        store.setBool(false, QStringLiteral("other"));
    }
    const FileSettingsStore reread(file());
    EXPECT_EQ(reread.boolValue(settingsKey::welcomed), true);
    EXPECT_EQ(reread.strings(settingsKey::pinnedFolders),
              (QStringList { QStringLiteral("/home/a/Work"), QStringLiteral("/home/a/Ünï") }));
    const std::optional<PlistValue> written = readPropertyList(test::readFileBytes(file()));
    ASSERT_TRUE(written.has_value());
    ASSERT_NE(written->find(QStringLiteral("count")), nullptr);
    // No getter of the store was used for this integer; it is looked up in the parsed file to see
    // that it came through the change of form.
    EXPECT_EQ(written->find(QStringLiteral("count"))->text, QStringLiteral("7"));
    EXPECT_TRUE(test::readFileBytes(file()).startsWith("<?xml"))
        << "the file is written back in the XML form";
    EXPECT_TRUE(setAside(file()).isEmpty());
}

TEST_F(FileSettingsStoreTest, ADateIsThePropertyListsOwnDate)
{
    FileSettingsStore store(file());
    // 14:04 at an offset of 3600 seconds is 13:04 in UTC, which the file has to show with a Z.
    EXPECT_TRUE(
        store.setDate(QDateTime(QDate(2026, 3, 5), QTime(14, 4), QTimeZone(3600)), QStringLiteral("since")));
    EXPECT_TRUE(test::readFileBytes(file()).contains("<key>since</key>\n\t<date>2026-03-05T13:04:00Z</date>"))
        << test::readFileBytes(file()).constData();
}

TEST(DefaultsSettingsStoreTest, ADateIsIsoTextInUtcAndOnlyTextNamingItsMomentReadsAsOne)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.json"));
    {
        DefaultsSettingsStore store(file);
        // 14:04:00.007 at one hour ahead becomes 13:04:00.007Z. The milliseconds are written with
        // three digits, so 7 is 007.
        EXPECT_TRUE(store.setDate(QDateTime(QDate(2026, 3, 5), QTime(14, 4, 0, 7), QTimeZone(3600)),
                                  QStringLiteral("since")));
        EXPECT_TRUE(test::readFileBytes(file).contains(R"("since": "2026-03-05T13:04:00.007Z")"))
            << test::readFileBytes(file).constData();
    }
    // Each text is a raw JSON value with its own quotes, so a number and an array can stand in the
    // table as well. The entry at +02:00 names the same moment as the first: 15:04 less two hours
    // is 13:04 UTC.
    const struct {
        const char *text;
        std::optional<QDateTime> date;
    } cases[] = {
        { R"("2026-03-05T13:04:00Z")", QDateTime(QDate(2026, 3, 5), QTime(13, 4), QTimeZone::utc()) },
        { R"("2026-03-05T13:04:00.250Z")",
          QDateTime(QDate(2026, 3, 5), QTime(13, 4, 0, 250), QTimeZone::utc()) },
        { R"("2026-03-05T15:04:00+02:00")", QDateTime(QDate(2026, 3, 5), QTime(13, 4), QTimeZone::utc()) },
        { R"("2026-03-05T13:04:00")", std::nullopt }, // no offset: which moment is unknown
        { R"("yesterday")", std::nullopt },
        { R"("")", std::nullopt },
        { "1772715840", std::nullopt },
        { R"(["2026-03-05T13:04:00Z"])", std::nullopt },
    };
    for (const auto &each : cases) {
        ASSERT_TRUE(test::writeFileBytes(file, QByteArray(R"({"since": )") + each.text + "}"));
        // The store is a temporary that ends with this statement. One that lived on would share
        // its values with the next round's store and hide the newly written file.
        EXPECT_EQ(DefaultsSettingsStore(file).date(QStringLiteral("since")), each.date) << each.text;
    }
}

TEST(DefaultsSettingsStoreTest, KeepsTheUserSettingsApartFromASandboxAndSharesThemInTheProcess)
{
    // Test mode moves the standard folders to places of their own, so the settings of whoever runs
    // the tests are left alone. It must be on before userFile() is asked for the path.
    QStandardPaths::setTestModeEnabled(true);
    const QString userFile = DefaultsSettingsStore::userFile();
    ASSERT_TRUE(userFile.endsWith(QStringLiteral("/Orvane Quon/settings.json"))) << userFile.toStdString();
    // A file left by an earlier run that broke off would give the user's store values this test
    // did not set.
    QFile::remove(userFile);
    QTemporaryDir sandboxSupport;

    DefaultsSettingsStore user;
    FileSettingsStore sandbox(FileSettingsStore::fileIn(sandboxSupport.path()));
    EXPECT_TRUE(user.setStrings({ QStringLiteral("/home/a/Work") }, settingsKey::pinnedFolders));
    sandbox.setBool(true, settingsKey::welcomed);

    // Checked both ways: neither store may see what was set in the other.
    EXPECT_EQ(sandbox.strings(settingsKey::pinnedFolders), std::nullopt);
    EXPECT_EQ(user.boolValue(settingsKey::welcomed), std::nullopt);
    // A second store of the user's settings sees the first one's change at once.
    EXPECT_EQ(DefaultsSettingsStore().strings(settingsKey::pinnedFolders),
              QStringList { QStringLiteral("/home/a/Work") });
    QFile::remove(userFile);
    // The mode holds for the whole process, so it is switched back for the tests that run after
    // this one.
    QStandardPaths::setTestModeEnabled(false);
}

} // namespace
} // namespace orvane::quon
