/*
 * Matches a place that stops showing an identity with one that starts showing it, in either order,
 * within 600 ms, and lets the newcomer spring over from the old position. Changes of identity,
 * visibility, window or page lead an attached Travel to update(), which decides whether it takes
 * part and reports to its space through depart() and arrive(). The space answers by calling
 * glideFrom() on the newcomer, which animates an offset down to zero. The last seen centre is kept
 * up to date meanwhile, so that there is still one to hand over when the item is gone.
 */
#include "OrvaneDesign/Motion/Travel.h"

#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Page/PageShowing.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <chrono>

namespace orvane::design {

TravelSpace::TravelSpace(QObject *parent)
    : QObject(parent)
{
}

TravelSpace::~TravelSpace() = default;

void TravelSpace::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

qint64 TravelSpace::now() const
{
    // The steady clock does not jump when the wall time is changed, so the ages compared against
    // handOverMs stay meaningful.
    if (m_clock)
        return m_clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TravelSpace::forgetOld(qint64 now)
{
    for (auto it = m_departed.begin(); it != m_departed.end();) {
        // An age of exactly 600 ms still counts, as it does in depart(): a place that left at 1000
        // is kept at 1600 and dropped at 1601.
        if (now - it->at > handOverMs)
            it = m_departed.erase(it);
        else
            ++it;
    }
}

void TravelSpace::arrive(Travel *traveller, const QString &identity)
{
    const qint64 at = now();
    forgetOld(at);
    bool handed = false;
    if (const auto it = m_departed.constFind(identity); it != m_departed.constEnd()) {
        const QPointF from = it->centre;
        // The entry goes once it is used, so one departure serves one newcomer; its centre is
        // copied first because erasing ends the iterator.
        m_departed.erase(it);
        traveller->glideFrom(from);
        handed = true;
    }
    // A newcomer that already took a place's position takes no second one.
    m_arrived[identity].append({ traveller, handed ? at - handOverMs - 1 : at });
}

void TravelSpace::depart(Travel *traveller, const QString &identity, QPointF centre)
{
    const qint64 at = now();
    forgetOld(at);
    auto found = m_arrived.find(identity);
    if (found != m_arrived.end()) {
        QList<Arrived> &present = *found;
        // Drops this traveller and those already destroyed, so the loop below meets live
        // travellers only and can call them without a check.
        present.removeIf([traveller](const Arrived &a) { return !a.traveller || a.traveller == traveller; });
        // The other place may have come a moment before this one went (the order in which two pages
        // switch is not fixed): the newcomer then takes this place's position.
        for (Arrived &a : present) {
            if (at - a.at <= handOverMs) {
                // Marks the newcomer as served by dating it just outside the window: at 5000 it
                // becomes 4399, an age of 601 ms, which fails the test above at the next
                // departure.
                a.at = at - handOverMs - 1;
                a.traveller->glideFrom(centre);
                // The position is spent on this newcomer, so it is not stored for another one.
                return;
            }
        }
        if (present.isEmpty())
            m_arrived.erase(found);
    }
    // A later departure under the same identity replaces the earlier one, so a newcomer starts
    // from the latest place.
    m_departed.insert(identity, { centre, at });
}

Travel::Travel(QObject *target)
    : QObject(target)
    , m_item(qobject_cast<QQuickItem *>(target))
{
    // On an object that is not a QQuickItem nothing is connected, and update() and seenCentre()
    // treat the missing item as resting.
    if (!m_item)
        return;
    for (auto changed : { &QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                          &QQuickItem::heightChanged })
        connect(m_item, changed, this, &Travel::remember);
    connect(m_item, &QQuickItem::visibleChanged, this, &Travel::update);
    connect(m_item, &QQuickItem::windowChanged, this, &Travel::relink);
    PageContext *context = PageContext::of(m_item);
    connect(context, &PageContext::travelSpaceChanged, this, &Travel::update);
    connect(context, &PageContext::pageShowingChanged, this, &Travel::relink);
}

Travel::~Travel()
{
    // The item is already gone: its last seen place is handed over.
    if (!m_travelling.isEmpty() && m_space)
        m_space->depart(this, m_travelling, m_lastCentre);
}

Travel *Travel::qmlAttachedProperties(QObject *object)
{
    // The target is the parent, so the attached object is destroyed along with its item.
    return new Travel(object);
}

void Travel::setIdentity(const QString &identity)
{
    changeIdentity(identity, QString(), QString());
}

void Travel::setFile(const QString &path)
{
    // An empty path gives an empty identity, which keeps the item at rest.
    changeIdentity(path.isEmpty() ? QString() : RequestTravel::fileID(path), path, QString());
}

void Travel::setRequest(const QString &words)
{
    changeIdentity(RequestTravel::id(words), QString(), words);
}

void Travel::changeIdentity(const QString &identity, const QString &file, const QString &request)
{
    // Compares all three texts, since the same identity can be set directly or through a
    // shorthand; each setter clears the texts it does not set.
    if (identity == m_identity && file == m_file && request == m_request)
        return;
    m_identity = identity;
    m_file = file;
    m_request = request;
    emit identityChanged();
    update();
}

// Renews the connections that hang on the current window and page. The old ones are cut first, or
// a window the item has left would go on calling remember() and a kept one would call it twice a
// frame.
void Travel::relink()
{
    for (const QMetaObject::Connection &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    if (m_item) {
        if (PageShowing *showing = PageContext::of(m_item)->pageShowing())
            m_watch.append(connect(showing, &PageShowing::travelsChanged, this, &Travel::update));
        // Scrolling and the pages' own moves do not reach the item's geometry signals; each drawn frame
        // refreshes where it was last seen.
        if (QQuickWindow *window = m_item->window())
            m_watch.append(connect(window, &QQuickWindow::afterAnimating, this, [this] {
                if (!m_travelling.isEmpty())
                    remember();
            }));
    }
    update();
}

// Works out the identity the item should travel under, empty if any condition fails, and turns a
// difference from the current state into a departure, an arrival or both.
void Travel::update()
{
    QString next;
    auto *space = m_item ? qobject_cast<TravelSpace *>(PageContext::of(m_item)->travelSpace()) : nullptr;
    if (space && !m_identity.isEmpty() && m_item->window() && m_item->isVisible()) {
        const TravelIdentity taken
            = RequestTravel::identity(m_identity, PageContext::of(m_item)->pageShowing());
        if (taken.isSource)
            next = taken.identity;
    }
    // Nothing to do when the item rests and stays at rest, or keeps its identity in the same
    // space. The same identity in another space goes on, leaving the old space and arriving in the
    // new one.
    if (next == m_travelling && (next.isEmpty() || space == m_space))
        return;
    // Must run before the two members below are overwritten, as it reports the old identity to the
    // old space. An item that has lost its window has no current centre, so the remembered one
    // stands in.
    if (!m_travelling.isEmpty() && m_space)
        m_space->depart(this, m_travelling, seenCentre().value_or(m_lastCentre));
    m_travelling = next;
    m_space = next.isEmpty() ? nullptr : space;
    if (!next.isEmpty()) {
        remember();
        m_space->arrive(this, next);
    }
    emit travellingChanged();
}

std::optional<QPointF> Travel::seenCentre() const
{
    if (!m_item || !m_item->window())
        return std::nullopt;
    // The mapping includes the item's transforms, so during a glide this is the displaced centre,
    // not the resting one.
    return m_item->mapToGlobal(QPointF(m_item->width() / 2.0, m_item->height() / 2.0));
}

void Travel::remember()
{
    if (const auto centre = seenCentre())
        m_lastCentre = *centre;
}

// Displaces the item so that it appears at the old centre, then runs that displacement to zero.
// With the old centre at (100, 100) and the item resting at (300, 100), the start is (-200, 0). If
// it is caught in a glide at offset (-50, 0), it is seen at (250, 100), and taking the offset off
// gives the same start.
void Travel::glideFrom(QPointF centre)
{
    const auto seen = seenCentre();
    if (!seen)
        return;
    // Where the item rests: where it is seen, less the glide it is still in.
    const QPointF start = centre - (*seen - m_offset);
    // Less than half a pixel in x and y together is not worth a glide.
    if (start.manhattanLength() < 0.5)
        return;
    // The Translate is made once and reused by later glides. It moves the drawing without touching
    // the item's x and y, which stay with the layout.
    if (!m_translate) {
        if (QQmlEngine *engine = qmlEngine(m_item)) {
            QQmlComponent component(engine);
            component.setData("import QtQuick\nTranslate {}\n", QUrl());
            m_translate = component.create();
            if (m_translate) {
                // create() leaves ownership to the caller; the parent makes sure it is freed with
                // this object.
                m_translate->setParent(this);
                QQmlListReference(m_item, "transform").append(m_translate);
            }
        }
    }
    if (m_glide)
        m_glide->stop();
    else {
        // Made and connected once, so a repeated glide restarts this animation instead of adding a
        // second one that writes the same offset.
        m_glide = new QVariantAnimation(this);
        connect(m_glide, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { setOffset(value.toPointF()); });
    }
    const Spring spring = Motion::choose(Motion::layout, MotionTokens::shared().reduceMotion());
    m_glide->setStartValue(start);
    m_glide->setEndValue(QPointF());
    // The easing curve spreads the spring over settleSeconds(), so the duration has to be that
    // same time for the spring to run at its own pace.
    m_glide->setDuration(int(spring.settleSeconds() * 1000.0));
    m_glide->setEasingCurve(spring.easing());
    // Puts the item at the old place at once, without waiting for the animation's first value.
    setOffset(start);
    m_glide->start();
}

void Travel::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    if (m_translate) {
        m_translate->setProperty("x", offset.x());
        m_translate->setProperty("y", offset.y());
    }
    emit offsetChanged();
}

} // namespace orvane::design
