// Test entry for tests that need a QGuiApplication (offscreen in CI).
#include "tests/Support/TestLocale.h"
#include "tests/Support/TestProcess.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

// A view the engine refuses to make is drawn as nothing, without any error a test would see otherwise:
// Qt 6.4's Loader, for one, cannot make a component bound to the file it stands in (ComponentBehavior:
// Bound), so an item made on demand that way never appears. Every test fails on it.
void failOnViewsNotMade(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("Cannot instantiate bound component")))
        ADD_FAILURE() << "the QML engine did not make a view: " << text.toStdString();
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    // Tests never draw on a real screen, also when CTest lists them before running.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::takeRequestedLocale();
    orvane::test::leaveOutOpenAlSink();
    QGuiApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(&failOnViewsNotMade);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Nothing a test left on a worker may run on while the process ends.
    orvane::test::finishLeftWork();
    return result;
}
