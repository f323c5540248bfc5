// What a person would see wrong with the texts and popups of a window: a text that does not fit its
// item and is not cut short on purpose, two texts drawn over each other, a text running out of the
// window, and a popup that does not lie inside it. Each fault is one sentence naming the text or popup.
#pragma once

#include "tests/Support/VisibleItems.h"

#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>
#include <QTest>

#include <climits>

namespace orvane::test {

namespace layout_faults {

// Rounding of a layout's halves and a font's line height leave a point either way.
inline constexpr double slack = 1.5;

inline QString typeName(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype generated = name.indexOf(QStringLiteral("_QML"));
    return generated > 0 ? name.left(generated) : name;
}

// The item's place for reading: its QML type and those of the nearest named or typed ancestors.
inline QString placeOf(const QQuickItem *item)
{
    QStringList path;
    for (const QQuickItem *at = item; at && path.size() < 4; at = at->parentItem()) {
        const QString type = typeName(at);
        if (!at->objectName().isEmpty())
            path.prepend(type + u'#' + at->objectName());
        else if (!type.startsWith(QStringLiteral("QQuick")) || at == item)
            path.prepend(type);
    }
    return path.join(QStringLiteral(" > "));
}

inline QString quoted(const QString &text)
{
    QString line = text.simplified();
    if (line.size() > 60)
        line = line.left(57) + QStringLiteral("...");
    return u'"' + line + u'"';
}

inline double shownOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

// The part of the scene the item's clipping ancestors (and the item itself) let through.
inline QRectF clipOf(const QQuickItem *item)
{
    QRectF open(-1e9, -1e9, 2e9, 2e9);
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (at->clip())
            open &= at->mapRectToScene(at->clipRect());
    return open;
}

// The item that holds a popup's content while it is open, or none for an item of the window itself.
inline const QQuickItem *layerOf(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at && at->parentItem(); at = at->parentItem())
        if (isOfType(at->parentItem(), "QQuickOverlay"))
            return at;
    return nullptr;
}

struct ShownText {
    const QQuickItem *item = nullptr;
    QRectF drawn; // where the glyphs are drawn, in the scene, before any clipping
    QRectF seen; // the part of it that shows
};

// The rectangle a text item draws its glyphs in, by its alignment and padding, in its own coordinates.
inline QRectF glyphsOf(const QQuickItem *text)
{
    const double left = text->property("leftPadding").toDouble();
    const double top = text->property("topPadding").toDouble();
    const double across = text->width() - left - text->property("rightPadding").toDouble();
    const double down = text->height() - top - text->property("bottomPadding").toDouble();
    const double width = text->property("contentWidth").toDouble();
    const double height = text->property("contentHeight").toDouble();
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    double x = left;
    if (horizontal & Qt::AlignRight)
        x += across - width;
    else if (horizontal & Qt::AlignHCenter)
        x += (across - width) / 2;
    double y = top;
    if (vertical & Qt::AlignBottom)
        y += down - height;
    else if (vertical & Qt::AlignVCenter)
        y += (down - height) / 2;
    return { x, y, width, height };
}

inline bool cutOnPurpose(const QQuickItem *text)
{
    if (text->property("elide").toInt() != 0 || text->property("truncated").toBool())
        return true;
    return text->property("wrapMode").toInt() != 0 && text->property("maximumLineCount").toInt() < INT_MAX;
}

} // namespace layout_faults

