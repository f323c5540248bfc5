// Reading the front application's selection through fake readers and elements: the trust check, the
// walk up from the focused element that refuses secret fields, the trimming and the cut; and the host
// handing the reader to the summon panel, which reads it once on summoning.
#include "OrvaneAgentUI/Panel/FocusedSelection.h"

#include "OrvaneAgentUI/Panel/PanelHost.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "tests/OrvaneAgentUI/Panel/FakePanelWindow.h"
#include "tests/OrvaneAgentUI/Panel/PanelTestRuns.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <functional>
#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

using platform::AttributeRead;
using Element = std::shared_ptr<platform::AccessibleElement>;

// One fake element: its string attributes and its parent, each a value, none or a failure. Every question
// goes into the shared log as "element:attribute".
class FocusedSelectionElement final : public platform::AccessibleElement {
public:
    // The element keeps a reference to the log it is given and doesn't copy it, so the log has to
    // outlive each question put to the element.
    FocusedSelectionElement(QString elementName, QStringList &log)
        : name(std::move(elementName))
        , m_log(log)
    {
    }

    // An attribute missing from the hash answers none, meaning the element doesn't have it, while
    // a failure has to be stored explicitly. The cases rely on the difference: up1 without a role
    // still gives "hello", but a failed read of its role gives nothing.
    AttributeRead<QString> stringValue(const QString &attribute) const override
    {
        m_log.append(name + QLatin1Char(':') + attribute);
        return strings.value(attribute, AttributeRead<QString>::none());
    }
    AttributeRead<Element> elementValue(const QString &attribute) const override
    {
        m_log.append(name + QLatin1Char(':') + attribute);
        return elements.value(attribute, AttributeRead<Element>::none());
    }

    QString name;
    QHash<QString, AttributeRead<QString>> strings;
    QHash<QString, AttributeRead<Element>> elements;

private:
    // Shared with the reader and the other elements of a scene, so that one list shows the order
    // of the questions across them.
    QStringList &m_log;
};

// A reader whose trust and front application the test sets. It logs the trust question, focus
// following and the front application question into the list the elements use, but not
// application(), which answers nothing.
class FocusedSelectionReader final : public platform::AccessibilityReading {
public:
    bool isTrusted() const override
    {
        log.append(QStringLiteral("isTrusted"));
        return trusted;
    }
    std::optional<platform::FrontmostApp> application(qint32) override { return std::nullopt; }
    // Reports success by returning the state asked for, and logs "follow" or "stop" so that the
    // host's calls can be compared word for word.
    bool followFocus(bool on) override
    {
        log.append(on ? QStringLiteral("follow") : QStringLiteral("stop"));
        return on;
    }
    std::optional<platform::FrontmostApp> frontmostApp() override
    {
        log.append(QStringLiteral("frontmostApp"));
        return app;
    }

    bool trusted = true;
    std::optional<platform::FrontmostApp> app;
    // Mutable because isTrusted() is const and still has to leave its entry.
    mutable QStringList log;
};

using Attr = FocusedSelection::Attribute;

// The application "Notes" with a focused text field four parents deep: field, then up1 to up4, each a
// "text" or "group" with no subrole; the field's selection is "  hello\n", and up3 holds a selection of
// its own that must never be read.
struct FocusedSelectionScene {
    // Declared before the elements, because they hold a reference to its log: it is built first
    // and destroyed last. A copied scene would share these elements, and they would go on writing
    // to the log of the scene they were made in, so scenes are built in place or held by pointer.
    FocusedSelectionReader reader;
    std::shared_ptr<FocusedSelectionElement> app, field, up1, up2, up3, up4;

