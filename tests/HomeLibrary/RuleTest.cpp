/*
 * Rules are built from small parts and tested in two roles: deciding on Facts already in memory,
 * and being written out as the text of a metadata query. Between the two stand recheck, which
 * looks again at an item under a rule, and namesOnly, which turns a rule into one that needs no
 * index. The Facts are made by hand, so the paths need not exist.
 */
#include "HomeLibrary/Rule.h"

#include <gtest/gtest.h>

using namespace orvane::library;
using orvane::LibraryKind;

namespace {

// The default size is not zero, so a case about empty files has to ask for 0 explicitly.
Facts file(const QString &path, const QString &type, quint64 size = 10)
{
    Facts f;
    f.path = path;
    f.name = path.section(u'/', -1);
    f.contentType = type;
    f.size = size;
    return f;
}

// A folder has size 0 here, which is below 1 byte. The size case in the table therefore fails
// because it is a folder and not because of the number.
Facts folderFacts(const QString &path)
{
    Facts f = file(path, QStringLiteral("public.folder"), 0);
    f.isFolder = true;
    return f;
}

// Noon UTC, which the query text must write as 2024-05-01T12:00:00Z.
const QDateTime may1 = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

} // namespace

TEST(LibraryRule, matchesFacts)
{
    Facts jpg = file("/h/Pictures/IMG.JPG", "public.jpeg", 2'000'000);
    Facts empty = file("/h/a.txt", "public.plain-text", 0);
    Facts invoice = file("/h/Docs/invoice-2024.pdf", "com.adobe.pdf");
    Facts tagged = file("/h/Docs/scan.pdf", "com.adobe.pdf");
    // The word is in the tag only, as the name scan.pdf lacks it, so a match proves that tags are
    // searched.
    tagged.tags = { "Client Invoices" };
    Facts cafe = file("/h/CAFE.txt", "public.plain-text");
    Facts photo = file("/h/p.jpg", "public.jpeg");
    photo.cameraMake = "Canon";
    // Only the created date is set. It has to stand in for the missing content date, and being
    // equal to may1 it also shows that atLeast includes its limit. The absent last-used date is
    // not below any date; only undated finds it.
    Facts created = file("/h/c.txt", "public.plain-text");
    created.created = may1;
    // No duration is set, so the videos rule must refuse it in spite of its video type.
    Facts m2ts = file("/h/clip.M2TS", "public.mpeg-2-transport-stream");
    Facts folder = folderFacts("/h/Docs");
    Facts app = file("/h/Applications/x.desktop", "com.apple.application-bundle");
    app.isPackage = true;

    // An empty all() holds and an empty any() does not, so groups built from empty lists need no
    // special case. Terms ignore case and accents and drop a plural s, so "Invoices" finds
    // "invoice", but "glass" does not shrink to "glas". The inside() rule accepts direct children
    // only.
    const struct {
        const char *what;
        Rule rule;
        Facts facts;
        bool matches;
    } cases[] = {
        { "all of nothing", Rule::all({}), jpg, true },
        { "any of nothing", Rule::any({}), jpg, false },
        { "not all of nothing", Rule::negation(Rule::all({})), jpg, false },
        { "folder never has a kind", Rule::kind(LibraryKind::documents), folder, false },
        { "folder never below 1 byte", Rule::size(Rule::Comparison::below, 1), folder, false },
        { "folder no extension", Rule::extensions({ "" }), folder, false },
        { "image kind", Rule::kind(LibraryKind::images), jpg, true },
        { "at most 0", Rule::size(Rule::Comparison::atMost, 0), empty, true },
        { "below 0", Rule::size(Rule::Comparison::below, 0), empty, false },
        { "content created falls back",
          Rule::date(Rule::DateAttribute::contentCreated, Rule::Comparison::atLeast, may1), created, true },
        { "never opened", Rule::date(Rule::DateAttribute::lastUsed, Rule::Comparison::below, may1), created,
          false },
        { "undated last used", Rule::undated(Rule::DateAttribute::lastUsed), created, true },
        { "term invoices", Rule::term("Invoices"), invoice, true },
        { "term in tags", Rule::term("invoices"), tagged, true },
        { "accented term", Rule::term("café"), cafe, true },
        { "glass keeps its s", Rule::term("glass"), file("/h/glas.txt", "public.plain-text"), false },
        { "camera make", Rule::camera("canon"), photo, true },
        { "no camera facts", Rule::camera("canon"), jpg, false },
        { "inside direct child", Rule::inside("/h/Docs"), invoice, true },
        { "inside not the folder", Rule::inside("/h/Docs"), folder, false },
        { "inside not deeper", Rule::inside("/h"), invoice, false },
        { "jpg in capitals", Rule::extensions({ "jpg" }), jpg, true },
        { "JPG list", Rule::extensions({ "JPG" }), jpg, false },
        { "empty list", Rule::extensions({}), jpg, false },
        { "last extension only", Rule::extensions({ "gz" }), file("/h/a.tar.GZ", "org.gnu.gnu-zip-archive"),
          true },
        { "not the name before it", Rule::extensions({ "tar" }),
          file("/h/a.tar.gz", "org.gnu.gnu-zip-archive"), false },
        { "longer extension", Rule::extensions({ "jpg" }), file("/h/a.jpgx", "public.data"), false },
        { "shorter extension", Rule::extensions({ "jpg" }), file("/h/a.jp", "public.data"), false },
        { "hidden name has none", Rule::extensions({ "bashrc" }), file("/h/.bashrc", "public.data"), false },
        { "only letters fold", Rule::extensions({ "j`g" }), file("/h/a.J@G", "public.data"), false },
        { "accented capitals fold", Rule::extensions({ "jpég" }), file("/h/fotó.JPÉG", "public.jpeg"), true },
        { "m2ts without duration", Rule::kind(LibraryKind::videos), m2ts, false },
        { "app", Rule::app(), app, true },
        { "package", Rule::package(), app, true },
        { "folder", Rule::folder(), folder, true },
    };
    // For extensions, only the file's side is folded to lower case, so a rule listing "JPG" never
    // matches and callers must pass lower case. Folding must be limited to letters: @ and ` differ
    // by the same 0x20 as A and a, so setting that bit blindly would make "J@G" equal "j`g".
    for (const auto &c : cases)
        EXPECT_EQ(c.rule.matches(c.facts), c.matches) << c.what;
}

