// The kind and size phrases of the search parser: "pdfs", "screen recordings", "*.sketch", "over 2 gb",
// "between 1 and 2 gb", "huge".
#include "HomeLibrary/Search/SearchParser.h"
#include "HomeLibrary/Search/SearchState.h"
#include "Platform/Installers.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace orvane::library {

namespace {

using K = LibraryKind;

// Appends one entry per phrase; all entries of one call share the kinds, extensions, screenshot
// flag and label. Each inner list holds the words of one phrase, so "screen" and "shot" in one
// list form a single two-word phrase, while "zip" and "zips" in two lists are two phrases.
void addEntries(QList<KindWord> &table, std::initializer_list<std::initializer_list<const char *>> phrases,
                QList<LibraryKind> kinds, QStringList extensions, bool screenshots, const char *label)
{
    for (const auto &phrase : phrases) {
        KindWord entry;
        for (const char *word : phrase)
            entry.words.append(QString::fromUtf8(word));
        entry.kinds = kinds;
        entry.extensions = extensions;
        entry.screenshots = screenshots;
        entry.label = QString::fromUtf8(label);
        table.append(std::move(entry));
    }
}

// Order matters: readKind takes the first entry that matches, so phrases of several words stand
// before the single words they begin with. "blender files" has to be found before "blender", or
// the match would take one word and leave "files" behind.
QList<KindWord> makeKindTable()
{
    QList<KindWord> t;
    const QStringList word { "docx", "doc", "odt", "rtf" };
    const QStringList slides { "key", "pptx", "ppt", "odp" };
    const QStringList fonts { "ttf", "otf", "woff", "woff2" };
    // A screen recording sets both the video kind and the screenshot flag, while the screenshot
    // phrases below set the flag alone and name no kind.
    addEntries(t, { { "screen", "recording" }, { "screen", "recordings" } }, { K::videos }, {}, true,
               "Screen recordings");
    addEntries(
        t, { { "screen", "shot" }, { "screen", "shots" }, { "screen", "capture" }, { "screen", "captures" } },
        {}, {}, true, "Screenshots");
    addEntries(t, { { "disk", "image" }, { "disk", "images" } }, {}, { "dmg" }, false, "Disk images");
    // The filter is the same as for "songs"; only the label tells voice memos apart.
    addEntries(t, { { "voice", "memo" }, { "voice", "memos" } }, { K::music }, {}, false, "Voice memos");
    addEntries(t,
               { { "word", "documents" }, { "word", "document" }, { "word", "docs" }, { "word", "files" } },
               {}, word, false, "Word documents");
    addEntries(t, { { "power", "point" } }, {}, slides, false, "Presentations");
    addEntries(t,
               { { "blender", "files" },
                 { "blender", "file" },
                 { "blender", "project" },
                 { "blender", "projects" } },
               {}, { "blend" }, false, "Blender files");
    addEntries(t, { { "photoshop", "files" }, { "photoshop", "file" } }, {}, { "psd" }, false,
               "Photoshop files");
    addEntries(t, { { "android", "apps" }, { "android", "builds" } }, {}, { "apk" }, false, "APKs");
    addEntries(t, { { "font", "files" } }, {}, fonts, false, "Fonts");

    addEntries(t,
               { { "screenshot" },
                 { "screenshots" },
                 { "screengrab" },
                 { "screengrabs" },
                 { "screencap" },
                 { "screencaps" } },
               {}, {}, true, "Screenshots");
    addEntries(t,
               { { "photo" },
                 { "photos" },
                 { "image" },
                 { "images" },
                 { "picture" },
                 { "pictures" },
                 { "pic" },
                 { "pics" },
                 { "selfie" },
                 { "selfies" },
                 { "wallpaper" },
                 { "wallpapers" },
                 { "snaps" } },
               { K::images }, {}, false, "Images");
    addEntries(t,
               { { "video" },
                 { "videos" },
                 { "movie" },
                 { "movies" },
                 { "clip" },
                 { "clips" },
                 { "footage" },
                 { "film" },
                 { "films" },
                 { "recording" },
                 { "recordings" } },
               { K::videos }, {}, false, "Videos");
    addEntries(t,
               { { "music" },
                 { "song" },
                 { "songs" },
                 { "track" },
                 { "tracks" },
                 { "audio" },
                 { "podcast" },
                 { "podcasts" },
                 { "tunes" },
                 { "sound" },
                 { "sounds" } },
               { K::music }, {}, false, "Music");
    // The bare word "doc" asks for the whole documents kind, while "docx" further down asks for
    // four extensions. A written "*.doc" misses this table, since the star is part of the word,
    // and is read as the single extension doc.
    addEntries(t, { { "document" }, { "documents" }, { "doc" }, { "docs" }, { "paperwork" } },
               { K::documents }, {}, false, "Documents");
    addEntries(t, { { "pdf" }, { "pdfs" } }, {}, { "pdf" }, false, "PDFs");
    addEntries(t,
               { { "spreadsheet" },
                 { "spreadsheets" },
                 { "excel" },
                 { "sheet" },
                 { "sheets" },
                 { "xlsx" },
                 { "csv" },
                 { "csvs" } },
               {}, { "xlsx", "xls", "numbers", "csv", "ods", "tsv" }, false, "Spreadsheets");
    // "pptx" and "powerpoint" widen to all four slide extensions, so either also covers odp and
    // key files. "keynote" has its own entry because it narrows to key alone.
    addEntries(t,
               { { "presentation" },
                 { "presentations" },
                 { "slide" },
                 { "slides" },
                 { "deck" },
                 { "decks" },
                 { "powerpoint" },
                 { "powerpoints" },
                 { "pptx" } },
               {}, slides, false, "Presentations");
    addEntries(t, { { "keynote" }, { "keynotes" } }, {}, { "key" }, false, "Keynote presentations");
    addEntries(t, { { "docx" } }, {}, word, false, "Word documents");
    addEntries(t, { { "zip" }, { "zips" } }, {}, { "zip" }, false, "Zip archives");
    addEntries(t, { { "archive" }, { "archives" }, { "compressed" } }, { K::archives }, {}, false,
               "Archives");
    // The extensions come from the platform layer, so "dmg" asks for whatever that list holds,
    // whereas "disk image" above asks for dmg alone.
    addEntries(t,
               { { "installer" },
                 { "installers" },
                 { "dmg" },
                 { "dmgs" },
                 { "pkg" },
                 { "pkgs" },
                 { "deb" },
                 { "debs" },
                 { "rpm" },
                 { "rpms" } },
               {}, platform::installerExtensions(), false, "Installers");
    addEntries(
        t, { { "app" }, { "apps" }, { "application" }, { "applications" }, { "program" }, { "programs" } },
        { K::apps }, {}, false, "Apps");
    addEntries(t, { { "ebook" }, { "ebooks" }, { "epub" }, { "epubs" } }, {}, { "epub" }, false, "E-books");
    addEntries(t, { { "blend" }, { "blends" }, { "blender" } }, {}, { "blend" }, false, "Blender files");
    addEntries(t, { { "font" }, { "fonts" } }, {}, fonts, false, "Fonts");
    addEntries(t, { { "apk" }, { "apks" } }, {}, { "apk" }, false, "APKs");
    return t;
}

// The kind table by its first word, keeping the table's order within each first word.
const QHash<QString, QList<qsizetype>> &kindIndex()
{
    // Built once, on first use. It holds positions in the kind table, which stay valid because the
    // table is constant after it is made.
    static const QHash<QString, QList<qsizetype>> index = [] {
        QHash<QString, QList<qsizetype>> byFirst;
        const QList<KindWord> &table = SearchParser::kindWordTable();
        // The first word is read without a check, so a phrase in the table must have at least one
        // word. "blender" gets five positions, its four longer phrases first and the single word
        // last.
        for (qsizetype n = 0; n < table.size(); ++n)
            byFirst[table.at(n).words.first()].append(n);
        return byFirst;
    }();
    return index;
}

// Extensions that are recognized without a dot in front. Everyday words such as "key" and
// "numbers" are not in the set, so they need the dot: "*.key" is read, "key" is not. readKind
// looks in the kind table first, so "apk", which is in both, gets the table's label.
const QSet<QString> &extensionWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char *w :
             { "png", "jpg",  "jpeg", "heic", "heif", "gif", "webp",    "tiff", "tif",  "bmp",    "svg",
               "psd", "raw",  "dng",  "mp4",  "mov",  "m4v", "avi",     "mkv",  "webm", "mp3",    "m4a",
               "wav", "aiff", "flac", "aac",  "ogg",  "rar", "7z",      "tar",  "gz",   "tgz",    "bz2",
               "xz",  "txt",  "rtf",  "md",   "json", "xml", "html",    "ics",  "vcf",  "sketch", "fig",
               "xls", "ppt",  "odt",  "ods",  "odp",  "srt", "torrent", "iso",  "apk",  "ipa" })
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return set;
}

