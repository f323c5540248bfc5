/*
 * Pins how the addresses a download came from are turned into a source key: a family such as
 * gdrive when one is known, otherwise the registrable domain, or nothing at all. The tests call
 * free functions directly, with no fixture, and most run down a table of addresses and expected
 * answers. The matching, naming and query helpers are checked against the same keys that source
 * gives. One test reads a counter that runs on between tests, so it works with differences, and
 * the last holds a quick reading of web addresses against QUrl's.
 */
#include "HomeLibrary/Sources.h"

#include <gtest/gtest.h>

using namespace orvane::library;
namespace src = orvane::library::sources;

TEST(Sources, tablesAreWhole)
{
    // The two sizes are pinned apart because allFamilies() is three entries longer than
    // families(), and the loops below walk only the shorter table.
    EXPECT_EQ(src::families().size(), 35);
    EXPECT_EQ(src::allFamilies().size(), 38);
    for (const src::Family &f : src::families())
        EXPECT_FALSE(f.hosts.isEmpty()) << f.key.toStdString();
    // One count per family, in table order. It must stay as long as families(), because the loop
    // below reads it by position, so a family that is added, dropped or moved needs its count
    // changed at the same place.
    const QList<int> hostCounts { 2, 7, 2, 2, 4, 2, 3, 3, 4, 3, 2, 2, 5, 1, 1, 3, 3, 2,
                                  4, 2, 4, 2, 4, 2, 5, 1, 3, 2, 1, 1, 2, 1, 1, 1, 4 };
    for (qsizetype i = 0; i < src::families().size(); ++i)
        EXPECT_EQ(src::families().at(i).hosts.size(), hostCounts.at(i))
            << src::families().at(i).key.toStdString();
    // Only the two ends are checked: a size of 2 at the front and 1 at the back, as an index
    // ordered from longest to shortest would have.
    EXPECT_EQ(src::wordIndex().front().first.size(), 2);
    EXPECT_EQ(src::wordIndex().back().first.size(), 1);
}

TEST(Sources, sourceOfAddresses)
{
    const struct {
        QStringList addresses;
        std::optional<QString> key;
    } cases[] = {
        { {}, std::nullopt },
        { { "not an address" }, std::nullopt },
        { { "https://drive.usercontent.google.com/download?id=1", "https://drive.google.com/file/d/1" },
          "gdrive" },
        { { "https://lh3.googleusercontent.com/x", "https://chat.google.com/room/1" }, "googlechat" },
        { { "https://doc-0k-8s-docs.googleusercontent.com/docs/x" }, "gdrive" },
        { { "https://files.example.co.uk/a.pdf" }, "example.co.uk" },
        { { "https://cdn.first.org/x", "https://www.second.net/y" }, "second.net" },
        { { "https://a.b.example.de/x" }, "example.de" },
        { { "http://10.1.2.3/x" }, "thismac" },
        { { "http://192.168.1.20/file" }, "thismac" },
        { { "http://printer.local/scan.pdf" }, "thismac" },
        { { "http://10.0.0.1.lan/x" }, "thismac" },
        { { "message://%3c1234@mail%3e" }, "mail" },
        { { "blob:https://web.whatsapp.com/uuid" }, "whatsapp" },
        { { "h2tp://example.com/x" }, std::nullopt },
        { { "chrome-extension://abc/x" }, "extension" },
    };
    for (const auto &c : cases) {
        const std::optional<src::Source> found = src::source(c.addresses);
        EXPECT_EQ(found ? std::optional<QString>(found->key) : std::nullopt, c.key)
            << c.addresses.join(' ').toStdString();
    }
}

