/*
 * Moves places between two stacks whose nearest step is at the end of the list. Trimming in go()
 * is enough: a step back or forward just moves one entry across, so both stacks together stay
 * within the depth. Stack changes are announced before the place changes, so a listener to
 * stacksChanged still reads the old place.
 */
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"

namespace orvane::homeui {

// A depth below 1 becomes 1, or go() would at once drop the place it just left.
HomeNavigation::HomeNavigation(HomeDestination start, int depth, QObject *parent)
    : QObject(parent)
    , m_current(std::move(start))
    , m_depth(std::max(depth, 1))
{
}

QString HomeNavigation::currentText() const
{
    const auto *search = m_current.as<HomeDestination::Search>();
    return search ? search->text : QString();
}

// With 10 steps back, indexes 4 to 9 are kept; repeated places merge.
QSet<HomeDestination> HomeNavigation::keptDestinations() const
{
    QSet<HomeDestination> kept { m_current };
    for (qsizetype i = std::max<qsizetype>(0, m_back.size() - keptSteps); i < m_back.size(); ++i)
        kept.insert(m_back[i]);
    for (qsizetype i = std::max<qsizetype>(0, m_forward.size() - keptSteps); i < m_forward.size(); ++i)
        kept.insert(m_forward[i]);
    return kept;
}

void HomeNavigation::setCurrent(const HomeDestination &destination)
{
    if (destination == m_current)
        return;
    m_current = destination;
    emit currentChanged();
}

void HomeNavigation::go(const HomeDestination &destination)
{
    if (destination == m_current)
        return;
    m_back.append(m_current);
    if (m_back.size() > m_depth)
        m_back.remove(0, m_back.size() - m_depth);
    m_forward.clear();
    emit stacksChanged();
    setCurrent(destination);
}

void HomeNavigation::back()
{
    if (m_back.isEmpty())
        return;
    const HomeDestination target = m_back.takeLast();
    m_forward.append(m_current);
    emit stacksChanged();
    setCurrent(target);
}

void HomeNavigation::forward()
{
    if (m_forward.isEmpty())
        return;
    const HomeDestination target = m_forward.takeLast();
    m_back.append(m_current);
    emit stacksChanged();
    setCurrent(target);
}

void HomeNavigation::requestSearch()
{
    ++m_searchRequests;
    emit searchRequestsChanged();
}

void HomeNavigation::requestCleanUp()
{
    go(HomeDestination::home());
    ++m_cleanUpRequests;
    emit cleanUpRequestsChanged();
}

// The choice is stored before go() so that a page reacting to the new place can already take it.
// The counter follows for a page already shown, where go() does nothing.
void HomeNavigation::choose(const HomeDestination &destination, const QStringList &paths)
{
    m_choosing = Choice { destination, QSet<QString>(paths.begin(), paths.end()) };
    emit choosingChanged();
    go(destination);
    ++m_choiceRequests;
    emit choiceRequestsChanged();
}

// Hands a choice over once; asked for another destination, it stays waiting. An empty set is a
// choice of no files, unlike no value.
std::optional<QSet<QString>> HomeNavigation::takeChoice(const HomeDestination &destination)
{
    if (!m_choosing || !(m_choosing->destination == destination))
        return std::nullopt;
    QSet<QString> paths = std::move(m_choosing->paths);
    m_choosing.reset();
    emit choosingChanged();
    return paths;
}

} // namespace orvane::homeui
