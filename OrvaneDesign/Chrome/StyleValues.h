// Shared style values: the tint of each library kind, the symbol of each kind of change, and the pick
// of a symbol name by what this computer can draw.
#pragma once

#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneSpec/Library/LibraryKind.h"
#include "OrvaneSpec/Tools/Change.h"

#include <QColor>
#include <QString>

namespace orvane::design {

struct StyleValues {
    StyleValues() = delete;

    // The system colour of each kind: images purple, videos blue, music orange, documents green,
    // archives teal, apps pink.
    static const NamedColour &tint(LibraryKind kind);
    static QString symbol(Change::Kind kind);
};

struct SymbolName {
    SymbolName() = delete;

    // The preferred symbol name when this computer can draw it (the table has it and the icon theme
    // holds its icon), else the fallback, unchecked. Each name is looked up once per process; any thread.
    static QString newest(const QString &preferred, const QString &fallback);
    // How many names have been looked up (for tests of the table).
    static int lookedUp();
};

} // namespace orvane::design
