// What the view tests of this module share: a vitals source that only gives what a test offers, the
// search of an item by name through the item tree (loaded and repeated items belong to it, not always to
// the object tree), whether an item can be seen whole, and a view of this module made from QML.
#pragma once

#include "OrvaneSpec/HealthServices/VitalsProviding.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QVariantMap>

#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::testing {

class QuietVitals final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds, bool) override
    {
        return m_channel.subscribe();
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }

private:
    Channel<VitalsSnapshot, Keep::newest> m_channel;
};

// Lets queued events run, folds what a run model holds back into its runs, and lets the views follow.
template <typename Model> void settleModel(Model &model)
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    model.flush();
    QCoreApplication::processEvents();
}

inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Whether all of `item` can be seen, and so pressed anywhere: it and every item above it show, fully
// opaque, and no item above it that clips its children (nor the window) cuts any of it off. Qt Quick
// delivers no press outside a clipping item, even to a child that is drawn there.
inline bool wholeInSight(const QQuickItem *item)
{
    if (!item || !item->window())
        return false;
    const QRectF own(0, 0, item->width(), item->height());
    for (const QQuickItem *above = item; above; above = above->parentItem()) {
        if (!above->isVisible() || above->opacity() < 1)
            return false;
        if (above->clip()
            && !QRectF(0, 0, above->width(), above->height()).contains(item->mapRectToItem(above, own)))
            return false;
    }
    return QRectF(QPointF(), item->window()->size()).contains(item->mapRectToScene(own));
}

// A view of this module's QML type `type` (the module installed in `qml`), made with `properties` set;
// null, with the component's errors reported, when it cannot be made.
inline std::unique_ptr<QQuickItem> madeView(QQmlEngine &qml, const char *type, const QVariantMap &properties)
{
    QQmlComponent component(&qml);
    component.setData(QByteArray("import QtQuick\nimport OrvaneAgentUI\n") + type + " { }", QUrl());
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> view(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    EXPECT_TRUE(view) << component.errorString().toStdString();
    return view;
}

// Shows a view in a window, and at its end ends the view before the window and lets the window draw once
// more: the software scene graph frees the texture of an image that went away only at the next frame, so
// a window closed straight after would leave it behind. Declared after the window and the view.
class ShownView {
public:
    ShownView(QQuickWindow &window, std::unique_ptr<QQuickItem> &view, QSize size)
        : m_window(window)
        , m_view(view)
    {
        view->setParentItem(window.contentItem());
        window.resize(size);
        window.show();
    }
    ShownView(const ShownView &) = delete;
    ShownView &operator=(const ShownView &) = delete;
    ~ShownView()
    {
        m_view.reset();
        std::atomic<bool> drawn = false;
        const QMetaObject::Connection done = QObject::connect(
            &m_window, &QQuickWindow::afterSynchronizing, &m_window, [&drawn] { drawn = true; },
            Qt::DirectConnection);
        m_window.update();
        EXPECT_TRUE(QTest::qWaitFor([&drawn] { return drawn.load(); })) << "the window drew no last frame";
        QObject::disconnect(done);
    }

private:
    QQuickWindow &m_window;
    std::unique_ptr<QQuickItem> &m_view;
};

} // namespace orvane::testing
