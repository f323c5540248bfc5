// The menu bar panel's words and choices that do not depend on drawing: the header's status line, the
// reading tiles' texts and heat level, the file list's title, placeholder and shown files, the
// selection keys and what opening a file does.
#pragma once

#include "OrvaneCore/ComputerWords.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "Orvane_Quon/QuonPanel/BusyRows.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::quon {

struct PanelWords {
    PanelWords() = delete;

    // What the header says of the machine: its load word and, first that applies, tight memory, the
    // busiest row when it uses 5 % of the whole machine or more, or a checkup headline that asks for
    // attention. `activeCores` divides a row's figure into a share of the machine.
    static QString statusLine(const std::optional<VitalsSnapshot> &snapshot, const QList<BusyRow> &busy,
                              int activeCores, const ProcessNaming &naming,
                              const std::optional<QString> &checkupHeadline);

    // A share (1 is all) as a whole percent, halves away from zero, and "%" right after it in every
    // language ("47%", as the tiles' own form has it); "—" for none.
    static QString percentText(std::optional<double> share);
    // The free space of the disk: the size rounded to a whole number in its unit, in the locale.
    static QString freeSpaceText(quint64 bytes, const QLocale &locale);
    // The heat level the dots light, 1 (normal) to 4 (very hot); 0, none lit, where it cannot be read.
    static int heatLevel(std::optional<VitalsSnapshot::Thermal> thermal);
    // used / total, a total of 0 counting as 1.
    static double share(quint64 part, quint64 total);

    // The typed text without spaces and tabs at either end (a line break stays).
    static QString trimmed(const QString &typed);
    // The file list: its title, the files shown (at most 5) and the line shown when there are none.
    static QString filesTitle(const QString &typed);
    static QList<FileItem> shownFiles(const QString &typed, const QList<FileItem> &found,
                                      const QList<FileItem> &downloads);
    // `listsNothingBecause`: the library's line for a sentence whose search lists nothing whatever the
    // files hold, which stands in place of "No files match.".
    static QString placeholder(const QString &typed, bool searching, bool loaded,
                               const std::optional<QString> &listsNothingBecause = std::nullopt);
    // The folder that holds a file, and how long ago it changed, for a row that is not selected.
    static QString fileDetail(const FileItem &file, const QDateTime &now, const QLocale &locale);
    // The keys the panel binds for the selected file: Enter opens it, Ctrl+Enter shows it in Orvane
    // Quon, Alt+Enter in the file manager; short enough for one line of a row.
    static inline const QString selectedHint = words::enterKey + QStringLiteral(" Open   ")
        + words::chord({ words::ctrlKey, words::enterKey }) + QStringLiteral(" Orvane Quon   ")
        + words::chord({ words::altKey, words::enterKey }) + QStringLiteral(" File Manager");

    // The selection after the arrow keys, over `count` shown files.
    static int down(int selected, qsizetype count);
    static int up(int selected);

    // What opening a file does with the modifiers held: Control (the Command key here) wins.
    enum class Opening { showInHome, reveal, open };
    static Opening opening(bool control, bool alt);
};

} // namespace orvane::quon
