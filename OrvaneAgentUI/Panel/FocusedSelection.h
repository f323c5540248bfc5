// The text the user selected in the focused field of the front application, as an attachment for a
// request, with the application's name as its source. It is never read from a secure or password field,
// nor from a field up to three levels inside one.
#pragma once

#include "OrvaneSpec/Agent/Receipt.h"
#include "Platform/AccessibleReading.h"

#include <optional>

namespace orvane::agentui {

struct FocusedSelection {
    FocusedSelection() = delete;

    struct Attribute {
        Attribute() = delete;
        static inline const QString focusedUIElement = QStringLiteral("AXFocusedUIElement");
        static inline const QString parent = QStringLiteral("AXParent");
        static inline const QString role = QStringLiteral("AXRole");
        static inline const QString subrole = QStringLiteral("AXSubrole");
        static inline const QString selectedText = QStringLiteral("AXSelectedText");
    };

    // Asks nothing more of an untrusted reader; any failure of the reader or an element gives none.
    static std::optional<AttachedText> read(platform::AccessibilityReading &reader);
};

} // namespace orvane::agentui
