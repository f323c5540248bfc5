#include "OrvaneSpec/Tools/SealedPlaces.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
QStringList parts(const char *path)
{
    return QString::fromUtf8(path).split(u'/', Qt::SkipEmptyParts);
}
} // namespace

TEST(SealedPlaces, AtOrInsideAndOnTheWay)
{
    const struct {
        const char *path;
        bool atOrInside;
        bool onTheWay;
    } cases[] = {
        { "Library/Mail/V10", true, false },
        { "LIBRARY/mail", true, false }, // letter case does not matter
        { "Library/Containers/com.apple.Safari/Data", true, false },
        { "Library/Application Support/com.apple.", true, false },
        { "Library", false, true }, // on the way to sealed places
        { "Library/Containers", false, true },
        { "", false, true }, // the home folder itself
        { ".ssh/id", true, false },
        { ".netrc", true, false },
        { ".config/anything/at/all", true, false },
        { ".local/share/keyrings", true, false },
        // The Linux secret stores.
        { ".password-store/bank.gpg", true, false },
        { ".pki/nssdb", true, false },
        { ".mozilla/firefox/profile/logins.json", true, false },
        { ".thunderbird", true, false },
        { ".azure/accessTokens.json", true, false },
        { ".git-credentials", true, false },
        { "Library/Containers/org.example.app", false, false },
        { "Documents/Mail", false, false },
        { ".sshx", false, false }, // whole components only
        { ".git-credentials-old", false, false },
        { "Documents", false, false },
    };
    const sealedPlaces::Table &table = sealedPlaces::shared();
    for (const auto &c : cases) {
        EXPECT_EQ(table.isAtOrInside(parts(c.path)), c.atOrInside) << c.path;
        EXPECT_EQ(table.isOnTheWay(parts(c.path)), c.onTheWay) << c.path;
        EXPECT_EQ(table.touches(parts(c.path)), c.atOrInside || c.onTheWay) << c.path;
    }
}

TEST(SealedPlaces, AServiceExtendsTheSharedTable)
{
    const sealedPlaces::Table own(sealedPlaces::places() + QStringList { "Library/Caches/Google/Studio*" });
    EXPECT_EQ(own.entries().size(), sealedPlaces::places().size() + 1);
    EXPECT_TRUE(own.isAtOrInside(parts("library/caches/google/studio2024/x")));
    EXPECT_TRUE(own.isOnTheWay(parts("Library/Caches/Google")));
    EXPECT_TRUE(own.isAtOrInside(parts(".password-store")));
    EXPECT_FALSE(sealedPlaces::shared().touches(parts("Library/Caches/Google")));
}

TEST(SealedPlaces, WhatIsInTheCloud)
{
    EXPECT_TRUE(sealedPlaces::isInCloud(parts("Library/Mobile Documents/com~apple~CloudDocs")));
    EXPECT_TRUE(sealedPlaces::isInCloud(parts("library/cloudstorage")));
    EXPECT_FALSE(sealedPlaces::isInCloud(parts("Library")));
    EXPECT_FALSE(sealedPlaces::isInCloud(parts("Library/Mobile Docs")));
    EXPECT_FALSE(sealedPlaces::isInCloud(parts("")));
}

TEST(SealedPlaces, TableKeepsTheSystemsOrderAndAddsTheLinuxStores)
{
    const QStringList &places = sealedPlaces::places();
    ASSERT_EQ(places.size(), 34);
    EXPECT_EQ(places.mid(0, 9),
              (QStringList { ".ssh", ".gnupg", ".aws", ".kube", ".docker", ".config", ".local", ".netrc",
                             ".npmrc" }));
    EXPECT_EQ(places[27], QStringLiteral("Library/Application Support/MobileSync"));
}
