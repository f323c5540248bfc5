// What the view tests of this module share: a vitals source that only gives what a test offers, the
// search of an item by name through the item tree (loaded and repeated items belong to it, not always to
// the object tree), whether an item can be seen whole, and a view of this module made from QML.
#pragma once

#include "OrvaneSpec/HealthServices/VitalsProviding.h"

#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace orvane::testing {

class QuietVitals final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds, ProcessFigures) override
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

// A view of the QML type `type` of `module` (installed in `qml`), made with `properties` set; null, with
// the component's errors reported, when it cannot be made.
inline std::unique_ptr<QQuickItem> madeView(QQmlEngine &qml, const char *type, const QVariantMap &properties,
                                            const char *module = "OrvaneMachineUI")
{
    QQmlComponent component(&qml);
    component.setData(QByteArray("import QtQuick\nimport ") + module + "\n" + type + " { }", QUrl());
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> view(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    EXPECT_TRUE(view) << component.errorString().toStdString();
    return view;
}

// Asks a window for a frame and waits until it has synchronised it (polished and handed its items to
// the scene graph).
inline void drawFrame(QQuickWindow &window)
{
    std::atomic<bool> drawn = false;
    const QMetaObject::Connection done = QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window, [&drawn] { drawn = true; },
        Qt::DirectConnection);
    window.update();
    EXPECT_TRUE(QTest::qWaitFor([&drawn] { return drawn.load(); })) << "the window drew no frame";
    QObject::disconnect(done);
}

// Lets a window finish what a change asked of it: the items' polish (where views make their delegates)
// and a drawn frame, twice, so that what the first frame set off is done by the second.
inline void drawTwice(QQuickWindow &window)
{
    drawFrame(window);
    drawFrame(window);
}

// The items of a visual tree at one moment, to tell later which of them a change made again: an item
// made since is one under the root that the census did not hold, an item gone is one of the census that
// was destroyed (so an item made again in the place of a destroyed one is counted too).
class ItemCensus {
public:
    explicit ItemCensus(QQuickItem *root)
        : m_root(root)
    {
        walk(root, [this](QQuickItem *item) { m_items.append(item); });
    }

    // The items under the root now that the census did not hold, counted by their type's name, as
    // "QQuickText 12, QQuickRectangle 3"; empty when there is none.
    std::string made() const
    {
        QMap<QString, int> counts;
        walk(m_root, [this, &counts](QQuickItem *item) {
            if (std::find(m_items.cbegin(), m_items.cend(), item) == m_items.cend())
                ++counts[QString::fromLatin1(item->metaObject()->className())];
        });
        QStringList made;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            made.append(it.key() + u' ' + QString::number(it.value()));
        return made.join(QStringLiteral(", ")).toStdString();
    }
    qsizetype gone() const
    {
        return std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const QPointer<QQuickItem> &item) { return item.isNull(); });
    }
    qsizetype size() const { return m_items.size(); }

private:
    // A rolling figure's parts for one roll are made when it starts and go when it ends, whatever the
    // view does with its items: they are not counted.
    static void walk(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
    {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == QLatin1String("rollingParts"))
                continue;
            visit(child);
            walk(child, visit);
        }
    }

    QPointer<QQuickItem> m_root;
    QList<QPointer<QQuickItem>> m_items;
};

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
        drawFrame(m_window);
    }

private:
    QQuickWindow &m_window;
    std::unique_ptr<QQuickItem> &m_view;
};

} // namespace orvane::testing
