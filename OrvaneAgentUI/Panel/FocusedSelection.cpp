/*
 * Goes from the front application to its focused element, checks that element and those around it,
 * and only then reads the selected text. Each answer that fails ends the attempt with no result.
 */
#include "OrvaneAgentUI/Panel/FocusedSelection.h"

#include "OrvaneAgentUI/Panel/QuickSearch.h"

namespace orvane::agentui {
namespace {

// The focused element and the parents looked at above it.
constexpr int walkLength = 4;

bool secret(const QString &name)
{
    // Matches part of a name in any case, so AXSecureTextField counts.
    const QString lower = name.toLower();
    return lower.contains(QLatin1String("secure")) || lower.contains(QLatin1String("password"));
}

} // namespace

std::optional<AttachedText> FocusedSelection::read(platform::AccessibilityReading &reader)
{
    if (!reader.isTrusted())
        return std::nullopt;
    const std::optional<platform::FrontmostApp> app = reader.frontmostApp();
    if (!app || !app->element)
        return std::nullopt;
    const auto focusedRead = app->element->elementValue(Attribute::focusedUIElement);
    if (focusedRead.failed || !focusedRead.value || !*focusedRead.value)
        return std::nullopt;
    const std::shared_ptr<platform::AccessibleElement> focused = *focusedRead.value;

    std::shared_ptr<platform::AccessibleElement> element = focused;
    for (int depth = 0; depth < walkLength && element; ++depth) {
        const auto role = element->stringValue(Attribute::role);
        if (role.failed)
            return std::nullopt;
        // The focused element must state its role, as it cannot be judged without one; a parent
        // without a role is passed over.
        if (!role.value && depth == 0)
            return std::nullopt;
        if (role.value && secret(*role.value))
            return std::nullopt;
        const auto subrole = element->stringValue(Attribute::subrole);
        if (subrole.failed || (subrole.value && secret(*subrole.value)))
            return std::nullopt;
        // The parent of the fourth element would not be checked, so it is not asked for, and a
        // failure there cannot spoil the result.
        if (depth == walkLength - 1)
            break;
        const auto parent = element->elementValue(Attribute::parent);
        if (parent.failed)
            return std::nullopt;
        element = parent.value ? *parent.value : nullptr;
    }

    // Read from the focused element, not from where the walk ended.
    const auto selected = focused->stringValue(Attribute::selectedText);
    if (selected.failed || !selected.value)
        return std::nullopt;
    return SelectedText::fromText(*selected.value, app->name);
}

} // namespace orvane::agentui
