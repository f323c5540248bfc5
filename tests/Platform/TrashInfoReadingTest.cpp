// An item in the Trash whose info file another program replaced with a FIFO: the item is still found, its
// info reads as none, and nothing waits for a writer.
#include "Platform/FreedesktopTrash.h"
#include "tests/Support/FifoWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::platform;

TEST(TrashInfoReading, AnInfoFileThatIsNoFileReadsAsNoneAndNothingWaits)
{
    QTemporaryDir trash;
    ASSERT_TRUE(QDir(trash.path()).mkpath(QStringLiteral("files")));
    ASSERT_TRUE(QDir(trash.path()).mkpath(QStringLiteral("info")));
    QFile item(trash.filePath(QStringLiteral("files/note.txt")));
    ASSERT_TRUE(item.open(QIODevice::WriteOnly));
    item.close();
    const QString info = trash.filePath(QStringLiteral("info/note.txt.trashinfo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);
    const orvane::test::FifoWatch watch({ info });
    const std::optional<TrashedItem> found = FreedesktopTrash::itemNow(item.fileName());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->infoText.isEmpty());
    EXPECT_FALSE(watch.released()) << "the info file's FIFO was opened waiting for a writer";
}
