// Every tool of the module describes itself exactly as the agent is told: name, domain, phrase, a title
// given rather than made from the phrase, parameters in order with their options, effects as a set, tier,
// output, named items only, cues and the outside source. Also the starting values of the file selector.
#include "OrvaneTools/Apps/AppTools.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/FileTools.h"
#include "OrvaneTools/FileTools/MakeZipTool.h"
#include "OrvaneTools/MacTools/ActTools.h"
#include "OrvaneTools/MacTools/AwakeTools.h"
#include "OrvaneTools/MacTools/BalanceLoadTool.h"
#include "OrvaneTools/MacTools/ChangeSettingTool.h"
#include "OrvaneTools/MacTools/EmptyTrashTool.h"
#include "OrvaneTools/MacTools/MacStatusTool.h"
#include "OrvaneTools/MacTools/QuitIdleAppsTool.h"
#include "OrvaneTools/MacTools/SettingsPaneTool.h"
#include "OrvaneTools/Selection/FileSelector.h"
#include "OrvaneTools/Web/PlaceTools.h"
#include "OrvaneTools/Web/WebTools.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;

namespace {

// Holds each tool's self-description against a hand-written row, so a change of wording, order or
// risk shows up as a named failure. The table pairs the spec a freshly built tool returns with an
// ExpectedSpec, whose parameters are ExpectedParameter rows; expectSpec then compares each pair
// field by field. No tool is run: the test only constructs them and calls spec(), which is why
// empty pointers are enough. Rows are filled by position, so the order of the fields in both
// structs is part of the table's meaning. A second, separate test pins the defaults of
// FileSelector.
struct ExpectedParameter {
    // Borrowed pointer, as are the other const char fields here: the rows pass string literals,
    // which live for the whole program. Text built at run time would have to outlive the table.
    const char *name;
    const char *phrase;
    // Tells apart parameters that look alike by name. "apps" is R::app in quit_apps but R::text in
    // quit_idle_apps, and rename_item takes "path" as an existing item but "new_name" as plain
    // text.
    ParameterRole role;
    // First of three flags set by position after the role. A row ending in `R::app, true` is an
    // optional single value, while `R::app, false, true` is a required list; swapping them still
    // compiles. In find_files all six parameters are optional.
    bool optional = false;
    // True where one parameter takes several values, as "paths" does in make_zip, whose "path" for
    // the archive stays single.
    bool list = false;
    // Set only on the one parameter of each web tool, so those rows read `false, false, true`:
    // required, single, sent out.
    bool leaves = false;
    // Closed choices, compared in order. Being last, it can be reached only by writing out the
    // three flags first, as change_setting, screen_act and power_mac do. The kind parameter of
    // find_files names its kinds in the phrase instead, so its options are expected to be empty.
    QStringList options = {};
};

// One row's expected side. The fields up to parameters are written in every row; cues and source
// have defaults and may be left off the end. None can be skipped in the middle: a web tool without
// cues still writes `{}` for them so that its source lands in the right field.
struct ExpectedSpec {
    const char *name;
    const char *domain;
    // Comes before the phrase here, and both are plain strings, so a row with the two swapped
    // compiles and fails only when it is compared.
    const char *title;
    const char *phrase;
    // A set, so a row may list its effects in whatever order reads best: { reads, writes } equals
    // { writes, reads }.
    QSet<Effect> effects;
    // Stated per tool because it doesn't follow from the effects. With { controls } alone,
    // open_app is reversibleWrite and quit_app is destructive; reveal_in_finder has reads and
    // controls, yet its tier is read.
    RiskTier tier;
    // Where the tool's answer counts as coming from. It isn't tied to the domain: read_file sits
    // among the file tools but is untrusted, since it returns a document's own text, while
    // find_files is personal.
    Provenance output;
    // True for five rows: move_files, copy_files, rename_item, trash_items and make_zip. Taking a
    // list isn't what decides it, as quit_apps takes one and expects false.
    bool namedOnly;
    // In the order the tool declares them; a reordering fails even when the same parameters are
    // all there.
    QList<ExpectedParameter> parameters;
    // Empty unless the row says otherwise, so a tool that gains a cue fails until its row has it
    // too.
    QStringList cues = {};
    // Empty means the tool must name no outside source, which is checked as strictly as a named
    // one. read_page relies on this: its output is web, but its row ends after the parameters and
    // so expects no source.
    std::optional<WebSource> source = {};
};

// Compares one tool with its row. Most checks are EXPECT, so one run shows several differences of
// the same tool; the one ASSERT guards the indexing below it. ASSERT leaves by a plain return, so
// this function has to stay void.
void expectSpec(const ToolSpec &spec, const ExpectedSpec &e)
{
    // Without this a failure would point only at the shared line in this helper, with nothing to
    // tell which of the 32 rows it came from.
    SCOPED_TRACE(e.name);
    // Latin-1 turns each byte into one character, which is right only while names and domains stay
    // plain ASCII. Titles and phrases are read as UTF-8, so those may hold other characters.
    EXPECT_EQ(spec.name, QString::fromLatin1(e.name));
    EXPECT_EQ(spec.domain, QString::fromLatin1(e.domain));
    EXPECT_EQ(spec.title, QString::fromUtf8(e.title));
    // The whole sentence must match. Long phrases are split into adjacent literals that the
    // compiler joins with nothing between them, so the space at each break must be inside the
    // quotes.
    EXPECT_EQ(spec.phrase, QString::fromUtf8(e.phrase));
    EXPECT_EQ(spec.effects, e.effects);
    EXPECT_EQ(spec.tier, e.tier);
    EXPECT_EQ(spec.output, e.output);
    EXPECT_EQ(spec.takesOnlyNamedItems, e.namedOnly);
    // Order and spelling both count, and an asterisk is compared as an ordinary character:
    // "optimi*" must appear in the tool's list exactly so.
    EXPECT_EQ(spec.cues, e.cues);
    // Subjects and exclusions have no field in ExpectedSpec, so each tool in the table is held to
    // having none. A tool that needs one needs a new field there first.
    EXPECT_TRUE(spec.subjects.isEmpty());
    EXPECT_TRUE(spec.exclusions.isEmpty());
    // Two empty optionals are equal, and an empty one never equals a set one, so a source missing
    // on either side fails.
    EXPECT_EQ(spec.source, e.source);
    // Has to stop here on a mismatch: the loop counts by the row, and with two expected parameters
    // but one declared, spec.parameters[1] would read past the end. Only this tool's remaining
    // checks are lost, as the caller goes on to the next row.
    ASSERT_EQ(spec.parameters.size(), e.parameters.size());
    for (qsizetype i = 0; i < e.parameters.size(); ++i) {
        const ToolParameter &p = spec.parameters[i];
        const ExpectedParameter &x = e.parameters[i];
        // Adds the parameter to the tool's trace for one pass of the loop, so a failure names
        // both, such as move_files and to_folder.
        SCOPED_TRACE(x.name);
        EXPECT_EQ(p.name, QString::fromLatin1(x.name));
        EXPECT_EQ(p.phrase, QString::fromUtf8(x.phrase));
        EXPECT_EQ(p.role, x.role);
        EXPECT_EQ(p.isOptional, x.optional);
        EXPECT_EQ(p.isList, x.list);
        EXPECT_EQ(p.leavesDevice, x.leaves);
        // A parameter that takes free text must have an empty list here, so options added to a
        // tool fail until the row lists them.
        EXPECT_EQ(p.options, x.options);
    }
}

using enum Effect;
using R = ParameterRole;

// Kept out of the table for its length; only the trash_items row uses it. It must repeat that
// tool's own list entry by entry, in the same order. "empty*" belongs here, although the row for
// empty_trash expects no cues at all.
const QStringList trashCues { "delet*", "remov*",   "trash*", "bin",   "binned",    "get rid", "throw*",
                              "eras*",  "discard*", "ditch*", "toss*", "dump*",     "purg*",   "clear*",
                              "wip*",   "clean*",   "rm",     "junk",  "nuke",      "scrap",   "chuck",
                              "empty*", "lose",     "gone",   "aside", "uninstall*" };

// Builds the whole table before comparing anything, then walks it twice: once for the fields, once
// to check that no title equals what titleFromPhrase makes of its phrase.
TEST(ToolSpecs, EveryToolDescribesItselfAsTheAgentIsTold)
{
    // Empty on purpose, like the two below: a tool must be able to be constructed and describe
    // itself with nothing behind it. Code in a constructor or in spec() that used the pointer
    // would break this test.
    const auto none = std::shared_ptr<MacWorkspace>();
    const auto control = std::shared_ptr<MacControl>();
    const auto processes = std::shared_ptr<ProcessControl>();
    // Short for the usual output, which 26 of the 32 rows have; read_file and the five web tools
    // spell out theirs.
    const auto P = Provenance::personal;
    // Each spec is held by value, so it outlives the temporary tool it came from. A new row goes
    // under its group's heading, with its expected side in the field order of ExpectedSpec.
    const QList<std::pair<ToolSpec, ExpectedSpec>> table {
        // The app tools.
        { ListRunningAppsTool(none).spec(),
          { "list_running_apps",
            "apps",
            "See which apps are open",
            "List the apps that are open right now.",
            { reads },
            RiskTier::read,
            P,
            false,
            {} } },
        { ListInstalledAppsTool(none).spec(),
          { "list_installed_apps",
            "apps",
            "See which apps are installed",
            "List the apps installed on this computer.",
            { reads },
            RiskTier::read,
            P,
            false,
            {} } },
        { OpenAppTool(none).spec(),
          { "open_app",
            "apps",
            "Open an app",
            "Open an app, or bring it to the front if it is already open.",
            { controls },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "app", "The app's name, e.g. Safari", R::app } } } },
        { QuitAppTool(none).spec(),
          { "quit_app",
            "apps",
            "Quit an app",
            "Quit an app that is open. The app may first ask the user about unsaved changes.",
            { controls },
            RiskTier::destructive,
            P,
            false,
            { { "app", "The name of the open app to quit, e.g. Safari", R::app } } } },
        { QuitAppsTool(none).spec(),
          { "quit_apps",
            "apps",
            "Quit apps",
            "Quit several open apps at once, each the way its own Quit command does. Each app may first ask "
            "the "
            "user about unsaved changes.",
            { controls },
            RiskTier::destructive,
            P,
            false,
            { { "apps", "The open apps to quit, by name, e.g. Safari", R::app, false, true } },
            { "all", "everything", "every" } } },
        { OpenFileWithAppTool(none).spec(),
          { "open_file_with_app",
            "apps",
            "Open a file in an app",
            "Open one file in an app.",
            { reads, controls },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "path", "The file to open, as a path ending in its file name, e.g. Documents/notes.txt",
                R::existingFile },
              { "app",
                "The name of the app to open it in, e.g. Preview. Leave out to use the file's usual app",
                R::app, true } } } },
        // The file tools.
        { MakeFolderTool().spec(),
          { "make_folder",
            "files",
            "Make a folder",
            "Create one new folder.",
            { writes },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "path",
                "Where the new folder goes, as a path ending in its new name, e.g. Documents/Invoices",
                R::newPath } } } },
        { MoveFilesTool().spec(),
          { "move_files",
            "files",
            "Move files",
            "Move files or folders into a folder that already exists.",
            { writes },
            RiskTier::reversibleWrite,
            P,
            true,
            { { "paths",
                "The items to move, each as a path ending in the item's own name, e.g. Downloads/report.pdf",
                R::existingItem, false, true },
              { "to_folder", "The folder to move them into, e.g. Documents/Reports. It must already exist",
                R::existingFolder } } } },
        { CopyFilesTool().spec(),
          { "copy_files",
            "files",
            "Copy files",
            "Copy files or folders into a folder that already exists, leaving the originals in place.",
            { reads, writes },
            RiskTier::reversibleWrite,
            P,
            true,
            { { "paths",
                "The items to copy, each as a path ending in the item's own name, e.g. Documents/budget.csv",
                R::existingItem, false, true },
              { "to_folder", "The folder to put the copies in, e.g. Desktop. It must already exist",
                R::existingFolder } } } },
        { RenameItemTool().spec(),
          { "rename_item",
            "files",
            "Rename",
            "Give one file or folder a new name. It stays in the same folder.",
            { writes },
            RiskTier::reversibleWrite,
            P,
            true,
            { { "path", "The item to rename, as a path ending in its current name, e.g. Documents/notes.txt",
                R::existingItem },
              { "new_name",
                "The new name only, with its extension and without a folder, e.g. meeting-notes.txt",
                R::text } } } },
        { TrashItemsTool().spec(),
          { "trash_items",
            "files",
            "Delete files",
            "Delete files or folders: they go to the Trash, so the deletion can be undone.",
            { deletes },
            RiskTier::destructive,
            P,
            true,
            { { "paths",
                "The items to delete, each as a path ending in the item's own name, e.g. "
                "Downloads/cache1.tmp",
                R::existingItem, false, true } },
            trashCues } },
        { WriteTextFileTool().spec(),
          { "write_text_file",
            "files",
            "Write a text file",
            "Create one new plain-text or Markdown file holding the given text. It never replaces a file "
            "that exists.",
            { writes },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "path",
                "Where the new file goes, as a path ending in its new name, e.g. Desktop/todo.txt. Its "
                "folder must "
                "already exist",
                R::newPath },
              { "text", "The words to put in the file, exactly as they should read", R::text } } } },
        { FindFilesTool().spec(),
          { "find_files",
            "files",
            "Find files",
            "Find files and folders by words in their name or text, by kind, by date or by size.",
            { reads },
            RiskTier::read,
            P,
            false,
            { { "words", "Words to look for in file names and inside documents, e.g. Q3 revenue", R::query,
                true },
              { "kind",
                "Kind of item: pdf, image, video, audio, document, spreadsheet, presentation, text, archive, "
                "installer, screenshot, app, folder; or a file extension such as csv",
                R::text, true },
              { "folder",
                "Folder to search, with its subfolders, e.g. Downloads. Leave out to search every allowed "
                "folder",
                R::existingFolder, true },
              { "top_level_only",
                "true to look only at what is directly inside the folder, not in its subfolders", R::flag,
                true },
              { "changed", "When it was last changed or opened, e.g. today, last 7 days, older than 90 days",
                R::text, true },
              { "larger_than_mb", "Smallest size to include, in megabytes, e.g. 100", R::number, true } } } },
        { ListFolderTool().spec(),
          { "list_folder",
            "files",
            "Look in a folder",
            "List what is directly inside one folder, with sizes and dates.",
            { reads },
            RiskTier::read,
            P,
            false,
            { { "folder", "The folder to list, e.g. Downloads or Documents/Projects",
                R::existingFolder } } } },
        { ReadFileTool().spec(),
          { "read_file",
            "files",
            "Read a document",
            "Read the text inside one document: plain text, Markdown, RTF, Word or PDF.",
            { reads },
            RiskTier::read,
            Provenance::untrusted,
            false,
            { { "path", "The document to read, as a path ending in its file name, e.g. Documents/notes.txt",
                R::existingFile } } } },
        { RevealInFinderTool(none).spec(),
          { "reveal_in_finder",
            "files",
            "Show in File Manager",
            "Show one file or folder in a file manager window.",
            { reads, controls },
            RiskTier::read,
            P,
            false,
            { { "path", "The item to show, as a path ending in its name, e.g. Documents/notes.txt",
                R::existingItem } } } },
        { MakeZipTool().spec(),
          { "make_zip",
            "files",
            "Make a ZIP",
            "Make a ZIP archive of a folder or of files, as the file manager's Compress does. The items stay "
            "as they "
            "are.",
            { writes },
            RiskTier::reversibleWrite,
            P,
            true,
            { { "paths",
                "The folder or the files to zip, each as a path ending in its own name, e.g. "
                "Desktop/Tidewick Handover",
                R::existingItem, false, true },
              { "path",
                "Where the archive goes, as a path ending in its name, e.g. Desktop/Tidewick Handover.zip",
                R::newPath } },
            { "zip", "compress" } } },
        // The Mac tools.
        { BalanceLoadTool(processes, LoadTiming {}).spec(),
          { "balance_load",
            "system",
            "Balance the load",
            "Balance the load: for a slow computer, speed it up, free up memory. Moves heavy background work "
            "onto "
            "the "
            "efficiency cores, read back.",
            { controls },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "move", "True to move heavy background work, false only to measure", R::flag, true } },
            { "balance", "speed up", "faster", "slow", "optimi*", "load" } } },
        { QuitIdleAppsTool(processes).spec(),
          { "quit_idle_apps",
            "system",
            "Quit apps you aren't using",
            "Quit apps the user has not used for a while that hold a lot of memory, each the way its own "
            "Quit "
            "command does. Asks first.",
            { controls },
            RiskTier::destructive,
            P,
            false,
            { { "apps", "The apps to quit, as this run listed them", R::text, false, true } },
            { "memory", "ram", "not using", "unused", "idle", "balance", "speed up", "faster", "slow",
              "optimi*" } } },
        { ChangeSettingTool(control, std::chrono::seconds(3)).spec(),
          { "change_setting",
            "system",
            "Change a setting",
            "Change one of this computer's settings to a value, and read it back from the system: appearance "
            "(Dark or "
            "Light Mode), volume, mute, Wi-Fi, wallpaper, the Dock, the file manager's views, screenshots.",
            { controls },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "setting",
                "Which setting",
                R::text,
                false,
                false,
                false,
                { "appearance", "volume", "muted", "wifi", "wallpaper", "dockHides", "dockSize",
                  "dockMagnifies", "dockPosition", "hiddenFiles", "fileExtensions", "pathBar", "statusBar",
                  "screenshotFolder", "screenshotFormat", "defaultBrowser" } },
              { "value",
                "What it becomes: true or false, a number, +10 or -10 from now, a word, a file's path or an "
                "app's name",
                R::text } } } },
        { KeepAwakeTool(control).spec(),
          { "keep_awake",
            "system",
            "Keep this computer awake",
            "Keep this computer from sleeping, for so many minutes, until a download finishes, or until it "
            "is let "
            "sleep.",
            { controls },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "minutes", "For how many minutes; left out, until the person lets it sleep", R::number,
                true },
              { "display", "Keep the displays on too", R::flag, true },
              { "download", "A download in progress, by its path: end when it is done", R::text, true } } } },
        { LetMacSleepTool(control).spec(),
          { "let_mac_sleep",
            "system",
            "Let this computer sleep",
            "Stop keeping this computer awake, so it sleeps as it usually would.",
            { controls },
            RiskTier::reversibleWrite,
            P,
            false,
            {} } },
        { ScreenActTool(control).spec(),
          { "screen_act",
            "system",
            "Lock or sleep the screen",
            "Put the displays to sleep, lock the screen, or start the screen saver.",
            { controls },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "act",
                "What to do",
                R::text,
                false,
                false,
                false,
                { "sleepDisplays", "lockScreen", "startScreenSaver" } } } } },
        { PowerMacTool(control).spec(),
          { "power_mac",
            "system",
            "Sleep, restart or shut down",
            "Put this computer to sleep, restart it, shut it down, or log out.",
            { controls },
            RiskTier::destructive,
            P,
            false,
            { { "act",
                "What to do",
                R::text,
                false,
                false,
                false,
                { "sleep", "restart", "shutDown", "logOut" } } } } },
        { EmptyTrashTool(control).spec(),
          { "empty_trash",
            "system",
            "Empty the Trash",
            "Empty the Trash for good, only when the person asks to empty the Trash.",
            { deletes },
            RiskTier::destructive,
            P,
            false,
            {} } },
        { MacStatusTool().spec(),
          { "mac_status",
            "system",
            "Check this computer",
            "Report this computer's CPU, memory, disk space, battery, heat, network and busiest apps right "
            "now.",
            { reads },
            RiskTier::read,
            P,
            false,
            {} } },
        { OpenSettingsPaneTool(none).spec(),
          { "open_settings_pane",
            "system",
            "Open Settings",
            "Open the desktop's Settings at one pane, for the user to change the setting there.",
            { controls },
            RiskTier::reversibleWrite,
            P,
            false,
            { { "pane", "The pane's name, e.g. Wi-Fi, Bluetooth, Displays, Sound, Battery or Privacy",
                R::text } } } },
        // The web tools: one parameter each, sent out of the computer.
        { WeatherTool().spec(),
          { "get_weather",
            "web",
            "Check the weather",
            "Get the weather now and for the coming week at a place the user named, from the weather "
            "service.",
            { reads, network },
            RiskTier::read,
            Provenance::web,
            false,
            { { "place", "The place the weather is for, in the user's own words", R::query, false, false,
                true } },
            {},
            WebSource::weather } },
        { PlacesTool(6).spec(),
          { "find_places",
            "web",
            "Search the map",
            "Find places, shops, restaurants and addresses on the map service with the user's own words.",
            { reads, network },
            RiskTier::read,
            Provenance::web,
            false,
            { { "query", "What to look for and where, taken only from what the user typed", R::query, false,
                false, true } },
            {},
            WebSource::places } },
        { LookUpTool(3).spec(),
          { "look_up",
            "web",
            "Search Wikipedia",
            "Look up a person, place, thing, idea or word on Wikipedia and Wikidata, with the user's own "
            "words.",
            { reads, network },
            RiskTier::read,
            Provenance::web,
            false,
            { { "topic", "What to look up, taken only from what the user typed", R::query, false, false,
                true } },
            {},
            WebSource::facts } },
        { WebSearchTool(6).spec(),
          { "web_search",
            "web",
            "Search the web",
            "Search the open web with the user's own words: news, prices, reviews, releases, anything "
            "current.",
            { reads, network },
            RiskTier::read,
            Provenance::web,
            false,
            { { "query", "The search words, taken only from what the user typed", R::query, false, false,
                true } },
            {},
            WebSource::openWeb } },
        { ReadPageTool(100'000).spec(),
          { "read_page",
            "web",
            "Read a web page",
            "Read the text of one web page: one whose address the user gave, or one a web search just "
            "returned.",
            { reads, network },
            RiskTier::read,
            Provenance::web,
            false,
            { { "url", "The web address of the page, copied exactly", R::url, false, false, true } } } },
    };
    // Catches a row dropped or added by accident: 6 + 11 + 10 + 5 = 32. Adding a tool means adding
    // its row and raising both this number and its group's count. As an EXPECT, a wrong count
    // doesn't keep the rows from being compared.
    EXPECT_EQ(table.size(), 32); // six app tools, eleven file tools, ten Mac tools, five web tools
    // Bound by reference, so the specs with their lists and sets aren't copied on each pass.
    for (const auto &[spec, expected] : table)
        expectSpec(spec, expected);

    // The titles are given: none is the one the phrase would make.
    for (const auto &[spec, expected] : table)
        EXPECT_NE(spec.title, ToolSpec::titleFromPhrase(spec.phrase)) << expected.name;
}

// Pins the defaults a caller gets without setting anything, so changing one has to be a deliberate
// edit in two places.
TEST(ToolSpecs, TheFileSelectorStartsWithItsLimits)
{
    // Nothing is assigned after construction, and const keeps it so; what is read below can only
    // be the starting values.
    const FileSelector selector;
    EXPECT_EQ(selector.limit, 20'000);
    // Exact comparison is fine here, because 8.0 has an exact binary form; a default such as 0.1
    // would need more care over its type.
    EXPECT_EQ(selector.textTimeLimit, 8.0);
    EXPECT_EQ(selector.largestCompared, 1'000'000'000);
    // The same figure as selector.limit, but a field of its own inside cloud. Both are checked, so
    // changing one doesn't pass unnoticed because the other still holds 20'000.
    EXPECT_EQ(selector.cloud.walkLimit, 20'000);
}

} // namespace
