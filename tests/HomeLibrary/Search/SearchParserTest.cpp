/*
 * Tables of sentences pin how SearchParser's fixed rules read a file search, with no model
 * involved. Each sentence becomes a SearchReading, which holds a FileQuery to run, chips that show
 * what was understood, and words left over. Small helpers flatten the chips and the query into
 * lines of text, so that one row can state the whole expected outcome. The parser works from a
 * given moment, calendar and home folder, and the tests that compare size labels fix the locale or
 * pass one in.
 */
#include "HomeLibrary/Search/SearchParser.h"

#include "tests/Support/QtPrinting.h"
#include "tests/Support/ScopedLocale.h"
#include "tests/Support/ScopedUserHome.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::library;

namespace {

// Saturday 15 March 2025, 10:00, in a calendar whose weeks start on Sunday.
SearchParser parser()
{
    const LibraryCalendar calendar { QTimeZone::utc(), Qt::Sunday };
    // The home is a fixed path, so the folder rows can spell out results such as /home/u/Documents
    // whatever machine runs the test.
    return SearchParser(QDateTime(QDate(2025, 3, 15), QTime(10, 0), QTimeZone::utc()), calendar,
                        QStringLiteral("/home/u"));
}

// The chips are joined in the order the reading holds them, so a row pins that order too: Kind
// comes before Words in "Kind=PDFs;Words=quarterly report", even though the quoted words were
// typed first.
QString chipsText(const QList<Chip> &chips)
{
    QStringList parts;
    for (const Chip &chip : chips)
        parts.append(chip.label + u'=' + chip.value);
    return parts.join(u';');
}

// Dates are written in UTC, which keeps the text free of the machine's time zone. Seconds are cut
// off, so a difference below a minute would not show.
QString minute(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// The query in one line, each part only when set.
QString describe(const FileQuery &q)
{
    // Parts are added in a fixed order, and unset ones are left out. A field that is set by
    // mistake therefore shows up as extra text and fails the row, without every row having to list
    // what is empty.
    QStringList parts;
    if (!q.kinds.isEmpty()) {
        QStringList kinds;
        for (LibraryKind kind : q.kinds)
            kinds.append(toString(kind));
        parts.append(QStringLiteral("kinds=") + kinds.join(u','));
    }
    if (!q.extensions.isEmpty())
        parts.append(QStringLiteral("ext=") + q.extensions.join(u','));
    if (q.screenshotsOnly)
        parts.append(QStringLiteral("shots"));
    if (q.after)
        parts.append(QStringLiteral("after=") + minute(*q.after));
    if (q.before)
        parts.append(QStringLiteral("before=") + minute(*q.before));
    // "any" is the default, so only a named date field is written: "downloaded last week" shows
    // field=added, while "last week" shows no field.
    if (q.dateField != FileQuery::DateField::any)
        parts.append(QStringLiteral("field=") + toString(q.dateField));
    if (q.minSize)
        parts.append(QStringLiteral("min=") + QString::number(*q.minSize));
    if (q.maxSize)
        parts.append(QStringLiteral("max=") + QString::number(*q.maxSize));
    if (q.folder)
        parts.append(QStringLiteral("folder=") + *q.folder);
    if (q.source)
        parts.append(QStringLiteral("source=") + *q.source);
    if (q.camera)
        parts.append(QStringLiteral("camera=") + *q.camera);
    // The bar keeps separate terms apart from a phrase: "3|months" is two terms, while "quarterly
    // report" with a space is one.
    if (!q.terms.isEmpty())
        parts.append(QStringLiteral("terms=") + q.terms.join(u'|'));
    // The order has no unset state, so it is written for each query. That is why the empty
    // sentence reads "sort=newest" and not empty text.
    parts.append(QStringLiteral("sort=") + toString(q.sort));
    return parts.join(u' ');
}

// One row gives a sentence and its full outcome. Since each part is compared as text, a changed
// label or a reordered chip fails a row just as a wrong query does.
struct Case {
    const char *sentence;
    // The label need not repeat the typed words: "past month" and "last month" both show "Last
    // month", though their queries differ. The first reaches back one month from the current
    // moment, to 15 February 10:00, and the second covers the calendar month of February.
    const char *chips;
    // A span of whole days ends at the midnight after its last day. Weeks start on Sunday and the
    // moment is Saturday 15 March, so the current week began on the 9th, and "last week" runs from
    // 2025-03-02 00:00 to 2025-03-09 00:00.
    const char *query;
    // Words that no rule placed and that do not become search terms, such as "important". Most
    // rows leave none, so they rely on the default.
    const char *unplaced = "";
};

// Some rows show where a rule stops. "april" means April 2024, because April 2025 has not come
// yet, while "march" is the current month. "may" needs "in" or a year to be a date. For sizes,
// 10000000 TB is 10^19 bytes, which fits an unsigned 64-bit number but not a signed one, so it is
// held at 9223372036854775807; 99999999 TB is about 10^20, fits neither, and stays as search
// words. Where a sentence gives two sizes, a stated one beats a vague one: "big videos over 2gb"
// keeps 2 GB.
const Case cases[] = {
    // The frame: empty sentences, words left over, quotes, "downloaded".
    { "", "", "sort=newest" },
    { "photos", "Kind=Images", "kinds=images sort=newest" },
    { "invoice", "Words=invoice", "terms=invoice sort=relevance" },
    { "\"quarterly report\" pdf", "Kind=PDFs;Words=quarterly report",
      "ext=pdf terms=quarterly report sort=relevance" },
    { "downloaded pdfs", "Kind=PDFs;From=The web", "ext=pdf source=web sort=newest" },
    { "downloaded last week", "Date=Added last week",
      "after=2025-03-02 00:00 before=2025-03-09 00:00 field=added sort=newest" },
    { "x", "", "sort=newest" },
    // A lone emoji, flag or emoji with a skin tone is one character, however many code units it takes.
    { "\U0001F4C4 report", "Words=report", "terms=report sort=relevance" },
    { "\U0001F1E9\U0001F1EA", "", "sort=newest" },
    { "\U0001F44D\U0001F3FD", "", "sort=newest" },
    { "7", "Words=7", "terms=7 sort=relevance" },
    { "important invoices", "Words=invoices", "terms=invoices sort=relevance", "important" },
    { "carefully", "", "sort=newest", "carefully" },
    { "pdf builds", "Kind=PDFs", "ext=pdf sort=newest" },
    { "builds", "Words=builds", "terms=builds sort=relevance" },
    { "show me the files", "", "sort=newest" },
    // Dates.
    { "today", "Date=Today", "after=2025-03-15 00:00 sort=newest" },
    { "yesterday", "Date=Yesterday", "after=2025-03-14 00:00 before=2025-03-15 00:00 sort=newest" },
    { "recent", "Date=Last 7 days", "after=2025-03-08 10:00 sort=newest" },
    { "old", "Date=Older than 3 months", "before=2024-12-15 10:00 sort=newest" },
    { "last month", "Date=Last month", "after=2025-02-01 00:00 before=2025-03-01 00:00 sort=newest" },
    { "past month", "Date=Last month", "after=2025-02-15 10:00 sort=newest" },
    { "the last month", "Date=Last month", "after=2025-02-15 10:00 sort=newest" },
    { "last 3 days", "Date=Last 3 days", "after=2025-03-12 10:00 sort=newest" },
    { "this year", "Date=This year", "after=2025-01-01 00:00 sort=newest" },
    { "2 weeks ago", "Date=2 weeks ago", "after=2025-02-23 00:00 before=2025-03-02 00:00 sort=newest" },
    { "a week ago", "Date=A week ago", "after=2025-03-02 00:00 before=2025-03-09 00:00 sort=newest" },
    { "older than a year", "Date=Older than a year", "before=2024-03-15 10:00 sort=newest" },
    { "over 1 year old", "Date=Older than a year", "before=2024-03-15 10:00 sort=newest" },
    { "3 months old", "Date=Older than 3 months", "before=2024-12-15 10:00 sort=newest" },
    { "3 months", "Words=3 months", "terms=3|months sort=relevance" },
    { "newer than 2 weeks", "Date=Last 2 weeks", "after=2025-03-01 10:00 sort=newest" },
    { "under 2 weeks", "Words=under 2 weeks", "terms=under|2|weeks sort=relevance" },
    { "under 2 weeks old", "Date=Last 2 weeks", "after=2025-03-01 10:00 sort=newest" },
    { "march", "Date=March 2025", "after=2025-03-01 00:00 before=2025-04-01 00:00 sort=newest" },
    { "april", "Date=April 2024", "after=2024-04-01 00:00 before=2024-05-01 00:00 sort=newest" },
    { "last march", "Date=March 2025", "after=2025-03-01 00:00 before=2025-04-01 00:00 sort=newest" },
    { "march 2023", "Date=March 2023", "after=2023-03-01 00:00 before=2023-04-01 00:00 sort=newest" },
    { "may", "", "sort=newest" },
    { "in may", "Date=May 2024", "after=2024-05-01 00:00 before=2024-06-01 00:00 sort=newest" },
    { "may 2024", "Date=May 2024", "after=2024-05-01 00:00 before=2024-06-01 00:00 sort=newest" },
    { "in 2023", "Date=2023", "after=2023-01-01 00:00 before=2024-01-01 00:00 sort=newest" },
    { "2023", "Words=2023", "terms=2023 sort=relevance" },
    { "since march", "Date=Since March 2025", "after=2025-03-01 00:00 sort=newest" },
    { "before 2020", "Date=Before 2020", "before=2020-01-01 00:00 sort=newest" },
    { "from last week", "Date=Last week", "after=2025-03-02 00:00 before=2025-03-09 00:00 sort=newest" },
    { "not opened in 3 months", "Date=Not opened in 3 months",
      "before=2024-12-15 10:00 field=opened sort=newest" },
    { "untouched for a fortnight", "Date=Not touched in 2 weeks", "before=2025-03-01 10:00 sort=newest" },
    { "haven't looked at them since january", "Date=Not opened since January 2025",
      "before=2025-01-01 00:00 field=opened sort=newest" },
    { "not pdf", "Kind=PDFs", "ext=pdf sort=newest", "not" },
    { "last week yesterday", "Date=Last week;Words=yesterday",
      "after=2025-03-02 00:00 before=2025-03-09 00:00 terms=yesterday sort=relevance" },
    { "photos taken last week", "Kind=Images;Date=Made last week",
      "kinds=images after=2025-03-02 00:00 before=2025-03-09 00:00 field=created sort=newest" },
    { "week's photos", "Kind=Images;Words=week", "kinds=images terms=week sort=relevance" },
    // Kinds and extensions.
    { "screen recordings", "Kind=Screen recordings", "kinds=videos shots sort=newest" },
    { "screenshots", "Kind=Screenshots", "shots sort=newest" },
    { "pdf documents", "Kind=PDFs", "ext=pdf sort=newest" },
    { "pdf zip", "Kind=PDFs or Zip archives", "ext=pdf,zip sort=newest" },
    { "photos and videos", "Kind=Images or Videos", "kinds=images,videos sort=newest" },
    { "documents", "Kind=Documents", "kinds=documents sort=newest" },
    { "pngs", "Kind=.png files", "ext=png sort=newest" },
    { "*.sketch", "Kind=.sketch files", "ext=sketch sort=newest" },
    { "*.qwerty", "Kind=.qwerty files", "ext=qwerty sort=newest" },
    { "qwerty", "Words=qwerty", "terms=qwerty sort=relevance" },
    { "word documents", "Kind=Word documents", "ext=docx,doc,odt,rtf sort=newest" },
    { "installers", "Kind=Installers",
      "ext=dmg,pkg,mpkg,deb,rpm,flatpakref,flatpak,snap,run,appimage sort=newest" },
    { "debs", "Kind=Installers",
      "ext=dmg,pkg,mpkg,deb,rpm,flatpakref,flatpak,snap,run,appimage sort=newest" },
    // Sizes.
    { "over 2 gb", "Size=Over 2 GB", "min=2000000000 sort=newest" },
    { "more than 2gb", "Size=Over 2 GB", "min=2000000000 sort=newest" },
    { "at least 2 gb", "Size=Over 2 GB", "min=2000000000 sort=newest" },
    { "up to 500mb", "Size=Under 500 MB", "max=500000000 sort=newest" },
    { "10mb", "Size=Over 10 MB", "min=10000000 sort=newest" },
    { "10mb or less", "Size=Under 10 MB", "max=10000000 sort=newest" },
    { "between 1 and 2 gb", "Size=1 GB to 2 GB", "min=1000000000 max=2000000000 sort=newest" },
    { "between 2 gb and 1 gb", "Size=Over 2 GB;Words=1 gb", "min=2000000000 terms=1|gb sort=relevance" },
    { "1.5gb", "Size=Over 1.5 GB", "min=1500000000 sort=newest" },
    { "big", "Size=Over 100 MB", "min=100000000 sort=newest" },
    { "tiny", "Size=Under 100 KB", "max=100000 sort=newest" },
    { "big videos over 2gb", "Kind=Videos;Size=Over 2 GB", "kinds=videos min=2000000000 sort=newest" },
    { "over 2gb big", "Size=Over 2 GB", "min=2000000000 sort=newest" },
    { "over 1gb under 5gb", "Size=Over 1 GB;Words=under 5gb",
      "min=1000000000 terms=under|5gb sort=relevance" },
    { "99999999 tb", "Words=99999999 tb", "terms=99999999|tb sort=relevance" },
    { "10000000 tb", "Size=Over 9.22 EB", "min=9223372036854775807 sort=newest" },
    // Sources.
    { "from mail", "From=Email", "source=email sort=newest" },
    { "emails", "From=Email", "source=email sort=newest" },
    { "mail", "Words=mail", "terms=mail sort=relevance" },
    { "from the web", "From=The web", "source=web sort=newest" },
    { "via online", "From=The web", "source=web sort=newest" },
    { "web", "Words=web", "terms=web sort=relevance" },
    { "from gmail", "From=Gmail", "source=gmail sort=newest" },
    { "downloaded from files.example.co.uk", "From=example.co.uk", "source=example.co.uk sort=newest" },
    { "in example.com", "Words=example.com", "terms=example.com sort=relevance" },
    { "downloaded from icloud", "From=iCloud", "source=icloud sort=newest" },
    // Folders.
    { "in icloud drive", "Folder=iCloud Drive",
      "folder=/home/u/Library/Mobile Documents/com~apple~CloudDocs sort=newest" },
    { "in documents", "Folder=Documents", "folder=/home/u/Documents sort=newest" },
    { "in my documents folder", "Folder=Documents", "folder=/home/u/Documents sort=newest" },
    { "download", "Words=download", "terms=download sort=relevance" },
    { "downloads", "Folder=Downloads", "folder=/home/u/Downloads sort=newest" },
    // Cameras.
    { "taken with my iphone", "Camera=iPhone", "camera=iphone sort=newest" },
    { "fuji", "Camera=Fujifilm", "camera=fuji sort=newest" },
    // Orders.
    { "newest first", "Order=Newest first", "sort=newest" },
    { "by size", "Order=Largest first", "sort=largest" },
    { "a to z", "Order=By name", "sort=name" },
    { "most", "Words=most", "terms=most sort=relevance" },
    { "oldest by size", "Words=size;Order=Oldest first", "terms=size sort=oldest" },
};

TEST(SearchParserTable, ReadsEveryExample)
{
    // Labels such as "Over 1.5 GB" take their decimal mark from the locale, so without this the
    // size rows would depend on the machine's settings.
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // One parser reads all the rows, so nothing from one sentence may carry over into the next.
    const SearchParser p = parser();
    for (const Case &c : cases) {
        const SearchReading reading = p.parse(QString::fromUtf8(c.sentence));
        // The checks below do not stop at a failure. The trace adds the sentence to each message,
        // which is what tells the rows apart.
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(chipsText(reading.chips), QString::fromUtf8(c.chips));
        EXPECT_EQ(describe(reading.query), QString::fromUtf8(c.query));
        EXPECT_EQ(reading.unplaced.join(u' '), QString::fromUtf8(c.unplaced));
        // The limit is not part of the one-line query text, so it is checked here. It stays 200
        // whatever the sentence says.
        EXPECT_EQ(reading.query.limit, 200);
    }
}

// A word that leaves files out and that no rule reads is kept, so the search can list nothing rather
// than the files the sentence excluded; one that a rule reads ("not opened in") is not.
TEST(SearchParserTable, NamesTheWordThatLeavesFilesOutWhenNoRuleReadsIt)
{
    const SearchParser p = parser();
    // The reported text is the excluding words alone, in lower case and as typed, so "other than"
    // comes back as two words and "aren't" keeps its apostrophe. The word "but" depends on what is
    // around it: "everything but pdfs" leaves files out, while "big videos but small pictures"
    // only joins two wishes. Likewise "other" counts only together with "than".
    const struct {
        const char *sentence;
        const char *unread; // "" when every such word was read, or there is none
    } exclusions[] = {
        { "pdfs not in Downloads", "not" },
        { "videos not in Videos", "not" },
        { "large files that are not videos", "not" },
        { "screenshots not on the Desktop", "not" },
        { "everything except pdfs in Downloads", "except" },
        { "photos without screenshots", "without" },
        { "everything but pdfs", "but" },
        { "images other than screenshots", "other than" },
        { "pdfs outside downloads", "outside" },
        { "videos that aren't big", "aren't" },
        { "no pdfs", "no" },
        // Read by the date rules, quoted, or saying nothing is left out.
        { "not opened in 3 months", "" },
        { "haven't looked at them since january", "" },
        { "untouched for a fortnight", "" },
        { "\"not\" pdfs", "" },
        { "pdfs in downloads", "" },
        { "big videos but small pictures", "" },
        { "other pdfs", "" },
    };
    for (const auto &c : exclusions) {
        SCOPED_TRACE(c.sentence);
        const SearchReading reading = p.parse(QString::fromUtf8(c.sentence));
        // A missing exclusion and an empty one look the same here, so a row with "" asks only that
        // no word is reported.
        EXPECT_EQ(reading.unreadExclusion.value_or(QString()), QString::fromUtf8(c.unread));
    }
}

TEST(SearchParserTable, KeepsWordsQuotesAndForeignLetters)
{
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const SearchParser p = parser();
    // Quoted text is lowered in case and kept whole. It goes into its own list, so the reading's
    // plain terms stay empty even though the query searches for the phrase. The list of words
    // holds phrases and single words together, in the order typed.
    const SearchReading quoted = p.parse(QStringLiteral("\"Quarterly Report\" pdf"));
    EXPECT_EQ(quoted.quoted, QStringList { QStringLiteral("quarterly report") });
    EXPECT_TRUE(quoted.terms.isEmpty());
    EXPECT_EQ(quoted.words, (QStringList { QStringLiteral("quarterly report"), QStringLiteral("pdf") }));
    EXPECT_EQ(quoted.kindLabel, QStringLiteral("PDFs"));

    // One accented letter is enough to mark the sentence as foreign; the same words without it are
    // not marked.
    EXPECT_TRUE(p.parse(QStringLiteral("café menu")).foreign);
    EXPECT_FALSE(p.parse(QStringLiteral("cafe menu")).foreign);

    // The labels are optional values, so a reading without a date holds no date label at all, not
    // an empty one.
    const SearchReading sized = p.parse(QStringLiteral("big"));
    EXPECT_EQ(sized.sizeLabel, QStringLiteral("Over 100 MB"));
    EXPECT_FALSE(sized.dateLabel);
}

// On the real home folder a folder word names the desktop's folder, in whatever language it is named, and
// its chip calls it by that name, as the sidebar does.
TEST(SearchParserTable, FolderWordsNameTheDesktopsUserFolders)
{
    // This replaces the user's home for the length of the test. It has to come before the parser,
    // which takes its home path from it, and has to live until the last sentence is read.
    const orvane::test::ScopedUserHome scoped;
    // Three folders are named and the music folder is left out on purpose, which gives the table
    // below a row for the fallback. If the settings cannot be put in place, the later checks would
    // mean nothing, so the test stops here.
    ASSERT_TRUE(
        scoped.userDirs("XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n"
                        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    const LibraryCalendar calendar { QTimeZone::utc(), Qt::Sunday };
    const SearchParser real(QDateTime(QDate(2025, 3, 15), QTime(10, 0), QTimeZone::utc()), calendar,
                            scoped.home());
    // "movies" follows the videos setting, and "music", which has none, falls back to Music in the
    // home. iCloud Drive is no such user folder: its path stays fixed, and its chip shows a name
    // of its own and not the last part of the path.
    const struct {
        const char *text;
        QString folder;
        QString chips;
    } folders[] = {
        { "pdfs in downloads", scoped.home() + "/Téléchargements", "Kind=PDFs;Folder=Téléchargements" },
        { "in movies", scoped.home() + "/Vidéos", "Folder=Vidéos" },
        { "in music", scoped.home() + "/Music", "Folder=Music" },
        { "in my documents folder", scoped.home() + "/Dokumente", "Folder=Dokumente" },
        { "in icloud drive", scoped.home() + "/Library/Mobile Documents/com~apple~CloudDocs",
          "Folder=iCloud Drive" },
    };
    for (const auto &c : folders) {
        const auto parsed = real.parse(QString::fromUtf8(c.text));
        // value_or lets a sentence that found no folder fail with a readable difference, where
        // reading an empty optional would be undefined.
        EXPECT_EQ(parsed.query.folder.value_or(QString()), c.folder) << c.text;
        EXPECT_EQ(chipsText(parsed.chips), c.chips) << c.text;
    }
}

TEST(SearchParserTable, SizeTextAndModelWords)
{
    // sizeText takes its locale as an argument, so this test can compare two languages without
    // changing the default locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // With neither limit there is nothing to say, and the text is empty.
    EXPECT_EQ(SearchParser::sizeText(std::nullopt, std::nullopt, english), QString());
    EXPECT_EQ(SearchParser::sizeText(1'000'000'000, std::nullopt, english), QStringLiteral("Over 1 GB"));
    EXPECT_EQ(SearchParser::sizeText(std::nullopt, 1'000'000, english), QStringLiteral("Under 1 MB"));
    // Units step by 1000, not 1024, so 1,000,000,000 bytes is exactly 1 GB. With both limits set
    // the text becomes a range and drops "Over" and "Under".
    EXPECT_EQ(SearchParser::sizeText(1'000'000'000, 2'000'000'000, english), QStringLiteral("1 GB to 2 GB"));
    // The chip's sizes are written as every size the window shows, in the person's locale.
    EXPECT_EQ(SearchParser::sizeText(1'500'000'000, std::nullopt, german),
              QStringLiteral("Over 1,5\u00A0GB"));
    // Only the number and the gap before the unit follow the locale, here with a no-break space;
    // the word "Under" stays English.
    EXPECT_EQ(SearchParser::sizeText(std::nullopt, 100'000, german), QStringLiteral("Under 100\u00A0KB"));
    // A size too large for the signed type is held at its maximum. A plain conversion would turn
    // this value into -1, a limit that every file passes.
    EXPECT_EQ(SearchParser::querySize(std::numeric_limits<quint64>::max()),
              std::numeric_limits<qint64>::max());

    // These words are of the sort that may carry a meaning the rules do not read. The ending alone
    // does not decide: "scanned" and "bed" both end in "ed", yet only the first counts. A plain
    // number does not count either.
    EXPECT_TRUE(SearchParser::isModelWord(QStringLiteral("never")));
    EXPECT_TRUE(SearchParser::isModelWord(QStringLiteral("john's")));
    EXPECT_TRUE(SearchParser::isModelWord(QStringLiteral("scanned")));
    EXPECT_FALSE(SearchParser::isModelWord(QStringLiteral("2024")));
    EXPECT_FALSE(SearchParser::isModelWord(QStringLiteral("bed")));
    // The exact count makes any added or removed kind word fail here, so the number has to change
    // together with the table.
    EXPECT_EQ(SearchParser::kindWordTable().size(), 124); // with "deb", "debs", "rpm" and "rpms"
}

} // namespace
