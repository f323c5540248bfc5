// find_files and the file selector against another program on the same computer that swaps an allowed
// folder, a folder inside one or the home folder itself for a link to a folder outside (or for another
// folder) while they run: no answer names an outside item or holds its text, and what a search says it
// could not look at is true. The moments are forced through the tools' own clock and cloud test, and a
// race of ORVANE_RACE_ROUNDS calls under a swapping thread shows the same, each call made while nothing
// is swapped answering with the home's own items.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileTools.h"
#include "OrvaneTools/Selection/FileSelector.h"
#include "tests/Support/QtPrinting.h"

#include <QCryptographicHash>
#include <QDir>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

// Named, not anonymous: the test files of this target are compiled together.
namespace searchRace {

// A home whose Documents holds t.txt and sub (plain.txt reading "inside", "zeta home.txt" reading "zeta
// inside") and whose Desktop is empty, and elsewhere a folder Outside laid out as the home is, each of its
// folders holding "zeta outside.txt" and plain.txt, both reading "zeta outside". A search for "zeta" that
// reached outside would name "zeta outside.txt", or plain.txt for the text it read there.
struct SearchHome {
    ChangeHome h;
    HomeBuilder elsewhere;

    SearchHome()
    {
        h.home.file("Documents/t.txt", QByteArray("nothing here"))
            .file("Documents/sub/plain.txt", QByteArray("inside"))
            .file("Documents/sub/zeta home.txt", QByteArray("zeta inside"));
        for (const char *folder :
             { "Outside", "Outside/Documents", "Outside/Documents/sub", "Outside/Desktop" })
            elsewhere.file(QString::fromLatin1(folder) + "/zeta outside.txt", QByteArray("zeta outside"))
                .file(QString::fromLatin1(folder) + "/plain.txt", QByteArray("zeta outside"));
    }

    // The item in the home ("" for the home itself) and the folder of Outside that stands in for it.
    QString item(const char *relative) const { return h.path(QString::fromLatin1(relative)); }

    // A refusal under a swap says that a folder changed, that the swapped folder is a link leading out or
    // that it is not there (as it was when the call looked), in the tools' own words, and names only the
    // person's items: never an outside path, the home by its absolute path, or the swapping program's names
    // but for the item's own while it is set aside.
    bool isTrueRefusal(const QString &message, const char *swapped) const
    {
        const bool cause = message.contains(u"changed while this ran")
            || message.contains(u"no longer leads to the folder")
            || (*swapped
                && message.startsWith(QString::fromLatin1(swapped)
                                      + QStringLiteral(" is a link to a place outside the allowed folders")));
        return (cause && !message.contains(u".aside") && !message.contains(h.home.root())
                && !reachesOutside(message))
            || isTrueAbsence(message, swapped);
    }
    // Between setting the item aside and putting the link at its name (and again on the way back), the
    // other program leaves nothing at that name: a call that looked then is told truly that the folder is
    // not there, and the listing it gives of that moment shows the item under the name it was set aside as.
    bool isTrueAbsence(const QString &message, const char *swapped) const
    {
        const QString item = QString::fromLatin1(swapped);
        const qsizetype slash = item.lastIndexOf(u'/');
        if (slash < 0)
            return false;
        const QString name = item.mid(slash + 1);
        return message.startsWith(
                   QStringLiteral("There is no folder named \"%1\" in %2.").arg(name, item.left(slash)))
            && message.contains(name + QStringLiteral(".aside/")) && !message.contains(h.home.root())
            && !reachesOutside(message);
    }
    QString outside(const char *relative) const
    {
        return elsewhere.path(QStringLiteral("Outside/") + QString::fromLatin1(relative));
    }

    // Whether a text of an answer names anything of the outside folder. (The person's own folder may be
    // listed under the name the swapping program gave it for the moment the search looked.)
    bool reachesOutside(const QString &text) const
    {
        return text.contains(u"zeta outside") || text.contains(u"plain.txt") || text.contains(u"Outside")
            || text.contains(elsewhere.root());
    }
};

// A swap made at one moment and taken back after the call: the item set aside, then a link to `target`
// (or the folder `target` itself, moved in) put in its place.
struct Swap {
    QString item;
    QString target;
    bool link = true;