// The faults of the texts the window shows now.
inline QStringList textFaults(QQuickWindow &window)
{
    using namespace layout_faults;
    // Grabbing the window lays out what waits to be laid out.
    static_cast<void>(window.grabWindow());
    const QRectF inWindow(0, 0, window.width(), window.height());
    QList<ShownText> shown;
    QStringList faults;
    for (QQuickItem *item : visibleItemsOfType(window.contentItem(), "QQuickText")) {
        // Text fields and editors are typed into and scroll their own text.
        if (isOfType(item, "QQuickTextInput") || isOfType(item, "QQuickTextEdit"))
            continue;
        const QString text = item->property("text").toString();
        if (text.trimmed().isEmpty() || shownOpacity(item) < 0.05)
            continue;
        const QRectF glyphs = glyphsOf(item);
        if (glyphs.width() <= 0 || glyphs.height() <= 0)
            continue;
        // The hardware scene graph clips nothing with a clip of no size: what such a clip holds shows.
        const QQuickItem *folded = nullptr;
        for (const QQuickItem *at = item; at && !folded; at = at->parentItem())
            if (at->clip() && (at->width() <= 0 || at->height() <= 0))
                folded = at;
        if (folded) {
            faults << quoted(text) + QStringLiteral(" (") + placeOf(item)
                    + QStringLiteral(") is visible inside a clip of no size (") + placeOf(folded) + u')';
            continue;
        }
        const QRectF drawn = item->mapRectToScene(glyphs);
        const QRectF clipped = drawn & clipOf(item);
        const QRectF seen = clipped & inWindow;
        if (seen.width() <= slack || seen.height() <= slack)
            continue; // scrolled out of sight
        const QString named = quoted(text) + QStringLiteral(" (") + placeOf(item) + u')';
        const double across = item->width() - item->property("leftPadding").toDouble()
            - item->property("rightPadding").toDouble();
        const double down = item->height() - item->property("topPadding").toDouble()
            - item->property("bottomPadding").toDouble();
        if ((glyphs.width() > across + slack || glyphs.height() > down + slack) && !cutOnPurpose(item))
            faults << named
                    + QStringLiteral(" does not fit its item: %1 × %2 drawn in %3 × %4")
                          .arg(glyphs.width(), 0, 'f', 0)
                          .arg(glyphs.height(), 0, 'f', 0)
                          .arg(across, 0, 'f', 0)
                          .arg(down, 0, 'f', 0);
        if (clipped.left() < -slack || clipped.right() > inWindow.right() + slack)
            faults << named
                    + QStringLiteral(" runs out of the window, from %1 to %2 of %3")
                          .arg(clipped.left(), 0, 'f', 0)
                          .arg(clipped.right(), 0, 'f', 0)
                          .arg(inWindow.width(), 0, 'f', 0);
        shown.append({ item, drawn, seen });
    }
    for (qsizetype a = 0; a < shown.size(); ++a)
        for (qsizetype b = a + 1; b < shown.size(); ++b) {
            if (layerOf(shown[a].item) != layerOf(shown[b].item))
                continue;
            const QRectF both = shown[a].seen & shown[b].seen;
            if (both.width() > slack && both.height() > slack)
                faults << quoted(shown[a].item->property("text").toString()) + QStringLiteral(" (")
                        + placeOf(shown[a].item) + QStringLiteral(") and ")
                        + quoted(shown[b].item->property("text").toString()) + QStringLiteral(" (")
                        + placeOf(shown[b].item) + QStringLiteral(") are drawn over each other");
        }
    return faults;
}

// Opens each popup that the window's visible items hold, one after another, and answers the popups that
// do not lie inside the window and the text faults each shows that the window alone did not have. Every
// popup is closed again.
inline QStringList popupFaults(QQuickWindow &window)
{
    using namespace layout_faults;
    const QRectF inWindow(0, 0, window.width(), window.height());
    const QStringList before = textFaults(window);
    QList<QObject *> popups;
    QList<QQuickItem *> holders = visibleItemsBelow(window.contentItem());
    holders.prepend(window.contentItem());
    for (QQuickItem *holder : holders)
        for (QObject *child : holder->findChildren<QObject *>(Qt::FindDirectChildrenOnly))
            if (isOfType(child, "QQuickPopup") && !child->property("visible").toBool())
                popups.append(child);
    QStringList faults;
    for (QObject *popup : popups) {
        auto *parent = qvariant_cast<QQuickItem *>(popup->property("parent"));
        const QString named
            = typeName(popup) + QStringLiteral(" of ") + (parent ? placeOf(parent) : QString());
        QMetaObject::invokeMethod(popup, "open");
        if (!QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 5000)) {
            faults << named + QStringLiteral(" does not open");
            QMetaObject::invokeMethod(popup, "close");
            continue;
        }
        QQuickItem *face = qvariant_cast<QQuickItem *>(popup->property("background"));
        if (!face)
            face = qvariant_cast<QQuickItem *>(popup->property("contentItem"));
        QQuickItem *box = face ? face->parentItem() : nullptr;
        if (box) {
            const QRectF at = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
            if (!inWindow.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at))
                faults << named
                        + QStringLiteral(" lies outside the window: %1, %2 to %3, %4 in %5 × %6")
                              .arg(at.left(), 0, 'f', 0)
                              .arg(at.top(), 0, 'f', 0)
                              .arg(at.right(), 0, 'f', 0)
                              .arg(at.bottom(), 0, 'f', 0)
                              .arg(inWindow.width(), 0, 'f', 0)
                              .arg(inWindow.height(), 0, 'f', 0);
        }
        for (const QString &fault : textFaults(window))
            if (!before.contains(fault) && !faults.contains(fault))
                faults << fault + QStringLiteral(", while ") + named + QStringLiteral(" is open");
        QMetaObject::invokeMethod(popup, "close");
        static_cast<void>(QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }, 5000));
    }
    return faults;
}

