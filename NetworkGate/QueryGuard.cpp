/*
 * Decides whether a text may be used as a search: check() returns the trimmed text or the first
 * reason to refuse it. The tests run in a fixed order over the same trimmed text, and most
 * refusals carry the piece that caused them, which message() puts into words. Paths, addresses,
 * secrets and numbers are found with one shared set of regular expressions, compiled on first use.
 * User names are instead searched in a folded copy of the text, whose hits are mapped back to the
 * original.
 */
#include "NetworkGate/QueryGuard.h"

#include "NetworkGate/TextMeasure.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Overloaded.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace orvane::gate {

namespace {

// The token shapes that services publish for their secrets, with their fixed prefixes:
//   Stripe API keys: sk_, pk_ or rk_ (secret, publishable, restricted), then live_ or test_;
//   GitHub tokens: ghp_, gho_, ghu_, ghs_, ghr_ (personal, OAuth, user-to-server,
//     server-to-server, refresh), and fine-grained personal tokens github_pat_;
//   Slack tokens: xoxb-, xoxp-, xoxa-, xoxr-, xoxs- (bot, user, app, refresh, session);
//   AWS access key identifiers: AKIA and 16 capital letters or digits.
const char16_t *const secretShapes[] = {
    uR"(\b(?:sk|pk|rk)_(?:live|test)_[A-Za-z0-9]{10,}\b)",
    uR"(\bgh[pousr]_[A-Za-z0-9]{20,}\b)",
    uR"(\bgithub_pat_[A-Za-z0-9_]{20,}\b)",
    uR"(\bxox[bpars]-[A-Za-z0-9-]{10,}\b)",
    uR"(\bAKIA[A-Z0-9]{16}\b)",
};

struct Patterns {
    QRegularExpression filePath;
    QRegularExpression email;
    QList<QRegularExpression> secretShapes;
    QRegularExpression keyLikeRun;
    QRegularExpression number;

