// The window tests' message handler fails the running test on each warning the QML engine logs, and
// on nothing else; a test's stated expectation lets its own warning through, and fails when it never
// came.
#include "tests/Support/QmlMessages.h"

#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {
namespace {

// A provider that has no picture for any name.
class NoPictures : public QQuickImageProvider {
public:
    // The Pixmap type makes the engine call requestPixmap, the one request method overridden here.
    NoPictures()
        : QQuickImageProvider(QQuickImageProvider::Pixmap)
    {
    }
    // A null pixmap is how a provider says it has no picture; the engine then logs its warning.
    QPixmap requestPixmap(const QString &, QSize *, const QSize &) override { return {}; }
};

// The failures the handler reported while `step` ran (gtest's own reporter is kept out of it).
QStringList failuresOf(const std::function<void()> &step)
{
    ::testing::TestPartResultArray results;
    {
        // The block ends the reporter's life before the results are read, so that later
        // expectations reach gtest again. Only failures raised on this thread are caught.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        step();
    }
    QStringList failures;
    for (int i = 0; i < results.size(); ++i)
        failures.append(QString::fromUtf8(results.GetTestPartResult(i).message()));
    return failures;
}

// Makes a component from `qml` and keeps the item for as long as the step runs.
void make(QQmlEngine &engine, const QByteArray &qml)
{
    // create() evaluates the bindings and runs the Component.onCompleted handlers before it
    // returns, so their warnings are logged while the step is still being watched. If the QML
    // cannot be made, the assertion fails inside the step and is collected like a warning, but its
    // text does not match what the case expects.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n" + qml, QUrl(QStringLiteral("qrc:/Probe.qml")));
    const std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
}

TEST(QmlWarningsFailTest, EachQmlWarningFailsTheTestAndNothingElse)
{
    QQmlEngine engine;
    // The engine takes ownership of the provider, so nothing here deletes it.
    engine.addImageProvider(QStringLiteral("nopictures"), new NoPictures);
    // The last three cases mark the border: a script's log line, a warning from C++ code and a
    // quiet view must all leave the test alone, while a script's console.warn counts as a warning.
    const struct {
        const char *what;
        std::function<void()> step;
        const char *failure; // empty: none
    } cases[] = {
        { "a binding loop", [&] { make(engine, "Item { width: height + 1; height: width + 1 }"); },
          "Binding loop detected" },
        { "a script's TypeError", [&] { make(engine, "Item { Component.onCompleted: null.f() }"); },
          "TypeError" },
        { "a name nobody defined", [&] { make(engine, "Item { width: nowhere.width }"); }, "ReferenceError" },
        { "a picture the provider has not",
          [&] { make(engine, "Image { source: \"image://nopictures/any\" }"); },
          "Failed to get image from provider" },
        { "a script's console warning",
          [&] { make(engine, "Item { Component.onCompleted: console.warn(\"odd\") }"); }, "odd" },
        { "a script's console line",
          [&] { make(engine, "Item { Component.onCompleted: console.log(\"fine\") }"); }, "" },
        { "a warning of the program's own", [] { qWarning("a warning of the program's own"); }, "" },
        { "a view that makes no noise", [&] { make(engine, "Item { width: 10; height: width }"); }, "" },
    };
    for (const auto &c : cases) {
        const QStringList failures = failuresOf(c.step);
        if (QByteArray(c.failure).isEmpty()) {
            EXPECT_TRUE(failures.isEmpty()) << c.what << ": " << failures.join(u'\n').toStdString();
        } else {
            EXPECT_FALSE(failures.isEmpty()) << c.what;
            // The number of failures is left open, since one fault in the QML may be logged more
            // than once, but each must be about the expected matter, so an unrelated warning
            // cannot slip in beside it.
            for (const QString &failure : failures)
                EXPECT_TRUE(failure.contains(QLatin1String(c.failure)))
                    << c.what << ": " << failure.toStdString();
        }
    }
}

TEST(QmlWarningsFailTest, AStatedWarningPassesAndOneThatNeverCameFails)
{
    QQmlEngine engine;
    // This expectation about seen() stands inside the step, so if it fails it lands in the
    // collected list and is reported by the check that the list is empty.
    const QStringList expectedAndSeen = failuresOf([&] {
        const ExpectedQmlWarning loop(QStringLiteral("Binding loop detected"));
        make(engine, "Item { width: height + 1; height: width + 1 }");
        EXPECT_GE(loop.seen(), 1);
    });
    EXPECT_TRUE(expectedAndSeen.isEmpty()) << expectedAndSeen.join(u'\n').toStdString();

    // The warning that comes is not the one stated. It must still fail the test, and the unmet
    // expectation adds a failure of its own when `loop` is destroyed at the end of the step, after
    // make() has returned.
    const QStringList otherWarning = failuresOf([&] {
        const ExpectedQmlWarning loop(QStringLiteral("Binding loop detected"));
        make(engine, "Item { width: nowhere.width }");
    });
    // Stops the test here because the lines below need a last entry and at least one before it.
    ASSERT_GE(otherWarning.size(), 2) << otherWarning.join(u'\n').toStdString();
    // Runs over all but the last entry: with two failures, only index 0 is compared with the
    // ReferenceError.
    for (qsizetype i = 0; i + 1 < otherWarning.size(); ++i)
        EXPECT_TRUE(otherWarning.at(i).contains(QLatin1String("ReferenceError")))
            << otherWarning.at(i).toStdString();
    EXPECT_TRUE(
        otherWarning.constLast().contains(QLatin1String("never warned of \"Binding loop detected\"")));
}

} // namespace
} // namespace orvane::test
