// A value read from a settings file, a property list or a bus reply, taken as a number where it holds
// one. The one conversion every reader of such values uses, so that all of them take the same kinds.
#pragma once

#include <QVariant>

#include <optional>

namespace orvane {

// The number a value holds (any integer width or a real, never a Boolean or a text), none otherwise.
std::optional<double> numberOf(const QVariant &value);

} // namespace orvane
