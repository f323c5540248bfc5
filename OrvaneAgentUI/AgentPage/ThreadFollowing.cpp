/*
 * Decides whether new content should be followed and which scroll an event calls for. Measurements
 * and drags update the flags; the other calls also return a target for the caller to carry out.
 */
#include "OrvaneAgentUI/AgentPage/ThreadFollowing.h"

namespace orvane::agentui {

void ThreadFollowing::noteAtLatest(bool atLatest)
{
    isAtLatest = atLatest;
    // Without a drag, growth that pushes the bottom edge away must not end following.
    if (ownerIsScrolling)
        isFollowing = atLatest;
}

void ThreadFollowing::noteOwnerScrolling(bool scrolling)
{
    ownerIsScrolling = scrolling;
    // A drag that ends at the latest turn follows again; one that ends above it stops following.
    if (!scrolling)
        isFollowing = isAtLatest;
}

ThreadFollowing::Scroll ThreadFollowing::turnAdded(QUuid id, bool isOnlyTurn)
{
    isFollowing = true;
    return isOnlyTurn ? Scroll::top() : Scroll::toTurn(id);
}

ThreadFollowing::Scroll ThreadFollowing::revealTurn(QUuid id, bool isLast, bool isFirst, bool isLive)
{
    if (isLast && isLive) {
        isFollowing = true;
        return Scroll::latest();
    }
    // An ended last turn is still followed, though the scroll goes to its start.
    isFollowing = isLast;
    return isFirst ? Scroll::top() : Scroll::toTurn(id);
}

std::optional<ThreadFollowing::Scroll> ThreadFollowing::pageShown(bool whileWorking)
{
    if (!whileWorking || (isFollowing && isAtLatest))
        return std::nullopt;
    isFollowing = true;
    return Scroll::latest();
}

ThreadFollowing::Scroll ThreadFollowing::backToLatest()
{
    isFollowing = true;
    return Scroll::latest();
}

} // namespace orvane::agentui
