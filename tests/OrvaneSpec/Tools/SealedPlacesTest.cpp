#include "OrvaneSpec/Tools/SealedPlaces.h"

#include "tests/OrvaneSpec/Tools/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
QStringList parts(const char *path)
{
    return QString::fromUtf8(path).split(u'/', Qt::SkipEmptyParts);
}
} // namespace

TEST(SealedPlaces, WhatIsSealed)
{
    const struct {
        const char *path;
        bool sealed;
    } cases[] = {
        { "Library/Mail/V10", true },
        { "LIBRARY/mail", true }, // letter case does not matter
        { "Library/Containers/com.apple.Safari/Data", true },
        { "Library/Application Support/com.apple.", true },
        { "Library", true }, // on the way to sealed places
        { "", true }, // the home folder itself
        { ".ssh/id", true },
        { ".netrc", true },
        { ".config/anything/at/all", true },
        { ".local/share/keyrings", true },
        // The Linux secret stores.
        { ".password-store/bank.gpg", true },
        { ".pki/nssdb", true },
        { ".mozilla/firefox/profile/logins.json", true },
        { ".thunderbird", true },
        { ".azure/accessTokens.json", true },
        { ".git-credentials", true },
        { "Library/Containers/org.example.app", false },
        { "Documents/Mail", false },
        { ".sshx", false }, // whole components only
        { ".git-credentials-old", false },
        { "Documents", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sealedPlaces::isSealed(parts(c.path)), c.sealed) << c.path;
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
