// The interface names its symbols as macOS's symbol set does ("house", "lock.shield"); on Linux
// each name stands for a symbolic icon of the Adwaita icon theme through this one table. A name the
// table lacks draws the one fall-back glyph, and a test keeps every name the QML uses in the table.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::design {

struct SymbolTable {
    SymbolTable() = delete;

    // The icon name (without "-symbolic") standing for a symbol name; none for a name not in the table.
    static std::optional<QString> iconName(const QString &symbol);
    // Every symbol name of the table.
    static QStringList symbols();
    // What a symbol outside the table draws.
    static QString fallbackGlyph() { return QStringLiteral("\u25A1"); }
    // The symbolic SVG file of an icon name in the Adwaita theme; empty when the theme lacks it. The
    // theme's folders are listed once in a run.
    static QString iconFile(const QString &iconName);
};

} // namespace orvane::design
