// Which logged messages come from the QML engine: a view's binding, type and reference errors, its
// scripts' warnings, and what its items report about themselves ("QML QQuickImage: …"). The window
// tests' handler (TestMainGui.cpp) fails a test on each such warning; `QmlWarnings` collects them.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

namespace orvane::test {

// The engine names a QML source ("qrc:/…", "file:…", or a component made from data, "<Unknown File>"),
// as the message's place or at its start, or logs in the "qml" and "js" categories (its own and the
// scripts' console) or in one of Qt's "qt.qml…" categories.
inline bool isQmlMessage(const QMessageLogContext &context, const QString &text)
{
    const QLatin1String category(context.category ? context.category : "");
    const QLatin1String file(context.file ? context.file : "");
    return category == QLatin1String("qml") || category == QLatin1String("js")
        || category.startsWith(QLatin1String("qt.qml")) || file.endsWith(QLatin1String(".qml"))
        || file.startsWith(QLatin1String("qrc:/")) || text.contains(QLatin1String(".qml:"))
        || text.startsWith(QLatin1String("qrc:/")) || text.contains(QLatin1String("<Unknown File>"))
        || text.startsWith(QLatin1String("QML ")) || text.contains(QLatin1String(": QML "));
}

// A warning, an error or worse from the QML engine: what a view shows wrong or leaves out.
inline bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    return type != QtDebugMsg && type != QtInfoMsg && isQmlMessage(context, text);
}

// Lets QML warnings containing `part` through the window tests' handler while it lives, for a test that
// makes one on purpose; when it ends, the test fails unless such a warning came. Only in the programs of
// the window tests (their main is TestMainGui.cpp).
class ExpectedQmlWarning {
public:
    explicit ExpectedQmlWarning(QString part);
    ~ExpectedQmlWarning();
    ExpectedQmlWarning(const ExpectedQmlWarning &) = delete;
    ExpectedQmlWarning &operator=(const ExpectedQmlWarning &) = delete;

    // How many warnings it let through so far.
    int seen() const;

private:
    QString m_part;
};

} // namespace orvane::test