    // The pointers lead into this object and are good only while it stays in place. A new pattern
    // has to be added here as well, or it is neither optimised nor covered by problemsOf().
    QList<const QRegularExpression *> all() const
    {
        QList<const QRegularExpression *> list { &filePath, &email, &keyLikeRun, &number };
        for (const QRegularExpression &shape : secretShapes)
            list.append(&shape);
        return list;
    }
};

// The Unicode option widens \d, \s and \b beyond ASCII, so digits of other scripts count as
// digits; spelled-out classes such as [A-Za-z0-9] stay ASCII.
QRegularExpression compile(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

Patterns makePatterns()
{
    Patterns p;
    // Group 1 is the path itself. What stands before it must be the start of the text, a space or
    // one of the listed marks, and a known root needs at least one further part: "/etc/hosts"
    // matches, while "/etc" alone and "and/or" do not. The other branches take "file:/" addresses
    // and drive paths such as C:\temp, in either letter case.
    p.filePath = compile(
        uR"((?i)(?:^|[\s"'(=:,])((?:~|/(?:Users|Volumes|home|private|var|tmp|etc|usr|opt|Library|Applications|System|bin|sbin|cores|dev))(?:/[^\s/]+)+|file:/+\S+|[a-z]:\\\S+))"_s);
    p.email = compile(uR"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})"_s);
    for (const char16_t *shape : secretShapes)
        p.secretShapes.append(compile(QString::fromUtf16(shape)));
    // Just a candidate; holdsSecret() also wants a letter and a digit in it. A hyphen ends the
    // run, so a UUID with hyphens is too short in every part, while its 32 digits without hyphens
    // qualify.
    p.keyLikeRun = compile(uR"([A-Za-z0-9_+=]{32,})"_s);
    // Up to two separators may stand between digits, so "+49 (30) 1234-567" is one match, "49 (30)
    // 1234-567", with 11 digits. A comma or three spaces split the number.
    p.number = compile(uR"(\d(?:[ .\-()]{0,2}\d)*)"_s);
    for (const QRegularExpression *pattern : p.all())
        pattern->optimize();
    return p;
}

QStringList problemsOf(const Patterns &patterns)
{
    QStringList problems;
    for (const QRegularExpression *pattern : patterns.all()) {
        if (!pattern->isValid())
            problems.append(pattern->pattern() + u": "_s + pattern->errorString());
    }
    return problems;
}

// The static is initialised once, even with several threads calling. An invalid expression would
// match nothing and let text through unnoticed, so a compile error stops the program here.
const Patterns &patterns()
{
    static const Patterns compiled = [] {
        Patterns p = makePatterns();
        const QStringList problems = problemsOf(p);
        if (!problems.isEmpty())
            qFatal("A pattern of the query guard does not compile: %s", qPrintable(problems.join(u"; ")));
        return p;
    }();
    return compiled;
}

// The pattern runs on to the next space and so picks up closing punctuation: "(/tmp/a.txt)." is
// captured as "/tmp/a.txt)." and returned as "/tmp/a.txt".
std::optional<QString> findFilePath(const QString &text)
{
    const QRegularExpressionMatch match = patterns().filePath.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString path = match.captured(1);
    static const QString trimmed = u"\"')].,;:"_s;
    qsizetype start = 0;
    qsizetype end = path.size();
    while (start < end && trimmed.contains(path.at(start)))
        ++start;
    while (end > start && trimmed.contains(path.at(end - 1)))
        --end;
    return path.mid(start, end - start);
}

std::optional<QString> findEmail(const QString &text)
{
    const QRegularExpressionMatch match = patterns().email.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0);
}

// Text folded for a search that ignores letter case and diacritics, with, for each folded unit,
// where its code point starts in the original.
struct Folded {
    // Both members grow together in fold() and keep the same length, so an index into the text is
    // also an index into the origins.
    QString text;
    std::vector<qsizetype> origin; // per unit of text: index of its code point in the original
};

// Each code point is decomposed, stripped of its accents and case-folded: "Zoë" becomes "zoe" with
// origins 0, 1, 2. One code point can yield several units that share an origin, as a Hangul
// syllable does, so positions in the folded text must go through origin before they are used on
// the original.
Folded fold(const QString &original)
{
    Folded folded;
    for (qsizetype i = 0; i < original.size();) {
        // Whole code points are taken so that a surrogate pair is not split before normalising; a
        // high surrogate at the very end counts as one unit.
        const qsizetype width = (original.at(i).isHighSurrogate() && i + 1 < original.size()) ? 2 : 1;
        const QString decomposed = original.mid(i, width).normalized(QString::NormalizationForm_D);
        for (qsizetype j = 0; j < decomposed.size();) {
            const qsizetype w = (decomposed.at(j).isHighSurrogate() && j + 1 < decomposed.size()) ? 2 : 1;
            const QString unit = decomposed.mid(j, w);
            j += w;
            const char32_t codePoint = unit.toUcs4().value(0);
            if (QChar::category(codePoint) == QChar::Mark_NonSpacing)
                continue; // an accent: ignored
            const QString caseless = unit.toCaseFolded();
            folded.text += caseless;
            folded.origin.insert(folded.origin.end(), size_t(caseless.size()), i);
        }
        i += width;
    }
    return folded;
}

QString foldedName(const QString &name)
{
    return fold(name).text;
}

// Gives 0 at the start of the text, which isWordCharacter() takes as no letter, so the edge counts
// as a word border. codePointAt() does the same at the end.
char32_t codePointBefore(const QString &text, qsizetype index)
{
    if (index <= 0)
        return 0;
    if (text.at(index - 1).isLowSurrogate() && index >= 2 && text.at(index - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(index - 2), text.at(index - 1));
    return text.at(index - 1).unicode();
}

char32_t codePointAt(const QString &text, qsizetype index)
{
    if (index >= text.size())
        return 0;
    if (text.at(index).isHighSurrogate() && index + 1 < text.size())
        return QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
    return text.at(index).unicode();
}

// Digits count as part of a word and an underscore does not: "anna7" is no hit for "anna", but
// "anna_old" is.
bool isWordCharacter(char32_t c)
{
    return c != 0 && QChar::isLetterOrNumber(c);
}

// Where a hit that ends with the folded unit `lastUnit` ends in the original: after that unit's
// code point and any accents that follow it.
qsizetype originalEnd(const QString &original, const Folded &folded, qsizetype lastUnit)
{
    // With "Jose", a separate combining accent and "!", the last folded unit starts at 3; its
    // width moves the end to 4 and the accent moves it to 5. Stopping at 4 would cut the accent
    // off the returned name.
    qsizetype end = folded.origin[size_t(lastUnit)];
    end += (original.at(end).isHighSurrogate() && end + 1 < original.size()) ? 2 : 1;
    while (end < original.size()) {
        const char32_t next = codePointAt(original, end);
        if (QChar::category(next) != QChar::Mark_NonSpacing)
            break;
        end += next > 0xFFFF ? 2 : 1;
    }
    return end;
}

std::optional<QString> findUserName(const QString &text, const QSet<QString> &userNames)
{
    // A set has no fixed order, so without sorting, a text holding two of the names could be
    // refused for a different one from run to run. Comparing composed code points makes the order
    // independent of how accents are stored.
    QList<QString> names(userNames.begin(), userNames.end());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    });
    const Folded folded = fold(text);
    for (const QString &name : names) {
        // Short names are left out because they would refuse ordinary words: "max" is skipped,
        // "anna" is tested.
        if (userPerceivedLength(name) < 4)
            continue;
        const QString needle = foldedName(name);
        // An empty needle is found wherever the search starts and would not move it on, so the
        // loop below might not end.
        if (needle.isEmpty())
            continue;
        qsizetype from = 0;
        while (true) {
            const qsizetype hit = folded.text.indexOf(needle, from);
            if (hit < 0)
                break;
            const qsizetype start = folded.origin[size_t(hit)];
            const qsizetype end = originalEnd(text, folded, hit + needle.size() - 1);
            // The borders are read from the original text. In "Hannah Anna" the first hit for
            // "anna" starts at 1, after the letter H, and is rejected; the search goes on from 5
            // and returns "Anna" from 7, in the user's spelling.
            if (!isWordCharacter(codePointBefore(text, start)) && !isWordCharacter(codePointAt(text, end)))
                return text.mid(start, end - start);
            from = hit + needle.size();
        }
    }
    return std::nullopt;
}

// A known token shape is enough by itself. A long run counts only with both a letter and a digit,
// so a row of 40 letters passes, and a row of 40 digits is left to findLongNumber().
bool holdsSecret(const QString &text)
{
    for (const QRegularExpression &shape : patterns().secretShapes) {
        if (shape.match(text).hasMatch())
            return true;
    }
    QRegularExpressionMatchIterator runs = patterns().keyLikeRun.globalMatch(text);
    while (runs.hasNext()) {
        const QString run = runs.next().captured(0);
        const bool letter = std::any_of(run.begin(), run.end(), [](QChar c) { return c.isLetter(); });
        const bool digit = std::any_of(run.begin(), run.end(), [](QChar c) { return c.isDigit(); });
        if (letter && digit)
            return true;
    }
    return false;
}

std::optional<QString> findLongNumber(const QString &text, int longestNumber)
{
    QRegularExpressionMatchIterator numbers = patterns().number.globalMatch(text);
    while (numbers.hasNext()) {
        const QString number = numbers.next().captured(0);
        // Counted by code point because a digit outside the basic plane takes two UTF-16 units,
        // neither of which is a digit alone. Separators do not count: with a limit of 8, "1234
        // 5678" passes and "1234 56789" is returned whole.
        const QList<uint> codePoints = number.toUcs4();
        const auto digits = std::count_if(codePoints.begin(), codePoints.end(),
                                          [](uint c) { return QChar::isDigit(char32_t(c)); });
        if (digits > longestNumber)
            return number;
    }
    return std::nullopt;
}

} // namespace

