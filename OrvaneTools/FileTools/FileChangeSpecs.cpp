// The descriptions the six file change tools give the agent, and the rename's check that an item
// keeps its kind.
#include "OrvaneCore/Wording.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/Files/HandOver.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

namespace orvane::tools {

namespace {

ToolParameter parameter(const char *name, ParameterRole role, bool isList, const char *phrase)
{
    // The braces fill ToolParameter by position, so a field added or moved in that type shifts the
    // values here. The phrase goes second although it is this function's last argument. The name
    // is read as Latin-1 and the phrase as UTF-8, so only the phrase may hold characters outside
    // Latin-1.
    return { QString::fromLatin1(name), QString::fromUtf8(phrase), role, false, isList, false, {} };
}

// Fixes what the six tools share: the group "files" and Provenance::personal. What differs between
// them, above all the effects, the risk tier and takesOnlyNamedItems, has to be given by each
// spec, while the cues default to none.
ToolSpec fileSpec(const char *name, const char *phrase, const char *title, QList<ToolParameter> parameters,
                  QSet<Effect> effects, RiskTier tier, bool takesOnlyNamedItems, QStringList cues = {})
{
    return ToolSpec(QString::fromLatin1(name), QStringLiteral("files"), QString::fromUtf8(phrase),
                    QString::fromUtf8(title), std::move(parameters), std::move(effects), tier,
                    Provenance::personal, takesOnlyNamedItems, std::move(cues), {}, {}, std::nullopt);
}

// The parameter names are also the keys that transferBatch asks Arguments for, so "paths" and
// "to_folder" have to change in both places together.
ToolSpec moveSpec()
{
    return fileSpec(
        "move_files", "Move files or folders into a folder that already exists.", "Move files",
        { parameter("paths", ParameterRole::existingItem, true,
                    "The items to move, each as a path ending in the item's own name, e.g. "
                    "Downloads/report.pdf"),
          parameter("to_folder", ParameterRole::existingFolder, false,
                    "The folder to move them into, e.g. Documents/Reports. It must already exist") },
        { Effect::writes }, RiskTier::reversibleWrite, true);
}

// Keeps the parameter names of moveSpec, because both calls are read by transferBatch. A copy also
// declares Effect::reads, which a move does not.
ToolSpec copySpec()
{
    return fileSpec(
        "copy_files",
        "Copy files or folders into a folder that already exists, leaving the originals in place.",
        "Copy files",
        { parameter("paths", ParameterRole::existingItem, true,
                    "The items to copy, each as a path ending in the item's own name, e.g. "
                    "Documents/budget.csv"),
          parameter("to_folder", ParameterRole::existingFolder, false,
                    "The folder to put the copies in, e.g. Desktop. It must already exist") },
        { Effect::reads, Effect::writes }, RiskTier::reversibleWrite, true);
}

// The only spec here with RiskTier::destructive, Effect::deletes and a list of cues; the other
// five tools write and are marked reversible.
ToolSpec trashSpec()
{
    return fileSpec(
        "trash_items", "Delete files or folders: they go to the Trash, so the deletion can be undone.",
        "Delete files",
        { parameter("paths", ParameterRole::existingItem, true,
                    "The items to delete, each as a path ending in the item's own name, e.g. "
                    "Downloads/cache1.tmp") },
        { Effect::deletes }, RiskTier::destructive, true,
        { "delet*", "remov*", "trash*", "bin",    "binned", "get rid", "throw*", "eras*",     "discard*",
          "ditch*", "toss*",  "dump*",  "purg*",  "clear*", "wip*",    "clean*", "rm",        "junk",
          "nuke",   "scrap",  "chuck",  "empty*", "lose",   "gone",    "aside",  "uninstall*" });
}

// A folder would become a package: a declared type of the ending is one.
bool namesPackage(const QString &extension)
{
    const std::optional<platform::ContentType> type = platform::ContentType::forExtension(extension);
    // The optional is tested first, since reading through an empty one is undefined. An ending for
    // which no type is found therefore counts as no package.
    return type && type->isDeclared() && type->conformsTo(QStringLiteral("com.apple.package"));
}

} // namespace

// Used in the digests of moves, copies and deletions. One item gives its bare name; three give "3
// items (", the names as nameList joins them, and ")".
QString itemsPhrase(const QList<PathDoor::Item> &items)
{
    if (items.size() == 1)
        return platform::itemName(items.first().path);
    QStringList names;
    for (const PathDoor::Item &item : items)
        names.append(platform::itemName(item.path));
    return groupedNumber(items.size()) + QStringLiteral(" items (") + nameList(names, 6) + u')';
}

// The spec is built while the base class is being initialised, so makeSpec must not touch any
// member of the object.
MakeFolderTool::MakeFolderTool()
    : FileChangeTool(makeSpec())
{
}

// Passes false for takesOnlyNamedItems, as write_text_file does; the four tools whose paths name
// existing items pass true.
ToolSpec MakeFolderTool::makeSpec()
{
    return fileSpec("make_folder", "Create one new folder.", "Make a folder",
                    { parameter("path", ParameterRole::newPath, false,
                                "Where the new folder goes, as a path ending in its new name, e.g. "
                                "Documents/Invoices") },
                    { Effect::writes }, RiskTier::reversibleWrite, false);
}

WriteTextFileTool::WriteTextFileTool()
    : FileChangeTool(makeSpec())
{
}

// The two promises in these phrases are kept by batch: it refuses a path with a missing folder and
// a target that exists. Change the words and the checks together.
ToolSpec WriteTextFileTool::makeSpec()
{
    return fileSpec(
        "write_text_file",
        "Create one new plain-text or Markdown file holding the given text. It never replaces a "
        "file that exists.",
        "Write a text file",
        { parameter("path", ParameterRole::newPath, false,
                    "Where the new file goes, as a path ending in its new name, e.g. Desktop/todo.txt. "
                    "Its folder must already exist"),
          parameter("text", ParameterRole::text, false,
                    "The words to put in the file, exactly as they should read") },
        { Effect::writes }, RiskTier::reversibleWrite, false);
}

// Two rules rest on this set: batch writes only files with these endings, and checkKeepsKind lets
// a file be renamed to one of them. An ending added here widens both. Entries are lower case
// without a dot, so callers lower-case an ending before looking it up.
const QSet<QString> &WriteTextFileTool::plainTextEndings()
{
    // Built once, on first use, and returned by reference, so that begin() and end() taken from
    // two separate calls belong to the same set.
    static const QSet<QString> endings { "txt", "text", "md", "markdown", "csv", "tsv", "json", "log" };
    return endings;
}

MoveFilesTool::MoveFilesTool(CloudFiles cloud)
    : FileChangeTool(moveSpec())
    , m_cloud(std::move(cloud))
{
}

CopyFilesTool::CopyFilesTool(CloudFiles cloud)
    : FileChangeTool(copySpec())
    , m_cloud(std::move(cloud))
{
}

TrashItemsTool::TrashItemsTool(CloudFiles cloud)
    : FileChangeTool(trashSpec())
    , m_cloud(std::move(cloud))
{
}

RenameItemTool::RenameItemTool()
    : FileChangeTool(makeSpec())
{
}

// The new name has the role text, not newPath, so batch itself checks it for a slash and for a
// valid name.
ToolSpec RenameItemTool::makeSpec()
{
    return fileSpec(
        "rename_item", "Give one file or folder a new name. It stays in the same folder.", "Rename",
        { parameter("path", ParameterRole::existingItem, false,
                    "The item to rename, as a path ending in its current name, e.g. Documents/notes.txt"),
          parameter("new_name", ParameterRole::text, false,
                    "The new name only, with its extension and without a folder, e.g. "
                    "meeting-notes.txt") },
        { Effect::writes }, RiskTier::reversibleWrite, true);
}

// Expects the name after batch has completed its ending, not the name as the agent gave it.
// Folders and files follow different rules, and a refusal carries the whole sentence for the
// agent.
Expected<Done, ToolFailure> RenameItemTool::checkKeepsKind(const QString &finalName, const QString &path,
                                                           bool isFolder, bool isLink, const PathDoor &door)
{
    // Both endings are lower-cased, so a change of letter case alone is no change of kind and the
    // lookup in plainTextEndings works.
    const QString newEnding = platform::extensionOf(finalName).toLower();
    const QString oldEnding = platform::extensionOf(platform::itemName(path)).toLower();
    const std::optional<handOver::Risk> verdict = handOver::kindOfName(finalName);
    // A link to a folder skips this branch and is judged by the rules for files below.
    if (isFolder && !isLink) {
        // Any verdict refuses a folder, even if its ending stays the same. Without one, a single
        // reason is enough to pass: no ending, an ending of the same kind as before, or an ending
        // that is no package.
        if (!verdict
            && (newEnding.isEmpty() || handOver::sameKind(newEnding, oldEnding) || !namesPackage(newEnding)))
            return Done {};
        return unexpected(ToolFailure {
            ToolFailure::Kind::refused,
            QStringLiteral("A folder cannot be renamed to ") + finalName + QStringLiteral(": the ending .")
                + newEnding
                + QStringLiteral(
                    " would make it something the computer opens as a program or a package, not as a "
                    "folder. Choose a name without that ending.") });
    }
    // Tested before the verdict is looked at, so a file that already has a risky ending can still
    // get a new name with the same kind of ending.
    if (newEnding.isEmpty() || handOver::sameKind(newEnding, oldEnding))
        return Done {};
    QString reason;
    // An empty optional equals no value, so a name without a verdict fails both comparisons and
    // reaches the last branch.
    if (verdict == handOver::Risk::opensWeb) {
        reason = QStringLiteral("a .") + newEnding
            + QStringLiteral(" file makes a browser go to the web when it is opened");
    } else if (verdict == handOver::Risk::runsCode) {
        reason = QStringLiteral("a .") + newEnding + QStringLiteral(" file is something a double click runs");
    } else {
        // Accepted only once both risks are ruled out. Renaming data.pdf to data.csv, with neither
        // risk found for the new name, ends here: "csv" is in the set, so the rename is allowed.
        if (WriteTextFileTool::plainTextEndings().contains(newEnding)
            || handOver::isUndeclaredEnding(newEnding))
            return Done {};
        reason = QStringLiteral("the ending decides which app opens a file");
    }
    // An item without an ending needs words of its own, or the advice would read "Keep the ending
    // ." with nothing after the dot.
    const QString advice = oldEnding.isEmpty() ? QStringLiteral("Keep the name without an ending")
                                               : QStringLiteral("Keep the ending .") + oldEnding;
    return unexpected(
        ToolFailure { ToolFailure::Kind::refused,
                      QStringLiteral("rename_item keeps the kind of file: ") + door.shownPath(path)
                          + QStringLiteral(" cannot become ") + finalName + QStringLiteral(", because ")
                          + reason + QStringLiteral(". ") + advice
                          + QStringLiteral(", or tell the user they can change it themselves in the "
                                           "file manager.") });
}

} // namespace orvane::tools
