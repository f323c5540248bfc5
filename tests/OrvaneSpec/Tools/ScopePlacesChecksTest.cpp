/*
 * Checks the rules that can be decided from text or a number alone: whether a path is allowed,
 * whether a new name is acceptable, which file system types count as cloud-only, and how paths and
 * names are worded for people. Most tests are tables that pair an input with the exact sentence or
 * answer expected, so a change of wording has to be made here as well. The last tests cover
 * replacing direction controls in shown names and measuring small typing slips.
 */
#include "OrvaneSpec/Tools/ScopePlaces.h"
#include "OrvaneSpec/Tools/ShownNames.h"
#include "tests/OrvaneSpec/Tools/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Nothing in these tests creates these folders, so what is expected of them has to follow from the
// path text. The holding place lies under Library, which lets the first case below tell the two
// refusals apart.
const ScopePlaces ann(QStringLiteral("/Users/ann"), { "/Users/ann/Documents", "/Users/ann/Downloads" },
                      QStringLiteral("/Users/ann/Library/Application Support/Orvane Quon/Holding"));

// Returns the refusal sentence, or an empty string when the path is allowed. Each refusal must
// also carry the refused kind. The path doubles as its own resolved form, since no links are
// involved.
QString refusal(const ScopePlaces &places, const char *path)
{
    const QString real = QString::fromUtf8(path);
    const auto checked = places.checkAllowed(real, places.shown(real));
    if (checked)
        return {};
    EXPECT_EQ(checked.error().kind, ToolFailure::Kind::refused);
    return checked.error().message;
}

} // namespace

