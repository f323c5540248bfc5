/*
 * Checks the account of a load balancing: the candidates offered, what was moved or quit, and how
 * the result is worded, compared and written as JSON. Three builders supply a process, an app and
 * a finished balancing, and the tests change copies of these one field at a time. The JSON test
 * builds its unreadable inputs from the text of a good record, so each refusal comes from a single
 * changed value.
 */
#include "HealthFixtures.h"
#include "OrvaneSpec/Health/BalanceResultsJson.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace healthtest;
using namespace orvane;

namespace {

// Pid 512 and start 7200 are the same as in the app builder, so candidates made from the two
// differ in id by the prefix alone. The name and the app vary by call; the executable path stays
// the same.
LoadProcess process(const char *name, std::optional<QString> app)
{
    return LoadProcess { 512,
                         7200,
                         QString::fromLatin1(name),
                         QStringLiteral("mds_stores"),
                         QStringLiteral("/usr/libexec/mds_stores"),
                         std::move(app),
                         true,
                         80,
                         1000,
                         std::nullopt,
                         false };
}

LoadApp app()
{
    return LoadApp { QStringLiteral("Mail"),
                     512,
                     7200,
                     QStringLiteral("/usr/share/applications/mail.desktop"),
                     std::nullopt,
                     false,
                     30,
                     900000000,
                     0.5,
                     false };
}

// The groups moved hold 3 and 2 processes, the 5 expected later. One app was quit and another is
// still open, which lets the tests tell the two lists apart. The second group has an app and the
// first has none, so the round trip covers both.
LoadBalanced balanced()
{
    LoadBalanced b;
    b.before = { 0.9, 0.7, 12, 16, VitalsSnapshot::Pressure::warning };
    b.after = { 0.4, 0.3, 8, 16, VitalsSnapshot::Pressure::normal };
    b.moved = { { QStringLiteral("cc1plus"), 3, 290.5, std::nullopt, QStringLiteral("/usr/bin/cc1plus") },
                { QStringLiteral("Code Helper"), 2, 40, QStringLiteral("/opt/code.desktop"),
                  QStringLiteral("/opt/code/helper") } };
    b.quit = { { QStringLiteral("Mail"), QStringLiteral("/a/mail.desktop"), 900000000, 45.5 } };
    b.stillOpen = { { QStringLiteral("Notes"), QStringLiteral("/a/notes.desktop"), 100, std::nullopt } };
    b.score = LoadBalanced::Scores { 71, 88 };
    return b;
}

} // namespace

TEST(BalanceResults, ReopenPhrase)
{
    LoadBalanced b = balanced();
    EXPECT_EQ(b.reopenPhrase(), u"open Mail");
    b.quit.append({ QStringLiteral("Notes"), QStringLiteral("/n"), 1, std::nullopt });
    b.quit.append({ QStringLiteral("Photos"), QStringLiteral("/p"), 1, std::nullopt });
    // Commas separate the names except before the last, which gets "and".
    EXPECT_EQ(b.reopenPhrase(), u"open Mail, Notes and Photos");
    b.quit.clear();
    // Makes sure that an app is still open, so the empty phrase below shows that reopening
    // concerns the apps that were quit and not those that stayed.
    ASSERT_FALSE(b.stillOpen.isEmpty());
    EXPECT_FALSE(b.reopenPhrase().has_value());
    EXPECT_EQ(balanceChangePath(), u"system:balance");
}

TEST(BalanceResults, CandidateIdentityTitleAndIcon)
{
    const BalanceCandidate slowAlone { BalanceCandidate::Slow { process("mds_stores", std::nullopt) },
                                       QStringLiteral("busy"), true };
    const BalanceCandidate slowInApp { BalanceCandidate::Slow {
                                           process("Code Helper", QStringLiteral("/opt/code.desktop")) },
                                       QStringLiteral("busy"), true };
    const BalanceCandidate quit { BalanceCandidate::Quit { app() }, QStringLiteral("idle"), false };

    // The id joins the kind of action with pid and start time, so the same process can be offered
    // both for slowing and for quitting without a clash.
    EXPECT_EQ(slowAlone.id(), u"slow-512:7200");
    EXPECT_EQ(quit.id(), u"quit-512:7200");
    EXPECT_EQ(slowAlone.title(), QString::fromUtf8("Search index \u00B7 mds_stores"));
    EXPECT_EQ(slowInApp.title(), u"Code Helper");
    EXPECT_EQ(quit.title(), u"Mail");
    // The icon comes from the app when the process has one, otherwise from the executable itself.
    EXPECT_EQ(slowAlone.iconPath(), u"/usr/libexec/mds_stores");
    EXPECT_EQ(slowInApp.iconPath(), u"/opt/code.desktop");
    EXPECT_EQ(quit.iconPath(), u"/usr/share/applications/mail.desktop");

    BalanceCandidate notPreferred = slowAlone;
    notPreferred.preferred = false;
    EXPECT_NE(notPreferred, slowAlone);
    EXPECT_NE(qHash(notPreferred), qHash(slowAlone));
    // Reason and preference are the same here, so the action alone makes the two unequal.
    EXPECT_NE(slowAlone, (BalanceCandidate { quit.action, slowAlone.why, slowAlone.preferred }));
}

