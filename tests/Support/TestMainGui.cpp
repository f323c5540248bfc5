// Test entry for tests that need a QGuiApplication (offscreen in CI).
#include "tests/Support/QmlMessages.h"
#include "tests/Support/TestLocale.h"
#include "tests/Support/TestProcess.h"

#include <QGuiApplication>
#include <QList>

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>

namespace orvane::test {

namespace {

QtMessageHandler previousHandler = nullptr;

struct Expectation {
    const ExpectedQmlWarning *owner;
    QString part;
    int seen = 0;
};

std::mutex &expectationsGuard()
{
    static std::mutex lock;
    return lock;
}

QList<Expectation> &expectations()
{
    static QList<Expectation> list;
    return list;
}

// A warning logged while no test runs (as the program ends) fails the program instead.
std::atomic<bool> warnedOutsideTests = false;

// Whether a test said it makes this warning on purpose; counts it for that test.
bool expected(const QString &text)
{
    const std::scoped_lock lock(expectationsGuard());
    for (Expectation &expectation : expectations()) {
        if (text.contains(expectation.part)) {
            ++expectation.seen;
            return true;
        }
    }
    return false;
}

// A view the QML engine reports on is shown wrong or not at all, without any error a test would see
// otherwise: a binding loop lays it out at a size it did not settle on, a script's TypeError leaves the
// rest of its handler undone, a picture the provider cannot draw is a blank square, and a view the engine
// refuses to make (Qt 6.4's Loader cannot make a component bound to the file it stands in, ComponentBehavior:
// Bound) never appears. Every window test fails on each such warning, which still goes on to the log.
void failOnQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool notMade = text.contains(QLatin1String("Cannot instantiate bound component"));
    if ((notMade || isQmlWarning(type, context, text)) && !expected(text)) {
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << "the QML engine warned: " << text.toStdString();
        else
            warnedOutsideTests = true;
    }
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

ExpectedQmlWarning::ExpectedQmlWarning(QString part)
    : m_part(std::move(part))
{
    const std::scoped_lock lock(expectationsGuard());
    expectations().append(Expectation { this, m_part });
}

ExpectedQmlWarning::~ExpectedQmlWarning()
{
    const int times = seen();
    {
        const std::scoped_lock lock(expectationsGuard());
        expectations().removeIf([this](const Expectation &expectation) { return expectation.owner == this; });
    }
    if (times == 0)
        ADD_FAILURE() << "the QML engine never warned of \"" << m_part.toStdString() << '"';
}

int ExpectedQmlWarning::seen() const
{
    const std::scoped_lock lock(expectationsGuard());
    for (const Expectation &expectation : expectations()) {
        if (expectation.owner == this)
            return expectation.seen;
    }
    return 0;
}

} // namespace orvane::test

int main(int argc, char **argv)
{
    // Tests never draw on a real screen, also when CTest lists them before running.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::takeRequestedLocale();
    orvane::test::leaveOutOpenAlSink();
    QGuiApplication app(argc, argv);
    orvane::test::previousHandler = qInstallMessageHandler(&orvane::test::failOnQmlWarnings);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // Nothing a test left on a worker may run on while the process ends.
    orvane::test::finishLeftWork();
    if (orvane::test::warnedOutsideTests) {
        std::fputs("the QML engine warned while no test ran (see the log above)\n", stderr);
        result = 1;
    }
    return result;
}
