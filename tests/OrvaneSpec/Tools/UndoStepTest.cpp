#include "OrvaneSpec/Tools/UndoStep.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/QtPrinting.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;

TEST(UndoStep, EveryCaseRoundTripsUnderItsOneKey)
{
    const struct {
        UndoStep step;
        const char *text;
    } cases[] = {
        { undo::Move { "/a/x", "/b/x" }, R"({"move":{"from":"/a/x","to":"/b/x"}})" },
        { undo::Remove { "/a/copy" }, R"({"remove":{"path":"/a/copy"}})" },
        { undo::Restore { "/h/1/x", "/a/x" }, R"({"restore":{"held":"/h/1/x","original":"/a/x"}})" },
        { undo::Untrash { "/t/x", "/a/x" }, R"({"untrash":{"original":"/a/x","trashed":"/t/x"}})" },
        // What the change saw, kept beside the paths; a record without it (above) reads as before.
        { undo::Move { "/a/x", "/b/x", undo::Identity { 64769, 12 }, undo::Identity { 64769, 3 } },
          R"({"move":{"folder":{"device":64769,"inode":3},"from":"/a/x","item":{"device":64769,"inode":12},"to":"/b/x"}})" },
        { undo::Remove { "/a/new", undo::Identity { 7, 8 } },
          R"({"remove":{"item":{"device":7,"inode":8},"path":"/a/new"}})" },
        { undo::Untrash { "/t/files/x", "/a/x", undo::Identity { 7, 9 }, "/t/info",
                          "[Trash Info]\nPath=/a/x\n", undo::Identity { 7, 2 } },
          R"({"untrash":{"folder":{"device":7,"inode":2},"infoFolder":"/t/info","infoText":"[Trash Info]\nPath=/a/x\n","item":{"device":7,"inode":9},"original":"/a/x","trashed":"/t/files/x"}})" },
        { undo::Domain {
              DomainUndo { "mac", "Dark mode back off", JSONValue::fromPairs({ { "on", false } }) } },
          R"({"domain":{"_0":{"domain":"mac","payload":{"on":false},"summary":"Dark mode back off"}}})" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(json::encode(c.step).value(), QByteArray(c.text));
        EXPECT_EQ(json::decode<UndoStep>(c.text).value(), c.step) << c.text;
    }
}

TEST(UndoStep, ReadingRefusesWhatIsNotExactlyOneKnownStep)
{
    const struct {
        const char *text;
        const char *message; // null: any failure
    } cases[] = {
        { R"({"move":{"from":"/a","to":"/b"},"remove":{"path":"/c"}})",
          "Invalid number of keys found, expected one." },
        { R"({})", "Invalid number of keys found, expected one." },
        { R"({"burn":{"path":"/c"}})", nullptr },
        { R"({"move":{"from":"/a"}})", nullptr },
        { R"({"domain":{"domain":"mac","summary":"s","payload":1}})",
          nullptr }, // the record belongs under "_0"
        { R"({"domain":{"_0":{"domain":"mac","summary":"s"}}})", nullptr },
    };
    for (const auto &c : cases) {
        const auto step = json::decode<UndoStep>(c.text);
        ASSERT_FALSE(step.hasValue()) << c.text;
        if (c.message) {
            EXPECT_EQ(step.error().message, QString::fromUtf8(c.message)) << c.text;
        }
    }
}

TEST(UndoStep, ANullPayloadIsAValueNotAMissingKey)
{
    const UndoStep step = undo::Domain { DomainUndo { "apps", "Reopen Notes", JSONValue(nullptr) } };
    const QByteArray text = json::encode(step).value();
    EXPECT_EQ(json::decode<UndoStep>(text).value(), step);
}

TEST(UndoStep, HashesTheCaseFirst)
{
    // Same values, different cases.
    const UndoStep restore = undo::Restore { "/x", "/y" };
    const UndoStep untrash = undo::Untrash { "/x", "/y" };
    EXPECT_NE(restore, untrash);
    EXPECT_NE(qHash(restore), qHash(untrash));
}

TEST(UndoReport, CompleteWhenNothingRemains)
{
    UndoReport report;
    EXPECT_TRUE(report.isComplete());
    report.failures = { "The Trash has been emptied since, so those files can't be put back." };
    EXPECT_TRUE(report.isComplete()); // failures alone do not count, only steps left undone
    report.remaining = { undo::Remove { "/a" } };
    EXPECT_FALSE(report.isComplete());
}