    FocusedSelectionScene()
    {
        auto make = [this](const char *name) {
            return std::make_shared<FocusedSelectionElement>(QString::fromUtf8(name), reader.log);
        };
        app = make("app");
        field = make("field");
        up1 = make("up1");
        up2 = make("up2");
        up3 = make("up3");
        up4 = make("up4");
        app->elements[Attr::focusedUIElement] = AttributeRead<Element>::of(field);
        // Child and parent pairs, linked upwards only, so the shared pointers form no cycle. up4
        // gets no parent and is the top.
        const QList<std::pair<std::shared_ptr<FocusedSelectionElement>, Element>> chain {
            { field, up1 }, { up1, up2 }, { up2, up3 }, { up3, up4 }
        };
        for (const auto &[child, parent] : chain)
            child->elements[Attr::parent] = AttributeRead<Element>::of(parent);
        field->strings[Attr::role] = AttributeRead<QString>::of(QStringLiteral("AXTextField"));
        for (const auto &up : { up1, up2, up3, up4 })
            up->strings[Attr::role] = AttributeRead<QString>::of(QStringLiteral("AXGroup"));
        // The spaces and the line break are there to be trimmed: the expected text is "hello".
        field->strings[Attr::selectedText] = AttributeRead<QString>::of(QStringLiteral("  hello\n"));
        up3->strings[Attr::selectedText] = AttributeRead<QString>::of(QStringLiteral("not this"));
        reader.app = platform::FrontmostApp { app, QStringLiteral("Notes") };
    }
};

// One row of the table: change alters a freshly built scene, and expected is what the read then
// gives, with nullopt for no attachment. PrintTo lets GoogleTest show the row's name where it
// would otherwise dump the object's bytes.
struct FocusedSelectionCase {
    const char *name;
    std::function<void(FocusedSelectionScene &)> change;
    std::optional<AttachedText> expected;
    friend void PrintTo(const FocusedSelectionCase &c, std::ostream *out) { *out << c.name; }
};

AttachedText fromNotes(const QString &text)
{
    return { text, QStringLiteral("Notes") };
}

// Role texts that must stop the read. The first is set on up3, the second on up2, where it is
// refused, and on up4, where it goes unseen.
const QString secretWords[] = { QStringLiteral("AXSecureTextField"), QStringLiteral("password text") };

class FocusedSelectionTest : public ::testing::TestWithParam<FocusedSelectionCase> { };