QString QueryGuard::Refusal::message() const
{
    // std::visit needs one return type, hence the QString named on the lambdas. The sentence for a
    // secret does not repeat the text found, as Secret has nothing to quote.
    return std::visit(
        Overloaded {
            [](const Empty &) -> QString { return u"The search has no words."_s; },
            [](const TooLong &c) -> QString {
                return u"The search is longer than "_s + QString::number(c.limit) + u" characters."_s;
            },
            [](const FilePath &c) -> QString {
                return u"The search contains a file path ("_s + c.path + u")."_s;
            },
            [](const EmailAddress &c) -> QString {
                return u"The search contains an email address ("_s + c.address + u")."_s;
            },
            [](const UserName &c) -> QString {
                return u"The search contains the user name of this computer ("_s + c.name + u")."_s;
            },
            [](const LongNumber &c) -> QString {
                return u"The search contains a long number ("_s + c.number
                    + u") that could be a phone, card or account number."_s;
            },
            [](const Secret &) -> QString {
                return u"The search contains what looks like a password or key."_s;
            },
        },
        m_case);
}

QSet<QString> QueryGuard::standardUserNames(const QString &home)
{
    QSet<QString> names;
    // getpwuid() returns storage that a later call may overwrite, so the name is copied into the
    // set at once. A missing account entry just adds nothing.
    if (const passwd *account = getpwuid(getuid()); account != nullptr && account->pw_name != nullptr)
        names.insert(QString::fromLocal8Bit(account->pw_name));
    // A home of "/home/anna" adds "anna", which the set merges with an equal account name. An
    // empty home is ruled out because QDir takes an empty path as the current folder.
    if (const QString last = QDir(home).dirName(); !home.isEmpty() && !last.isEmpty())
        names.insert(last);
    return names;
}

