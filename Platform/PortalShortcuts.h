// Stands in for the Carbon hot-key registration where the desktop offers the XDG GlobalShortcuts portal
// (org.freedesktop.portal.GlobalShortcuts, session bus): the desktop holds the shortcut, may ask the user
// to confirm or change its keys, and says when it is pressed. Each bound shortcut lives in a portal
// session of its own, so that one can be let go of without the others. Main thread.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

class PortalShortcuts {
public:
    struct Shortcut {
        QString name; // the shortcut's id within its session, e.g. "panel"
        QString description; // shown by the desktop, e.g. "Open the menu bar panel"
        QString preferredTrigger; // in the portal's key words, e.g. "CTRL+ALT+space"
    };

    // None when the bus has no portal that offers global shortcuts. `busAddress`: the session bus of the
    // environment when none. `answerMs`: how long a request waits for the portal's answer, which may
    // wait for the user.
    static std::unique_ptr<PortalShortcuts> open(const std::optional<QString> &busAddress = std::nullopt,
                                                 int answerMs = 30000);
    ~PortalShortcuts();
    PortalShortcuts(const PortalShortcuts &) = delete;
    PortalShortcuts &operator=(const PortalShortcuts &) = delete;

    // Binds `shortcut` under `key`, waiting (with this thread's events running, user input held back)
    // until the portal answers. True when the portal accepted it and lists it as bound; each activation
    // then runs `action` on this thread. Binding a key again first lets go of its earlier shortcut.
    bool bind(quint32 key, const Shortcut &shortcut, std::function<void()> action);
    // Closes the key's session: the desktop forgets the shortcut.
    void release(quint32 key);

    struct State;

private:
    explicit PortalShortcuts(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace orvane::platform
