// Saving, matching and removing searches, and their stored JSON form.
#include "Orvane_Quon/Root/SavedSearches.h"

#include "Orvane_Quon/Settings/FileSettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

// The tests run SavedSearches over a real settings file in a temporary folder, so each change can
// be checked in the list in memory, in the strings the store holds and, through a second store on
// the same file, as the next run would read it. Tests of damaged entries fill the store first and
// build SavedSearches afterwards. Signal spies are attached just before the changes they are to
// count.
class SavedSearchesTest : public ::testing::Test {
protected:
    // The "(none)" stands for a key that was never written, which tells it apart from a stored
    // empty list.
    QStringList stored() const
    {
        return store.strings(settingsKey::savedSearches).value_or(QStringList { "(none)" });
    }

    // The folder comes before the store because the store's path is taken from it, and members are
    // made in this order.
    QTemporaryDir folder;
    FileSettingsStore store { folder.filePath("settings.plist") };
};

TEST_F(SavedSearchesTest, SavingNamesTheSearchAndTheSameWordsAddNothing)
{
    SavedSearches searches(store);
    QSignalSpy changed(&searches, &SavedSearches::allChanged);
    const auto first = searches.save(QStringLiteral("large videos from last year"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, QStringLiteral("Large videos from last year"));
    EXPECT_EQ(first->words, QStringLiteral("large videos from last year"));

    // Other capitals and a doubled space still make the same search, so the entry already kept is
    // handed back and no signal is sent.
    const auto again = searches.save(QStringLiteral("Large  Videos from last YEAR"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(searches.all().size(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(searches.matching(QStringLiteral(" LARGE videos\nfrom last   year ")), first);
    // The whole sentence has to match; the first words of a saved one are not enough.
    EXPECT_EQ(searches.matching(QStringLiteral("large videos")), std::nullopt);
}

TEST_F(SavedSearchesTest, TrimsSentencesAndSavesNothingForBlankOnes)
{
    SavedSearches searches(store);
    const auto saved = searches.save(QStringLiteral("  photos  of\tcats \n"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->words, QStringLiteral("photos  of\tcats")) << "inner spacing stays";
    EXPECT_EQ(searches.save(QStringLiteral("   \n ")), std::nullopt);
    EXPECT_EQ(searches.all().size(), 1);

    // Naming raises the first character only. A digit or a # has no capital and stays, while é
    // becomes É, so the change must work on characters and not on ASCII bytes.
    const struct {
        const char *words;
        const char *name;
    } names[] = { { "2024 taxes", "2024 taxes" },
                  { "#todo lists", "#todo lists" },
                  { "éclairs recipes", "Éclairs recipes" } };
    for (const auto &c : names)
        EXPECT_EQ(searches.save(QString::fromUtf8(c.words))->name, QString::fromUtf8(c.name));
}

TEST_F(SavedSearchesTest, TheStoredFormHasExactlyThreeKeysAndAnUpperCaseId)
{
    SavedSearches searches(store);
    const auto saved = searches.save(QStringLiteral("old \"quoted\" files"));
    ASSERT_EQ(stored().size(), 1);
    const QString text = stored().constFirst();
    // The entry is compact JSON on one line. The sentence saved here holds no comma, so a ", "
    // could only come from spacing between the keys.
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_FALSE(text.contains(QStringLiteral(", ")));
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    // QJsonObject gives its keys sorted, so this checks which keys there are, not the order they
    // were written in.
    EXPECT_EQ(object.keys(), (QStringList { "id", "name", "words" }));
    const QString id = object.value("id").toString();
    // QUuid's own text is lower case and in braces; the pattern accepts neither.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_EQ(QUuid::fromString(id), saved->id);
    EXPECT_EQ(object.value("words").toString(), QStringLiteral("old \"quoted\" files"));
}

TEST_F(SavedSearchesTest, UnreadableEntriesAreDroppedAndVanishAtTheNextWrite)
{
    const QString good = QStringLiteral(
        R"({"words":"big files","name":"Big files","id":"0D8E9A3C-55B1-4C1E-9D39-A1B2C3D4E5F6","extra":1})");
    // Of the six entries only the second is usable. The others are no JSON, have an id that is no
    // UUID, lack the words, have a number for a name, or are an array.
    EXPECT_TRUE(store.setStrings(
        { QStringLiteral("not json"), good, QStringLiteral(R"({"id":"nope","name":"A","words":"a"})"),
          QStringLiteral(R"({"id":"0D8E9A3C-55B1-4C1E-9D39-A1B2C3D4E5F7","name":"A"})"),
          QStringLiteral(R"({"id":"0D8E9A3C-55B1-4C1E-9D39-A1B2C3D4E5F8","name":1,"words":"a"})"),
          QStringLiteral("[1,2]") },
        settingsKey::savedSearches));
    SavedSearches searches(store);
    ASSERT_EQ(searches.all().size(), 1);
    EXPECT_EQ(searches.all().constFirst().words, QStringLiteral("big files"));
    EXPECT_EQ(stored().size(), 6) << "reading does not rewrite the store";

    searches.save(QStringLiteral("tiny files"));
    // A save writes the list held in memory: the one readable entry and the new one make 2, and
    // the five dropped ones are gone.
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(SavedSearchesTest, RemovingWritesTheListEvenWhenEmpty)
{
    SavedSearches searches(store);
    const auto saved = searches.save(QStringLiteral("screenshots"));
    // An id that no entry has removes nothing.
    searches.remove(QUuid::createUuid());
    EXPECT_EQ(searches.all().size(), 1);
    searches.remove(saved->id);
    EXPECT_TRUE(searches.all().isEmpty());
    // The key stays with an empty list; had it been taken out, this would read "(none)".
    EXPECT_EQ(stored(), QStringList {});

    // A new run reads what was saved.
    searches.save(QStringLiteral("music"));
    FileSettingsStore reread(folder.filePath("settings.plist"));
    SavedSearches again(reread);
    EXPECT_EQ(again.all(), searches.all());
}

// The whole list given at once (the sidebar's new order of the searches) is written, told, and read back
// so by the next run.
TEST_F(SavedSearchesTest, TheWholeListGivenAtOnceIsWrittenInItsOrder)
{
    SavedSearches searches(store);
    const auto music = searches.save(QStringLiteral("music"));
    const auto taxes = searches.save(QStringLiteral("tax forms"));
    ASSERT_TRUE(music && taxes);
    // Attached after the two saves, so it counts the one signal of setAll alone.
    QSignalSpy changed(&searches, &SavedSearches::allChanged);
    ASSERT_TRUE(searches.setAll({ *taxes, *music }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(searches.all(), (QList<SavedSearches::Saved> { *taxes, *music }));
    EXPECT_EQ(stored(), (QStringList { taxes->storedText(), music->storedText() }));
    FileSettingsStore reread(folder.filePath("settings.plist"));
    EXPECT_EQ(SavedSearches(reread).all(), searches.all());
}

} // namespace
} // namespace orvane::quon
