// Lengths of text as a reader counts them.
#pragma once

#include <QString>

namespace orvane::gate {

// User-perceived characters (grapheme clusters): "é" written as e and a combining accent is one, and
// so is a flag or a family emoji.
qsizetype userPerceivedLength(const QString &text);

} // namespace orvane::gate
