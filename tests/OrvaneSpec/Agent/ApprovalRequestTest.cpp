/*
 * Pins the JSON form of approval requests and domain undos by encoding values, inspecting or
 * trimming the resulting object, and decoding it again. The request tests start from one helper
 * value with its optional fields unset, then add or remove what they check. Taking a key out
 * before decoding shows whether the decoder insists on it.
 */
#include "OrvaneSpec/Agent/ApprovalRequest.h"

#include "OrvaneSpec/Agent/DomainUndo.h"
#include "OrvaneSpec/Json/Coding.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;

namespace {
// The id is fixed because callers compare the results of separate calls; a random id would make
// two otherwise equal requests differ.
ApprovalRequest question()
{
    ApprovalRequest request;
    request.id = QUuid::fromString(QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    request.tier = RiskTier::outward;
    request.title = QStringLiteral("Search the web for this?");
    request.confirmLabel = QStringLiteral("Search");
    request.undoable = false;
    return request;
}
} // namespace

TEST(ApprovalRequest, AbsentFieldsAreLeftOutAndOutboundIsAlwaysWritten)
{
    const QJsonObject object = QJsonDocument::fromJson(json::encode(question()).value()).object();
    // QJsonObject returns its keys sorted, so this list is alphabetical. The untouched changes and
    // outbound still appear, while payload, reason, step and the other unset fields leave no key,
    // not even a null.
    EXPECT_EQ(object.keys(),
              (QStringList { "changes", "confirmLabel", "id", "outbound", "tier", "title", "undoable" }));
    EXPECT_EQ(object.value("tier").toInt(), 3);
    EXPECT_EQ(json::decode<ApprovalRequest>(json::encode(question()).value()).value(), question());
}

TEST(ApprovalRequest, EveryFieldRoundTrips)
{
    ApprovalRequest request = question();
    request.changes
        = { Change { QUuid::createUuid(), Change::Kind::sent, "mail", std::nullopt, "Sent the draft." } };
    request.payload = QStringLiteral("weather in Lima");
    request.reason = QStringLiteral("It leaves the computer.");
    request.step = 2;
    request.declineLabel = QStringLiteral("Not now");
    request.note = QStringLiteral("Nothing else is sent.");
    request.outbound = webSource::outbound(WebSource::weather, QStringLiteral("Lima"));
    request.whoSeesAddress = webSource::whoSeesAddress(WebSource::weather);
    EXPECT_EQ(json::decode<ApprovalRequest>(json::encode(request).value()).value(), request);
}

TEST(ApprovalRequest, ToleratesOnlyAMissingOutbound)
{
    QJsonObject object = QJsonDocument::fromJson(json::encode(question()).value()).object();
    object.remove("outbound");
    const auto withoutOutbound = json::decode<ApprovalRequest>(QJsonDocument(object).toJson());
    ASSERT_TRUE(withoutOutbound.hasValue());
    EXPECT_TRUE(withoutOutbound->outbound.isEmpty());
    for (const char *required : { "id", "tier", "title", "changes", "confirmLabel", "undoable" }) {
        // The object has already lost outbound and was just shown to decode, so a refusal here
        // comes from the one further key removed from this copy.
        QJsonObject missing = object;
        missing.remove(QString::fromLatin1(required));
        EXPECT_FALSE(json::decode<ApprovalRequest>(QJsonDocument(missing).toJson()).hasValue()) << required;
    }
}

TEST(DomainUndo, AllThreeKeysAreRequired)
{
    const DomainUndo undo { "mac", "Night Shift back on", JSONValue::array({ 1, "two" }) };
    const QByteArray text = json::encode(undo).value();
    EXPECT_EQ(text, QByteArray(R"({"domain":"mac","payload":[1,"two"],"summary":"Night Shift back on"})"));
    EXPECT_EQ(json::decode<DomainUndo>(text).value(), undo);
    EXPECT_FALSE(json::decode<DomainUndo>(R"({"domain":"mac","summary":"s"})").hasValue());
    EXPECT_FALSE(json::decode<DomainUndo>(R"({"domain":"mac","payload":1})").hasValue());
    // A payload of null counts as present and decodes to a null value, whereas leaving the key
    // out, as above, is refused.
    EXPECT_EQ(json::decode<DomainUndo>(R"({"domain":"mac","summary":"s","payload":null})").value().payload,
              JSONValue(nullptr));
}
