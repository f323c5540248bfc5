// What the build says about this application: its version, its own bundle identifier and the address a
// web search opens (CMake values; each empty unless the build names it).
#pragma once

#include <QString>

#include <optional>

namespace orvane {

struct BuildFacts {
    // The project's version ("0.1.0"), or "0" when the build names none.
    static QString version();
    // ORVANE_BUNDLE_IDENTIFIER; absent when empty.
    static std::optional<QString> bundleIdentifier();
    // ORVANE_WEB_SEARCH_ADDRESS: the words of a search are appended to it; empty when not set.
    static QString webSearchAddress();
};

} // namespace orvane
