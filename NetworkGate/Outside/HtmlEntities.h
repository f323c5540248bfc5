// The named character references the page reader knows (223 names, exact case), each the character
// HTML assigns to it.
#pragma once

#include <QByteArrayView>

#include <optional>

namespace orvane::gate {

std::optional<char32_t> htmlEntity(QByteArrayView name);

} // namespace orvane::gate
