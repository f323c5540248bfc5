#include "OrvaneSpec/Tools/WebAddress.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(WebAddress, ReadsWhatPeopleWrite)
{
    const struct {
        const char *text;
        bool answer;
    } cases[] = {
        { "example.com", true },
        { "EXAMPLE.COM", true },
        { "www.example.dev", true },
        { "https://example.dev:8443/a/b?q=1#top", true },
        { "http://ann:secret@example.org", true },
        { "bbc.co.uk", true },
        { "café.de", true },
        { "https://http://example.dev", true },
        { "www.example", true },
        { "example.com:", true }, // an empty port is digits enough
        { "example.dev", false },
        { "ann@example.com", false },
        { "localhost", false },
        { "http://localhost", false },
        { "1.2.3.4", false },
        { "example.c", false },
        { "-example.com", false },
        { "example-.com", false },
        { "example..com", false },
        { "example.com.", false },
        { "example.com:80a", false },
        { " example.com", false },
        { "", false },
        { "https://", false },
        { "ex ample.com", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(webAddress::isWebAddress(QString::fromUtf8(c.text)), c.answer) << c.text;
}
