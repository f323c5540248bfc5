// The grey behind the window's content: its gradient runs through the backdrop's four row greys, top to
// bottom, in the light and in the dark appearance, and follows a switch between them.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Chrome/Chrome.h"
#include "OrvaneDesign/DesignModule.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>

#include <gtest/gtest.h>
#include <memory>

void qml_register_types_OrvaneQuon();

namespace orvane::quon {
namespace {

using design::Appearance;
using design::Backdrop;

// The backdrop's gradient stops, as (position, colour), read in QML.
QList<std::pair<double, QColor>> stops(QQuickItem *backdrop)
{
    QList<std::pair<double, QColor>> found;
    for (int index = 0; index < 4; ++index) {
        QQmlExpression stop(
            qmlContext(backdrop), backdrop,
            QStringLiteral("[gradient.stops[%1].position, gradient.stops[%1].color]").arg(index));
        const QVariantList read = stop.evaluate().toList();
        EXPECT_FALSE(stop.hasError()) << stop.error().toString().toStdString();
        if (read.size() == 2)
            found.append({ read.at(0).toDouble(), read.at(1).value<QColor>() });
    }
    return found;
}

QList<std::pair<double, QColor>> rowGreys(bool dark)
{
    QList<std::pair<double, QColor>> greys;
    for (int row = 0; row < 4; ++row)
        greys.append({ row / 3.0, Backdrop::rowGrey(row, dark) });
    return greys;
}

TEST(BackdropTest, RunsThroughTheRowGreysOfTheAppearance)
{
    [[maybe_unused]] volatile auto registration = &qml_register_types_OrvaneQuon;
    QQmlEngine engine;
    design::installDesign(engine);
    Appearance::shared().forceDark(false);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneQuon\nOrvaneBackdrop { width: 100; height: 100 }",
                      QUrl());
    const std::unique_ptr<QQuickItem> backdrop(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(backdrop) << component.errorString().toStdString();
    ASSERT_NE(Backdrop::rowGrey(0, false), Backdrop::rowGrey(0, true));
    for (const bool dark : { false, true, false }) {
        Appearance::shared().forceDark(dark);
        EXPECT_EQ(stops(backdrop.get()), rowGreys(dark)) << (dark ? "dark" : "light");
    }
    Appearance::shared().forceDark(std::nullopt);
}

} // namespace
} // namespace orvane::quon
