// The shown form of an address: the user information written into it, a password or a token alone, is
// never shown; the rest stays as stored.
#include "OrvaneCore/ShownAddress.h"

#include <gtest/gtest.h>

TEST(ShownAddress, HidesTheWholeUserInformationWrittenIntoTheAddress)
{
    const std::pair<const char *, const char *> shown[] = {
        { "https://user:secretpass@files.example.org/a/b.zip?x=1",
          "https://••••••@files.example.org/a/b.zip?x=1" },
        { "ftp://me:p%40ss@host:21/file", "ftp://••••••@host:21/file" },
        { "https://me:a@b@host/x", "https://••••••@host/x" }, // the user part ends at the last "@"
        { "https://:only@host", "https://••••••@host" },
        // A token stands where a name does, with no password after it.
        { "https://t0ken0f40characters@git.example.org/me/repo.git",
          "https://••••••@git.example.org/me/repo.git" },
        { "https://user@host/x", "https://••••••@host/x" },
        { "https://user:@host/x", "https://••••••@host/x" },
        { "https://@host/x", "https://@host/x" }, // nothing written there to hide
        { "https://host:8443/a@b:c", "https://host:8443/a@b:c" }, // "@" past the host is the path's
        { "https://host?to=a@b", "https://host?to=a@b" },
        { "https://[::1]:8080/x", "https://[::1]:8080/x" },
        { "mailto:someone:else@example.com", "mailto:someone:else@example.com" },
        { "not an address", "not an address" },
    };
    for (const auto &[address, text] : shown)
        EXPECT_EQ(orvane::shownAddress(QString::fromUtf8(address)).toStdString(), text) << address;
}