// A walk's downloads name a few hosts many times over, and each pass over the walk reads them again:
// a host is worked out once, and what is read after answers as the first reading did.
TEST(Sources, aHostIsWorkedOutOnceHoweverManyAddressesNameIt)
{
    const struct {
        QStringList addresses;
        std::optional<QString> key;
        QStringList keys;
    } cases[] = {
        { { "https://a.once-only.example/1.pdf" }, "once-only.example", { "once-only.example" } },
        { { "https://www.a.once-only.example/2.pdf", "https://b.once-only.example/3" },
          "once-only.example",
          { "once-only.example" } },
        { { "https://once-only.drive.google.com/file/d/1" }, "gdrive", { "gdrive" } },
    };
    // The counter is not reset between tests, so only its growth from here says anything.
    const qint64 before = src::hostsWorkedOut();
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto &c : cases) {
            const std::optional<src::Source> found = src::source(c.addresses);
            EXPECT_EQ(found ? std::optional<QString>(found->key) : std::nullopt, c.key) << pass;
            EXPECT_EQ(src::sourceKeys(c.addresses), c.keys) << pass;
            // The key is dereferenced without a check, so every row in this table needs one.
            EXPECT_TRUE(src::matches(*c.key, c.addresses)) << pass;
        }
        // The first pass adds all three hosts and the later two must add none, so the difference
        // is 3 after each pass.
        EXPECT_EQ(src::hostsWorkedOut() - before, 3) << "pass " << pass;
    }
}

TEST(Sources, matchingKeysAndNames)
{
    // The key web accepts a list with any address in it, even an unreadable one, but not an empty
    // list. Other keys need an address that really leads to them, so garbage does not match
    // itself.
    EXPECT_FALSE(src::matches("web", {}));
    EXPECT_TRUE(src::matches("web", { "garbage" }));
    EXPECT_FALSE(src::matches("garbage", { "garbage" }));
    // The key email is wider than the mail key that source gives: it takes in both message: links
    // and webmail pages.
    EXPECT_TRUE(src::matches("email", { "message://%3cid%3e" }));
    EXPECT_TRUE(src::matches("email", { "https://mail.google.com/mail/u/0" }));
    EXPECT_TRUE(src::matches("example.com", { "https://files.example.com/a" }));
    EXPECT_FALSE(src::matches("github", { "https://example.com/a" }));

    EXPECT_EQ(src::registrableDomain("a.b.c.co.uk"), "c.co.uk");
    EXPECT_EQ(src::registrableDomain("a.b.example.de"), "example.de");
    // An IP address has no registrable part and stays whole; cutting it to its last two labels
    // would give 3.4.
    EXPECT_EQ(src::registrableDomain("1.2.3.4"), "1.2.3.4");
    EXPECT_EQ(src::registrableDomain("example.com"), "example.com");

    EXPECT_EQ(src::displayName("example.org"), "example.org");
    EXPECT_EQ(src::displayName("thismac"), "This computer");
    EXPECT_EQ(src::displayName("email"), "Email");
    EXPECT_EQ(src::displayName("web"), "The web");
    // Case and accents are ignored, but the whole phrase has to match, so an extra word finds
    // nothing. The ASSERT guards the dereference that follows.
    ASSERT_NE(src::familyForWord("GOOGLE DRÎVE"), nullptr);
    EXPECT_EQ(src::familyForWord("GOOGLE DRÎVE")->key, "gdrive");
    EXPECT_EQ(src::familyForWord("google drive files"), nullptr);

    EXPECT_EQ(src::queryText("figma"), "(kMDItemWhereFroms == \"*figma.com*\"cd)");
    EXPECT_EQ(src::queryText("web"), "kMDItemWhereFroms == *");
    // The quote is escaped inside the query's own string; left bare, it would end that string
    // after the a.
    EXPECT_EQ(src::queryText("a\"b"), "(kMDItemWhereFroms == \"*a\\\"b*\"cd)");
    EXPECT_TRUE(src::queryText("email").endsWith("kMDItemWhereFroms == \"message:*\"cd)"));

    EXPECT_EQ(src::hosts({ "https://www.a.com/1", "https://a.com/2", "message:x", "https://b.org" }),
              QStringList({ "a.com", "b.org" }));
    EXPECT_EQ(src::sourceKeys({ "https://drive.google.com/x", "message:x", "https://news.example.com/a",
                                "https://docs.google.com/y" }),
              QStringList({ "gdrive", "mail", "example.com" }));
}

