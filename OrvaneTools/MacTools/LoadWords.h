// Reads a typed request of one line and decides whether it asks to balance the load: whether heavy
// background work is to be moved, and when apps may be quit. Fixed patterns over the request's normalized
// words; a question asks for nothing unless it also asks to fix something.
#pragma once

#include "OrvaneSpec/Health/LoadPlan.h"

#include <optional>

namespace orvane::tools {

struct LoadWords {
    LoadWords() = delete;

    struct Order {
        bool moving = false;
        LoadPlan::Quitting quitting = LoadPlan::Quitting::underPressure;
        bool operator==(const Order &) const = default;
    };

    // None when the request is not one to balance the load.
    static std::optional<Order> order(const QString &request);
    // Lower case, curly apostrophes made straight, anything but a-z, 0-9, "'" and spaces made one space,
    // spaces collapsed and trimmed.
    static QString normalized(const QString &line);
};

} // namespace orvane::tools