// Builds a new scene for each row, so no change leaks into the next. On a mismatch the message
// lists the questions asked, which shows how far the walk got.
TEST_P(FocusedSelectionTest, ReadsTheFocusedSelectionOnlyWhereItIsSafe)
{
    FocusedSelectionScene scene;
    GetParam().change(scene);
    EXPECT_EQ(FocusedSelection::read(scene.reader), GetParam().expected)
        << scene.reader.log.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FocusedSelectionTest,
    ::testing::Values(
        FocusedSelectionCase { "plain", [](auto &) {}, fromNotes(QStringLiteral("hello")) },
        FocusedSelectionCase { "untrusted", [](auto &s) { s.reader.trusted = false; }, std::nullopt },
        FocusedSelectionCase { "noFrontApp", [](auto &s) { s.reader.app.reset(); }, std::nullopt },
        FocusedSelectionCase { "noFocusedElement",
                               [](auto &s) { s.app->elements.remove(Attr::focusedUIElement); },
                               std::nullopt },
        FocusedSelectionCase {
            "focusedElementFails",
            [](auto &s) { s.app->elements[Attr::focusedUIElement] = AttributeRead<Element>::failure(); },
            std::nullopt },
        FocusedSelectionCase { "focusedWithoutRole", [](auto &s) { s.field->strings.remove(Attr::role); },
                               std::nullopt },
        FocusedSelectionCase { "parentWithoutRole", [](auto &s) { s.up1->strings.remove(Attr::role); },
                               fromNotes(QStringLiteral("hello")) },
        FocusedSelectionCase {
            "roleFailsAbove", [](auto &s) { s.up1->strings[Attr::role] = AttributeRead<QString>::failure(); },
            std::nullopt },
        FocusedSelectionCase {
            "subroleFails",
            [](auto &s) { s.up2->strings[Attr::subrole] = AttributeRead<QString>::failure(); },
            std::nullopt },
        FocusedSelectionCase {
            "parentFails", [](auto &s) { s.up2->elements[Attr::parent] = AttributeRead<Element>::failure(); },
            std::nullopt },
        FocusedSelectionCase { "secureSubroleInAnyCase",
                               [](auto &s) {
                                   // The role stays AXTextField, so the subrole alone must cause
                                   // the refusal, and the odd capitals show that the comparison
                                   // ignores case.
                                   s.field->strings[Attr::subrole]
                                       = AttributeRead<QString>::of(QStringLiteral("AXsEcUrEField"));
                               },
                               std::nullopt },
        FocusedSelectionCase {
            "passwordRoleOnGrandparent",
            [](auto &s) { s.up2->strings[Attr::role] = AttributeRead<QString>::of(secretWords[1]); },
            std::nullopt },
        FocusedSelectionCase {
            "secureRoleThreeUp",
            [](auto &s) { s.up3->strings[Attr::role] = AttributeRead<QString>::of(secretWords[0]); },
            std::nullopt },
        FocusedSelectionCase { "passwordRoleFourUpIsNeverAsked",
                               [](auto &s) {
                                   // The walk covers the field and three parents, up1 to up3. Two
                                   // traps lie beyond it: a secret role on up4, and a failing
                                   // parent on up3, which would end the read with nothing, as it
                                   // does on up2 in "parentFails". Getting "hello" shows that
                                   // neither was touched.
                                   s.up4->strings[Attr::role] = AttributeRead<QString>::of(secretWords[1]);
                                   s.up3->elements[Attr::parent] = AttributeRead<Element>::failure();
                               },
                               fromNotes(QStringLiteral("hello")) },
        FocusedSelectionCase { "walkEndsAtTheTop", [](auto &s) { s.up1->elements.remove(Attr::parent); },
                               fromNotes(QStringLiteral("hello")) },
        FocusedSelectionCase { "onlySpaces",
                               [](auto &s) {
                                   // Trimming leaves an empty text, which counts as no selection
                                   // and not as an attachment with nothing in it.
                                   s.field->strings[Attr::selectedText]
                                       = AttributeRead<QString>::of(QStringLiteral(" \n\t \r\n"));
                               },
                               std::nullopt },
        FocusedSelectionCase { "noSelection", [](auto &s) { s.field->strings.remove(Attr::selectedText); },
                               std::nullopt },
        FocusedSelectionCase {
            "selectionFails",
            [](auto &s) { s.field->strings[Attr::selectedText] = AttributeRead<QString>::failure(); },
            std::nullopt },
        FocusedSelectionCase { "cutAfterTrimming",
                               [](auto &s) {
                                   // Trimming comes before the cut. The input has 2 + 40002 + 1 =
                                   // 40005 characters; trimming leaves 40002 and the cut keeps
                                   // 40001. Cutting first would keep the two spaces and 39999
                                   // letters, so the result would be too short. The letter é takes
                                   // two bytes in UTF-8, so the count is also shown to be in
                                   // characters, not bytes.
                                   s.field->strings[Attr::selectedText] = AttributeRead<QString>::of(
                                       QStringLiteral("  ") + QString(40002, u'é') + QStringLiteral("\n"));
                               },
                               fromNotes(QString(40001, u'é')) },
        FocusedSelectionCase { "unnamedApp", [](auto &s) { s.reader.app->name.reset(); },
                               AttachedText { QStringLiteral("hello"), std::nullopt } }),
    [](const ::testing::TestParamInfo<FocusedSelectionCase> &param) {
        // GoogleTest puts this name into the test's own name, so row names must be unique and made
        // of letters, digits or underscores.
        return std::string(param.param.name);
    });