// The host of a plain web address is read without QUrl: every address of that shape, and at each edge
// of it, has the host QUrl reads, and the plainest are read without it.
TEST(Sources, aPlainAddressReadsAsQUrlReadsIt)
{
    // A DNS label may have at most 63 characters, so this is the longest one allowed; the row that
    // adds one more letter makes 64.
    const QString longLabel(63, u'a');
    const struct {
        QString address;
        std::optional<QString> host; // the address's host, for one of the plainest shape
    } cases[] = {
        { "https://example.org/123", "example.org" },
        { "https://example.org", "example.org" },
        { "https://example.org?x=1", "example.org" },
        { "HTTPS://WWW.Example.ORG/Path?q=1&r=2", "example.org" },
        { "http://a-b.example.com/x:y@z;p,q+r!$", "a-b.example.com" },
        { "ftp://files.example.net/pub/a.tar.gz", "files.example.net" },
        { "https://example.org/~user/a_b-c.d", "example.org" },
        { "https://123.example.com/x", "123.example.com" },
        { "https://1e100.net/x", "1e100.net" },
        { "https://a.b1/x", "a.b1" },
        { "https://" + longLabel + ".org/x", longLabel + ".org" },
        { "https://" + longLabel + "a.org/x", std::nullopt },
        { "https://example.org/a b", std::nullopt },
        { "https://example.org/%zz", std::nullopt },
        { "https://example.org/%41", std::nullopt },
        { "https://example.org/a#frag", std::nullopt },
        { "https://example.org/a#b#c", std::nullopt },
        { "https://example.org#x", std::nullopt },
        { "https://user@example.org/x", std::nullopt },
        { "https://user:pw@example.org/x", std::nullopt },
        { "https://example.org:8080/x", std::nullopt },
        { "https://example.org:/x", std::nullopt },
        { "https://example.org:99999/x", std::nullopt },
        { "https://xn--bcher-kva.de/x", std::nullopt },
        { "https://XN--bcher-kva.de/x", std::nullopt },
        { QString::fromUtf8("https://b\u00fccher.de/x"), std::nullopt },
        { "https://EXAMPLE.org./x", std::nullopt },
        { "https://.example.org/x", std::nullopt },
        { "https://ex..ample.org/x", std::nullopt },
        { "https://-example.org/x", std::nullopt },
        { "https://example-.org/x", std::nullopt },
        { "https://ab--cd.org/x", std::nullopt },
        { "https://exa_mple.org/x", std::nullopt },
        { "https://1.2.3.4/x", std::nullopt },
        { "https://0x7f.1/x", std::nullopt },
        { "https://127.1/x", std::nullopt },
        { "https://1234/x", std::nullopt },
        { "https://999.1.1.1/x", std::nullopt },
        { "https://example.123/x", std::nullopt },
        { "https://[::1]/x", std::nullopt },
        { "https:example.org/x", std::nullopt },
        { "https:/example.org/x", std::nullopt },
        { "https:///x", std::nullopt },
        { "https://?x", std::nullopt },
        { "https://", std::nullopt },
        { "https://example.org/a'b(c)*", std::nullopt },
        { "https://example.org/a\"b", std::nullopt },
        { "https://example.org/<a>", std::nullopt },
        { "https://example.org/a\\b", std::nullopt },
        { "https://example.org/a|b{c}^d`e", std::nullopt },
        { QString::fromUtf8("https://example.org/\u00e9"), std::nullopt },
    };
    for (const auto &c : cases) {
        const std::optional<QString> plain = src::detail::plainWebHost(c.address);
        const std::optional<QString> byUrl = src::detail::webHostByUrl(c.address);
        // The quick reader may decline any address, but when it does answer it must agree with
        // QUrl. Rows without a host check only this.
        if (plain)
            EXPECT_EQ(plain, byUrl) << c.address.toStdString();
        if (c.host) {
            EXPECT_TRUE(plain) << c.address.toStdString();
            const std::optional<src::Address> read = src::readAddress(c.address);
            ASSERT_TRUE(read) << c.address.toStdString();
            EXPECT_EQ(read->host, c.host) << c.address.toStdString();
        }
    }
}
