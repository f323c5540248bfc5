// Whether the agent page keeps the newest turn of its thread in view, and where the thread scrolls when
// a turn is added, a run is shown again, the page comes back or the owner asks for the latest turn. A
// plain value: the page feeds it what it measures and carries out the scroll targets it names.
#pragma once

#include <QUuid>

#include <optional>

namespace orvane::agentui {

struct ThreadFollowing {
    // Where the thread is to scroll: its top edge, the turn of one run, or its bottom edge.
    struct Scroll {
        enum class Kind { top, turn, latest };
        Kind kind = Kind::top;
        QUuid turn; // only for `turn`

        static Scroll top() { return { Kind::top, {} }; }
        static Scroll toTurn(QUuid id) { return { Kind::turn, id }; }
        static Scroll latest() { return { Kind::latest, {} }; }
        bool operator==(const Scroll &) const = default;
    };

    bool isFollowing = true;
    bool isAtLatest = true;
    bool ownerIsScrolling = false;

    void reset() { *this = ThreadFollowing {}; }
    void noteAtLatest(bool atLatest);
    void noteOwnerScrolling(bool scrolling);
    bool showsBackToLatest() const { return !isFollowing && !isAtLatest; }
    Scroll turnAdded(QUuid id, bool isOnlyTurn);
    Scroll revealTurn(QUuid id, bool isLast, bool isFirst, bool isLive);
    std::optional<Scroll> pageShown(bool whileWorking);
    Scroll backToLatest();

    bool operator==(const ThreadFollowing &) const = default;
};

} // namespace orvane::agentui