// Bytes per unit in decimal steps: one kb is 1,000 bytes, not 1,024. The match is exact, so the
// word must already be in lower case. Of the single letters, "b" and "k" count as units while "m"
// and "g" do not.
std::optional<quint64> sizeUnit(const QString &word)
{
    static const QHash<QString, quint64> table = [] {
        QHash<QString, quint64> t;
        for (const char *w : { "b", "byte", "bytes" })
            t.insert(QString::fromLatin1(w), 1);
        for (const char *w : { "k", "kb", "kilobyte", "kilobytes" })
            t.insert(QString::fromLatin1(w), 1'000);
        for (const char *w : { "mb", "meg", "megs", "megabyte", "megabytes" })
            t.insert(QString::fromLatin1(w), 1'000'000);
        for (const char *w : { "gb", "gig", "gigs", "gigabyte", "gigabytes" })
            t.insert(QString::fromLatin1(w), 1'000'000'000);
        for (const char *w : { "tb", "terabyte", "terabytes" })
            t.insert(QString::fromLatin1(w), 1'000'000'000'000);
        return t;
    }();
    const auto found = table.constFind(word);
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

// A bound that is not set leaves that side open. Each adjective below sets just one of the two.
struct Adjective {
    std::optional<quint64> minimum;
    std::optional<quint64> maximum;
};

// Vague words stand for fixed limits: "huge" is from 1 GB, "big" from 100 MB, "small" up to 1 MB
// and "tiny" up to 100 kB. An empty result tells readSize that the word is no size adjective.
std::optional<Adjective> sizeAdjective(const QString &w)
{
    if (w == u"huge" || w == u"massive" || w == u"giant" || w == u"enormous")
        return Adjective { 1'000'000'000, std::nullopt };
    if (w == u"big" || w == u"large" || w == u"heavy")
        return Adjective { 100'000'000, std::nullopt };
    if (w == u"small")
        return Adjective { std::nullopt, 1'000'000 };
    if (w == u"tiny")
        return Adjective { std::nullopt, 100'000 };
    return std::nullopt;
}

// Words and signs that open a lower bound. ">" and ">=" lead to the same bound. Without a size
// after it, such a word has no effect in readSize.
bool isAboveWord(const QString &w)
{
    static const QSet<QString> set { "over", "above",   "bigger", "larger", "greater",   "more",
                                     "min",  "minimum", ">",      ">=",     "exceeding", "heavier" };
    return set.contains(w);
}

bool isBelowWord(const QString &w)
{
    static const QSet<QString> set { "under", "below",   "smaller", "less", "lighter",
                                     "max",   "maximum", "<",       "<=" };
    return set.contains(w);
}

// 2^64 as a double: products at or above it do not fit an unsigned 64-bit count.
constexpr double twoToThe64 = 18446744073709551616.0;

// Turns a number and its unit into whole bytes and drops any fraction of a byte: 1.5 with a factor
// of 1,000,000,000 gives 1,500,000,000.
std::optional<quint64> product(double number, quint64 factor)
{
    const double bytes = number * double(factor);
    // The range is tested before the cast, because converting a double that does not fit into an
    // unsigned integer is undefined in C++.
    if (!std::isfinite(bytes) || bytes < 0 || bytes >= twoToThe64)
        return std::nullopt;
    return quint64(bytes);
}

// Letters and digits of any script pass, and so does an empty text; readKind turns empty
// candidates away before it asks.
bool isPlainAlphanumeric(const QString &text)
{
    for (QChar c : text)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

// Made on the first call and shared from then on, so callers may keep the reference.
const QList<KindWord> &SearchParser::kindWordTable()
{
    static const QList<KindWord> table = makeKindTable();
    return table;
}

bool SearchParser::isExtensionWord(const QString &word)
{
    return extensionWords().contains(word);
}

// The number a word begins with: its leading run of digits and points, when that reads as a finite,
// non-negative decimal number.
static std::optional<double> leadingNumber(const QString &word, qsizetype &length)
{
    // On success length marks where the unit starts: 1 for "2gb", 3 for "1.5gb".
    length = 0;
    while (length < word.size() && (word.at(length).isDigit() || word.at(length) == u'.'))
        ++length;
    if (length == 0)
        return std::nullopt;
    // The run may hold several points, so "1.2.3" gets this far and fails in the conversion.
    bool ok = false;
    const double value = QStringView(word).left(length).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// Reads a size with its unit at word i, written as one word or two. "2gb" gives 2,000,000,000
// bytes and one word, "2 gb" the same bytes and two words. A number without a known unit is no
// size, so the 2024 in "2024 photos" is left alone. The factor is returned too, because a range
// may lend it to its lower number.
std::optional<SearchParser::Size> SearchParser::sizeAt(int i, const SearchState &s) const
{
    const QString &w = s.at(i);
    qsizetype length = 0;
    const std::optional<double> number = leadingNumber(w, length);
    if (!number)
        return std::nullopt;
    QString unitWord;
    int words = 1;
    // Whatever follows the digits must be the unit as a whole. There is no second try with the
    // next word, so "2x gb" is no size.
    if (length < w.size()) {
        unitWord = w.mid(length);
    } else {
        if (!s.has(i + 1))
            return std::nullopt;
        unitWord = s.at(i + 1);
        words = 2;
    }
    const std::optional<quint64> factor = sizeUnit(unitWord);
    if (!factor)
        return std::nullopt;
    const std::optional<quint64> bytes = product(*number, *factor);
    if (!bytes)
        return std::nullopt;
    return Size { *bytes, *factor, words };
}

// Returns how many words from i on belong to a size, or 0 when none starts here, in which case the
// state is unchanged. The forms are tried in turn: a range, a worded bound, a bare size, then an
// adjective.
int SearchParser::readSize(int i, SearchState &s) const
{
    const QString &w = s.at(i);
    const std::optional<Adjective> adjective = sizeAdjective(w);
    // A size given in figures is final, and later ones are not read. A later adjective, as in
    // "over 2 gb huge", is still counted as one word but changes nothing.
    if ((s.minSize || s.maxSize) && !s.sizeFromAdjective)
        return adjective ? 1 : 0;
    // Both bounds are written together, so figures replace an adjective entirely. In "big files
    // under 1 gb" the 100 MB minimum from "big" goes when "under" sets the maximum.
    auto setBounds = [&](std::optional<quint64> minimum, std::optional<quint64> maximum, bool fromAdjective) {
        s.minSize = minimum;
        s.maxSize = maximum;
        s.sizeLabel = sizeText(minimum, maximum);
        s.sizeFromAdjective = fromAdjective;
    };

    if (w == u"between") {
        qsizetype length = 0;
        if (const std::optional<double> lone = leadingNumber(s.at(i + 1), length)) {
            const std::optional<Size> lower = sizeAt(i + 1, s);
            // A lower number without its own unit is one word long. For "between 1 and 2 gb" joint
            // is i + 2, the upper size starts at i + 3 and takes two words, and the result is 5.
            const int lowerWords = lower ? lower->words : 1;
            const int joint = i + 1 + lowerWords;
            if (s.at(joint) == u"and" || s.at(joint) == u"to") {
                if (const std::optional<Size> upper = sizeAt(joint + 1, s)) {
                    // The lower number borrows the upper unit when it has none, so 1 next to "2
                    // gb" becomes 1,000,000,000 bytes. In "between 500 mb and 2 gb" it keeps its
                    // own.
                    const std::optional<quint64> bottom
                        = lower ? std::optional(lower->bytes) : product(*lone, upper->factor);
                    // A range that runs backwards is refused, not swapped; equal ends pass.
                    if (!bottom || upper->bytes < *bottom)
                        return 0;
                    setBounds(*bottom, upper->bytes, false);
                    return joint + 1 + upper->words - i;
                }
            }
            return 0;
        }
    }

    std::optional<bool> minimum; // true: a minimum, false: a maximum
    int p = i;
    if (w == u"at" && s.at(i + 1) == u"least") {
        minimum = true;
        p += 2;
    } else if (w == u"at" && s.at(i + 1) == u"most") {
        minimum = false;
        p += 2;
    } else if (w == u"up" && s.at(i + 1) == u"to") {
        minimum = false;
        p += 2;
    } else if (isAboveWord(w)) {
        minimum = true;
        p += 1;
    } else if (isBelowWord(w)) {
        minimum = false;
        p += 1;
    }
    if (minimum) {
        // "than" is optional: "bigger than 2 gb" counts four words and "over 2 gb" three.
        if (s.at(p) == u"than")
            ++p;
        const std::optional<Size> size = sizeAt(p, s);
        if (!size)
            return 0;
        if (*minimum)
            setBounds(size->bytes, std::nullopt, false);
        else
            setBounds(std::nullopt, size->bytes, false);
        return p + size->words - i;
    }

    // A size on its own is a minimum, so "2 gb" asks for files from that size up. "or less" turns
    // it into a maximum and "or more" merely confirms it; both add two words. With some other word
    // after "or", neither is counted.
    if (const std::optional<Size> size = sizeAt(i, s)) {
        const int end = i + size->words;
        bool isMaximum = false;
        int extra = 0;
        if (s.at(end) == u"or") {
            const QString &next = s.at(end + 1);
            if (next == u"less" || next == u"smaller" || next == u"below" || next == u"under") {
                isMaximum = true;
                extra = 2;
            } else if (next == u"more" || next == u"bigger" || next == u"larger" || next == u"above"
                       || next == u"over") {
                extra = 2;
            }
        }
        if (isMaximum)
            setBounds(std::nullopt, size->bytes, false);
        else
            setBounds(size->bytes, std::nullopt, false);
        return size->words + extra;
    }

    if (adjective) {
        // A size that is already set here came from an earlier adjective, which stands; this one
        // is counted without effect.
        if (s.sizeFromAdjective)
            return 1;
        setBounds(adjective->minimum, adjective->maximum, true);
        return 1;
    }
    return 0;
}

// Returns how many words from i on name a kind, or 0. The kind table is tried first, then the word
// as an extension. A match adds to what the state holds, so several calls can collect several
// kinds.
int SearchParser::readKind(int i, SearchState &s) const
{
    const QString &w = s.at(i);
    const QList<KindWord> &table = kindWordTable();
    const auto candidates = kindIndex().constFind(w);
    if (candidates != kindIndex().cend()) {
        for (const qsizetype n : *candidates) {
            const KindWord &entry = table.at(n);
            const int size = int(entry.words.size());
            bool matches = true;
            // Starts at 1 because the index has already matched the first word.
            for (int k = 1; k < size && matches; ++k)
                matches = s.at(i + k) == entry.words.at(k);
            if (!matches)
                continue;
            // After a word that introduces a folder, these four may be the folder's name, so they
            // are left unread here. Longer phrases are not held back.
            if (size == 1 && i > 0 && words::isFolderIntroducer(s.at(i - 1))
                && (w == u"documents" || w == u"pictures" || w == u"movies" || w == u"music"))
                return 0;
            // A broad word right after a narrow one only repeats it: in "pdf documents" the second
            // word is counted but adds nothing, where it would otherwise put the whole documents
            // kind next to the pdf extension. A narrow word, such as "screenshots" after "png", is
            // still added.
            const bool narrow = entry.kinds.isEmpty() && entry.extensions.size() < 2;
            if (s.lastKindEnd == i && s.lastKindWasNarrow && !narrow) {
                s.lastKindEnd = i + size;
                return size;
            }
            for (LibraryKind kind : entry.kinds)
                if (!s.kinds.contains(kind))
                    s.kinds.append(kind);
            for (const QString &extension : entry.extensions)
                if (!s.extensions.contains(extension))
                    s.extensions.append(extension);
            if (entry.screenshots)
                s.screenshots = true;
            // Different words can share a label, so "slides" and "powerpoint" together show
            // "Presentations" once.
            if (!s.kindLabels.contains(entry.label))
                s.kindLabels.append(entry.label);
            s.lastKindEnd = i + size;
            // Not the same test as narrow above: screenshots do not count here, so "images" right
            // after "screenshots" is added and not absorbed.
            s.lastKindWasNarrow = entry.kinds.isEmpty() && !entry.screenshots && entry.extensions.size() < 3;
            return size;
        }
    }

    QString text = w;
    bool marked = false;
    // A leading "*." or dot marks the word as an extension, which admits ones the set does not
    // know.
    if (text.startsWith(QStringLiteral("*."))) {
        text = text.mid(2);
        marked = true;
    } else if (text.startsWith(u'.')) {
        text = text.mid(1);
        marked = true;
    }
    // The word as written comes first, so "xls" is found whole. Only then is a final s taken off,
    // which turns "pngs" into "png".
    QStringList candidatesText { text };
    if (text.endsWith(u's'))
        candidatesText.append(text.chopped(1));
    for (const QString &candidate : candidatesText) {
        // Nothing is left of a lone "*." or dot, nor of a bare "s" once its last letter is off.
        if (candidate.isEmpty())
            return 0;
        // A marked extension outside the set may have up to eight letters or digits: "*.blend1"
        // passes with six, while "*.tar.gz" fails on its inner point.
        if (isExtensionWord(candidate)
            || (marked && candidate.size() < 9 && isPlainAlphanumeric(candidate))) {
            if (!s.extensions.contains(candidate))
                s.extensions.append(candidate);
            const QString label = u'.' + candidate + QStringLiteral(" files");
            if (!s.kindLabels.contains(label))
                s.kindLabels.append(label);
            // Counted as narrow, so a call for the next word absorbs the "images" in "png images".
            s.lastKindEnd = i + 1;
            s.lastKindWasNarrow = true;
            return 1;
        }
    }
    return 0;
}

} // namespace orvane::library
