// Reads a typed search sentence ("big videos from last month", "pdfs in documents") into a library
// query and the "Understood as" chips, by fixed English word tables and by the names the desktop gives
// the user folders, in whatever language. Words no rule places are handed on: as name words (terms) or,
// when they look meaningful, as unplaced words for the model reader. Runs on every keystroke: the tables
// are made once, and a reading reads nothing but the user folders' names, once for a parser and only
// when a folder is named.
#pragma once

#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/Search/LibraryCalendar.h"
#include "OrvaneSpec/Agent/Chip.h"
#include "OrvaneSpec/Library/FileQuery.h"
#include "OrvaneSpec/Library/LibraryKind.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::library {

struct SearchReading {
    FileQuery query;
    QList<Chip> chips;
    QStringList terms; // left-over words that became name words
    QStringList unplaced; // left-over words for the model reader
    QStringList quoted;
    QStringList words; // every word after splitting and tidying
    bool foreign = false; // the typed text holds a letter outside ASCII
    std::optional<QString> kindLabel;
    std::optional<QString> dateLabel;
    std::optional<QString> sizeLabel;
    // The first word (or two-word phrase) that says to leave files out and that no rule read: "not",
    // "except", "without", "other than". The query holds only what the sentence asks for, never what
    // it leaves out, so a search with such a word left over lists nothing rather than the files the
    // person excluded.
    std::optional<QString> unreadExclusion;

    bool operator==(const SearchReading &) const = default;
};

// One entry of the kind table: consecutive words and what they name.
struct KindWord {
    QStringList words;
    QList<LibraryKind> kinds;
    QStringList extensions;
    bool screenshots = false;
    QString label;
};

struct SearchState;

class SearchParser {
public:
    using Reading = SearchReading;

    SearchParser(QDateTime now, LibraryCalendar calendar, QString home);

    Reading parse(const QString &text) const;

    // The "Size" chip's text: "Over 2 GB", "Under 500 MB", "1 GB to 2 GB", or empty; the sizes in the
    // locale's form, as every shown size.
    static QString sizeText(std::optional<quint64> minimum, std::optional<quint64> maximum,
                            const QLocale &locale = QLocale());
    // The chips of a reading's parts, in their one order; `folder`, `camera` and `order` are chip values.
    static QList<Chip> chipsFor(const FileQuery &query, const std::optional<QString> &kindLabel,
                                const std::optional<QString> &dateLabel,
                                const std::optional<QString> &sizeLabel, const std::optional<QString> &folder,
                                const std::optional<QString> &camera, const std::optional<QString> &order);
    // The value of the first chip with that label.
    static std::optional<QString> chipValue(const QList<Chip> &chips, const QString &label);

    // The word tables the model checker reads too.
    static const QList<KindWord> &kindWordTable();
    static bool isExtensionWord(const QString &word);
    static bool isFillerWord(const QString &word);
    static bool isNegationWord(const QString &word);
    // The words, or the two-word phrase, at `i` that say to leave files out; none elsewhere.
    static std::optional<QString> exclusionAt(const QStringList &words, qsizetype i);
    static bool isModelWord(const QString &word);
    // A query size as the record keeps it: counts past the signed 64-bit range are held at its top.
    static qint64 querySize(quint64 bytes);

private:
    int readPosition(int i, SearchState &s) const;
    int readNotUsed(int i, SearchState &s) const;
    int readSize(int i, SearchState &s) const;
    int readDate(int i, SearchState &s) const;
    int readSource(int i, SearchState &s) const;
    int readCamera(int i, SearchState &s) const;
    int readFolder(int i, SearchState &s) const;
    // The user folders' own names (the desktop's, in the person's language, on the real home folder) as
    // folder words after an introducer ("in Dokumente"), when no English one is read: `p` is the word
    // after it. Only an introduced name is looked up, so that a sentence without one reads nothing.
    int readOwnFolderName(int i, int p, SearchState &s) const;
    int readKind(int i, SearchState &s) const;
    int readOrder(int i, SearchState &s) const;

    struct Amount {
        qint64 count = 0;
        CalendarUnit unit = CalendarUnit::day;
        int words = 0;
    };
    struct Range {
        QDateTime start;
        QDateTime end;
        QString label;
        int words = 0;
    };
    struct Size {
        quint64 bytes = 0;
        quint64 factor = 1;
        int words = 0;
    };
    std::optional<Amount> amountAt(int i, const SearchState &s) const;
    std::optional<Range> dateRangeAt(int i, bool allowYear, bool allowMay, const SearchState &s) const;
    std::optional<QDateTime> minus(qint64 count, CalendarUnit unit) const;
    std::optional<Size> sizeAt(int i, const SearchState &s) const;
    QString monthLabel(const QDateTime &start) const;
    int monthYear(int month) const;
    QString finalDateLabel(const QString &label, const SearchState &s) const;
    void finish(Reading &reading, SearchState &s) const;

    // A user folder by the name the desktop gives it: its words as a sentence's are read, its path and
    // the name itself.
    struct OwnFolder {
        QStringList words;
        QString path;
        QString label;
    };
    // The home folder's user folders, read once for the parser, when a word first needs them.
    const QList<OwnFolder> &ownFolders() const;

    QDateTime m_now;
    LibraryCalendar m_calendar;
    QString m_home;
    mutable std::optional<QList<OwnFolder>> m_ownFolders;
};

// The month of a month word ("january", "jan"; never "mar"), or none.
std::optional<int> monthNumber(const QString &word);

} // namespace orvane::library
