/*
 * Keeps a view's help text in step with two sources, its own text and the page showing its context
 * hands down, and signals when the visible result may have changed.
 */
#include "OrvaneDesign/Page/PageHelp.h"

#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Page/PageShowing.h"

namespace orvane::design {

PageHelpAttached::PageHelpAttached(QObject *target)
    : QObject(target)
    , m_context(PageContext::of(target))
{
    connect(m_context.data(), &PageContext::pageShowingChanged, this, &PageHelpAttached::follow);
    follow();
}

PageHelpAttached *PageHelpAttached::qmlAttachedProperties(QObject *object)
{
    return new PageHelpAttached(object);
}

void PageHelpAttached::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit shownChanged();
}

QString PageHelpAttached::shown() const
{
    return pageHelp(m_text, m_showing);
}

void PageHelpAttached::follow()
{
    // Read before the switch, so that moving between two showings that give the same help stays
    // silent.
    const QString before = shown();
    // Otherwise the previous showing would go on signalling here.
    disconnect(m_following);
    m_showing = m_context ? m_context->pageShowing() : nullptr;
    if (m_showing)
        m_following
            = connect(m_showing.data(), &PageShowing::isShownChanged, this, &PageHelpAttached::shownChanged);
    if (shown() != before)
        emit shownChanged();
}

} // namespace orvane::design
