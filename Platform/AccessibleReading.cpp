/*
 * Reads other applications' elements over AT-SPI and, while asked to, remembers which object of
 * each took the focus. AtspiReading finds the application of a process among the desktop's
 * children and wraps it in an AtspiElement, which answers attribute reads with further
 * AtspiElements. FocusMemory is shared state: listener callbacks fill it, and application elements
 * consult it through a weak pointer before falling back to the tree search in focusedIn. Callbacks
 * can run in the middle of a blocking call, so code that touches the memory around such a call
 * must not rely on entries staying put.
 */
#include "Platform/AccessibleReading.h"

#include "Platform/Permissions.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QThread>

#include <atspi/atspi.h>
#include <deque>
#include <map>
#include <unistd.h>
#include <vector>

namespace orvane::platform {
namespace {

// Each call to another application waits at most this long (milliseconds), so a hung application
// costs the panel a moment, not its life.
constexpr int callLimitMs = 500;

// Starts libatspi on the first call and keeps the answer for the rest of the process, so a failed
// start is not tried again. The time limits are set here, before any caller gets to make a call.
bool readyToCall()
{
    static const bool ready = [] {
        const int started = atspi_init();
        atspi_set_timeout(callLimitMs, callLimitMs);
        // atspi_init gives 0 when it starts the library and 1 when it was already started; both
        // leave it usable.
        return started == 0 || started == 1;
    }();
    return ready;
}

// Gives back the one reference a Held owns, so a Held must be made from a reference the caller
// owns, never from a borrowed pointer.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Held = std::unique_ptr<AtspiAccessible, Unref>;

// Takes ownership of a string libatspi allocated. A null, which a failed call returns, gives a
// null QString, so callers may convert first and look at the error afterwards.
QString takeText(gchar *text)
{
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Whether the call failed; drops the error.
bool failed(GError *&error)
{
    if (!error)
        return false;
    // Resetting to null matters: GLib expects a cleared error before the next call, and callers
    // reuse one variable for several calls.
    g_error_free(error);
    error = nullptr;
    return true;
}

// An object whose states cannot be had counts as not being in the state, so a search passes over
// it as a match.
bool inState(AtspiAccessible *object, AtspiStateType state)
{
    AtspiStateSet *states = atspi_accessible_get_state_set(object);
    if (!states)
        return false;
    const bool contains = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return contains;
}

// The bus name of the application the object belongs to; empty once that application left.
QByteArray busNameOf(AtspiAccessible *object)
{
    AtspiApplication *application = object ? object->parent.app : nullptr;
    return application && application->bus_name ? QByteArray(application->bus_name) : QByteArray();
}

// Whether the object is gone: its application says so, or no longer answers for it.
bool isDefunct(AtspiAccessible *object)
{
    // Without this the states could come from libatspi's local cache, which may still describe an
    // object that has since gone.
    atspi_accessible_clear_cache(object);
    AtspiStateSet *states = atspi_accessible_get_state_set(object);
    if (!states)
        return true;
    const bool defunct = atspi_state_set_contains(states, ATSPI_STATE_DEFUNCT);
    g_object_unref(states);
    return defunct;
}

// AT-SPI's events are dispatched by the GLib main context of the main thread, which Qt's event loop runs
// unless Qt was told not to use GLib.
bool onGlibMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Qt's GLib dispatcher is a private class, so it is recognised by its class name; dispatchers
    // derived from it match as well.
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

// Reads the children one call at a time, lowering the caller's budget for each index tried, even
// one that fails. With a budget of 3 and five children, the first three are tried and the budget
// ends at 0, which stops later calls sharing it from fetching more. A failed count gives an empty
// list; a failed child is only left out.
std::vector<Held> childrenOf(AtspiAccessible *object, int &budget)
{
    std::vector<Held> children;
    GError *error = nullptr;
    const int count = atspi_accessible_get_child_count(object, &error);
    if (failed(error))
        return children;
    for (int i = 0; i < count && budget > 0; ++i, --budget) {
        Held child(atspi_accessible_get_child_at_index(object, i, &error));
        if (failed(error) || !child)
            continue;
        children.push_back(std::move(child));
    }
    return children;
}

// The first element in the focused state, breadth first under `application`'s active windows (all its
// windows when none is active), looking at no more than the search limit.
Held focusedIn(AtspiAccessible *application)
{
    atspi_accessible_clear_cache(application);
    // The windows count against the limit too: an application with 3 windows leaves 1,997 elements
    // for everything below them.
    int budget = AtspiReading::searchLimit;
    std::vector<Held> windows = childrenOf(application, budget);
    std::deque<Held> queue;
    for (Held &window : windows)
        if (inState(window.get(), ATSPI_STATE_ACTIVE))
            queue.push_back(std::move(window));
    // An empty queue means that no window was moved out above, so the whole list is still there to
    // take.
    if (queue.empty())
        for (Held &window : windows)
            if (window)
                queue.push_back(std::move(window));
    // Each element is tested before its children are fetched, so a focused element near the top
    // costs few calls. Once the budget is spent, the elements already queued are still tested.
    while (!queue.empty()) {
        Held next = std::move(queue.front());
        queue.pop_front();
        if (inState(next.get(), ATSPI_STATE_FOCUSED))
            return next;
        for (Held &child : childrenOf(next.get(), budget))
            queue.push_back(std::move(child));
    }
    return nullptr;
}

} // namespace

// The last object of each application that reported taking the focus, by the application's bus name.
// AT-SPI calls back on the main thread, also from inside another AT-SPI call that waits for its answer.
struct AtspiReading::FocusMemory {
    static constexpr const char *focused = "object:state-changed:focused";
    static constexpr const char *defunct = "object:state-changed:defunct";

