#include "NetworkGate/QueryGuard.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {

void PrintTo(const QueryGuard::Refusal &refusal, std::ostream *out)
{
    *out << refusal.message().toStdString();
}

namespace {

using Refusal = QueryGuard::Refusal;

TEST(QueryGuard, EveryPatternCompiles)
{
    EXPECT_EQ(QueryGuard::patternProblems(), QStringList());
}

struct GuardCase {
    QString text;
    std::variant<QString, Refusal> expected; // the text sent, or the refusal
};

TEST(QueryGuard, PassesPlainSearchesAndRefusesWhatIdentifiesTheUser)
{
    const QueryGuard guard { { u"jane"_s, u"Renée"_s, u"bob"_s }, 60, 6 };
    const QString composedE = u"e\u0301"_s; // one character written as two code points
    const QString aws = u"AKIA"_s + QString(16, u'Q');

    const GuardCase cases[] = {
        { u"  weather in paris \n"_s, u"weather in paris"_s },
        { u" \n\t "_s, Refusal(Refusal::Empty {}) },
        { composedE.repeated(60), composedE.repeated(60) },
        { composedE.repeated(61), Refusal(Refusal::TooLong { 60 }) },
        // file paths
        { u"open ~/Documents/taxes.pdf"_s, Refusal(Refusal::FilePath { u"~/Documents/taxes.pdf"_s }) },
        { u"see (/Users/jane/notes.txt)."_s, Refusal(Refusal::FilePath { u"/Users/jane/notes.txt"_s }) },
        { u"file:///etc/passwd"_s, Refusal(Refusal::FilePath { u"file:///etc/passwd"_s }) },
        { u"path=/VAR/log/x"_s, Refusal(Refusal::FilePath { u"/VAR/log/x"_s }) },
        { u"what is /tmp for"_s, u"what is /tmp for"_s },
        { u"and/or /usr"_s, u"and/or /usr"_s },
        // the first test that finds something decides
        { u"mail a@b.co about ~/x/y"_s, Refusal(Refusal::FilePath { u"~/x/y"_s }) },
        { u"a.b@example.org 5551234567"_s, Refusal(Refusal::EmailAddress { u"a.b@example.org"_s }) },
        // the user's names, ignoring case and accents, named as typed, whole words only
        { u"ask JANE about it"_s, Refusal(Refusal::UserName { u"JANE"_s }) },
        { u"renee's recipes"_s, Refusal(Refusal::UserName { u"renee"_s }) },
        { u"RENE\u0301E"_s, Refusal(Refusal::UserName { u"RENE\u0301E"_s }) },
        { u"janet jackson"_s, u"janet jackson"_s },
        { u"jane2 release"_s, u"jane2 release"_s },
        { u"bob dylan"_s, u"bob dylan"_s }, // three letters are never looked for
        // secrets
        { u"sk_live_abcdefghij12"_s, Refusal(Refusal::Secret {}) },
        { u"token ghp_abcdefghijklmnopqrst1"_s, Refusal(Refusal::Secret {}) },
        { u"github_pat_11ABCDEFG_abcdefghij"_s, Refusal(Refusal::Secret {}) },
        { u"xoxb-12345-abcdef"_s, Refusal(Refusal::Secret {}) },
        { aws, Refusal(Refusal::Secret {}) },
        { u"abcdefghijklmnopqrstuvwxyzabcde1"_s, Refusal(Refusal::Secret {}) },
        { QString(40, u'q'), QString(40, u'q') },
        { u"skip_live_abcdefghij"_s, u"skip_live_abcdefghij"_s },
        // long numbers, separators included
        { u"call (555) 123-4567"_s, Refusal(Refusal::LongNumber { u"555) 123-4567"_s }) },
        { u"123--4567"_s, Refusal(Refusal::LongNumber { u"123--4567"_s }) },
        { u"123 - 456"_s, u"123 - 456"_s }, // three separators split it
        { u"year 2024 top 100"_s, u"year 2024 top 100"_s },
        { u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667"_s,
          Refusal(Refusal::LongNumber { u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667"_s }) },
    };
    for (const GuardCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Expected<QString, Refusal> result = guard.check(c.text);
        if (const QString *sent = std::get_if<QString>(&c.expected)) {
            ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
            EXPECT_EQ(*result, *sent);
        } else {
            ASSERT_FALSE(result.hasValue()) << result->toStdString();
            EXPECT_EQ(result.error(), std::get<Refusal>(c.expected));
        }
    }
}

// The names looked for are the account's and the last part of the home folder it is handed, which in a
// sandbox run is not the real one.
TEST(QueryGuard, TheUserNamesAreTheAccountsAndTheHomeFoldersOwn)
{
    const QSet<QString> noHome = QueryGuard::standardUserNames(QString());
    EXPECT_FALSE(noHome.contains(QString())) << "no home folder adds no name";
    const QSet<QString> named = QueryGuard::standardUserNames(u"/srv/people/adalovelace/"_s);
    EXPECT_TRUE(named.contains(u"adalovelace"_s));
    EXPECT_EQ(named - noHome, QSet<QString> { u"adalovelace"_s }) << "the account's names are the same";
    const QueryGuard guard { named, 60, 6 };
    EXPECT_FALSE(guard.check(u"recipes by adalovelace"_s).hasValue());
}

TEST(QueryGuard, RefusalsSayWhatWasFound)
{
    const std::pair<Refusal, const char *> cases[] = {
        { Refusal::Empty {}, "The search has no words." },
        { Refusal::TooLong { 200 }, "The search is longer than 200 characters." },
        { Refusal::FilePath { u"~/a/b"_s }, "The search contains a file path (~/a/b)." },
        { Refusal::EmailAddress { u"a@b.co"_s }, "The search contains an email address (a@b.co)." },
        { Refusal::UserName { u"JANE"_s }, "The search contains the user name of this computer (JANE)." },
        { Refusal::LongNumber { u"555 1234"_s },
          "The search contains a long number (555 1234) that could be a phone, card or account number." },
        { Refusal::Secret {}, "The search contains what looks like a password or key." },
    };
    for (const auto &[refusal, sentence] : cases)
        EXPECT_EQ(refusal.message(), QString::fromUtf8(sentence));
}

} // namespace
} // namespace orvane::gate
