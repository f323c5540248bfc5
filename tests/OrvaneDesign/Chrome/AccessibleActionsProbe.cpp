// A small Qt Quick program with one file row that offers the named accessibility actions "Open" and
// "Show in Finder" beside its press action, for the test that reads and runs them over the accessibility
// bus. It says "shown" on its standard output once its window is drawn and "ran NAME" each time a named
// action runs, until it is ended.
#include "OrvaneDesign/Chrome/AccessibleActions.h"
#include "OrvaneDesign/DesignModule.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <cstdio>
#include <memory>

namespace {

void say(const QByteArray &line)
{
    std::puts(line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    using orvane::design::AccessibleActionsAttached;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Named Actions"));
    QQmlEngine engine;
    orvane::design::installDesign(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Window\nimport OrvaneDesign\n"
                      "Window { width: 320; height: 120; visible: true; title: 'Named Actions'\n"
                      "  Rectangle { objectName: 'row'; width: 300; height: 42\n"
                      "    Accessible.role: Accessible.ListItem; Accessible.name: 'notes.txt'\n"
                      "    Accessible.onPressAction: {}\n"
                      "    AccessibleActions.names: ['Open', 'Show in File Manager'] } }",
                      QUrl(QStringLiteral("qrc:/accessible-actions-probe.qml")));
    std::unique_ptr<QObject> made(component.create());
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    QObject *row = window ? window->findChild<QObject *>(QStringLiteral("row")) : nullptr;
    auto *actions = row ? qobject_cast<AccessibleActionsAttached *>(
                        qmlAttachedPropertiesObject<AccessibleActionsAttached>(row, false))
                        : nullptr;
    if (!actions) {
        std::fputs(qPrintable(component.errorString()), stderr);
        return 1;
    }
    QObject::connect(actions, &AccessibleActionsAttached::triggered, &application,
                     [](const QString &name) { say("ran " + name.toUtf8()); });
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &application, [] { say("shown"); }, Qt::SingleShotConnection);
    return application.exec();
}