    // Each entry owns a reference, so the object stays valid after the event that named it is
    // freed.
    std::map<QByteArray, Held> last;
    AtspiEventListener *listener = nullptr;

    ~FocusMemory() { stop(); }

    // Starts listening, or reports true at once when already listening. It needs both events: if
    // either registration fails, stop() undoes the other and the listener is null again, so a
    // later call can try afresh.
    bool listen()
    {
        if (listener)
            return true;
        if (!onGlibMainThread() || !readyToCall())
            return false;
        listener = atspi_event_listener_new(&FocusMemory::heard, this, nullptr);
        bool registered = true;
        for (const char *type : { focused, defunct }) {
            GError *error = nullptr;
            // The earlier result comes last in the condition so that the second type is registered
            // whatever became of the first, while one failure still makes the whole result false.
            registered
                = atspi_event_listener_register(listener, type, &error) && !failed(error) && registered;
        }
        if (!registered)
            stop();
        return registered;
    }

    // Can be called at any time, also when nothing listens or only part was registered; a
    // deregistration that fails is ignored. The remembered objects go in every case.
    void stop()
    {
        if (listener) {
            for (const char *type : { focused, defunct }) {
                GError *error = nullptr;
                atspi_event_listener_deregister(listener, type, &error);
                failed(error);
            }
            g_object_unref(listener);
            listener = nullptr;
        }
        last.clear();
    }

    static void heard(AtspiEvent *event, void *data)
    {
        // The callback owns the event it is given, so this frees it on every way out, including
        // the early returns below.
        const std::unique_ptr<AtspiEvent, void (*)(AtspiEvent *)> held(
            event, [](AtspiEvent *e) { g_boxed_free(ATSPI_TYPE_EVENT, e); });
        auto *memory = static_cast<FocusMemory *>(data);
        // Only an object taking the focus, or one going: detail1 is the state's new value.
        if (!event->source || !event->type || event->detail1 != 1)
            return;
        const QByteArray type(event->type);
        if (type == focused) {
            const QByteArray bus = busNameOf(event->source);
            if (bus.isEmpty())
                return;
            // Looked up before the insertion, after which the name would always be present. Only
            // an application new to the map triggers the sweep, which asks the bus about every
            // entry and would be costly at each focus change.
            const bool known = memory->last.contains(bus);
            memory->last.insert_or_assign(bus,
                                          Held(static_cast<AtspiAccessible *>(g_object_ref(event->source))));
            if (!known)
                memory->forgetGone();
        } else if (type == defunct) {
            std::erase_if(memory->last,
                          [&](const auto &entry) { return entry.second.get() == event->source; });
        }
    }

