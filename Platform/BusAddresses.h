// Where a layer that speaks on both buses finds each: none means the machine's system bus and this
// login's session bus; tests give private buses by address.
#pragma once

#include <QString>

#include <optional>

namespace orvane::platform {

struct BusAddresses {
    std::optional<QString> system;
    std::optional<QString> session;
};

} // namespace orvane::platform
