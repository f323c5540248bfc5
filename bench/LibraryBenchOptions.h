// The library's options for benchmarks: the walk answers everything, and nothing watches the tree
// (a benchmark says itself when files changed).
#pragma once

#include "HomeLibrary/Service/Library.h"

#include <functional>
#include <memory>

namespace orvane::bench {

inline library::LibraryOptions libraryOptions()
{
    library::LibraryOptions options;
    options.useSpotlight = false;
    options.makeWatcher
        = [](const library::LibraryScope &, const library::ChangeWatcherOptions &, std::function<void()>,
             std::function<void()>) -> std::unique_ptr<library::ChangeListening> {
        struct Silent : library::ChangeListening {
            quint64 addListener(std::function<void()>) override { return 1; }
            void removeListener(quint64) override { }
        };
        return std::make_unique<Silent>();
    };
    return options;
}

} // namespace orvane::bench