    // Drops the objects of applications that left the accessibility bus.
    void forgetGone()
    {
        DBusConnection *bus = atspi_get_a11y_bus();
        if (!bus)
            return;
        std::erase_if(last, [bus](const auto &entry) {
            DBusError error;
            dbus_error_init(&error);
            const bool present = dbus_bus_name_has_owner(bus, entry.first.constData(), &error);
            const bool unknown = dbus_error_is_set(&error);
            dbus_error_free(&error);
            // A question the bus failed to answer does not count as absence: an entry goes only
            // when the answer is a definite no.
            return !present && !unknown;
        });
    }

    // The application's remembered object, unless it has gone (then it is forgotten).
    Held take(AtspiAccessible *application)
    {
        const QByteArray bus = busNameOf(application);
        const auto found = last.find(bus);
        if (bus.isEmpty() || found == last.end())
            return nullptr;
        // A reference of its own, because the check below calls the other application, and an
        // event arriving meanwhile can replace or erase the entry. The iterator is not used after
        // this.
        Held object(static_cast<AtspiAccessible *>(g_object_ref(found->second.get())));
        if (!isDefunct(object.get()))
            return object;
        // Asking may have let newer events in: forget only the object asked about.
        if (const auto now = last.find(bus); now != last.end() && now->second.get() == object.get())
            last.erase(now);
        return nullptr;
    }
};

namespace {

// An element of another application, kept alive by its own reference. Only one made for an
// application carries the focus memory; parents and focused elements are made without it.
class AtspiElement final : public AccessibleElement {
public:
    AtspiElement(Held object, bool isApplication, std::weak_ptr<AtspiReading::FocusMemory> focus = {})
        : m_object(std::move(object))
        , m_isApplication(isApplication)
        , m_focus(std::move(focus))
    {
    }

    AttributeRead<QString> stringValue(const QString &attribute) const override
    {
        GError *error = nullptr;
        if (attribute == QLatin1String("AXRole")) {
            QString role = takeText(atspi_accessible_get_role_name(m_object.get(), &error));
            if (failed(error))
                return AttributeRead<QString>::failure();
            return role.isEmpty() ? AttributeRead<QString>::none() : AttributeRead<QString>::of(role);
        }
        if (attribute == QLatin1String("AXSelectedText"))
            return selectedText();
        // A name this reader does not know, such as "AXSubrole", is an attribute without a value,
        // not a failed read.
        return AttributeRead<QString>::none();
    }

