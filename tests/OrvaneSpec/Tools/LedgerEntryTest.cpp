/*
 * Checks the JSON form of a ledger entry, its equality and hash, and what reading refuses. The
 * tests start from one entry holding just the required values; each then sets or damages members
 * and sends the result through the coder. Exact bytes are compared where the written form matters,
 * whole entries where only the content does.
 */
#include "OrvaneSpec/Tools/LedgerEntry.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/QtPrinting.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;

namespace {
LedgerEntry pending()
{
    LedgerEntry entry;
    entry.id = QUuid::fromString(QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    // The 250 milliseconds make the fraction visible in the written time, which must come out as
    // .250Z.
    entry.at = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0, 250), Qt::UTC);
    entry.purpose = LedgerEntry::Purpose::page;
    entry.host = QStringLiteral("example.com");
    entry.url = QStringLiteral("https://example.com/a/b?q=1");
    entry.method = QStringLiteral("GET");
    return entry;
}
} // namespace

TEST(LedgerEntry, RequiredFieldsOnlyWriteEightSortedMembers)
{
    const QByteArray text = json::encode(pending()).value();
    // Comparing bytes fixes more than the values: members in alphabetical order, no spaces,
    // slashes left unescaped, the id in upper case without braces, and zero counts written rather
    // than left out.
    EXPECT_EQ(
        text,
        QByteArray(R"({"at":"2025-03-01T09:30:00.250Z","bytesReceived":0,"bytesSent":0,"host":"example.com",)"
                   R"("id":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","method":"GET","purpose":"page",)"
                   R"("url":"https://example.com/a/b?q=1"})"));
    EXPECT_EQ(json::decode<LedgerEntry>(text).value(), pending());
}

TEST(LedgerEntry, EveryFieldRoundTrips)
{
    LedgerEntry entry = pending();
    // 11:00 at an offset of 3600 seconds is 10:00 UTC, and 7 milliseconds must be padded to .007.
    // QDateTime compares instants, so the entry read back in UTC still equals this one.
    entry.at = QDateTime(QDate(2025, 3, 1), QTime(11, 0, 0, 7), Qt::OffsetFromUTC, 3600); // written as UTC
    entry.query = QStringLiteral("weather in Lima");
    entry.bytesSent = 512;
    entry.bytesReceived = 5'000'000'000; // beyond 32 bits
    entry.status = 200;
    entry.run = QUuid::createUuid();
    entry.failure = QStringLiteral("timed out");
    entry.redirectedFrom = QUuid::createUuid();
    entry.framework = QStringLiteral("MapKit");
    const QByteArray text = json::encode(entry).value();
    EXPECT_TRUE(text.contains(R"("at":"2025-03-01T10:00:00.007Z")")) << text.constData();
    EXPECT_EQ(json::decode<LedgerEntry>(text).value(), entry);
}

TEST(LedgerEntry, PendingAndResultAreDifferentEntries)
{
    LedgerEntry result = pending();
    result.status = 200;
    EXPECT_NE(pending(), result);
    EXPECT_NE(qHash(pending()), qHash(result));
}

TEST(LedgerEntry, ReadingFailsRatherThanGuessing)
{
    const QJsonObject good = QJsonDocument::fromJson(json::encode(pending()).value()).object();
    // Starts from a fresh copy of the good object on each call, so one member differs at a time.
    // An undefined value means the key is removed.
    const auto readWith = [&](const char *key, const QJsonValue &value) {
        QJsonObject object = good;
        if (value.isUndefined())
            object.remove(QString::fromLatin1(key));
        else
            object.insert(QString::fromLatin1(key), value);
        return json::decode<LedgerEntry>(QJsonDocument(object).toJson(QJsonDocument::Compact));
    };
    // A valid replacement must pass first; otherwise the refusals below could come from the helper
    // and not from the bad value.
    EXPECT_EQ(readWith("purpose", QStringLiteral("picture")).value().purpose, LedgerEntry::Purpose::picture);
    EXPECT_FALSE(readWith("purpose", QStringLiteral("photo")).hasValue());
    // Both byte counts are required even when zero, so a missing count is not read as 0. The times
    // further down fail for no fraction, an offset instead of Z, two digits, and a day February
    // does not have.
    for (const char *required :
         { "id", "at", "purpose", "host", "url", "method", "bytesSent", "bytesReceived" })
        EXPECT_FALSE(readWith(required, QJsonValue::Undefined).hasValue()) << required;
    // The ledger's time form only: UTC with three millisecond digits.
    for (const char *at : { "2025-03-01T09:30:00Z", "2025-03-01T10:30:00.250+01:00",
                            "2025-03-01T09:30:00.25Z", "2025-02-30T09:30:00.250Z" })
        EXPECT_FALSE(readWith("at", QString::fromLatin1(at)).hasValue()) << at;
}
