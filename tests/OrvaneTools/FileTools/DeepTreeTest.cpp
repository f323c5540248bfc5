// A tree deeper than the open folders this process may hold (3,000 levels, as a person's build tools
// can leave): the tools that pack, copy, move or count a whole tree refuse with a sentence naming where
// they stopped, rather than answering success over the part they could read, and change nothing.
#include "ChangeHome.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "OrvaneTools/FileTools/MakeZipTool.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QFileInfo>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

namespace deepTree {

// Well above the 1,024 descriptors that DesktopDescriptorLimit leaves, so a walk that keeps one
// folder open per level runs out before the bottom.
constexpr int levels = 3'000;

// Makes `top` and 3,000 folders "d" inside one another below it, each made and entered from the one
// above (its path is far longer than a path may be), with a file at levels 1, 2,500 and 3,000.
bool makeDeepTree(const QString &top)
{
    if (::mkdir(QFile::encodeName(top).constData(), 0755) != 0)
        return false;
    // Holds the deepest folder made so far. Each pass closes it once the next one is open, so
    // building the tree needs only a few descriptors whatever its depth. A negative value marks a
    // failure and ends the loop.
    int folder = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; folder >= 0 && level <= levels; ++level) {
        const int inner
            = ::mkdirat(folder, "d", 0755) == 0 ? ::openat(folder, "d", O_RDONLY | O_DIRECTORY) : -1;
        ::close(folder);
        folder = inner;
        // Levels 2,500 and 3,000 lie deeper than 1,024 open folders can reach, so these files show
        // whether the unread part of the tree survived.
        if (folder >= 0 && (level == 1 || level == 2'500 || level == levels)) {
            const int file = ::openat(folder, "kept.txt", O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0 || ::write(file, "kept", 4) != 4)
                folder = -1;
            ::close(file);
        }
    }
    if (folder < 0)
        return false;
    ::close(folder);
    return true;
}

// The files "kept.txt" below `top`, counted through open folders.
int keptFiles(const QString &top)
{
    int count = 0;
    int folder = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Ends at the first folder without a "d" that can be opened, normally the bottom. A tree cut
    // off at level 2,000 would therefore count 1, and one that was moved away 0.
    while (folder >= 0) {
        count += ::faccessat(folder, "kept.txt", F_OK, AT_SYMLINK_NOFOLLOW) == 0 ? 1 : 0;
        const int inner = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(folder);
        folder = inner;
    }
    return count;
}

// The soft limit of open descriptors lowered to the desktop's usual 1,024 while the object lives.
class DesktopDescriptorLimit {
public:
    DesktopDescriptorLimit()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit lowered = m_before;
        // Takes the smaller value, so the limit is never raised: 65,536 becomes 1,024, but 512
        // stays 512. The hard limit is left alone, which lets the destructor raise the soft one
        // again without privileges.
        lowered.rlim_cur = std::min<rlim_t>(m_before.rlim_cur, 1'024);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DesktopDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    // A copy would put the old limit back when it died, while the first object was still meant to
    // hold it down.
    DesktopDescriptorLimit(const DesktopDescriptorLimit &) = delete;
    DesktopDescriptorLimit &operator=(const DesktopDescriptorLimit &) = delete;

private:
    rlimit m_before {};
};

JSONValue deepPaths(const QString &path)
{
    return JSONValue(JSONValue::Array { JSONValue(path) });
}

} // namespace deepTree

using namespace deepTree;

TEST(DeepTreeTest, ToolsOverAWholeTreeRefuseWhatTheyCannotReadToTheBottom)
{
    ChangeHome h;
    const auto other = ChangeHome::elsewhere();
    ASSERT_TRUE(makeDeepTree(h.path("Documents/deep")));
    // `consequence` is the part of the refusal that differs between tools. `otherDisk` marks the
    // row that needs a second file system, since a move within one is a rename and need not read
    // the tree.
    struct Case {
        const char *tool;
        JSONValue::Object arguments;
        const char *consequence;
        bool otherDisk;
    };
    const QList<Case> cases {
        { "make_zip",
          { { "paths", deepPaths("Documents/deep") }, { "path", "Desktop/deep.zip" } },
          "so no archive was made: one without it would not be whole.",
          false },
        { "trash_items",
          { { "paths", deepPaths("Documents/deep") } },
          "so it was not moved to the Trash: what it holds could not be counted.",
          false },
        { "copy_files",
          { { "paths", deepPaths("Documents/deep") }, { "to_folder", "Desktop" } },
          "so it was not copied: a copy without it would not be whole.",
          false },
        { "move_files",
          { { "paths", deepPaths("Documents/deep") }, { "to_folder", "Other" } },
          "so it was not moved: moving it to the other disk means copying all of it.",
          true },
    };
    if (other) {
        other->folder("Other");
        // The other disk is reached through a link inside the home, so "Other" works as a home
        // path. The scope then has to list that folder as well, and the context needs the new
        // scope because the tools are run with h.context.
        h.home.symlink("Other", other->path("Other"));
        h.scope = Scope(QUrl::fromLocalFile(h.home.root()),
                        { QUrl::fromLocalFile(h.path("Documents")), QUrl::fromLocalFile(h.path("Desktop")),
                          QUrl::fromLocalFile(h.path("Other")) },
                        {}, QUrl::fromLocalFile(h.path("Holding")));
        h.context.scope = h.scope;
    }
    ASSERT_TRUE(h.home.ok()) << h.home.errorText().toStdString();
    MakeZipTool zip;
    CopyFilesTool copy;
    MoveFilesTool move;
    TrashItemsTool trash;
    const QMap<QString, Tool *> tools {
        { "make_zip", &zip }, { "copy_files", &copy }, { "move_files", &move }, { "trash_items", &trash }
    };
    for (const Case &c : cases) {
        if (c.otherDisk && !other) {
            std::printf("[deep] %s left out: no second file system at /dev/shm\n", c.tool);
            continue;
        }
        // Only a starting value, so that the result can outlive the block below; the call replaces
        // it.
        Expected<ToolResult, ToolError> ran = unexpected(ToolError::cancelled());
        {
            // The limit covers just the call: waitFor returns once the coroutine has finished, and
            // the old limit is back before the checks open folders of their own.
            const DesktopDescriptorLimit limit;
            ran = QCoro::waitFor(tools[c.tool]->run({ c.tool, c.arguments }, h.context));
        }
        // Success is the failure here, and going on would ask a successful result for its error.
        ASSERT_FALSE(ran) << c.tool << ": " << ran->digest.toStdString();
        const QString message = ran.error().failure().message;
        EXPECT_TRUE(message.startsWith("deep/d/d/d/d/…/d/d/d/d (")
                    || message.startsWith("Documents/deep/d/d/d/d/…/"))
            << c.tool << ": " << message.toStdString();
        // The number of folders is left out of the check, since it depends on how many descriptors
        // the process already had open.
        EXPECT_TRUE(message.contains(" folders down) could not be read (Too many open files (EMFILE)), "
                                     + QString(c.consequence) + " Tell the user which item cannot be read."))
            << c.tool << ": " << message.toStdString();
        // One file each at levels 1, 2,500 and 3,000, so 3 means the chain is still whole down to
        // the bottom.
        EXPECT_EQ(keptFiles(h.path("Documents/deep")), 3) << c.tool;
        // Hidden entries are listed too, so a half-made archive or copy under a dotted name would
        // also be found.
        QDirIterator made(h.path("Desktop"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_FALSE(made.hasNext()) << c.tool << ": " << made.next().toStdString();
        if (other) {
            QDirIterator moved(other->path("Other"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            EXPECT_FALSE(moved.hasNext()) << c.tool;
        }
    }
}
