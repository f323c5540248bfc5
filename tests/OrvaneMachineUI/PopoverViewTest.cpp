// The info popovers are opaque: the words of the page under one do not show through its own. Each is
// opened over its view and its background must hold a fill of its whole size with no transparency.
#include "OrvaneMachineUI/MachineUIModule.h"
#include "ViewTestSupport.h"

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Whether some rectangle under `item` (or it) is filled without transparency over all of `size`.
bool holdsOpaqueFill(QQuickItem *item, const QSizeF &size)
{
    const QColor color = item->property("color").value<QColor>();
    if (item->isVisible() && item->inherits("QQuickRectangle") && color.isValid() && color.alpha() == 255
        && item->width() >= size.width() && item->height() >= size.height())
        return true;
    for (QQuickItem *child : item->childItems())
        if (holdsOpaqueFill(child, size))
            return true;
    return false;
}

TEST(PopoverViewTest, InfoPopoversAreOpaque)
{
    const struct {
        const char *type;
        QVariantMap properties;
        const char *popup;
    } cases[] = {
        { "FindingRow",
          { { "finding",
              QVariantMap { { "title", "Disk almost full" }, { "why", "A full disk slows it." } } } },
          "finding.why" },
        { "ScoreBadge",
          { { "score", QVariantMap { { "value", 80 }, { "parts", QVariantList() } } } },
          "score.explanation" },
        { "StorageKindRow",
          { { "category",
              QVariantMap { { "title", "Caches" },
                            { "folder", "" },
                            { "canGo", "" },
                            { "size", "2 GB" },
                            { "explanation", "What apps keep to go faster." },
                            { "freeLabel", "" } } } },
          "storageKind.about" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        QQmlEngine engine;
        installMachineUI(engine);
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view = testing::madeView(engine, c.type, c.properties);
        ASSERT_TRUE(view);
        view->setSize(QSizeF(600, 120));
        view->setY(300);
        const testing::ShownView shown(window, view, QSize(800, 600));
        QObject *popup = view->findChild<QObject *>(QString::fromLatin1(c.popup));
        ASSERT_TRUE(popup);
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }));
        auto *background = popup->property("background").value<QQuickItem *>();
        ASSERT_TRUE(background);
        ASSERT_GT(background->width(), 0);
        EXPECT_TRUE(holdsOpaqueFill(background, background->size()));
    }
}

} // namespace
} // namespace orvane::machineui