namespace layout_faults {

// Whether the two pictures differ inside `area`.
inline bool differInside(const QImage &before, const QImage &after, const QRect &area)
{
    if (before.size() != after.size())
        return true;
    const QRect inside = area & before.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                return true;
    return false;
}

} // namespace layout_faults

// The controls below `root` a mouse can press, which the keyboard must reach too: the enabled buttons,
// check boxes, sliders and editable text fields that are not hidden or faded out. One scrolled out of
// sight counts: Tab must reach it, and bring it into sight.
inline QList<QQuickItem *> pressableControls(QQuickItem *root)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : visibleItemsBelow(root)) {
        const bool pressable = isOfType(item, "QQuickAbstractButton") || isOfType(item, "QQuickSlider")
            || isOfType(item, "QQuickTextInput") || isOfType(item, "QQuickTextEdit");
        const bool editable = !item->property("readOnly").toBool();
        if (pressable && editable && item->isEnabled() && layout_faults::shownOpacity(item) > 0.01)
            found.append(item);
    }
    return found;
}

// Moves the focus with the Tab key through the window, from its content, once round, and answers the
// controls below `root` that take it without their look changing in or around them: a person moving
// with Tab would not see where the focus is. A control that takes the focus out of sight is one too.
// `reached`, when given, receives the controls below `root` that Tab stopped at, in order; with
// `unreached`, the pressable controls below `root` (above) that Tab never stopped at are faults too.
inline QStringList focusFaults(QQuickWindow &window, QQuickItem *root, QStringList *reached = nullptr,
                               bool unreached = false)
{
    using namespace layout_faults;
    const QRectF inWindow(0, 0, window.width(), window.height());
    QStringList faults;
    QList<QQuickItem *> met;
    window.contentItem()->forceActiveFocus();
    // The focus scopes remember where the focus was: it is let go of, so that the first stop (a lone
    // one too) takes it afresh and shows it coming.
    for (int up = 0; up < 50; ++up) {
        QQuickItem *held = window.activeFocusItem();
        if (!held || held == window.contentItem())
            break;
        held->setFocus(false);
    }
    for (int step = 0; step < 400; ++step) {
        const QImage before = window.grabWindow();
        QQuickItem *from = window.activeFocusItem();
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem *item = window.activeFocusItem();
        // Where Tab finds nothing to move to, the focus stays where it was.
        if (!item || item == from || met.contains(item))
            break;
        met.append(item);
        bool below = false;
        for (const QQuickItem *at = item; at && !below; at = at->parentItem())
            below = at == root;
        // A text field shows the focus by its caret.
        if (!below || item == window.contentItem())
            continue;
        if (reached)
            reached->append(placeOf(item));
        if (isOfType(item, "QQuickTextInput") || isOfType(item, "QQuickTextEdit"))
            continue;
        const QRectF seen = item->mapRectToScene(item->boundingRect()) & clipOf(item) & inWindow;
        if (seen.width() < 2 || seen.height() < 2) {
            faults << placeOf(item)
                    + QStringLiteral(" takes the focus out of sight, at %1, %2, %3 × %4")
                          .arg(item->mapToScene({}).x(), 0, 'f', 0)
                          .arg(item->mapToScene({}).y(), 0, 'f', 0)
                          .arg(item->width(), 0, 'f', 0)
                          .arg(item->height(), 0, 'f', 0);
            continue;
        }
        const QRect around = seen.adjusted(-4, -4, 4, 4).toAlignedRect();
        // A ring that fades in is seen once it has.
        if (!QTest::qWaitFor([&] { return differInside(before, window.grabWindow(), around); }, 1000))
            faults << placeOf(item) + QStringLiteral(" takes the focus without showing it");
    }
    if (unreached)
        for (QQuickItem *control : pressableControls(root))
            if (!met.contains(control))
                faults << placeOf(control) + QStringLiteral(" is never reached by the Tab key");
    window.contentItem()->forceActiveFocus();
    return faults;
}

} // namespace orvane::test