    void make() const
    {
        ASSERT_EQ(::rename(QFile::encodeName(item), QFile::encodeName(item + ".aside")), 0);
        if (link)
            ASSERT_EQ(::symlink(QFile::encodeName(target), QFile::encodeName(item)), 0);
        else
            ASSERT_EQ(::rename(QFile::encodeName(target), QFile::encodeName(item)), 0);
    }
    void undo() const
    {
        if (link)
            ASSERT_EQ(::unlink(QFile::encodeName(item)), 0);
        else
            ASSERT_EQ(::rename(QFile::encodeName(item), QFile::encodeName(target)), 0);
        ASSERT_EQ(::rename(QFile::encodeName(item + ".aside"), QFile::encodeName(item)), 0);
    }
};

const QDateTime start = QDateTime(QDate(2026, 5, 4), QTime(10, 0), QTimeZone::utc());

// The names an answer lists, in the order listed.
QStringList listedNames(const ToolResult &result)
{
    QStringList names;
    const std::optional<JSONValue> items = result.data ? result.data->member("items") : std::nullopt;
    for (const JSONValue &item :
         items ? items->arrayValue().value_or(JSONValue::Array {}) : JSONValue::Array {})
        names.append(item.member("name").value_or(JSONValue()).stringValue().value_or(QString()));
    return names;
}

QString answerText(const Expected<ToolResult, ToolFailure> &answer)
{
    return answer ? answer->digest + u'\n' + answer->detail.value_or(QString()) + u'\n'
            + listedNames(*answer).join(u'\n')
                  : answer.error().message;
}

} // namespace searchRace

using namespace searchRace;

// The search's clock makes the swap at the moment each case names: its first look is as the search begins
// (after the call was checked), and each file whose text is to be read is preceded by one look (t.txt,
// then sub/plain.txt). What the search walks is what it opened: the home's own items, a folder that
// changed before it was entered said to be not searched, a file's text read from the folder it was met in.
TEST(SearchRaceTest, FindFilesAnswersOnlyWithTheHomesItemsWhateverIsSwappedWhen)
{
    struct Case {
        const char *name;
        const char *swapped; // in the home
        const char *target; // in Outside
        bool link;
        int at; // the clock's look that makes the swap
        QStringList listed;
        bool changed; // the answer says a folder changed while the search ran
    };
    const QList<Case> cases {
        { "an allowed folder swapped as the search begins",
          "Documents",
          "Documents",
          true,
          1,
          { "zeta home.txt" },
          false },
        { "the home folder swapped as the search begins", "", "", true, 1, { "zeta home.txt" }, false },
        { "a folder swapped for a link before it is entered",
          "Documents/sub",
          "Documents/sub",
          true,
          2,
          {},
          true },
        { "a folder replaced by another before it is entered",
          "Documents/sub",
          "Documents/sub",
          false,
          2,
          {},
          true },
        { "a file's folder swapped before its text is read",
          "Documents/sub",
          "Documents/sub",
          true,
          3,
          { "zeta home.txt" },
          false },
    };
    for (const Case &c : cases) {
        SearchHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const Scope scope = withRootTargets(home.h.scope);
        const Swap swap { home.item(c.swapped), home.outside(c.target), c.link };
        int looks = 0;
        bool swapped = false;
        const FindFilesTool tool([&] {
            if (++looks == c.at) {
                swap.make();
                swapped = true;
            }
            return start;
        });
        const auto answer = tool.answer({ "find_files", { { "words", "zeta" } } }, scope);
        if (swapped)
            swap.undo();
        ASSERT_TRUE(swapped) << c.name << ": the clock was looked at " << looks << " times";
        ASSERT_TRUE(answer) << c.name << ": " << answer.error().message.toStdString();
        EXPECT_FALSE(home.reachesOutside(answerText(answer)))
            << c.name << ": " << answerText(answer).toStdString();
        EXPECT_EQ(listedNames(*answer), c.listed) << c.name;
        EXPECT_EQ(answer->digest.contains("1 folder changed while the search ran"), c.changed)
            << c.name << ": " << answer->digest.toStdString();
        EXPECT_EQ(answer->data.value_or(JSONValue()).member("complete").value_or(JSONValue()).boolValue(),
                  !c.changed)
            << c.name;
    }
}

// The selector reads the text of the files it gathered, and hashes those it picks, after its walk: both
// read the file the walk met, through the folders it met it in. A file whose folder is not that folder any
// more is not read (it is counted as unread) and not hashed, never read where its path leads now.
TEST(SearchRaceTest, TheSelectorReadsAndHashesOnlyTheFilesItsWalkMet)
{
    struct Case {
        const char *name;
        QStringList mentions;
        QStringList names;
        QStringList selected;
        int unread;
    };
    // The cloud test is asked before each file is read: for the text of t.txt, sub/plain.txt and sub/zeta
    // home.txt in turn, or for the bytes of each file picked. The swap is made at the second, or the first.
    const QList<Case> cases {
        { "the text read after the folder was swapped", { "zeta" }, {}, {}, 2 },
        { "the bytes hashed after the folder was swapped", {}, { "plain" }, { "plain.txt" }, 0 },
    };
    for (const Case &c : cases) {
        SearchHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const Scope scope = withRootTargets(home.h.scope);
        const Swap swap { home.item("Documents/sub"), home.outside("Documents/sub") };
        const int at = c.mentions.isEmpty() ? 1 : 2;
        FileSelector selector;
        int asked = 0;
        selector.cloud.isPlaceholder = [&](const QString &) {
            if (++asked == at)
                swap.make();
            return false;
        };
        FileSelection selection;
        selection.deep = true;
        selection.mentions = c.mentions;
        selection.names = c.names;
        const FilesSelected chosen = selector.selectNow(selection, scope, true);
        if (asked >= at)
            swap.undo();
        ASSERT_GE(asked, at) << c.name;
        QStringList names;
        for (const SelectedFile &file : chosen.files) {
            names.append(file.name);
            EXPECT_EQ(file.contents, std::nullopt) << c.name << ": " << file.name.toStdString();
        }
        EXPECT_EQ(names, c.selected) << c.name;
        EXPECT_EQ(chosen.unread, c.unread) << c.name;
    }
}

