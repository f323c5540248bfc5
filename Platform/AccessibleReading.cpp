#include "Platform/AccessibleReading.h"

#include "Platform/Permissions.h"

#include <atspi/atspi.h>
#include <deque>
#include <vector>

namespace orvane::platform {
namespace {

// Each call to another application waits at most this long (milliseconds), so a hung application
// costs the panel a moment, not its life.
constexpr int callLimitMs = 500;

bool readyToCall()
{
    static const bool ready = [] {
        const int started = atspi_init();
        atspi_set_timeout(callLimitMs, callLimitMs);
        return started == 0 || started == 1;
    }();
    return ready;
}

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Held = std::unique_ptr<AtspiAccessible, Unref>;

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
    g_error_free(error);
    error = nullptr;
    return true;
}

bool inState(AtspiAccessible *object, AtspiStateType state)
{
    AtspiStateSet *states = atspi_accessible_get_state_set(object);
    if (!states)
        return false;
    const bool contains = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return contains;
}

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
    int budget = AtspiReading::searchLimit;
    std::vector<Held> windows = childrenOf(application, budget);
    std::deque<Held> queue;
    for (Held &window : windows)
        if (inState(window.get(), ATSPI_STATE_ACTIVE))
            queue.push_back(std::move(window));
    if (queue.empty())
        for (Held &window : windows)
            if (window)
                queue.push_back(std::move(window));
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

class AtspiElement final : public AccessibleElement {
public:
    AtspiElement(Held object, bool isApplication)
        : m_object(std::move(object))
        , m_isApplication(isApplication)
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
            Held focused = focusedIn(m_object.get());
            return focused ? Read::of(std::make_shared<AtspiElement>(std::move(focused), false))
                           : Read::none();
        }
        return Read::none();
    }

private:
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
        if (end <= start)
            return AttributeRead<QString>::none();
        QString selected = takeText(atspi_text_get_text(text, start, end, &error));
        if (failed(error))
            return AttributeRead<QString>::failure();
        return AttributeRead<QString>::of(selected);
    }

    Held m_object;
    bool m_isApplication;
};

} // namespace

AtspiReading::AtspiReading(std::function<bool()> allowed, AccessibilitySupport &support,
                           std::function<std::optional<qint32>()> frontPid)
    : m_allowed(std::move(allowed))
    , m_support(support)
    , m_frontPid(std::move(frontPid))
{
}

bool AtspiReading::isTrusted() const
{
    return m_allowed && m_allowed() && m_support.isEnabled() == true;
}

std::optional<FrontmostApp> AtspiReading::application(qint32 pid)
{
    if (pid <= 0 || !readyToCall())
        return std::nullopt;
    Held desktop(atspi_get_desktop(0));
    if (!desktop)
        return std::nullopt;
    int budget = searchLimit;
    for (Held &app : childrenOf(desktop.get(), budget)) {
        GError *error = nullptr;
        const guint owner = atspi_accessible_get_process_id(app.get(), &error);
        if (failed(error) || qint32(owner) != pid)
            continue;
        QString name = takeText(atspi_accessible_get_name(app.get(), &error));
        const bool named = !failed(error) && !name.isEmpty();
        return FrontmostApp { std::make_shared<AtspiElement>(std::move(app), true),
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
