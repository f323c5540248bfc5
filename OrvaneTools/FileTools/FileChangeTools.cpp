// The bodies of the six file change tools: each checks its call and builds its steps.
#include "OrvaneTools/FileTools/FileChangeTools.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/FileNames.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;
// Each body returns early with the failure of the first check that did not pass, so a FileBatch
// comes back only when the whole call is acceptable. The steps in it are descriptions of work; the
// bodies here write, move and delete nothing themselves.
template <typename T> using Result = Expected<T, ToolFailure>;

// Counts what a reader sees as characters, not UTF-16 units: an "e" followed by a combining accent
// has size 2 but counts as 1. The length limit and the digest of write_text_file both use this
// number.
qsizetype characterCount(const QString &text)
{
    // The finder starts at position 0, so for "ab" toNextBoundary gives 1, then 2, then -1: a
    // count of 2. An empty text gives -1 at once and counts 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// A refusal of a batch that named two or more paths says that nothing changed.
ToolFailure batchNote(ToolFailure failure, const QStringList &paths)
{
    // Counts the paths as the call gave them, so that the note also fits failures met before any
    // item was found. The note starts with a space because it follows a finished sentence.
    if (paths.size() >= 2)
        failure.message += QStringLiteral(" Nothing was changed.");
    return failure;
}

// The checked call of move_files and copy_files, which differ in their words and one check.
struct Transfer {
    const char *participle; // for protected folders
    const char *gerund; // for items not on this computer
    const char *verb; // for a folder put into itself
    // Opens the sentence for a step still to be done. It ends in a space since the item's name is
    // joined straight to it: "Move " and "a.txt" give "Move a.txt".
    const char *will;
    // The same for a step that is done; it also opens the digest of the batch.
    const char *did;
    Change::Kind kind;
    // Chooses between the Move and the Copy action, turns on the check for items already in the
    // folder, and decides how the digest ends.
    bool isMove;
};

// Checks the arguments, then the destination, then the items, then the target paths, and builds
// the steps last. The first failure refuses the whole batch, so no part of a call is accepted
// without the rest.
Result<FileBatch> transferBatch(const Transfer &words, const ToolSpec &spec, const CloudFiles &cloud,
                                const ToolCall &call, const ToolContext &context)
{
    const PathDoor door(context.scope);
    const auto arguments = Arguments::make(call, spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto paths = arguments->textList(QStringLiteral("paths"));
    if (!paths)
        return unexpected(paths.error());
    const auto toFolder = arguments->requiredText(QStringLiteral("to_folder"));
    if (!toFolder)
        return unexpected(toFolder.error());
    const auto destination = door.existingItem(*toFolder, PathDoor::Want::folder);
    if (!destination)
        return unexpected(batchNote(destination.error(), *paths));
    // Links on the way are resolved because the folder is compared as text with the parents of the
    // items below. If it cannot be resolved, the path stays as the door gave it.
    const QString folder = platform::realPath(destination->path).value_or(destination->path);
    const QString shownFolder = door.shownPath(folder);
    const auto items = FileSteps::sources(*paths, door, QString::fromLatin1(words.participle), cloud,
                                          QString::fromLatin1(words.gerund));
    if (!items)
        return unexpected(batchNote(items.error(), *paths));
    // Only a move is refused here; a copy into the item's own folder goes on to
    // FileSteps::targets.
    if (words.isMove) {
        for (const PathDoor::Item &item : *items) {
            // Moving Documents/a.txt to Documents meets this: its parent is the destination. One
            // such item refuses the batch, even when the others could be moved, and the message
            // tells the agent which one to leave out.
            if (platform::parentPath(item.path) == folder)
                return unexpected(batchNote(
                    ToolFailure {
                        Kind::precondition,
                        platform::itemName(item.path) + QStringLiteral(" is already in ") + shownFolder
                            + QStringLiteral(", so there is nothing to move for it. Leave it out.") },
                    *paths));
        }
    }
    const auto targets = FileSteps::targets(*items, folder, door, QString::fromLatin1(words.verb));
    if (!targets)
        return unexpected(batchNote(targets.error(), *paths));
    FileBatch batch;
    // Walks items and targets by one index: the target at a position belongs to the item at the
    // same position, so neither list may be filtered or sorted in between.
    for (qsizetype index = 0; index < items->size(); ++index) {
        const PathDoor::Item &item = (*items)[index];
        const QString name = platform::itemName(item.path);
        const QString to = (*targets)[index];
        FileStep step;
        // Move and Copy are different types, so both sides are wrapped in FileStep::Action to give
        // the conditional expression one type.
        step.action = words.isMove ? FileStep::Action(FileStep::Move { item.path, to })
                                   : FileStep::Action(FileStep::Copy { item.path, to });
        step.kind = words.kind;
        step.will = QString::fromLatin1(words.will) + name + QStringLiteral(" to ") + shownFolder;
        step.did = QString::fromLatin1(words.did) + name + QStringLiteral(" to ") + shownFolder;
        step.bytes = FileSteps::byteCount(item.path, item.isFolder, item.isLink);
        batch.steps.append(step);
    }
    // The digest speaks of all items at once, while each step names its own. For two copied items
    // it starts "Copied 2 items (" and ends with the note on the originals.
    batch.digest = QString::fromLatin1(words.did) + itemsPhrase(*items) + QStringLiteral(" to ") + shownFolder
        + (words.isMove ? QStringLiteral(".") : QStringLiteral(". The originals are unchanged."));
    return batch;
}

// What trash_items says of a folder, and the bytes of its plain files; refused when part of it cannot
// be read, since the count would then be a guess. The folder is walked from its allowed folder through
// open folders: by its path, with the home or a folder on its way swapped meanwhile, the walk would count
// a folder elsewhere, or say of the person's folder that it could not be read.
using Phrase = std::pair<QString, std::optional<quint64>>;
// The outcomes are told apart in a fixed order: path changed, unreadable, too many items, empty,
// counted. An empty optional in the result means that the bytes are not known, which differs from
// the 0 of an empty folder.
Result<Phrase> folderPhrase(const QString &path, const PathDoor &door)
{
    const QString name = platform::itemName(path);
    const auto opened = door.openAllowed(path);
    // A path that changed meanwhile gets its own refusal at once. Other failures to open go on and
    // are reported like trouble met during the walk.
    if (!opened && opened.error().changed)
        return unexpected(door.changedRefusal(path));
    qsizetype count = 0;
    quint64 bytes = 0;
    std::optional<platform::TreeTrouble> unreadable;
    // Puts a failed open into the same form as trouble inside the folder, so that one refusal
    // below serves both.
    if (!opened)
        unreadable = platform::TreeTrouble { {}, opened.error().error };
    // The walk starts only if the folder was opened, as && stops at a false left side. A true
    // result means that the callback stopped the walk at the limit.
    const bool tooMany = opened
        && platform::walkFolder((*opened)->descriptor(),
                                [&](const QByteArray &, const struct stat &facts, int, const QByteArray &) {
                                    // The entry is counted before the comparison, so a folder with
                                    // exactly countedEntries items is still counted in full and
                                    // the next entry stops the walk.
                                    if (++count > TrashItemsTool::countedEntries)
                                        return platform::WalkStep::stop;
                                    // Folders, links and special files add no bytes, though they
                                    // do count as items. The test for a size above 0 keeps a
                                    // negative value from becoming a huge unsigned one.
                                    if (S_ISREG(facts.st_mode) && facts.st_size > 0)
                                        bytes += quint64(facts.st_size);
                                    // Goes down into subfolders, so the count covers everything
                                    // below the folder and not just its top level.
                                    return platform::WalkStep::into;
                                },
                                &unreadable);
    // Once the limit is passed, an unreadable part no longer matters: the phrase then claims only
    // "more than" a number, which is already certain.
    if (unreadable && !tooMany)
        return unexpected(unreadableFailure(door.shownPath(path), *unreadable,
                                            QStringLiteral("it was not moved to the Trash: what it holds "
                                                           "could not be counted.")));
    // No bytes are given here, because the sum stopped partway along with the walk.
    if (tooMany)
        return Phrase { QStringLiteral("the folder ") + name + QStringLiteral(" and the more than ")
                            + groupedNumber(TrashItemsTool::countedEntries) + QStringLiteral(" items in it"),
                        std::nullopt };
    if (count == 0)
        return Phrase { QStringLiteral("the empty folder ") + name, 0 };
    return Phrase { QStringLiteral("the folder ") + name + QStringLiteral(" and the ")
                        + plural(count, "item", "items") + QStringLiteral(" in it"),
                    bytes };
}

// The open folder holds an item named `name` other than the one named `own`: on a file system that
// takes two spellings for one name (letter case), the new name may find the item itself, which is no
// other item; a second hard link of a file under the new name is one.
bool isTakenBesides(const platform::Folder &folder, const QByteArray &name, const QByteArray &own)
{
    // Links are not followed, so a link under the new name counts as an item there, even when it
    // leads nowhere.
    struct stat taken { };
    if (::fstatat(folder.descriptor(), name.constData(), &taken, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    struct stat itself { };
    // Renaming Notes.txt to notes.txt where case is ignored finds one file by both names: same
    // identity, one link, so the name is free to use. With two links the new name may be a
    // separate entry, so it counts as taken. Folders are exempt from the link test, since their
    // link count can exceed 1 without a second name.
    const bool isItself = ::fstatat(folder.descriptor(), own.constData(), &itself, AT_SYMLINK_NOFOLLOW) == 0
        && platform::identityOf(taken) == platform::identityOf(itself)
        && (S_ISDIR(taken.st_mode) || taken.st_nlink == 1);
    return !isItself;
}

} // namespace

// placeForNew answers with either the item that is already there or an existing folder and the
// names missing below it. The first ends the call; the second becomes one step for each missing
// folder.
Result<FileBatch> MakeFolderTool::batch(const ToolCall &call, const ToolContext &context) const
{
    const PathDoor door(context.scope);
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto path = arguments->requiredText(QStringLiteral("path"));
    if (!path)
        return unexpected(path.error());
    const auto place = door.placeForNew(*path);
    if (!place)
        return unexpected(place.error());
    if (const auto *item = std::get_if<PathDoor::Item>(&*place)) {
        // The folder asked for is there already, so this is a success with no steps and a digest
        // that says so, not a failure.
        if (item->isFolder)
            return FileBatch {
                {}, door.shownPath(item->path) + QStringLiteral(" already exists, so nothing was created.")
            };
        return unexpected(
            ToolFailure { Kind::precondition,
                          door.shownPath(item->path)
                              + QStringLiteral(" already exists and is a file, so a folder cannot take "
                                               "that name. Choose another name.") });
    }
    const auto &missing = std::get<PathDoor::NewPlace>(*place);
    FileBatch batch;
    // Grows by one name each round, so that a parent comes before its child. With Documents
    // existing and Invoices and 2024 missing, the steps make Documents/Invoices first and
    // Documents/Invoices/2024 second; the reverse order would have no folder to create the inner
    // one in.
    QString current = missing.folder;
    for (const QString &name : missing.names) {
        current = platform::joinPath(current, name);
        const QString shown = door.shownPath(current);
        batch.steps.append({ FileStep::MakeFolder { current }, Change::Kind::created,
                             QStringLiteral("Create the folder ") + shown,
                             QStringLiteral("Created the folder ") + shown, std::nullopt });
    }
    // After the loop, current is the innermost folder, the one the call asked for.
    batch.digest = QStringLiteral("Created the folder ") + door.shownPath(current);
    // Counts only the parents that were made on the way: two steps mean one folder above.
    if (batch.steps.size() > 1)
        batch.digest += QStringLiteral(" and the ") + plural(batch.steps.size() - 1, "folder", "folders")
            + QStringLiteral(" above it");
    batch.digest += u'.';
    return batch;
}

// Settles the file's final name first, then checks the text, and looks last at whether the folder
// exists and the name is free. The order decides which problem the agent hears of when a call has
// several.
Result<FileBatch> WriteTextFileTool::batch(const ToolCall &call, const ToolContext &context) const
{
    const PathDoor door(context.scope);
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto path = arguments->requiredText(QStringLiteral("path"));
    if (!path)
        return unexpected(path.error());
    // Tested on the path as given, where the slash still shows that a folder was meant. The
    // example in the message is made from it: "Desktop/" gives "Desktop/notes.txt".
    if (path->endsWith(u'/'))
        return unexpected(
            ToolFailure { Kind::invalid,
                          *path
                              + QStringLiteral(" names a folder. Give the path of the new file, ending "
                                               "in its name, e.g. ")
                              + *path + QStringLiteral("notes.txt.") });
    const auto place = door.placeForNew(*path);
    if (!place)
        return unexpected(place.error());
    PathDoor::NewPlace missing;
    if (const auto *item = std::get_if<PathDoor::Item>(&*place)) {
        const QString shown = door.shownPath(item->path);
        if (item->isFolder)
            return unexpected(
                ToolFailure { Kind::invalid,
                              shown
                                  + QStringLiteral(" is a folder. Give the path of the new file, ending "
                                                   "in its name, e.g. ")
                                  + shown + QStringLiteral("/notes.txt.") });
        if (!platform::extensionOf(platform::itemName(item->path)).isEmpty())
            return unexpected(
                ToolFailure { Kind::precondition,
                              shown
                                  + QStringLiteral(" already exists. Orvane never replaces or changes an "
                                                   "existing file. Choose another name, or tell the "
                                                   "user.") });
        // A file without an ending: the new one goes beside it, with ".txt".
        missing = { platform::parentPath(item->path), { platform::itemName(item->path) } };
    } else {
        missing = std::get<PathDoor::NewPlace>(*place);
    }
    // The last missing name is the file itself; names before it are folders that do not exist. The
    // list has to hold at least one name.
    QString name = missing.names.last();
    if (platform::extensionOf(name).isEmpty())
        name += QStringLiteral(".txt");
    const QString ending = platform::extensionOf(name).toLower();
    if (!plainTextEndings().contains(ending)) {
        // A QSet has no fixed order, so the endings are sorted to give the message the same
        // wording each time.
        QStringList sorted(plainTextEndings().begin(), plainTextEndings().end());
        std::sort(sorted.begin(), sorted.end());
        for (QString &each : sorted)
            each.prepend(u'.');
        return unexpected(ToolFailure {
            Kind::invalid,
            QStringLiteral("write_text_file creates plain-text files only (")
                + sorted.join(QStringLiteral(", ")) + QStringLiteral("), and .") + ending
                + QStringLiteral(" is not one. Use one of those endings, or tell the user that kind of "
                                 "file cannot be written.") });
    }
    const auto text = arguments->requiredText(QStringLiteral("text"));
    if (!text)
        return unexpected(text.error());
    // Counted before the line end is added below, so the limit and the digest speak of the given
    // text alone.
    const qsizetype characters = characterCount(*text);
    if (characters > maxCharacters)
        return unexpected(
            ToolFailure { Kind::invalid,
                          QStringLiteral("The text is ") + groupedNumber(characters)
                              + QStringLiteral(" characters long. write_text_file writes at most ")
                              + groupedNumber(maxCharacters) + u'.' });
    if (missing.names.size() > 1) {
        QString message
            = QStringLiteral("The folder ")
            + door.shownPath(platform::joinPath(missing.folder, missing.names.first()))
            + QStringLiteral(
                  " does not exist. Create it first with make_folder, or put the file in a folder that "
                  "exists.");
        // The note is added only when there is one, so the message never ends in a stray space.
        if (const QString holds = door.folderNote(missing.folder); !holds.isEmpty())
            message += u' ' + holds;
        return unexpected(ToolFailure { Kind::precondition, message });
    }
    const QString target = platform::joinPath(missing.folder, name);
    // placeForNew looked up the name as it was given. With ".txt" added it is a different name,
    // which may be taken, so the final target is looked up again.
    if (platform::itemExists(target))
        return unexpected(
            ToolFailure { Kind::precondition,
                          door.shownPath(resolveUnlessLink(target))
                              + QStringLiteral(" already exists. Orvane never replaces or changes an "
                                               "existing file. Choose another name, or tell the user.") });
    const QString shown = door.shownPath(target);
    FileBatch batch;
    // The text is stored as UTF-8 with one line end added, whatever the text itself ends with.
    batch.steps.append({ FileStep::Write { target, text->toUtf8() + '\n' }, Change::Kind::created,
                         QStringLiteral("Create the file ") + shown,
                         QStringLiteral("Created the file ") + shown, std::nullopt });
    batch.digest = QStringLiteral("Created ") + shown + QStringLiteral(" with ")
        + plural(characters, "character", "characters") + QStringLiteral(" of text.");
    return batch;
}

Result<FileBatch> MoveFilesTool::batch(const ToolCall &call, const ToolContext &context) const
{
    // The values follow the field order of Transfer, and several neighbours are plain strings, so
    // the compiler would not notice two of them swapped.
    static const Transfer words { "moved", "Moving", "moved", "Move ", "Moved ", Change::Kind::moved, true };
    return transferBatch(words, m_spec, m_cloud, call, context);
}

Result<FileBatch> CopyFilesTool::batch(const ToolCall &call, const ToolContext &context) const
{
    // The first words differ from the verb on purpose of the sentence: the participle goes to the
    // check on the sources, the verb to the check on the targets.
    static const Transfer words { "copied as a whole",  "Copying", "copied", "Copy ", "Copied ",
                                  Change::Kind::copied, false };
    return transferBatch(words, m_spec, m_cloud, call, context);
}

// Finds the item and checks that it may be renamed, completes the new name, checks its kind, and
// only then looks whether it is free. The later checks need the completed name, since that is the
// one the item would get.
Result<FileBatch> RenameItemTool::batch(const ToolCall &call, const ToolContext &context) const
{
    const PathDoor door(context.scope);
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto path = arguments->requiredText(QStringLiteral("path"));
    if (!path)
        return unexpected(path.error());
    const auto item = door.existingItem(*path, PathDoor::Want::fileOrFolder);
    if (!item)
        return unexpected(item.error());
    if (const auto allowed = door.refuseProtected(*item, QStringLiteral("renamed")); !allowed)
        return unexpected(allowed.error());
    const auto given = arguments->requiredText(QStringLiteral("new_name"));
    if (!given)
        return unexpected(given.error());
    const QString &newName = *given;
    // Tested before checkName, so that a path given as a name gets a message pointing to
    // move_files.
    if (newName.contains(u'/'))
        return unexpected(
            ToolFailure { Kind::invalid,
                          QStringLiteral("new_name must be a name only, without a folder: \"") + newName
                              + QStringLiteral("\" has a / in it. To put the item in another folder, "
                                               "use move_files.") });
    if (const auto named = PathDoor::checkName(newName); !named)
        return unexpected(named.error());
    const QString current = platform::itemName(item->path);
    const QString currentEnding = platform::extensionOf(current);
    // A file keeps its ending when the new name has none: notes.txt with "meeting" becomes
    // "meeting.txt", while "meeting.md" stays as given. Names for folders, and for items without
    // an ending, are taken as they are.
    const QString finalName
        = item->isFolder || currentEnding.isEmpty() || !platform::extensionOf(newName).isEmpty()
        ? newName
        : newName + u'.' + currentEnding;
    const QString shown = door.shownPath(item->path);
    // Compared after the ending is added, so "notes" given for notes.txt is caught too. The
    // comparison minds letter case, so Notes.txt to notes.txt passes on as a real rename.
    if (finalName == current)
        return unexpected(ToolFailure { Kind::precondition,
                                        shown + QStringLiteral(" already has the name ") + finalName
                                            + QStringLiteral(". Nothing to rename.") });
    if (const auto kept = checkKeepsKind(finalName, item->path, item->isFolder, item->isLink, door); !kept)
        return unexpected(kept.error());
    const QString folder = platform::parentPath(item->path);
    const QString newPath = platform::joinPath(folder, finalName);
    // The name is looked up in the item's own folder, reached through open folders from its allowed
    // folder: by its path, with the home or a folder on the way swapped for a link meanwhile, it would be
    // looked up in a folder elsewhere, and what that folder holds said of this one.
    const auto opened = door.openAllowed(folder);
    // A folder that changed on the way is told apart from a system error, which would otherwise be
    // reported as if the rename itself had failed.
    if (!opened && opened.error().changed)
        return unexpected(door.changedRefusal(item->path));
    if (!opened)
        return unexpected(
            fileFailure(platform::SystemError { opened.error().error }, QStringLiteral("rename ") + shown));
    // The current name goes along so that a change of letter case alone is not mistaken for a
    // clash with another item.
    if (isTakenBesides(**opened, QFile::encodeName(finalName), QFile::encodeName(current)))
        return unexpected(
            ToolFailure { Kind::precondition,
                          door.shownPath(folder) + QStringLiteral(" already holds an item named ") + finalName
                              + QStringLiteral(" (") + door.shownPath(newPath)
                              + QStringLiteral("). Orvane never replaces an existing item. Choose "
                                               "another name.") });
    FileBatch batch;
    // The action is a Move within the same folder; Change::Kind::renamed is what sets it apart
    // from the steps of move_files.
    batch.steps.append({ FileStep::Move { item->path, newPath }, Change::Kind::renamed,
                         QStringLiteral("Rename ") + shown + QStringLiteral(" to ") + finalName,
                         QStringLiteral("Renamed ") + shown + QStringLiteral(" to ") + finalName,
                         std::nullopt });
    batch.digest = batch.steps.first().did + u'.';
    return batch;
}

// Describes each item by what it is, so that the sentence shows how much goes to the Trash: a
// link, a folder with its count, or a plain file. A folder that cannot be counted refuses the
// whole batch.
Result<FileBatch> TrashItemsTool::batch(const ToolCall &call, const ToolContext &context) const
{
    const PathDoor door(context.scope);
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto paths = arguments->textList(QStringLiteral("paths"));
    if (!paths)
        return unexpected(paths.error());
    const auto items
        = FileSteps::sources(*paths, door, QStringLiteral("removed"), m_cloud, QStringLiteral("Deleting"));
    if (!items)
        return unexpected(batchNote(items.error(), *paths));
    FileBatch batch;
    for (const PathDoor::Item &item : *items) {
        const QString name = platform::itemName(item.path);
        QString phrase = name;
        std::optional<quint64> bytes;
        // Links are tested before folders: a link to a folder is described as a link, and the
        // folder it leads to is not walked or counted. Its bytes stay unset.
        if (item.isLink)
            phrase = QStringLiteral("the link ") + name;
        else if (item.isFolder) {
            const auto counted = folderPhrase(item.path, door);
            if (!counted)
                return unexpected(batchNote(counted.error(), *paths));
            // Fills the phrase and the bytes together; the bytes stay empty when the folder holds
            // more items than are counted.
            std::tie(phrase, bytes) = *counted;
        } else
            bytes = FileSteps::byteCount(item.path, false, false);
        // Taken from each item's own parent, as the items of one call may lie in different
        // folders.
        const QString from = QStringLiteral(" from ") + door.shownPath(platform::parentPath(item.path))
            + QStringLiteral(" to the Trash");
        batch.steps.append({ FileStep::Trash { item.path }, Change::Kind::trashed,
                             QStringLiteral("Move ") + phrase + from,
                             QStringLiteral("Moved ") + phrase + from, bytes });
    }
    // The step count chooses between "it" and "them", in line with itemsPhrase, which gives a bare
    // name for one item and a counted list for more.
    batch.digest = QStringLiteral("Moved ") + itemsPhrase(*items)
        + QStringLiteral(" to the Trash. Undo puts ")
        + (batch.steps.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
        + QStringLiteral(" back.");
    return batch;
}

} // namespace orvane::tools
