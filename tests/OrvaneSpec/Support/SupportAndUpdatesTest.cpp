/*
 * Tests the support mail links the app builds, the check that decides which links count as support
 * mail, and the values that describe where updates come from and how an update stands. Built links
 * are fed back into the check, both directly and after a trip through their encoded text. The
 * update tests cover presence, equality and hashing, with no network access.
 */
#include "OrvaneSpec/Support/Support.h"
#include "OrvaneSpec/Update/UpdateSource.h"

#include <QDateTime>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Strict mode keeps QUrl from repairing malformed text, so the check sees each link as it was
// written.
QUrl link(const QString &text)
{
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

TEST(Support, MailLinks)
{
    ASSERT_FALSE(Support::address().isEmpty());
    // isSupportMail also accepts the address in capitals, but the address itself is kept in lower
    // case.
    EXPECT_EQ(Support::address(), Support::address().toLower());

    const std::optional<QUrl> feedback
        = Support::mail(Support::Kind::feedback, QStringLiteral("1.2"), QStringLiteral("15.1"));
    ASSERT_TRUE(feedback.has_value());
    EXPECT_EQ(feedback->scheme(), u"mailto");
    EXPECT_EQ(feedback->path(), Support::address());
    const QUrlQuery query(*feedback);
    // Full decoding gives the readable text; the default form may leave some characters
    // percent-encoded.
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, u"subject");
    EXPECT_EQ(items[0].second, u"Feedback on Orvane");
    EXPECT_EQ(items[1].first, u"body");
    EXPECT_EQ(items[1].second,
              QString::fromUtf8("What I'd like to tell you about Orvane:\n\n\n\n\u2014\n"
                                "Orvane 1.2, the system 15.1"));
    EXPECT_TRUE(Support::isSupportMail(*feedback));
    // Sent as text, every space, line feed and dash is percent-encoded.
    const QByteArray encoded = feedback->toEncoded();
    EXPECT_FALSE(encoded.contains(' '));
    // U+2014 is the three bytes E2 80 94 in UTF-8, and each is escaped by itself.
    EXPECT_TRUE(encoded.contains("%E2%80%94"));

    // A version text cannot smuggle in a query item of its own.
    const std::optional<QUrl> support
        = Support::mail(Support::Kind::support, QStringLiteral("2.0&cc=x@y.z"), QStringLiteral("100% #1"));
    ASSERT_TRUE(support.has_value());
    // Reading the link again from its encoded text splits the query anew. An unescaped "&cc="
    // would show up as a third item, and an unescaped "#" would cut the body short and start a
    // fragment.
    const QUrl reread = link(QString::fromLatin1(support->toEncoded()));
    EXPECT_TRUE(Support::isSupportMail(reread));
    const QUrlQuery back(reread);
    EXPECT_EQ(back.queryItems().size(), 2);
    EXPECT_EQ(back.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), u"Orvane support");
    EXPECT_TRUE(back.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .endsWith(QStringLiteral("\nOrvane 2.0&cc=x@y.z, the system 100% #1")));
}

TEST(Support, OnlyMailToTheSupportAddressPasses)
{
    const QString address = Support::address();
    // Scheme, address and field names are compared without regard to case. Subject and body are
    // the fields that pass here; cc, bcc and to are refused because they add recipients, as does a
    // comma after the address. The address inside a web link or without a scheme is not enough.
    const struct {
        QString text;
        bool passes;
    } cases[] = {
        { QStringLiteral("mailto:") + address, true },
        { QStringLiteral("MAILTO:") + address.toUpper() + QStringLiteral("?Subject=Hi&BODY=x"), true },
        { QStringLiteral("mailto:") + address + QStringLiteral("?subject=Hi&cc=someone@example.com"), false },
        { QStringLiteral("mailto:") + address + QStringLiteral("?bcc=someone@example.com"), false },
        { QStringLiteral("mailto:") + address + QStringLiteral("?to=someone@example.com"), false },
        { QStringLiteral("mailto:someone@example.com?subject=Hi"), false },
        { QStringLiteral("mailto:") + address + QStringLiteral(",someone@example.com"), false },
        { QStringLiteral("https://example.com/") + address, false },
        { address, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Support::isSupportMail(link(c.text)), c.passes) << c.text.toStdString();
}

TEST(UpdateSource, SetUpByPresence)
{
    // A source is set up when feed and key are both present, so either one alone fails.
    const UpdateSource feedOnly { QUrl(QStringLiteral("https://example.com/appcast.xml")), std::nullopt,
                                  QStringLiteral("ABCDE12345"), QStringLiteral("app.orvane.quon") };
    EXPECT_FALSE(feedOnly.isSetUp());
    UpdateSource keyOnly = feedOnly;
    keyOnly.feed.reset();
    keyOnly.publicKey = QStringLiteral("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    EXPECT_FALSE(keyOnly.isSetUp());
    // Presence is what counts, not content: an empty key is still a value, and it differs from no
    // key in equality and hash.
    UpdateSource emptyKey = feedOnly;
    emptyKey.publicKey = QString();
    EXPECT_TRUE(emptyKey.isSetUp());
    EXPECT_NE(emptyKey, feedOnly);
    EXPECT_NE(qHash(emptyKey), qHash(feedOnly));

    // The unset source drops feed and key but keeps the team and bundle identifier of the release.
    const UpdateSource &unset = UpdateSource::unset();
    EXPECT_FALSE(unset.isSetUp());
    EXPECT_EQ(unset.team, UpdateSource::release().team);
    EXPECT_EQ(unset.bundleIdentifier, UpdateSource::release().bundleIdentifier);
    // This build sets no feed or key, so even the release source is not set up.
    EXPECT_EQ(UpdateSource::release().isSetUp(),
              UpdateSource::release().feed.has_value() && UpdateSource::release().publicKey.has_value());
}

TEST(UpdateStatus, CasesAndPayloads)
{
    using S = UpdateStatus;
    // Both carry "1.3", so the kind of status has to take part in the comparison along with its
    // payload.
    EXPECT_NE((S { S::Downloading { QStringLiteral("1.3") } }), (S { S::Ready { QStringLiteral("1.3") } }));
    EXPECT_EQ((S { S::Failed { QStringLiteral("No network.") } }),
              (S { S::Failed { QStringLiteral("No network.") } }));
    EXPECT_NE((S { S::Failed { QStringLiteral("No network.") } }),
              (S { S::Failed { QStringLiteral("Bad feed.") } }));
    const QDateTime checked = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    EXPECT_EQ((S { S::UpToDate { checked } }), (S { S::UpToDate { checked } }));
    EXPECT_NE((S { S::UpToDate { checked } }), (S { S::UpToDate { checked.addSecs(1) } }));
    EXPECT_NE((S { S::NotSetUp {} }), (S { S::Idle {} }));
    EXPECT_EQ(qHash(S { S::Ready { QStringLiteral("2") } }), qHash(S { S::Ready { QStringLiteral("2") } }));
    // These two cases carry no data, so their hashes can differ only if the kind is mixed in.
    EXPECT_NE(qHash(S { S::Offline {} }), qHash(S { S::Checking {} }));
    // A default-constructed variant holds its first alternative, so reordering the cases would
    // change the state a new status starts in.
    EXPECT_EQ(S {}.value.index(), 0u); // notSetUp first
}
