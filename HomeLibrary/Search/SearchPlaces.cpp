// Where, with what and in which order: "from gmail", "downloaded from example.com", "taken with my
// iphone", "in documents", "newest first", "by size".
#include "HomeLibrary/Search/SearchParser.h"
#include "HomeLibrary/Search/SearchState.h"
#include "HomeLibrary/SearchWords.h"
#include "HomeLibrary/Sources.h"
#include "Platform/UserFolders.h"

#include <QHash>
#include <QSet>

namespace orvane::library {

namespace {

// "in" belongs here for phrases such as "in gmail", yet readSource refuses to take a host-like
// word after it, so "in notes.txt" is not read as a web site.
bool isSourceIntroducer(const QString &w)
{
    static const QSet<QString> set { "from", "on", "via", "off", "through", "over", "in" };
    return set.contains(w);
}

// Phrases that also have everyday meanings, so readSource accepts them only after an introducer or
// "downloaded". The phrase is compared with its words joined by one space, the form an entry of
// two words must have here.
bool isIntroducedOnly(const QString &phrase)
{
    static const QSet<QString> set { "drive",  "zoom",  "extension", "google",  "yahoo",
                                     "proton", "insta", "messenger", "mail app" };
    return set.contains(phrase);
}

// These words name email with no introducer before them. Plain "mail" is left out on purpose:
// readSource takes it only when introduced.
bool isEmailWord(const QString &w)
{
    static const QSet<QString> set { "email",    "emails", "emailed",    "e-mail",      "e-mails",
                                     "e-mailed", "mailed", "attachment", "attachments", "inbox" };
    return set.contains(w);
}

// Letters, digits, dots and hyphens, with a dot that is not the first character: "example.com"
// passes, while ".pdf" and "example.com/a" do not. Without the first-dot test a typed file
// extension would count as a site.
bool isHostLike(const QString &w)
{
    if (!w.contains(u'.') || w.startsWith(u'.'))
        return false;
    for (QChar c : w)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-'))
            return false;
    return w.split(u'.').size() > 1;
}

// Keys are lower case because the typed words arrive folded. Two keys may share a label ("fuji"
// and "fujifilm"), and readCamera stores the typed word beside the label, so the two stay distinct
// in the state.
const QHash<QString, QString> &cameraWords()
{
    static const QHash<QString, QString> table {
        { "iphone", "iPhone" },
        { "ipad", "iPad" },
        { "canon", "Canon" },
        { "nikon", "Nikon" },
        { "sony", "Sony" },
        { "fujifilm", "Fujifilm" },
        { "fuji", "Fujifilm" },
        { "gopro", "GoPro" },
        { "pixel", "Pixel" },
        { "samsung", "Samsung" },
        { "galaxy", "Samsung" },
        { "olympus", "Olympus" },
        { "panasonic", "Panasonic" },
        { "leica", "Leica" },
        { "ricoh", "Ricoh" },
        { "dji", "DJI" },
        { "hasselblad", "Hasselblad" },
        { "insta360", "Insta360" },
    };
    return table;
}

// The path is relative to the home folder. Where path and label are the same text, readFolder
// takes the entry for a standard folder and asks the desktop for its name; an entry whose two
// texts differ keeps its own label.
struct FolderWord {
    QString path;
    QString label;
};

const QHash<QString, FolderWord> &folderWords()
{
    static const QHash<QString, FolderWord> table {
        { "desktop", { "Desktop", "Desktop" } },
        { "downloads", { "Downloads", "Downloads" } },
        { "download", { "Downloads", "Downloads" } },
        { "documents", { "Documents", "Documents" } },
        { "pictures", { "Pictures", "Pictures" } },
        { "movies", { "Movies", "Movies" } },
        { "music", { "Music", "Music" } },
        { "icloud", { "Library/Mobile Documents/com~apple~CloudDocs", "iCloud Drive" } },
    };
    return table;
}

// A folder word's folder in the home folder: the desktop's own user folder on the real home (named in
// the person's language), the plain name elsewhere.
QString folderOf(const QString &home, const QString &relative)
{
    const platform::UserFolderPlaces places = platform::UserFolderPlaces::of(home);
    const std::pair<const char *, const QString &> standard[] = {
        { "Desktop", places.desktop },   { "Downloads", places.downloads }, { "Documents", places.documents },
        { "Pictures", places.pictures }, { "Movies", places.videos },       { "Music", places.music },
    };
    // The table's "Movies" is the desktop's videos folder. A place the desktop leaves empty falls
    // through to the plain path, so "Documents" under "/home/u" becomes "/home/u/Documents".
    for (const auto &[name, place] : standard)
        if (relative == QLatin1String(name) && !place.isEmpty())
            return place;
    return home + u'/' + relative;
}

} // namespace

// Returns how many words were read from `i` on, or 0 with the state untouched. For "downloaded
// from the example.com" at 0, `p` moves to 1, past "from" to 2 and past "the" to 3, so 4 words are
// read.
int SearchParser::readSource(int i, SearchState &s) const
{
    // The first source of a sentence stands; a later one is not read here and its words stay for
    // other rules.
    if (s.source)
        return 0;
    const QString &w = s.at(i);
    const bool downloadedWord = w == u"downloaded";
    const bool introduced = isSourceIntroducer(w) || downloadedWord;
    int p = introduced ? i + 1 : i;
    // No bounds test is needed while looking ahead: beyond the last word the state gives the empty
    // text, which equals none of these.
    if (downloadedWord && (s.at(p) == u"from" || s.at(p) == u"off"))
        ++p;
    if (s.at(p) == u"my" || s.at(p) == u"the" || s.at(p) == u"a")
        ++p;
    // The index is tried in its own order and the first phrase that fits wins, so where one phrase
    // begins another, the longer must come earlier to be found.
    for (const auto &[phrase, key] : sources::wordIndex()) {
        const int size = int(phrase.size());
        bool matches = size > 0;
        for (int k = 0; k < size && matches; ++k)
            matches = s.at(p + k) == phrase.at(k);
        if (!matches)
            continue;
        if (!introduced && isIntroducedOnly(phrase.join(u' ')))
            continue;
        // "icloud" is a source only once the sentence speaks of downloading. Otherwise it is left
        // for readFolder, which in turn declines it when `downloaded` is set, so the two readers
        // do not both claim the word.
        if (key == u"icloud" && !(downloadedWord || s.downloaded))
            continue;
        s.source = std::pair { key, sources::displayName(key) };
        if (downloadedWord)
            s.downloaded = true;
        // Introducer and article count as read too: for a phrase of two words after "from my", `p`
        // is 2 and the result is 2 + 2 - 0 = 4.
        return p + size - i;
    }
    // An introducer that ends the sentence names nothing.
    if (!s.has(p))
        return 0;
    const QString &word = s.at(p);
    QString key;
    QString label;
    if (isEmailWord(word)) {
        key = QStringLiteral("email");
    } else if (!introduced) {
        return 0;
    } else if (word == u"mail") {
        key = QStringLiteral("email");
    } else if (word == u"internet" || word == u"web" || word == u"online") {
        key = QStringLiteral("web");
    } else if (w != u"in" && isHostLike(word)) {
        if (const sources::Family *family = sources::familyForHost(word)) {
            key = family->key;
            label = family->name;
        } else {
            // A host of no known family is kept under its registrable domain, which serves as both
            // key and label.
            key = sources::registrableDomain(word);
            label = key;
        }
    } else {
        return 0;
    }
    // Only the branches that chose a key by word, not by host, arrive here without a label.
    if (label.isEmpty())
        label = sources::displayName(key);
    s.source = std::pair { key, label };
    return p - i + 1;
}

// The introducer and the article are both optional, so "iphone" alone is read as well as "with my
// iphone" (3 words). Nothing is stored until the table lookup succeeds, which leaves the skipped
// words free for other readers on failure.
int SearchParser::readCamera(int i, SearchState &s) const
{
    if (s.camera)
        return 0;
    const QString &w = s.at(i);
    int p = i;
    if (w == u"from" || w == u"with" || w == u"on" || w == u"by" || w == u"using")
        ++p;
    if (s.at(p) == u"my" || s.at(p) == u"the" || s.at(p) == u"a" || s.at(p) == u"an")
        ++p;
    const auto found = cameraWords().constFind(s.at(p));
    if (found == cameraWords().cend())
        return 0;
    s.camera = std::pair { s.at(p), *found };
    return p - i + 1;
}

// Reads an optional introducer, article, folder word and trailing "folder". In "in my documents
// folder" `p` goes from 1 to 2, then to 3 for "folder", and 4 words are read.
int SearchParser::readFolder(int i, SearchState &s) const
{
    if (s.folder)
        return 0;
    const QString &w = s.at(i);
    const bool introduced = words::isFolderIntroducer(w);
    int p = introduced ? i + 1 : i;
    if (s.at(p) == u"my" || s.at(p) == u"the")
        ++p;
    const QString &word = s.at(p);
    const auto found = folderWords().constFind(word);
    // The desktop's own names are looked up only after an introducer and only when the English
    // table has no such word, so the English words win.
    if (found == folderWords().cend())
        return introduced ? readOwnFolderName(i, p, s) : 0;
    // Without an introducer only these two words name a folder. "music" or "pictures" alone may
    // mean a kind of file, so they are not claimed here.
    if (!introduced && word != u"desktop" && word != u"downloads")
        return 0;
    if (word == u"icloud") {
        if (s.downloaded)
            return 0;
        if (s.at(p + 1) == u"drive")
            ++p;
    }
    if (s.at(p + 1) == u"folder")
        ++p;
    // A standard folder is named as the sidebar names it: by the desktop's own name for it.
    const QString folder = folderOf(m_home, found->path);
    s.folder = std::pair { folder,
                           found->path == found->label ? platform::folderName(folder, found->label)
                                                       : found->label };
    return p - i + 1;
}

// Fills the mutable cache from a const method without a lock, so one parser must not be used from
// two threads at once. Folders renamed on the desktop later are not noticed by the same parser.
const QList<SearchParser::OwnFolder> &SearchParser::ownFolders() const
{
    if (!m_ownFolders) {
        QList<OwnFolder> folders;
        const platform::UserFolderPlaces places = platform::UserFolderPlaces::of(m_home);
        // The pairs hold references into `places`, which must therefore outlive this array.
        const std::pair<const QString &, const char *> standard[] = {
            { places.desktop, "Desktop" },     { places.downloads, "Downloads" },
            { places.documents, "Documents" }, { places.pictures, "Pictures" },
            { places.videos, "Movies" },       { places.music, "Music" },
        };
        for (const auto &[place, plain] : standard) {
            if (place.isEmpty())
                continue;
            OwnFolder folder { {}, place, platform::folderName(place, QString::fromLatin1(plain)) };
            // The name is read as a typed sentence's words are, so that "Vidéos" is found as "videos".
            for (const SearchWord &part : splitSearchWords(folder.label))
                folder.words.append(part.text);
            // A name that leaves no words, such as one of punctuation alone, must stay out:
            // readOwnFolderName would find an empty word list matching at any place.
            if (!folder.words.isEmpty())
                folders.append(std::move(folder));
        }
        m_ownFolders = std::move(folders);
    }
    return *m_ownFolders;
}

// `i` is the introducer and `p` the first word of the name. A name of two words at `p` = 1 ends at
// 2; a following "folder" moves the end to 3, and 4 words are read.
int SearchParser::readOwnFolderName(int i, int p, SearchState &s) const
{
    for (const OwnFolder &folder : ownFolders()) {
        const int size = int(folder.words.size());
        bool matches = true;
        for (int k = 0; k < size && matches; ++k)
            matches = s.at(p + k) == folder.words.at(k);
        if (!matches)
            continue;
        int last = p + size - 1;
        if (s.at(last + 1) == u"folder")
            ++last;
        s.folder = std::pair { folder.path, folder.label };
        return last - i + 1;
    }
    return 0;
}

// The first order named stands. The words read are counted from `i`, and 0 leaves the state as it
// was.
int SearchParser::readOrder(int i, SearchState &s) const
{
    if (s.sort)
        return 0;
    using Sort = FileQuery::Sort;
    const QString &w = s.at(i);
    const QString &next = s.at(i + 1);
    auto set = [&](Sort sort, const char *label, int words) {
        s.sort = std::pair { sort, QString::fromUtf8(label) };
        return words;
    };
    // "first" is optional after the superlatives: "newest" reads one word, "newest first" two.
    const int withFirst = next == u"first" ? 2 : 1;
    // "last" alone already counts as an order, so a date phrase that opens with it, like "last
    // month", has to be read before this reader sees the word.
    if (w == u"newest" || w == u"latest" || w == u"last")
        return set(Sort::newest, "Newest first", withFirst);
    if (w == u"oldest" || w == u"earliest")
        return set(Sort::oldest, "Oldest first", withFirst);
    if (w == u"biggest" || w == u"largest" || w == u"heaviest")
        return set(Sort::largest, "Largest first", withFirst);
    if (w == u"alphabetical" || w == u"alphabetically")
        return set(Sort::name, "By name", 1);
    if (w == u"most" && next == u"recent")
        return set(Sort::newest, "Newest first", 2);
    if (w == u"by" && next == u"name")
        return set(Sort::name, "By name", 2);
    if (w == u"by" && next == u"size")
        return set(Sort::largest, "Largest first", 2);
    if (w == u"by" && next == u"date")
        return set(Sort::newest, "Newest first", 2);
    // All three words are required, since "a" by itself is an ordinary article.
    if (w == u"a" && next == u"to" && s.at(i + 2) == u"z")
        return set(Sort::name, "By name", 3);
    return 0;
}

} // namespace orvane::library
