// The shown form of an address: a password written into it is never shown, the rest stays as stored.
#include "OrvaneCore/ShownAddress.h"

#include <gtest/gtest.h>

TEST(ShownAddress, HidesOnlyAPasswordWrittenIntoTheAddress)
{
    const std::pair<const char *, const char *> shown[] = {
        { "https://user:secretpass@files.example.org/a/b.zip?x=1",
          "https://user:••••••@files.example.org/a/b.zip?x=1" },
        { "ftp://me:p%40ss@host:21/file", "ftp://me:••••••@host:21/file" },
        { "https://me:a@b@host/x", "https://me:••••••@host/x" }, // the user part ends at the last "@"
        { "https://:only@host", "https://:••••••@host" },
        { "https://user@host/x", "https://user@host/x" },
        { "https://user:@host/x", "https://user:@host/x" },
        { "https://host:8443/a@b:c", "https://host:8443/a@b:c" }, // "@" past the host is the path's
        { "https://[::1]:8080/x", "https://[::1]:8080/x" },
        { "mailto:someone:else@example.com", "mailto:someone:else@example.com" },
        { "not an address", "not an address" },
    };
    for (const auto &[address, text] : shown)
        EXPECT_EQ(orvane::shownAddress(QString::fromUtf8(address)).toStdString(), text) << address;
}
