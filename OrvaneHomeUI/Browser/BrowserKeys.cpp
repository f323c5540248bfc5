/*
 * Finds the step for a pressed key by walking the header's table, where the first fitting row
 * decides.
 */
#include "OrvaneHomeUI/Browser/BrowserKeys.h"

namespace orvane::homeui {

std::optional<BrowserKeyStep> browserKeyStep(int key, Qt::KeyboardModifiers modifiers)
{
    for (const BrowserKey &row : browserKeys)
        if (row.key == key && (!row.needsControl || modifiers.testFlag(Qt::ControlModifier)))
            return row.step;
    return std::nullopt;
}

} // namespace orvane::homeui