    AttributeRead<std::shared_ptr<AccessibleElement>> elementValue(const QString &attribute) const override
    {
        using Read = AttributeRead<std::shared_ptr<AccessibleElement>>;
        if (attribute == QLatin1String("AXParent")) {
            GError *error = nullptr;
            Held parent(atspi_accessible_get_parent(m_object.get(), &error));
            if (failed(error))
                return Read::failure();
            return parent ? Read::of(std::make_shared<AtspiElement>(std::move(parent), false)) : Read::none();
        }
        if (attribute == QLatin1String("AXFocusedUIElement") && m_isApplication) {
            // The memory may be gone when the element outlives its reader, or hold nothing for
            // this application; both lead to the search below.
            if (const auto memory = m_focus.lock())
                if (Held last = memory->take(m_object.get()))
                    return Read::of(std::make_shared<AtspiElement>(std::move(last), false));
            Held focused = focusedIn(m_object.get());
            return focused ? Read::of(std::make_shared<AtspiElement>(std::move(focused), false))
                           : Read::none();
        }
        return Read::none();
    }

private:
    // An element without a text interface or without a selection gives none; a call that fails
    // midway gives a failure, so callers can tell the two apart.
    AttributeRead<QString> selectedText() const
    {
        AtspiText *text = atspi_accessible_get_text_iface(m_object.get());
        if (!text)
            return AttributeRead<QString>::none();
        const std::unique_ptr<AtspiText, Unref> held(text);
        GError *error = nullptr;
        const int selections = atspi_text_get_n_selections(text, &error);
        if (failed(error))
            return AttributeRead<QString>::failure();
        if (selections < 1)
            return AttributeRead<QString>::none();
        AtspiRange *range = atspi_text_get_selection(text, 0, &error);
        if (failed(error) || !range)
            return AttributeRead<QString>::failure();
        const int start = range->start_offset;
        const int end = range->end_offset;
        g_free(range);
        // The end offset is exclusive: 3 to 8 reads five characters, while 5 to 5 is a bare caret
        // and selects nothing.
        if (end <= start)
            return AttributeRead<QString>::none();
        QString selected = takeText(atspi_text_get_text(text, start, end, &error));
        if (failed(error))
            return AttributeRead<QString>::failure();
        return AttributeRead<QString>::of(selected);
    }

    Held m_object;
    bool m_isApplication;
    // Weak, so an element still held by a caller does not keep the remembered objects alive after
    // the reader goes.
    std::weak_ptr<AtspiReading::FocusMemory> m_focus;
};

} // namespace

AtspiReading::AtspiReading(std::function<bool()> allowed, AccessibilitySupport &support,
                           std::function<std::optional<qint32>()> frontPid)
    : m_allowed(std::move(allowed))
    , m_support(support)
    , m_frontPid(std::move(frontPid))
    , m_focus(std::make_shared<FocusMemory>())
{
}

AtspiReading::~AtspiReading() = default;

bool AtspiReading::followFocus(bool on)
{
    if (!on) {
        m_focus->stop();
        return false;
    }
    return m_focus->listen();
}

bool AtspiReading::followsFocus() const
{
    return m_focus->listener != nullptr;
}

int AtspiReading::rememberedApplications()
{
    m_focus->forgetGone();
    return int(m_focus->last.size());
}

// The desktop's support is asked about only once the user's permission is given; an empty
// permission function counts as a refusal.
bool AtspiReading::isTrusted() const
{
    return m_allowed && m_allowed() && m_support.isEnabled() == true;
}

std::optional<FrontmostApp> AtspiReading::application(qint32 pid)
{
    // This process would wait on its own answers.
    if (pid <= 0 || pid == qint32(::getpid()) || !readyToCall())
        return std::nullopt;
    m_focus->forgetGone();
    Held desktop(atspi_get_desktop(0));
    if (!desktop)
        return std::nullopt;
    int budget = searchLimit;
    // The first child with the wanted process wins. One whose process id cannot be read is
    // skipped, so a hung application does not end the search.
    for (Held &app : childrenOf(desktop.get(), budget)) {
        GError *error = nullptr;
        const guint owner = atspi_accessible_get_process_id(app.get(), &error);
        if (failed(error) || qint32(owner) != pid)
            continue;
        QString name = takeText(atspi_accessible_get_name(app.get(), &error));
        // A missing name does not lose the application: it is returned with no name.
        const bool named = !failed(error) && !name.isEmpty();
        return FrontmostApp { std::make_shared<AtspiElement>(std::move(app), true, m_focus),
                              named ? std::optional<QString>(name) : std::nullopt };
    }
    return std::nullopt;
}

std::optional<FrontmostApp> AtspiReading::frontmostApp()
{
    const std::optional<qint32> pid = m_frontPid ? m_frontPid() : std::nullopt;
    return pid ? application(*pid) : std::nullopt;
}

} // namespace orvane::platform