TEST(FocusedSelectionAsking, AsksAnUntrustedReaderNothingElseAndNeverLooksAboveThreeParents)
{
    FocusedSelectionScene untrusted;
    untrusted.reader.trusted = false;
    FocusedSelection::read(untrusted.reader);
    // The whole log is compared, so even asking for the front application without trust would fail
    // here.
    EXPECT_EQ(untrusted.reader.log, QStringList { QStringLiteral("isTrusted") });

    FocusedSelectionScene scene;
    FocusedSelection::read(scene.reader);
    const QStringList asked = scene.reader.log;
    // up3 is the last element examined: its subrole is still asked for below, but its parent is
    // not.
    EXPECT_FALSE(asked.contains(QStringLiteral("up3:AXParent")));
    EXPECT_FALSE(asked.contains(QStringLiteral("up4:AXRole")));
    EXPECT_TRUE(asked.contains(QStringLiteral("up3:AXSubrole")));
    EXPECT_FALSE(asked.contains(QStringLiteral("up3:AXSelectedText")));
    // The text is fetched last, after the roles and subroles on the way up have been checked, so
    // the content of a secret field is never read first and thrown away later.
    EXPECT_EQ(asked.last(), QStringLiteral("field:AXSelectedText"));
}

// Follows one panel through two hosts: the first shares its reader with the test, the second owns
// its reader alone. The panel outlives both, so what it was wired to must cope with a host that
// has gone.
TEST(PanelHostTest, SummoningReadsTheSelectionOnceAndTheSettingFollowsTheFocus)
{
    test::PanelTestRuns runs;
    test::FakePanelWindow window;
    window.visible = false;
    SummonPanel panel(runs.model, runs.context, nullptr);
    // The panel gets the address of a local object. The window is declared before the panel and is
    // therefore destroyed after it.
    panel.window = &window;
    auto scene = std::make_shared<FocusedSelectionScene>();
    QStringList &log = scene->reader.log;
    {
        // This shared pointer points at the reader but shares ownership of the whole scene, so the
        // elements and the log live as long as the host holds its reader.
        PanelHost host(std::shared_ptr<platform::AccessibilityReading>(scene, &scene->reader));
        host.setSelectionAllowed(true);
        EXPECT_EQ(log, QStringList { "follow" });
        host.wire(panel);
        // Cleared so that the count below covers the summoning alone.
        log.clear();
        panel.summon();
        EXPECT_EQ(panel.state().attachment(), fromNotes(QStringLiteral("hello")));
        EXPECT_TRUE(panel.state().attachmentWasRead());
        // Counted before host.selection() is called, so nothing that call might ask can enter the
        // count.
        EXPECT_EQ(log.count(QStringLiteral("frontmostApp")), 1) << log.join(u' ').toStdString();
        EXPECT_EQ(host.selection(), fromNotes(QStringLiteral("hello")));
        log.clear();
        host.setSelectionAllowed(false);
        EXPECT_EQ(log, QStringList { "stop" });
        // Cleared while the setting is already off, so the "stop" expected after the block can
        // come only from the host's destruction.
        log.clear();
    }
    // The test still holds the scene, so the reference to its log remains valid after the host is
    // gone.
    EXPECT_EQ(log, QStringList { "stop" }) << "the host stops following as it goes";

    // A host that held its reader alone takes it along: summoning then reads nothing and drops what the
    // reader gave.
    {
        auto own = std::make_shared<FocusedSelectionScene>();
        PanelHost other(std::shared_ptr<platform::AccessibilityReading>(own, &own->reader));
        other.wire(panel);
        // Leaves the host as the only owner, so the reader and its elements go when the block
        // ends.
        own.reset();
    }
    // The first summon brought the panel up, so both the window and the state are set back to
    // hidden, and this summon starts as the first one did.
    window.visible = false;
    panel.state().setPresented(false);
    panel.summon();
    // The "hello" from the first summon must not survive: a summon that can read nothing clears
    // the old attachment and its read mark.
    EXPECT_EQ(panel.state().attachment(), std::nullopt);
    EXPECT_FALSE(panel.state().attachmentWasRead());
}