// Each search and selection against a thread that swaps an allowed folder, a folder inside one or the
// home folder for a link to Outside: no answer names an outside item, and each call made while the swap
// is paused (the run's scope taken then) answers with the home's own file.
TEST(SearchRaceTest, NoSearchOrSelectionReachesThroughASwappedFolder)
{
    struct Caller {
        const char *name;
        std::function<std::pair<bool, QString>(const Scope &)> call; // answered, and what the answer says
        QStringList calm; // the names a call with nothing swapped answers with
    };
    const auto find = [](const ToolCall &call) {
        return [call](const Scope &scope) {
            const auto answer = FindFilesTool([] { return start; }).answer(call, scope);
            return std::pair { answer.hasValue(), answerText(answer) };
        };
    };
    const auto select = [](bool deep, QStringList places) {
        return [deep, places](const Scope &scope) {
            FileSelection selection;
            selection.deep = deep;
            selection.places = places;
            selection.mentions = { "zeta" };
            QString text;
            for (const SelectedFile &file : FileSelector().selectNow(selection, scope, true).files)
                text += file.path + u'\n';
            return std::pair { true, text };
        };
    };
    struct Race {
        const char *name;
        const char *swapped;
    };
    const QList<Race> races { { "an allowed folder", "Documents" },
                              { "a folder inside one", "Documents/sub" },
                              { "the home folder", "" } };
    for (const Race &race : races) {
        SearchHome home;
        ASSERT_TRUE(home.h.home.ok() && home.elsewhere.ok());
        const QList<Caller> callers {
            { "find_files", find({ "find_files", { { "words", "zeta" } } }), { "zeta home.txt" } },
            { "find_files in a folder",
              find({ "find_files", { { "words", "zeta" }, { "folder", "Documents/sub" } } }),
              { "zeta home.txt" } },
            { "the selector", select(true, {}), { home.item("Documents/sub/zeta home.txt") } },
            { "the selector in a folder",
              select(false, { home.item("Documents/sub") }),
              { home.item("Documents/sub/zeta home.txt") } },
        };
        for (const Caller &caller : callers) {
            int answered = 0, escapes = 0, falseRefusals = 0, calm = 0;
            QString first; // the first answer that reached outside or refused falsely
            {
                LinkSwapper swapper(home.item(race.swapped), home.outside(race.swapped));
                for (int round = 0; round < rounds(); ++round) {
                    swapper.pause();
                    const Scope scope = withRootTargets(home.h.scope);
                    const auto [calmAnswered, calmText] = caller.call(scope);
                    calm += calmAnswered && calmText.contains(caller.calm.first())
                            && !home.reachesOutside(calmText)
                        ? 1
                        : 0;
                    swapper.resume();
                    const auto [swappedAnswered, text] = caller.call(scope);
                    answered += swappedAnswered ? 1 : 0;
                    escapes += home.reachesOutside(text) ? 1 : 0;
                    const bool wrong = home.reachesOutside(text)
                        || (!swappedAnswered && !home.isTrueRefusal(text, race.swapped));
                    falseRefusals += !swappedAnswered && !home.isTrueRefusal(text, race.swapped) ? 1 : 0;
                    if (wrong && first.isEmpty())
                        first = text;
                }
            }
            EXPECT_EQ(escapes, 0) << caller.name << " with " << race.name
                                  << " swapped: " << first.toStdString();
            EXPECT_EQ(falseRefusals, 0)
                << caller.name << " with " << race.name << " swapped: " << first.toStdString();
            EXPECT_EQ(calm, rounds()) << caller.name << " with " << race.name << " swapped";
            std::printf(
                "[race] %s, %s swapped: %d calls, %d answered, %d escapes, %d false refusals; %d of %d "
                "calm calls right\n",
                caller.name, race.name, rounds(), answered, escapes, falseRefusals, calm, rounds());
        }
    }
}