TEST(ScopePlacesChecks, AllowedPlaces)
{
    // The holding place has its own sentence, so it must be recognised before the general rules
    // answer. /Users/annex begins with the same letters as /Users/ann but is not inside it:
    // comparisons have to end at a slash, and the path is shown in full. A root itself passes, not
    // just what it contains.
    const struct {
        const char *path;
        const char *sentence; // empty: passes
    } cases[] = {
        { "/Users/ann/Library/Application Support/Orvane Quon/Holding/x",
          "Library/Application Support/Orvane Quon/Holding/x is in the place where Orvane keeps deleted "
          "items for "
          "undo. It is managed by undo and cannot be used directly." },
        { "/Users/ann/Library/Mail/x", "Library/Mail/x is in a private place no tool may touch." },
        { "/Users/ann", "the home folder is in a private place no tool may touch." },
        { "/Users/ann/.password-store/bank.gpg",
          ".password-store/bank.gpg is in a private place no tool may touch." },
        { "/Users/ann/Pictures/a.jpg",
          "Pictures/a.jpg is outside the allowed folders. Orvane works inside Documents and Downloads "
          "only." },
        { "/Users/annex/a.txt",
          "/Users/annex/a.txt is outside the allowed folders. Orvane works inside Documents and Downloads "
          "only." },
        { "/Users/ann/Documents/a.txt", "" },
        { "/Users/ann/Documents", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(ann, c.path), QString::fromUtf8(c.sentence)) << c.path;
}

TEST(ScopePlacesChecks, CloudPlacesPassOnlyWhenARootReachesThem)
{
    const char *cloudFile = "/Users/ann/Library/Mobile Documents/com~apple~CloudDocs/a.txt";
    // The same file is refused while the roots are Documents and Downloads, and passes once Mobile
    // Documents is itself a root.
    EXPECT_FALSE(refusal(ann, cloudFile).isEmpty());
    const ScopePlaces reaching(ann.home, { "/Users/ann/Library/Mobile Documents" }, ann.holding);
    EXPECT_TRUE(refusal(reaching, cloudFile).isEmpty());
    // A root cannot open other sealed places.
    const ScopePlaces wholeHome(ann.home, { ann.home }, ann.holding);
    // With the whole home folder as root, .ssh stays closed while Documents opens, so the private
    // places are checked even where a root contains the path.
    EXPECT_FALSE(refusal(wholeHome, "/Users/ann/.ssh/id_ed25519").isEmpty());
    EXPECT_TRUE(refusal(wholeHome, "/Users/ann/Documents/a.txt").isEmpty());
}

TEST(ScopePlacesChecks, NamesOfNewItems)
{
    // The limit is 255 bytes of UTF-8, not characters: 256 letters a fail and 255 pass, while 128
    // é at two bytes each make 256 and fail. The names . and .. must be caught before the leading
    // dot rule, or they would get the wrong reason. The NUL is appended as a QChar to keep it part
    // of the name.
    const struct {
        QString name;
        const char *reason; // empty: passes
    } cases[] = {
        { "", "is not a name" },
        { ".", "is not a name" },
        { "..", "is not a name" },
        { "a/b", "contains / or :, which a name cannot hold" },
        { "a:b", "contains / or :, which a name cannot hold" },
        { ".env", "starts with a dot, which would hide the item" },
        { QString(256, u'a'), "is too long" },
        { QString(128, QChar(0xE9)), "is too long" }, // 256 bytes in UTF-8
        { "tab\there", "contains characters that cannot be shown" },
        { QStringLiteral("nul") + QChar(u'\0'), "contains characters that cannot be shown" },
        { "rtl\u202Efdp.exe", "contains characters that cannot be shown" },
        { QString(255, u'a'), "" },
        { "Report.pdf", "" },
        { "résumé 2024.pdf", "" },
    };
    for (const auto &c : cases) {
        const auto checked = ScopePlaces::checkName(c.name);
        // An empty reason has its terminating zero as first character, which marks a name that
        // must pass.
        if (*c.reason == 0) {
            EXPECT_TRUE(checked.hasValue()) << qPrintable(c.name);
            continue;
        }
        // Stops the test here on an unexpected success, because the next lines read error(), which
        // a success does not have.
        ASSERT_FALSE(checked.hasValue()) << qPrintable(c.name);
        EXPECT_EQ(checked.error().kind, ToolFailure::Kind::invalid);
        EXPECT_EQ(checked.error().message,
                  u'"' + c.name + QStringLiteral("\" ") + QString::fromUtf8(c.reason) + u'.');
    }
}

TEST(ScopePlacesChecks, NulAndControlCharacters)
{
    EXPECT_TRUE(ScopePlaces::hasNUL(QStringLiteral("a") + QChar(u'\0')));
    EXPECT_FALSE(ScopePlaces::hasNUL(QStringLiteral("a0")));
    // A zero width space counts although it is a format character and not a control code. The
    // emoji below is a surrogate pair in UTF-16 and must still pass, so the text has to be
    // examined by code point.
    EXPECT_TRUE(ScopePlaces::hasControlCharacter(QStringLiteral("a\u200Bb"))); // a format character
    EXPECT_FALSE(ScopePlaces::hasControlCharacter(QStringLiteral("Grüße 😀")));
}

TEST(ScopePlacesChecks, FileSystemsWhoseContentsMayComeFromElsewhere)
{
    // The types are kept in 64 bits because 0xFF534D42 and 0xFE534D42 exceed a signed 32-bit
    // integer; narrowed to one, they would turn negative and match nothing.
    const struct {
        qint64 type;
        bool cloudOnly;
    } cases[] = {
        { 0x65735546, true }, // FUSE: sshfs, rclone, cloud drives
        { 0x6969, true }, // NFS
        { 0xFF534D42, true }, // CIFS
        { 0xFE534D42, true }, // SMB2
        { 0xEF53, false }, // ext4
        { 0x01021994, false }, // tmpfs
        { 0x9123683E, false }, // btrfs
        { 0x4d44, false }, // vfat
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScopePlaces::isCloudOnlyFileSystem(c.type), c.cloudOnly) << std::hex << c.type;
}

TEST(ScopePlacesChecks, HowPathsAreShown)
{
    // Paths inside the home folder lose its prefix, others stay whole. With / as home, just the
    // one slash goes, giving etc/hosts.
    EXPECT_EQ(ann.shown(QStringLiteral("/Users/ann")), QStringLiteral("the home folder"));
    EXPECT_EQ(ann.shown(QStringLiteral("/Users/ann/Documents/a.txt")), QStringLiteral("Documents/a.txt"));
    EXPECT_EQ(ann.shown(QStringLiteral("/Volumes/X")), QStringLiteral("/Volumes/X"));
    EXPECT_EQ(ann.shown(QStringLiteral("/Users/annex")), QStringLiteral("/Users/annex"));
    EXPECT_EQ(ScopePlaces::shown(QStringLiteral("/etc/hosts"), QStringLiteral("/")),
              QStringLiteral("etc/hosts"));

    // Folders keep the order given, with commas between them and "and" before the last. An empty
    // list still yields words that fit into a sentence.
    EXPECT_EQ(ScopePlaces::allowedFoldersText(ann.home, {}), QStringLiteral("no folder"));
    EXPECT_EQ(ScopePlaces::allowedFoldersText(ann.home, { ann.home }), QStringLiteral("the home folder"));
    EXPECT_EQ(
        ScopePlaces::allowedFoldersText(ann.home, { ann.home, "/Volumes/Work", "/Users/ann/Downloads" }),
        QStringLiteral("the home folder, /Volumes/Work and Downloads"));

    // With no roots the example falls back to Documents. A root of / must not give a doubled
    // slash, and the home folder as root gives a bare file name.
    EXPECT_EQ(ScopePlaces::examplePath(ann.home, {}), QStringLiteral("Documents/report.pdf"));
    EXPECT_EQ(ann.examplePath(), QStringLiteral("Documents/report.pdf"));
    EXPECT_EQ(ScopePlaces::examplePath(ann.home, { "/" }), QStringLiteral("/report.pdf"));
    EXPECT_EQ(ScopePlaces::examplePath(ann.home, { ann.home }), QStringLiteral("report.pdf"));
}

TEST(ShownNames, DirectionControlsAreReplaced)
{
    // Each control is replaced by one U+FFFD and not removed, so a reader can see that something
    // was there. Accented letters stay as they are.
    EXPECT_EQ(shownNames::safe(QStringLiteral("invoice\u202Efdp.exe")),
              QStringLiteral("invoice\uFFFDfdp.exe"));
    EXPECT_EQ(shownNames::safe(QStringLiteral("\u2066a\u2069")), QStringLiteral("\uFFFDa\uFFFD"));
    EXPECT_EQ(shownNames::safe(QStringLiteral("résumé.pdf")), QStringLiteral("résumé.pdf"));
    EXPECT_EQ(shownNames::safe(QString()), QString());
}

TEST(Slips, SmallTypingSlips)
{
    // The allowance grows with the length of the word. For three letters an exchange of neighbours
    // passes (cat, cta) but a replaced letter does not (cat, cut). A wrong first letter is refused
    // even at distance 1, as with apple and pple. Case is ignored, and an empty text matches
    // nothing here.
    const struct {
        const char *known;
        const char *typed;
        bool matches;
    } cases[] = {
        { "receipt", "reciept", true }, // one exchange, allowance 1
        { "cat", "cta", true }, // neighbours exchanged in a short word
        { "cat", "cut", false },
        { "file", "files", true }, // four letters and one more
        { "files", "file", true },
        { "apple", "pple", false }, // first letters differ and are not exchanged
        { "Invoice", "INVOICE", true },
        { "documents", "documnts", true },
        { "documents", "dcuments", true }, // allowance 2 for long words
        { "documents", "docs", false }, // lengths too far apart
        { "a", "b", false },
        { "photo", "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(slips::matches(QString::fromUtf8(c.known), QString::fromUtf8(c.typed)), c.matches)
            << c.known << " / " << c.typed;
    // Four letters have to go to turn abcdef into ab. Two neighbours exchanged count as one step,
    // where plain replacement would count two.
    EXPECT_EQ(slips::distance(QStringLiteral("abcdef"), QStringLiteral("ab")), 4);
    EXPECT_EQ(slips::distance(QString(), QStringLiteral("abc")), 3);
    EXPECT_EQ(slips::distance(QStringLiteral("ab"), QStringLiteral("ba")), 1);
    // Characters, not code units: an emoji and a decomposed é are one character each.
    EXPECT_EQ(slips::distance(QStringLiteral("😀a"), QStringLiteral("a")), 1);
    // The decomposed é is two code units, so counting units would give 2 here: one replaced and
    // one removed.
    EXPECT_EQ(slips::distance(QStringLiteral("e\u0301"), QStringLiteral("x")), 1);
}
