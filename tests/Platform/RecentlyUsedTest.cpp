// The desktop's list of recently used files: visits, program uses, and the one cached reader.
#include "Platform/RecentlyUsed.h"

#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/FifoWatch.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::platform;

namespace {

// A list as GLib writes it: microseconds, "Z" for UTC; one entry with an offset as other writers use.
const QByteArray listText = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/ann/report.pdf" added="2024-05-01T08:00:00.000000Z"
            modified="2024-05-02T08:00:00.123456Z" visited="2024-05-03T09:30:00.654321Z">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="Evince" exec="&apos;evince %u&apos;" modified="2024-05-04T10:00:00Z" count="2"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="file:///home/ann/My%20Photo.png" added="2024-05-01T08:00:00Z" modified="2024-05-05T12:00:00+02:00">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="GIMP" exec="&apos;/usr/bin/gimp-2.10&apos; %u" modified="2024-04-01T10:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="https://example.com/page" modified="2024-05-06T12:00:00Z"/>
</xbel>
)";

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

} // namespace

TEST(RecentlyUsed, ReadsVisitsAndProgramUsesInUtc)
{
    QBuffer buffer;
    buffer.setData(listText);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const RecentUses uses = readRecentUses(buffer);

    // The newest of the visit and the program's registration.
    EXPECT_EQ(uses.files.value("/home/ann/report.pdf"), utc("2024-05-04T10:00:00Z"));
    // No visit: the bookmark's modification, moved to UTC so that it prints and compares as the
    // other dates of a file do.
    const QDateTime photo = uses.files.value("/home/ann/My Photo.png");
    EXPECT_EQ(photo, utc("2024-05-05T10:00:00Z"));
    EXPECT_EQ(photo.timeSpec(), Qt::UTC);
    EXPECT_EQ(photo.toString(Qt::ISODate), QStringLiteral("2024-05-05T10:00:00Z"));
    EXPECT_FALSE(uses.files.contains("https://example.com/page"));
    EXPECT_EQ(uses.files.size(), 2);

    EXPECT_EQ(uses.programs.value("evince"), utc("2024-05-04T10:00:00Z"));
    EXPECT_EQ(uses.programs.value("gimp-2.10"), utc("2024-04-01T10:00:00Z"));
}

TEST(RecentlyUsed, MicrosecondsAreReadToTheMillisecond)
{
    QBuffer buffer;
    buffer.setData(
        R"(<xbel version="1.0"><bookmark href="file:///a" visited="2024-05-03T09:30:00.654321Z"/></xbel>)");
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(readRecentUses(buffer).files.value("/a"), utc("2024-05-03T09:30:00.654Z"));
}

TEST(RecentlyUsed, AListFileIsAnsweredFromOneReading)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("recently-used.xbel");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(listText);
    }
    const RecentlyUsed list(path);
    EXPECT_EQ(list.lastVisit("/home/ann/report.pdf"), utc("2024-05-04T10:00:00Z"));
    EXPECT_EQ(list.lastUse("gimp-2.10"), utc("2024-04-01T10:00:00Z"));
    EXPECT_EQ(list.lastVisit("/home/ann/other.txt"), std::nullopt);
    EXPECT_EQ(list.uses(), list.uses()) << "one reading serves every question within the second";

    const RecentlyUsed missing(folder.filePath("none.xbel"));
    EXPECT_EQ(missing.lastVisit("/home/ann/report.pdf"), std::nullopt);
    EXPECT_EQ(missing.lastUse("evince"), std::nullopt);
}

// Another program put a FIFO where the list is: no visit is known, and the walking thread that asks never
// waits for a writer.
TEST(RecentlyUsed, AListThatIsNoFileNamesNothingAndNothingWaits)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("recently-used.xbel");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const orvane::test::FifoWatch watch({ path });
    const RecentlyUsed list(path);
    EXPECT_EQ(list.lastVisit("/home/ann/report.pdf"), std::nullopt);
    EXPECT_FALSE(watch.released()) << "the list's FIFO was opened waiting for a writer";
}

// One look that could not read the list emptied it until the desktop wrote it again: every file had no
// last-opened date for hours. A list that cannot be read for the moment leaves the reading before and is
// read again at the next look; only a list that is not there is an empty one.
TEST(RecentlyUsed, AListThatCannotBeReadForAMomentKeepsTheReadingBeforeAndIsReadAgain)
{
    const QByteArray older = R"(<xbel version="1.0">
<bookmark href="file:///home/ann/old.pdf" visited="2024-05-03T09:30:00Z"/></xbel>
)";
    const QByteArray newer = R"(<xbel version="1.0">
<bookmark href="file:///home/ann/old.pdf" visited="2024-05-03T09:30:00Z"/>
<bookmark href="file:///home/ann/new.pdf" visited="2024-06-01T08:00:00Z"/></xbel>
)";
    const auto write = [](const QString &path, const QByteArray &bytes, qint64 secondsLater) {
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // A time of its own, whatever the clock's grain: the reader sees a list written since.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(secondsLater),
                                     QFileDevice::FileModificationTime));
    };
    // The list is looked at again at most once a second.
    const auto nextLook = [] { QThread::msleep(1100); };
    const struct {
        const char *name;
        // What happens to the list, written anew meanwhile, as it is looked at; the look is made inside.
        std::function<void(const QString &path, const std::function<void()> &look)> meanwhile;
        bool keptBefore; // the look gives the reading before, not an empty one
    } cases[] {
        { "no descriptor left",
          [&](const QString &path, const std::function<void()> &look) {
              write(path, newer, 10);
              const orvane::testing::DescriptorsUsedUp usedUp;
              ASSERT_TRUE(usedUp.full());
              look();
          },
          true },
        { "a FIFO at its name",
          [&](const QString &path, const std::function<void()> &look) {
              QFile::remove(path);
              ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
              const orvane::test::FifoWatch watch({ path });
              look();
              EXPECT_FALSE(watch.released()) << "the FIFO was opened waiting for a writer";
              write(path, newer, 10);
          },
          true },
        { "no list",
          [&](const QString &path, const std::function<void()> &look) {
              QFile::remove(path);
              look();
              write(path, newer, 10);
          },
          false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("recently-used.xbel");
        write(path, older, 0);
        const RecentlyUsed list(path);
        ASSERT_EQ(list.lastVisit("/home/ann/old.pdf"), utc("2024-05-03T09:30:00Z"));
        nextLook();
        std::shared_ptr<const RecentUses> looked;
        c.meanwhile(path, [&] { looked = list.uses(); });
        ASSERT_TRUE(looked);
        EXPECT_EQ(looked->files.value("/home/ann/old.pdf"),
                  c.keptBefore ? utc("2024-05-03T09:30:00Z") : QDateTime());
        EXPECT_FALSE(looked->files.contains("/home/ann/new.pdf"));
        // The list is there to be read again: the next look reads it.
        nextLook();
        EXPECT_EQ(list.lastVisit("/home/ann/new.pdf"), utc("2024-06-01T08:00:00Z"));
        EXPECT_EQ(list.lastVisit("/home/ann/old.pdf"), utc("2024-05-03T09:30:00Z"));
    }
}
