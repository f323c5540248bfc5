// What a link file points at: an internet shortcut, a web location and a desktop entry of Type=Link, read
// from their bytes; a desktop entry of another type points at nothing.
#include "Platform/LinkFiles.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

TEST(LinkFilesTest, TheAddressOfEachKindOfLinkFile)
{
    const char *const webloc = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>URL</key><string>https://bob:pw@example.org/x</string></dict></plist>)";
    const struct {
        const char *name;
        const char *bytes;
        LinkContents contents;
    } cases[] = {
        { "Site.url",
          "[InternetShortcut]\r\nURL=https://bob:pw@example.org/x\r\n",
          { true, "https://bob:pw@example.org/x" } },
        { "SITE.URL",
          "[DEFAULT]\nBASEURL=https://a.example/\n[InternetShortcut]\nURL=https://b.example/\n",
          { true, "https://b.example/" } },
        { "Broken.url", "URL=https://example.org/", { true, "" } }, // no group: points at nothing
        { "Site.webloc", webloc, { true, "https://bob:pw@example.org/x" } },
        { "Junk.webloc", "not a property list", { true, "" } },
        { "Site.desktop",
          "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/a\\sb\n",
          { true, "https://example.org/a b" } },
        { "Editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\nURL=https://x/\n",
          { false, "" } },
        { "Loose.desktop", "Type=Link\nURL=https://example.org/\n", { false, "" } },
        { "notes.txt", "[InternetShortcut]\nURL=https://example.org/\n", { false, "" } },
    };
    for (const auto &c : cases) {
        const LinkFile kind = linkFileOf(QString::fromUtf8(c.name));
        EXPECT_EQ(kind == LinkFile::none, QByteArrayView(c.name).endsWith(".txt")) << c.name;
        EXPECT_EQ(linkContents(kind, QByteArrayView(c.bytes)), c.contents) << c.name;
    }
}

} // namespace
} // namespace orvane::platform