TEST(LibraryRule, recheckNeedsIndexAndNamesOnly)
{
    // Not the same question as matches: under the images rule a crash report passes the recheck,
    // although it is no image, while the documents rule turns it away.
    EXPECT_FALSE(Rule::kind(LibraryKind::documents).recheck(file("/h/x.crash", "com.apple.crashreport")));
    EXPECT_TRUE(Rule::kind(LibraryKind::images).recheck(file("/h/x.crash", "com.apple.crashreport")));
    // The same failing inside() rule gives opposite results by its group: any() lets the item
    // through, while all() rejects it as soon as one member does.
    EXPECT_TRUE(Rule::any({ Rule::inside("/nowhere") }).recheck(file("/h/x", "public.data")));
    EXPECT_FALSE(Rule::all({ Rule::inside("/nowhere") }).recheck(file("/h/x", "public.data")));

    EXPECT_TRUE(Rule::negation(Rule::term("x")).needsIndex());
    // One member that needs the index is enough to make the whole group need it; folder() does not
    // lift that.
    EXPECT_TRUE(Rule::all({ Rule::folder(), Rule::camera("x") }).needsIndex());
    EXPECT_FALSE(Rule::nameTerm("x").needsIndex());

    // The replacement reaches into negations and groups: each term becomes a nameTerm, and parts
    // such as folder() stay as they are. Rules compare by content, so separately built ones can be
    // equal.
    EXPECT_EQ(Rule::negation(Rule::term("x")).namesOnly(), Rule::negation(Rule::nameTerm("x")));
    EXPECT_EQ(Rule::all({ Rule::term("a"), Rule::folder() }).namesOnly(),
              Rule::all({ Rule::nameTerm("a"), Rule::folder() }));
}

