/*
 * Reads a short English request for a picture into a subject, a style, a count and the name of a
 * picture file, or into nothing when it is not such a request. `read` strips polite openings, then
 * tries three sentence patterns in turn on the lower-cased text and takes the subject back out of
 * the text in its own case. Style phrases and a file name are then cut out of the subject. The
 * helpers in `imageWords` work without `read`, which itself uses `count`.
 */
#include "OrvaneSpec/Web/ImageRequest.h"

#include "OrvaneSpec/Library/RequestWords.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace orvane {
namespace {

// Keys are lower case and matched whole. They include every count word the patterns of `read` can
// capture; other digits are left to `imageWords::count`.
const QHash<QString, qint64> &numberWords()
{
    static const QHash<QString, qint64> words { { "a", 1 },           { "an", 1 },    { "one", 1 },
                                                { "two", 2 },         { "three", 3 }, { "four", 4 },
                                                { "a couple of", 2 }, { "some", 4 },  { "a few", 3 },
                                                { "several", 4 },     { "1", 1 },     { "2", 2 },
                                                { "3", 3 },           { "4", 4 } };
    return words;
}

// Words that, in front of the thing to design, show that something else is meant: "make the logo"
// or "make a folder icon" is no request for a new picture. Words after the thing are not held
// against this set, so "design a logo for my shop" passes.
const QSet<QString> &disqualifyingWords()
{
    static const QSet<QString> words { "of",    "the",        "my",    "your",        "our",      "this",
                                       "that",  "these",      "those", "it",          "list",     "folder",
                                       "copy",  "copies",     "file",  "files",       "zip",      "backup",
                                       "pdf",   "new folder", "table", "spreadsheet", "document", "note",
                                       "email", "with",       "for",   "and" };
    return words;
}

const QSet<QString> &pictureReferences()
{
    static const QSet<QString> phrases { "this",        "that",       "it",           "this picture",
                                         "this photo",  "this image", "that picture", "that photo",
                                         "the picture", "the photo",  "the image",    "my photo",
                                         "my picture" };
    return phrases;
}

// Matching is case-sensitive by default because the sentence patterns run on lower-cased text; the
// style and file patterns run on the subject in its own case and must ask for the option.
QRegularExpression pattern(const char *text, bool ignoringCase = false)
{
    return QRegularExpression(QString::fromUtf8(text),
                              ignoringCase ? QRegularExpression::CaseInsensitiveOption
                                           : QRegularExpression::NoPatternOption);
}

// The piece of the stripped text at the place of a match in its lower-cased form; the lower-cased piece
// when the stripped text is too short.
QString ownCase(const QString &stripped, const QString &lower, qsizetype start, qsizetype length)
{
    // Lower-casing can lengthen a text ("İ" becomes two characters), so a place found in `lower`
    // may run past the end of `stripped`, where the cut would lose characters.
    if (start + length <= stripped.size())
        return stripped.mid(start, length);
    return lower.mid(start, length);
}

// A text made up only of characters to strip gives an empty result, since neither end passes the
// other.
QString trimmedOf(const QString &text, const QString &characters, bool whiteSpace)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto strip = [&](QChar c) { return characters.contains(c) || (whiteSpace && c.isSpace()); };
    while (start < end && strip(text[start]))
        ++start;
    while (end > start && strip(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString stripOpenings(QString text)
{
    static const QStringList openings {
        "please ", "pls ",     "plz ",     "can you ",     "could you ",    "would you ", "will you ",
        "can u ",  "could u ", "would u ", "hey orvane, ", "hey orvane ",   "orvane, ",   "orvane ",
        "hey, ",   "hey ",     "i want ",  "i'd like ",    "i would like ", "i need ",    "go ahead and ",
        "now ",    "help me ", "you to ",  "to "
    };
    // One pass tries each opening once, in list order, so openings that come in another order need
    // further passes. "Hey Orvane, can you please draw a fox" loses "Hey Orvane, " in the first
    // pass, "can you " in the second and "please " in the third.
    for (int pass = 0; pass < 3; ++pass)
        for (const QString &opening : openings)
            if (text.toLower().startsWith(opening))
                text.remove(0, opening.size());
    return text;
}

} // namespace

// Gives the number as written, without limits: "a few" is 3, "12" is 12 and "-3" is -3. The caller
// sets the range.
std::optional<qint64> imageWords::count(const QString &word)
{
    if (const auto found = numberWords().constFind(word); found != numberWords().cend())
        return *found;
    // Needed because `toLongLong` would also accept spaces around the number.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(word).hasMatch())
        return std::nullopt;
    bool fits = false;
    // A number too large for 64 bits gives no count, and `read` then goes by singular or plural.
    const qint64 number = word.toLongLong(&fits, 10);
    return fits ? std::optional(number) : std::nullopt;
}

QString imageWords::inSecondPerson(const QString &text)
{
    static const QHash<QString, QString> partners { { "my", "your" },  { "mine", "yours" },
                                                    { "me", "you" },   { "myself", "yourself" },
                                                    { "our", "your" }, { "ours", "yours" },
                                                    { "us", "you" },   { "ourselves", "yourselves" },
                                                    { "i", "you" },    { "we", "you" } };
    // Whole runs of letters are compared, so the "my" in "mystery" stays.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    QList<QRegularExpressionMatch> runs;
    for (auto it = word.globalMatch(text); it.hasNext();)
        runs.append(it.next());
    QString out = text;
    // From the last run to the first, because a partner may differ in length and would shift the
    // places of later runs. In "my cat on our sofa", "our" grows by one letter while "my" keeps
    // its place.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        const auto partner = partners.constFind(it->captured().toLower());
        if (partner != partners.cend())
            out.replace(it->capturedStart(), it->capturedLength(), *partner);
    }
    return out;
}

// True when the subject says nothing beyond pointing at a picture, either by a phrase such as
// "this photo" or by the file's own name, with folders and case ignored: "Cat.PNG" matches
// "pets/cat.png".
bool imageWords::onlyNamesThePicture(const QString &subject, const std::optional<QString> &picture)
{
    const QString named = subject.trimmed().toLower();
    if (pictureReferences().contains(named))
        return true;
    return picture && named == picture->section(u'/', -1).toLower();
}

std::optional<ImageRequest> ImageRequest::read(const QString &text)
{
    if (RequestWords::linesUnder(text).size() > 1)
        return std::nullopt;
    const QString stripped
        = stripOpenings(trimmedOf(RequestWords::sentence(text), QStringLiteral(".!?"), true));
    // Made from `stripped` after all trimming, because places matched in the one are used to cut
    // the other.
    const QString lower = stripped.toLower();

    // Captures count, kind and subject: "make me three cute sketches of cats" gives "three",
    // "sketches" and "cats".
    static const QRegularExpression picturesOf = pattern(
        R"(^(?:make|create|generate|design|render|produce|imagine|paint|draw|sketch)\s+(?:me\s+|us\s+)?(?:(a couple of|a few|several|some|an?|one|two|three|four|\d+)\s+)?(?:(?:new|little|quick|cute|nice|simple|small|big|fun)\s+)?(images?|pictures?|pics?|illustrations?|sketch(?:es)?|drawings?|animations?|cartoons?|artwork|paintings?|art)\s+(?:of|showing|with|for|about)\s+(.+)$)");
    // Needs one of the listed count words, so "draw the curtains" does not match.
    static const QRegularExpression drawAThing
        = pattern(R"(^(draw|sketch|paint)\s+(?:me\s+|us\s+)?(a|an|some|two|three|four)\s+(.+)$)");
    // Captures count, up to three describing words, the thing and the rest: "design a bold red
    // logo for Blue Bakery" gives "a", "bold red ", "logo" and "for blue bakery".
    static const QRegularExpression designedThing = pattern(
        R"(^(?:make|create|generate|design|render|produce|draw|paint|sketch|come up with|whip up|mock up)\s+(?:me\s+|us\s+)?(?:(a couple of|a few|several|some|an?|one|two|three|four|\d+)\s+)?((?:[a-z'-]+\s+){0,3}?)(logos?|posters?|icons?|app icons?|wallpapers?|desktop backgrounds?|backgrounds?|avatars?|profile (?:pictures?|pics?|photos?)|banners?|flyers?|stickers?|emojis?|mascots?|(?:birthday|greeting|christmas|holiday|thank[- ]you|valentine'?s?|get[- ]well) cards?|album covers?|book covers?|cover art|clip ?art|portraits?)(?:\s+((?:of|for|with|showing|about|that|featuring|in|on|as)\s+.+))?$)");

    QString subject;
    std::optional<ImageStyle> style;
    qint64 count = 1;
    // The order decides: "draw a logo" also fits the third pattern but is taken by the second,
    // with no check for disqualifying words.
    if (const QRegularExpressionMatch a = picturesOf.match(lower); a.hasMatch()) {
        subject = ownCase(stripped, lower, a.capturedStart(3), a.capturedLength(3));
        const QString kind = a.captured(2);
        const std::optional<qint64> counted
            = a.captured(1).isEmpty() ? std::nullopt : imageWords::count(a.captured(1));
        // Without a usable number, a plural kind means four pictures: "make pictures of cats"
        // gives 4, "make art about cats" gives 1.
        count = counted.value_or(kind.endsWith(u's') ? 4 : 1);
        if (kind.startsWith(u"illustration"))
            style = ImageStyle::illustration;
        else if (kind.startsWith(u"animation") || kind.startsWith(u"cartoon"))
            style = ImageStyle::animation;
        else if (kind.startsWith(u"sketch") || kind.startsWith(u"drawing"))
            style = ImageStyle::sketch;
    } else if (const QRegularExpressionMatch b = drawAThing.match(lower); b.hasMatch()) {
        // Figures of speech and plain marks: "draw a conclusion" is refused by the first word
        // after the article.
        static const QSet<QString> notPictures { "conclusion", "comparison", "line",        "blank",
                                                 "parallel",   "breath",     "distinction", "crowd" };
        if (notPictures.contains(RequestWords::words(b.captured(3)).value(0)))
            return std::nullopt;
        const QString word = b.captured(2);
        subject = ownCase(stripped, lower, b.capturedStart(3), b.capturedLength(3));
        // The article goes back in front, while a real count is dropped: "draw a fox" gives "a
        // fox", "draw two foxes" gives "foxes" with a count of 2.
        if (word == u"a" || word == u"an")
            subject = word + u' ' + subject;
        count = numberWords().value(word, 1);
        if (b.captured(1) == u"sketch")
            style = ImageStyle::sketch;
    } else if (const QRegularExpressionMatch c = designedThing.match(lower); c.hasMatch()) {
        for (const QString &word : RequestWords::words(c.captured(2)))
            if (disqualifyingWords().contains(word))
                return std::nullopt;
        // The subject runs from the describing words to the end, so the thing itself stays in it:
        // "a bold red logo for Blue Bakery" once the article is back.
        const qsizetype from = c.captured(2).isEmpty() ? c.capturedStart(3) : c.capturedStart(2);
        subject = ownCase(stripped, lower, from, lower.size() - from);
        const QString word = c.captured(1);
        if (word == u"a" || word == u"an")
            subject = word + u' ' + subject;
        const QString thing = c.captured(3);
        const std::optional<qint64> counted = word.isEmpty() ? std::nullopt : imageWords::count(word);
        count = counted.value_or(thing.endsWith(u's') ? (thing.endsWith(u"ss") ? 1 : 4) : 1);
    } else {
        return std::nullopt;
    }

    // Each phrase must close the subject, and the first that matches is the only one removed. "a
    // fox, in cartoon style" becomes "a fox" with the animation style.
    static const std::pair<ImageStyle, QRegularExpression> stylePhrases[] = {
        { ImageStyle::sketch,
          pattern(
              R"(\s*,?\s*(?:as|in)\s+(?:an?\s+)?(?:pencil\s+)?(?:sketch|drawing)(?:\s+style)?$|\s*,?\s*in\s+(?:a\s+)?(?:pencil|sketch)\s+style$)",
              true) },
        { ImageStyle::animation,
          pattern(
              R"(\s*,?\s*(?:as|in)\s+(?:an?\s+)?(?:animation|animated|cartoon|3d)(?:\s+style)?$|\s*,?\s*in\s+(?:the\s+)?(?:animation|animated|cartoon|3d)\s+style$)",
              true) },
        { ImageStyle::illustration,
          pattern(
              R"(\s*,?\s*(?:as|in)\s+(?:an?\s+)?(?:illustration|illustrated|flat)(?:\s+style)?$|\s*,?\s*in\s+(?:the\s+)?(?:illustration|flat)\s+style$)",
              true) },
    };
    for (const auto &[phraseStyle, phrase] : stylePhrases) {
        if (const QRegularExpressionMatch m = phrase.match(subject); m.hasMatch()) {
            subject.remove(m.capturedStart(), m.capturedLength());
            // Overrides the style taken from the verb or kind: "an illustration of a fox as a
            // sketch" gives a sketch.
            style = phraseStyle;
            break;
        }
    }

    std::optional<QString> picture;
    static const QRegularExpression pictureFile = pattern(
        R"((?:^|\s)(?:from\s+|of\s+|based\s+on\s+|using\s+)?([^\s/]+\.(?:png|jpe?g|heic|heif|tiff?|gif|webp))\b)",
        true);
    if (const QRegularExpressionMatch m = pictureFile.match(subject); m.hasMatch()) {
        // The match may include a leading "from" or "based on", so only the part after the last
        // space is the name. "a poster based on Beach.JPG" gives the picture "Beach.JPG" and the
        // subject "a poster".
        picture = m.captured().trimmed().section(u' ', -1);
        subject.remove(m.capturedStart(), m.capturedLength());
        subject = subject.trimmed();
        // A request that names nothing but the file keeps the name as its subject, which
        // `onlyNamesThePicture` then recognises.
        if (subject.isEmpty())
            subject = *picture;
    }
    // Cutting out a phrase or file name can leave a comma or space at either end.
    subject = trimmedOf(subject, QStringLiteral(",."), true);
    if (subject.isEmpty())
        return std::nullopt;
    // The count is held between 1 and 4 only here: "0" gives 1 and "12" gives 4.
    return ImageRequest { subject, style, std::clamp<qint64>(count, 1, 4), picture };
}

} // namespace orvane
