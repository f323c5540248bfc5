// Reading other applications through the desktop's accessibility interface: the front application's
// own element, and its elements' attributes by the attribute names the caller asks for ("AXRole",
// "AXParent", "AXFocusedUIElement", "AXSelectedText", ...). On Linux this is AT-SPI over the
// accessibility bus (libatspi): every call blocks on that bus, each one waiting a bounded time.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

class AccessibilitySupport;

// One attribute read: it failed, or it gave a value or none.
template <typename Value> struct AttributeRead {
    bool failed = false;
    std::optional<Value> value;

    static AttributeRead failure() { return { true, std::nullopt }; }
    static AttributeRead none() { return { false, std::nullopt }; }
    static AttributeRead of(Value v) { return { false, std::move(v) }; }
};

// One element of another application's interface.
class AccessibleElement {
public:
    virtual ~AccessibleElement() = default;
    virtual AttributeRead<QString> stringValue(const QString &attribute) const = 0;
    virtual AttributeRead<std::shared_ptr<AccessibleElement>>
    elementValue(const QString &attribute) const = 0;
};

struct FrontmostApp {
    std::shared_ptr<AccessibleElement> element;
    std::optional<QString> name;
};

class AccessibilityReading {
public:
    virtual ~AccessibilityReading() = default;
    // Whether this application may read others now.
    virtual bool isTrusted() const = 0;
    // The application of one process, none when it has no accessible application.
    virtual std::optional<FrontmostApp> application(qint32 pid) = 0;
    // Follows which object of each application last took the focus, or stops and forgets; whether it
    // follows now. A reader without focus events never does.
    virtual bool followFocus(bool on)
    {
        static_cast<void>(on);
        return false;
    }
    virtual std::optional<FrontmostApp> frontmostApp() = 0;
};

// The reader over AT-SPI. Trusted while `allowed` says the user let the application read selections and
// the desktop's accessibility support is on. The front application is the AT-SPI application of the
// process `frontPid` gives; this process itself is never read over the bus (it would wait on its own
// answers). An application's "AXFocusedUIElement" is the last of its objects to report taking the focus
// while focus is followed (`followFocus`); without one, or when that object has gone, it is the first
// element in the state focused, searched breadth first from its active window (every window when none is
// active), at most 2,000 elements. "AXRole" is the role's name ("password text" for a password field),
// "AXParent" the parent, "AXSubrole" always none, "AXSelectedText" the first selection of the element's
// text. Blocking, main thread only: focus events arrive through the GLib main loop Qt's event loop runs.
class AtspiReading final : public AccessibilityReading {
public:
    AtspiReading(std::function<bool()> allowed, AccessibilitySupport &support,
                 std::function<std::optional<qint32>()> frontPid);
    ~AtspiReading() override;
    AtspiReading(const AtspiReading &) = delete;
    AtspiReading &operator=(const AtspiReading &) = delete;

    bool isTrusted() const override;
    std::optional<FrontmostApp> application(qint32 pid) override;
    std::optional<FrontmostApp> frontmostApp() override;

    // Follows which object of each application last took the focus, while the user lets selections be
    // read; off stops listening and forgets them. Whether it follows now: never where this thread's
    // event loop is not GLib's (QT_NO_GLIB), nor off the main thread, nor without the accessibility bus.
    bool followFocus(bool on) override;
    bool followsFocus() const;
    // The applications with a remembered object; those that left the bus are dropped first.
    int rememberedApplications();

    // How many elements the focus search looks at, at most.
    static constexpr int searchLimit = 2000;

    struct FocusMemory;

private:
    std::function<bool()> m_allowed;
    AccessibilitySupport &m_support;
    std::function<std::optional<qint32>()> m_frontPid;
    std::shared_ptr<FocusMemory> m_focus;
};

} // namespace orvane::platform
