#include "OrvaneTools/Workspace/MacApp.h"

#include "OrvaneTools/Wording/ToolWording.h"

#include <algorithm>

namespace orvane::tools {

bool appOrder(const MacApp &first, const MacApp &second)
{
    // UTF-32 compares scalar by scalar, as UTF-16 code units would not above the basic plane.
    return foldForMatching(first.name).toUcs4() < foldForMatching(second.name).toUcs4();
}

void sortApps(QList<MacApp> &apps)
{
    std::stable_sort(apps.begin(), apps.end(), appOrder);
}

} // namespace orvane::tools
