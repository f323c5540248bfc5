// The icon of a process's app over made-up running and installed apps: the order of the look-ups,
// what each cache remembers and when it is asked again, and the limit of the per-process cache.
#include "OrvaneDesign/Icons/ProcessIcon.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// The display name and the program's file name are spelled differently, so the rows for "Text
// Editor" and "gnome-text-editor" each need their own kind of match.
const platform::DesktopApp editor { "org.gnome.TextEditor",
                                    "Text Editor",
                                    "/usr/share/applications/t.desktop",
                                    "/usr/bin/gnome-text-editor",
                                    {} };
const platform::DesktopApp firefox { "firefox-esr", "Firefox ESR",
                                     "/usr/share/applications/firefox-esr.desktop",
                                     "/usr/lib/firefox-esr/firefox-esr", "/usr/lib/firefox-esr" };

// Both callbacks capture this, so the object has to stay in place and outlive each ProcessIcon
// made from it. A change to running is seen by icons already made, and the counters show which
// questions got past the caches.
struct Counted {
    QHash<qint32, platform::DesktopApp> running;
    int runningAsks = 0;
    int installedAsks = 0;

    ProcessIcon icons()
    {
        return ProcessIcon({
            [this](qint32 pid) -> std::optional<platform::DesktopApp> {
                ++runningAsks;
                // value would give a default-made app for a missing id instead of no app; the ask
                // is counted either way.
                if (running.contains(pid))
                    return running.value(pid);
                return std::nullopt;
            },
            [this] {
                ++installedAsks;
                return platform::DesktopAppIndex({ editor, firefox });
            },
        });
    }
};

TEST(ProcessIconTest, LooksUpTheRunningAppThenTheInstalledOnesByNameOrProgram)
{
    Counted apps;
    apps.running = { { 100, firefox }, { 200, editor } };
    ProcessIcon icons = apps.icons();
    // The rows share one ProcessIcon, so their order matters: the last asks for 100 again after
    // the first got firefox-esr for it, and neither that answer nor the app still running there
    // may be given to cc1plus.
    const struct {
        const char *what;
        qint32 pid;
        const char *name;
        std::optional<QString> icon;
    } cases[] = {
        { "the app's own process under its name", 100, "Firefox ESR", "firefox-esr" },
        { "the process runs one app, the name says another", 200, "Firefox ESR", "firefox-esr" },
        { "an installed app's name", 999, "Text Editor", "org.gnome.TextEditor" },
        { "an installed app's program name", 998, "gnome-text-editor", "org.gnome.TextEditor" },
        { "nothing of that name", 100, "cc1plus", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(icons.icon(c.pid, QString::fromUtf8(c.name)), c.icon) << c.what;
    EXPECT_EQ(icons.iconSource(100, "Firefox ESR"), "image://systemicon/app/firefox-esr");
    EXPECT_EQ(icons.iconSource(1, "cc1plus"), "");
}

TEST(ProcessIconTest, RemembersEachAnswerUntilTheNameChanges)
{
    Counted apps;
    apps.running = { { 100, firefox } };
    ProcessIcon icons = apps.icons();
    icons.icon(100, "Firefox ESR");
    icons.icon(100, "Firefox ESR");
    EXPECT_EQ(apps.runningAsks, 1) << "the process's answer is kept";
    apps.running.clear();
    EXPECT_EQ(icons.icon(100, "bash"), std::nullopt) << "a later process under the id, with another name";
    EXPECT_EQ(apps.runningAsks, 2);

    // The calls above may have asked for the installed apps too, so only the difference counts.
    // Ids 7 and 8 run nothing: each name costs one ask at 7 and none at 8, which makes two.
    const int installedAsks = apps.installedAsks;
    icons.icon(7, "Text Editor");
    icons.icon(8, "Text Editor");
    icons.icon(7, "nothing");
    icons.icon(8, "nothing");
    EXPECT_EQ(apps.installedAsks, installedAsks + 2)
        << "names with and without an app are each looked up once";
}

TEST(ProcessIconTest, ThePerProcessCacheIsEmptiedWholePastItsLimit)
{
    Counted apps;
    for (qint32 pid = 1; pid <= ProcessIcon::processCacheLimit + 2; ++pid)
        apps.running.insert(pid, editor);
    ProcessIcon icons = apps.icons();
    for (qint32 pid = 1; pid <= ProcessIcon::processCacheLimit + 1; ++pid)
        icons.icon(pid, "Text Editor");
    // With L as the limit, the loop made L + 1 asks and the first id is still held. Id L + 2 then
    // clears everything and adds one ask, and id 1 has to be asked for again, which gives L + 3.
    icons.icon(1, "Text Editor");
    EXPECT_EQ(apps.runningAsks, ProcessIcon::processCacheLimit + 1) << "512 are held";
    icons.icon(ProcessIcon::processCacheLimit + 2, "Text Editor");
    icons.icon(1, "Text Editor");
    EXPECT_EQ(apps.runningAsks, ProcessIcon::processCacheLimit + 3) << "the 513th empties the cache first";
}

} // namespace
} // namespace orvane::design