TEST(BalanceResults, AccountOfABalancing)
{
    const LoadBalanced b = balanced();
    EXPECT_EQ(b.movedProcessCount(), 5);
    EXPECT_EQ(LoadBalanced {}.movedProcessCount(), 0);
    EXPECT_TRUE(b.hasCoreKinds());
    LoadBalanced withoutKinds = b;
    // The figures after the balancing still have their performance share; losing the one before is
    // enough for the answer to be no.
    withoutKinds.before.performance.reset();
    EXPECT_FALSE(withoutKinds.hasCoreKinds());

    // Returns a changed copy and leaves b as it was. The scores are kept, and marking a second
    // time changes nothing.
    const LoadBalanced back = b.markedPutBack();
    EXPECT_TRUE(back.putBack);
    EXPECT_EQ(back.score, b.score);
    LoadBalanced sameButPutBack = b;
    sameButPutBack.putBack = true;
    EXPECT_EQ(back, sameButPutBack);
    EXPECT_EQ(back.markedPutBack(), back);

    LoadReading reading;
    reading.performance = 0.8;
    reading.processor = 0.6;
    reading.memoryUsed = 5;
    reading.memoryTotal = 10;
    reading.pressure = VitalsSnapshot::Pressure::critical;
    // Performance, processor, memory used, memory total and pressure are carried over in this
    // order, with distinct numbers so that a swap would show.
    EXPECT_EQ(LoadBalanced::Figures::fromReading(reading),
              (LoadBalanced::Figures { 0.8, 0.6, 5, 10, VitalsSnapshot::Pressure::critical }));

    const ProcessControlFailure failedA = ProcessControlFailure::failed(QStringLiteral("No such process"));
    const ProcessControlFailure failedB = ProcessControlFailure::failed(QStringLiteral("Invalid argument"));
    EXPECT_TRUE(ProcessControlFailure::gone().isGone());
    EXPECT_TRUE(ProcessControlFailure::notAllowed().isNotAllowed());
    // A failure with a message is neither of the two named cases, and the message takes part in
    // equality and hash.
    EXPECT_FALSE(failedA.isGone() || failedA.isNotAllowed());
    EXPECT_NE(ProcessControlFailure::gone(), ProcessControlFailure::notAllowed());
    EXPECT_NE(failedA, failedB);
    EXPECT_EQ(failedA, ProcessControlFailure::failed(QStringLiteral("No such process")));
    EXPECT_NE(qHash(failedA), qHash(failedB));
}

TEST(BalanceResults, JsonForm)
{
    const LoadBalanced b = balanced();
    QByteArray text;
    EXPECT_EQ(roundTrip(b, &text), b);
    // Parsed into its own object here, because text is overwritten by the next round trip while
    // the edits further down still start from this record.
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(object[u"before"].toObject()[u"pressure"].toString(), u"warning");
    EXPECT_EQ(object[u"score"].toObject()[u"after"].toInt(), 88);

    LoadBalanced unscored = b;
    unscored.score.reset();
    unscored.after.performance.reset();
    EXPECT_EQ(roundTrip(unscored, &text), unscored);
    // A missing score leaves its key out, and the record still reads back equal.
    EXPECT_FALSE(text.contains("\"score\""));

    QJsonObject withoutStillOpen = object;
    // The list is required even though it may well have nothing to say: leaving out the key
    // refuses the record.
    withoutStillOpen.remove(u"stillOpen");
    EXPECT_FALSE(reads<LoadBalanced>(QJsonDocument(withoutStillOpen).toJson()));
    QJsonObject badPressure = object;
    // Taking a nested object out of QJsonObject gives a copy, so the change has to be stored back
    // into the outer object or it would be lost. The same holds for the array and its first group
    // below.
    QJsonObject before = badPressure[u"before"].toObject();
    // The capital letter is the whole difference from the written form, so pressure names are
    // matched with case.
    before[u"pressure"] = QStringLiteral("Warning");
    badPressure[u"before"] = before;
    EXPECT_FALSE(reads<LoadBalanced>(QJsonDocument(badPressure).toJson()));
    QJsonObject fractionalCount = object;
    QJsonArray moved = fractionalCount[u"moved"].toArray();
    QJsonObject group = moved[0].toObject();
    // A count of processes has to be whole; 2.5 refuses the record and is not cut to 2.
    group[u"processes"] = 2.5;
    moved[0] = group;
    fractionalCount[u"moved"] = moved;
    EXPECT_FALSE(reads<LoadBalanced>(QJsonDocument(fractionalCount).toJson()));
}