TEST(LibraryRule, queryTexts)
{
    // A group of one is written without parentheses. A negated comparison turns == into !=, and a
    // second negation wraps that in !( ). In typed text, quotes, * and ? get a backslash so that
    // they stand for themselves; only the outer asterisks remain wildcards. A term is shortened to
    // "invoice", while a nameTerm stays as typed. The query for inside() accepts anything with a
    // content type, so the folder has to be checked afterwards, whereas an empty any() asks for
    // items without one and finds none.
    const struct {
        Rule rule;
        const char *text;
    } cases[] = {
        { Rule::all({ Rule::kind(LibraryKind::images), Rule::size(Rule::Comparison::atLeast, 1'048'576) }),
          "(kMDItemContentTypeTree == \"public.image\" && kMDItemFSSize >= 1048576)" },
        { Rule::any({ Rule::screenshot() }), "kMDItemIsScreenCapture == 1" },
        { Rule::negation(Rule::negation(Rule::folder())), "!(kMDItemContentTypeTree != \"public.folder\")" },
        { Rule::term("invoices"),
          "(kMDItemFSName == \"*invoice*\"cd || kMDItemTextContent == \"invoice\"cdw || kMDItemTitle == "
          "\"*invoice*\"cd || "
          "kMDItemAuthors == \"invoice*\"cdw || kMDItemUserTags == \"invoice*\"cdw)" },
        { Rule::nameTerm("INVOICES"),
          "(kMDItemFSName == \"*INVOICES*\"cd || kMDItemUserTags == \"INVOICES*\"cdw)" },
        { Rule::nameTerm("a\"b*c?"),
          "(kMDItemFSName == \"*a\\\"b\\*c\\?*\"cd || kMDItemUserTags == \"a\\\"b\\*c\\?*\"cdw)" },
        { Rule::date(Rule::DateAttribute::added, Rule::Comparison::below, may1),
          "kMDItemDateAdded < $time.iso(2024-05-01T12:00:00Z)" },
        { Rule::undated(Rule::DateAttribute::lastUsed), "kMDItemLastUsedDate != *" },
        { Rule::inside("/x"), "kMDItemContentType == *" },
        { Rule::any({}), "kMDItemContentType != *" },
        { Rule::extensions({ "pdf" }), "kMDItemFSName == \"*.pdf\"c" },
        { Rule::extensions({ "jpg", "png" }),
          "(kMDItemFSName == \"*.jpg\"c || kMDItemFSName == \"*.png\"c)" },
        { Rule::negation(Rule::app()), "kMDItemContentTypeTree != \"com.apple.application-bundle\"" },
        { Rule::camera("Can*on"),
          "(kMDItemAcquisitionMake == \"*Can\\*on*\"cd || kMDItemAcquisitionModel == \"*Can\\*on*\"cd)" },
        { Rule::kind(LibraryKind::archives),
          "(kMDItemContentTypeTree == \"public.archive\" && kMDItemContentTypeTree != "
          "\"com.sun.java-archive\" && "
          "kMDItemContentTypeTree != \"com.sun.web-application-archive\" && kMDItemContentTypeTree != "
          "\"com.sun.enterprise-archive\")" },
    };
    // Both sides become std::string, so the comparison is by characters and a failure prints
    // readable text.
    for (const auto &c : cases)
        EXPECT_EQ(c.rule.queryText().toStdString(), std::string(c.text));
    // Only the beginning is compared. It fixes which type comes first and that a group joined by
    // || opens inside a larger one, and leaves the rest of the list free to change.
    EXPECT_TRUE(Rule::kind(LibraryKind::documents)
                    .queryText()
                    .startsWith("((kMDItemContentTypeTree == \"public.composite-content\" || "));
}
