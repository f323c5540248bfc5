// The words every text of this edition uses for the computer it runs on, its file manager, its search and
// its keys, and the table of the Mac's own names that no person-facing text may hold (a test reads the
// product's texts against it). Texts that name the machine, the file manager or a shortcut take these
// words from here. Pure constants and functions: any thread may use them.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <initializer_list>

namespace orvane::words {

// The machine, in a sentence and as a title.
inline constexpr QStringView thisComputer = u"this computer";
inline constexpr QStringView yourComputer = u"your computer";
inline constexpr QStringView thisComputerTitle = u"This Computer";
// The program that shows files in their folders.
inline constexpr QStringView fileManager = u"the file manager";
inline constexpr QStringView showInFileManager = u"Show in File Manager";
// The offer to look a question up in the desktop's default web browser, whichever it is.
inline constexpr QStringView searchInWebBrowser = u"Search in the Web Browser";
// The look at a file that Space opens, without opening it in an app.
inline constexpr QStringView preview = u"Preview";
// The small window the application's icon in the desktop's tray opens, and that icon.
inline constexpr QStringView trayPanel = u"the tray icon's panel";
inline constexpr QStringView trayIconTitle = u"Tray Icon";

// The keys of a PC keyboard as the desktop writes them in a chord.
inline constexpr QStringView ctrlKey = u"Ctrl";
inline constexpr QStringView altKey = u"Alt";
inline constexpr QStringView shiftKey = u"Shift";
inline constexpr QStringView enterKey = u"Enter";
inline constexpr QStringView spaceKey = u"Space";

// A chord in the desktop's form: {ctrlKey, u"Z"} is "Ctrl+Z".
inline QString chord(std::initializer_list<QStringView> keys)
{
    QString text;
    for (const QStringView key : keys) {
        if (!text.isEmpty())
            text += u'+';
        text += key;
    }
    return text;
}

// A name of the Mac's and what this edition says in its place.
struct MacWord {
    QStringView mac;
    QStringView here;
};

// Whole words, matched case-sensitively (a glyph matches wherever it stands).
inline constexpr std::array macWords {
    MacWord { u"Mac", u"this computer / your computer" },
    MacWord { u"Macs", u"computers" },
    MacWord { u"MacBook", u"a computer with a battery" },
    MacWord { u"macOS", u"the system" },
    MacWord { u"Finder", u"the file manager" },
    MacWord { u"Spotlight", u"search" },
    MacWord { u"FileVault", u"disk encryption" },
    MacWord { u"Time Machine", u"backups" },
    MacWord { u"Software Update", u"the system's updates" },
    MacWord { u"System Settings", u"Settings / the desktop's settings" },
    MacWord { u"System Preferences", u"Settings / the desktop's settings" },
    MacWord { u"Apple", u"the system / the maker" },
    MacWord { u"Apple Intelligence", u"the agent's model" },
    MacWord { u"Activity Monitor", u"the system monitor" },
    MacWord { u"AirDrop", u"what this computer has (no such facility here)" },
    MacWord { u"Rosetta", u"what this computer has (no such facility here)" },
    MacWord { u"Quick Look", u"Preview" },
    MacWord { u"Movies", u"the Videos folder, by the name the desktop gives it" },
    MacWord { u"⌘", u"Ctrl" },
    MacWord { u"⌥", u"Alt" },
    MacWord { u"⌃", u"Ctrl" },
    MacWord { u"⇧", u"Shift" },
    MacWord { u"↩", u"Enter" },
};

// The Mac words `text` holds, in the table's order: whole words, matched case-sensitively ("macStatus" and
// "MacTools" hold none), and the key glyphs wherever they stand.
QStringList macWordsIn(const QString &text);

// What a text says that is not so on this computer, though it names nothing of the Mac's: a facility
// Linux does not have, or a reading this edition does not make. Matched as words, case-sensitively.
struct FalseHere {
    QStringView words;
    QStringView why;
};

inline constexpr std::array falseHere {
    FalseHere { u"Hide Orvane Quon", u"apps do not hide here: the window minimizes (Window, Minimize)" },
    FalseHere { u"menu bar panel", u"the tray icon's panel" },
    FalseHere { u"frees by itself", u"Linux keeps no space that the system frees when it needs it" },
    FalseHere { u"security and backups", u"the checkup reads no backups here" },
    FalseHere { u"updates, backups", u"the checkup reads no backups here" },
    FalseHere { u"backups, the drive", u"the checkup reads no backups or drive health here" },
    FalseHere { u"Desktop, Documents and Downloads show",
                u"the folders' own names, as the desktop names them" },
};

// The entries of `falseHere` that `text` holds, in the table's order.
QStringList falseHereIn(const QString &text);

} // namespace orvane::words