TEST(PanelHostTest, TheAppInFrontAndTheRunningAppsComeFromTheWorkspace)
{
    tools::MacApp editor;
    editor.name = QStringLiteral("Text Editor");
    editor.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    editor.location
        = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop"));
    editor.processIdentifier = 4242;
    // Has the identifier that watchApps is given as this application's own, but process 7, so it
    // plays a second running copy.
    tools::MacApp own;
    own.name = QStringLiteral("Orvane Quon");
    own.bundleIdentifier = QStringLiteral("own.app");
    own.location = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/own.app.desktop"));
    own.processIdentifier = 7;
    // Its name is left unset, which is what keeps it out of both answers.
    tools::MacApp nameless;
    nameless.bundleIdentifier = QStringLiteral("org.example.Nameless");
    nameless.location
        = QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/org.example.Nameless.desktop"));
    nameless.processIdentifier = 5150;
    // The two functions given to the host capture this count and the active process by reference,
    // so both are declared ahead of the host and the panel.
    int readings = 0;
    std::optional<qint32> active;

    test::PanelTestRuns runs;
    SummonPanel panel(runs.model, runs.context, nullptr);
    {
        // No accessibility reader is needed for the app answers.
        PanelHost host(nullptr);
        // The first function lists the running apps and counts its calls, the second tells the
        // process in front, and the last argument is the identifier to leave out. The coroutine
        // awaits nothing, so it finishes without suspending.
        host.watchApps(
            [&]() -> QCoro::Task<QList<tools::MacApp>> {
                ++readings;
                co_return QList<tools::MacApp> { own, editor, nameless };
            },
            [&] { return active; }, QStringLiteral("own.app"));
        host.wire(panel);
        ASSERT_TRUE(panel.frontApp && panel.runningApps);

        const qint32 ownPid = qint32(QCoreApplication::applicationPid());
        const struct {
            std::optional<qint32> pid;
            std::optional<SummonState::FrontApp> front;
        } cases[] = {
            { 4242,
              SummonState::FrontApp { "Text Editor", "/usr/share/applications/org.gnome.TextEditor.desktop",
                                      "org.gnome.TextEditor" } },
            // This application is never the app in front: not by its own process, nor another copy of
            // it by its identifier; nor is an app without a name.
            { ownPid, std::nullopt },
            { 7, std::nullopt },
            { 5150, std::nullopt },
            { 99, std::nullopt },
            { std::nullopt, std::nullopt },
        };
        for (const auto &c : cases) {
            // Changing the process between questions must change the answer at once, although the
            // list of apps is kept: process 99 is in no list and gives nothing, and so does no
            // process at all.
            active = c.pid;
            EXPECT_EQ(panel.frontApp(), c.front) << c.pid.value_or(-1);
        }
        // Three apps are running, but the own copy and the nameless one are dropped, which leaves
        // the editor with its location as a plain file path.
        EXPECT_EQ(panel.runningApps(),
                  (QList<RunningApp> { { "Text Editor", editor.location.toLocalFile() } }))
            << "this application is not offered as a mention";
        // Eight questions in far less than a second: the apps were read once (twice at most, on a
        // machine that stalled), not once per question.
        EXPECT_GE(readings, 1);
        EXPECT_LE(readings, 2);
    }
    // Set to the process that gave Text Editor above, so the empty answer comes from the missing
    // host and not from an unknown process.
    active = 4242;
    EXPECT_EQ(panel.frontApp(), std::nullopt) << "nothing once the host has gone";
    EXPECT_TRUE(panel.runningApps().isEmpty());
}

} // namespace
} // namespace orvane::agentui