// The order decides which reason is reported when several apply: a text with a path and an address
// is refused for the path. Both limits are inclusive, so a text of exactly maximumCharacters goes
// on to the pattern tests.
Expected<QString, QueryGuard::Refusal> QueryGuard::check(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return unexpected(Refusal(Refusal::Empty {}));
    if (userPerceivedLength(trimmed) > maximumCharacters)
        return unexpected(Refusal(Refusal::TooLong { maximumCharacters }));
    if (const auto path = findFilePath(trimmed))
        return unexpected(Refusal(Refusal::FilePath { *path }));
    if (const auto address = findEmail(trimmed))
        return unexpected(Refusal(Refusal::EmailAddress { *address }));
    if (const auto name = findUserName(trimmed, userNames))
        return unexpected(Refusal(Refusal::UserName { *name }));
    // Tested before the number, because a key may hold many digits in a row; a LongNumber refusal
    // would then quote part of that key in its message.
    if (holdsSecret(trimmed))
        return unexpected(Refusal(Refusal::Secret {}));
    if (const auto number = findLongNumber(trimmed, longestNumber))
        return unexpected(Refusal(Refusal::LongNumber { *number }));
    return trimmed;
}

// Compiles a fresh set rather than calling patterns(), so that a broken expression comes back as
// text instead of ending the program. An empty list means that all of them compile.
QStringList QueryGuard::patternProblems()
{
    return problemsOf(makePatterns());
}

size_t qHash(const QueryGuard &guard, size_t seed)
{
    return hashFields(seed, guard.userNames, guard.maximumCharacters, guard.longestNumber);
}

size_t qHash(const QueryGuard::Refusal &refusal, size_t seed)
{
    using R = QueryGuard::Refusal;
    // The leading number keeps cases with equal contents apart: a path "x" feeds 2 and "x" into
    // the hash, a user name "x" feeds 4 and "x".
    return std::visit(Overloaded {
                          [seed](const R::Empty &) { return hashFields(seed, 0); },
                          [seed](const R::TooLong &c) { return hashFields(seed, 1, c.limit); },
                          [seed](const R::FilePath &c) { return hashFields(seed, 2, c.path); },
                          [seed](const R::EmailAddress &c) { return hashFields(seed, 3, c.address); },
                          [seed](const R::UserName &c) { return hashFields(seed, 4, c.name); },
                          [seed](const R::LongNumber &c) { return hashFields(seed, 5, c.number); },
                          [seed](const R::Secret &) { return hashFields(seed, 6); },
                      },
                      refusal.value());
}

} // namespace orvane::gate
