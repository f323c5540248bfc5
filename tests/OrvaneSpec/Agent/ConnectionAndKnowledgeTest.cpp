// The words of the personal-data connections and the knowledge index: a choice in words, the sources
// of a summary in a sentence, the connection each source needs, and the summary's JSON form.
#include "OrvaneSpec/Agent/Connection.h"
#include "OrvaneSpec/Agent/Knowledge.h"
#include "OrvaneSpec/Json/Coding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ConnectionTest, ListInWords)
{
    // Commas separate all but the last pair, which is joined by "or" with no comma before it; an
    // empty list gives an empty string, not a stray "or".
    const QList<std::pair<QStringList, QString>> cases = {
        { {}, "" },
        { { "Mail" }, "Mail" },
        { { "Mail", "Notes" }, "Mail or Notes" },
        { { "your calendar", "your contacts", "Mail" }, "your calendar, your contacts or Mail" },
    };
    for (const auto &[items, words] : cases)
        EXPECT_EQ(listInWords(items), words) << items.join('|').toStdString();
}

TEST(ConnectionTest, AddressesShareTheAutomationPaneForMailAndNotes)
{
    EXPECT_TRUE(connection::privacySettingsAddress(Connection::calendar).endsWith("?Privacy_Calendars"));
    // Both connections must lead to the same settings pane, so changing the address of one alone
    // breaks this.
    EXPECT_EQ(connection::privacySettingsAddress(Connection::mail),
              connection::privacySettingsAddress(Connection::notes));
    EXPECT_EQ(connection::usePhrase(Connection::mail), "Mail");
    EXPECT_EQ(connection::appIdentifier(Connection::contacts), "com.apple.AddressBook");
}

TEST(KnowledgeTest, SourcesInWordsAndTheirConnections)
{
    KnowledgeSummary summary;
    EXPECT_EQ(summary.sourcesInWords(), "your files, pictures, calendar, reminders and contacts")
        << "no states: the standard five";
    // One state is enough to replace the standard five instead of adding to them. The word "your"
    // is written once at the front, so appending mail gives "your pictures and mail", not "your
    // pictures and your mail".
    summary.sources = { KnowledgeSourceState { KnowledgeSource::images } };
    EXPECT_EQ(summary.sourcesInWords(), "your pictures");
    summary.sources.append(KnowledgeSourceState { KnowledgeSource::mail });
    EXPECT_EQ(summary.sourcesInWords(), "your pictures and mail");

    // Files need no connection, which is expressed as an empty optional, so callers must check
    // before using the result.
    EXPECT_EQ(knowledgeSource::connection(KnowledgeSource::files), std::nullopt);
    EXPECT_EQ(knowledgeSource::connection(KnowledgeSource::photos), Connection::photos);
    EXPECT_EQ(knowledgeSource::connection(KnowledgeSource::notes), Connection::notes);
}

TEST(KnowledgeTest, SummaryJsonRoundTripsUnderItsFieldNames)
{
    KnowledgeSummary summary;
    // This is 2^53 + 1. Passing through a double would round it to 9007199254740992, and the final
    // comparison would then fail.
    summary.bytes = 9'007'199'254'740'993; // more than a double holds exactly
    summary.folder = QStringLiteral("/home/someone/.local/share/Orvane Quon/Knowledge");
    summary.isUpdating = true;
    KnowledgeSourceState mail { KnowledgeSource::mail, true, false,
                                QStringLiteral("Mail is not connected.") };
    mail.items = 12;
    // Whole seconds in UTC keep the comparison free of lost fractions and of the local time zone.
    mail.updated = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // The mail entry has its count and time filled in while the files entry leaves them at their
    // defaults, so both forms go through the round trip.
    summary.sources = { mail, KnowledgeSourceState { KnowledgeSource::files, true, true } };

    const QByteArray encoded = json::encode(summary).value();
    const QJsonObject object = QJsonDocument::fromJson(encoded).object();
    // The test never sets this field, so finding its key shows that it is written even at its
    // default.
    EXPECT_TRUE(object.contains("isExcludedFromBackup"));
    EXPECT_EQ(object["sources"].toArray()[0].toObject()["source"].toString(), "mail");
    // Decoding starts from the encoded bytes, not from the parsed object above, so the exact byte
    // count does not depend on how QJsonObject holds numbers.
    EXPECT_EQ(json::decode<KnowledgeSummary>(encoded).value(), summary);
}

} // namespace
} // namespace orvane
