// move_files to another file system against another program on the same computer that rewrites the file
// in place (the same file, the same length) while the move runs: a move that answers success never leaves
// a copy older than a write that landed while the file still stood at its name, and a refused move leaves
// the file at its name with its last bytes and no copy. Desktop is a link to a folder on /dev/shm, as a
// person's Desktop on another disk may be. ORVANE_RACE_ROUNDS sets the rounds.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"

#include <QDir>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

// Named, not anonymous: the test files of this target are compiled together.
namespace writeRace {

QByteArray version(int number)
{
    return QByteArrayLiteral("version ") + QByteArray::number(number).rightJustified(7, '0') + '\n';
}

// The number of a whole version, or -1 for anything else (a torn or missing file).
int versionOf(const QByteArray &bytes)
{
    bool ok = false;
    const int number = bytes.startsWith("version ") ? bytes.mid(8, 7).toInt(&ok) : -1;
    return ok && bytes == version(number) ? number : -1;
}

// How a round's writer behaves.
enum class Writing {
    none, // it never writes: the move must succeed
    afterTheCheck, // once, when the checked copy is put in place, waited for; then as `bursts`
    bursts, // a few writes at a time, with short pauses, from the start
};

// The other program: rewrites Documents/data.txt in place from its own thread, each write a new version,
// and after each write looks whether the file still stands at its name: if so, the write landed before the
// move took the file away.
class Rewriter {
public:
    Rewriter(const QString &documents, Writing writing, unsigned seed)
        : m_folder(::open(QFile::encodeName(documents).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , m_file(::openat(m_folder, "data.txt", O_RDWR | O_CLOEXEC))
        , m_writing(writing)
        , m_random(seed)
    {
        struct stat facts { };
        if (::fstat(m_file, &facts) == 0)
            m_identity = { facts.st_dev, facts.st_ino };
        if (writing != Writing::none)
            m_thread = std::thread([this] { loop(); });
    }
    ~Rewriter()
    {
        stop();
        ::close(m_file);
        ::close(m_folder);
    }
    Rewriter(const Rewriter &) = delete;
    Rewriter &operator=(const Rewriter &) = delete;

    bool ok() const { return m_file >= 0 && m_folder >= 0; }

    // Called from the move's own thread when the checked copy is put in place: one write, then bursts.
    void writeNowAndGoOn()
    {
        std::unique_lock lock(m_mutex);
        if (m_writing != Writing::afterTheCheck || m_asked)
            return;
        m_asked = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_answered; });
    }

    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

    int written() const { return m_written; }
    int knownBeforeItWent() const { return m_knownBefore; }

private:
    void writeOne()
    {
        const QByteArray bytes = version(m_written + 1);
        if (::pwrite(m_file, bytes.constData(), size_t(bytes.size()), 0) != bytes.size())
            return;
        ++m_written;
        struct stat there { };
        if (::fstatat(m_folder, "data.txt", &there, AT_SYMLINK_NOFOLLOW) == 0
            && std::pair(there.st_dev, there.st_ino) == m_identity)
            m_knownBefore = m_written;
    }

    void loop()
    {
        using namespace std::chrono_literals;
        if (m_writing == Writing::afterTheCheck) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_asked || m_stop; });
            if (m_stop)
                return;
            writeOne();
            m_answered = true;
            m_changed.notify_all();
        }
        while (true) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_stop)
                    return;
            }
            for (int burst = int(m_random() % 3); burst >= 0; --burst)
                writeOne();
            std::this_thread::sleep_for(std::chrono::microseconds(m_random() % 150));
        }
    }

    int m_folder = -1;
    int m_file = -1;
    std::pair<dev_t, ino_t> m_identity { 0, 0 };
    Writing m_writing;
    std::minstd_rand m_random;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_asked = false;
    bool m_answered = false;
    bool m_stop = false;
    int m_written = 0; // versions written after the first, which the home starts with
    int m_knownBefore = 0;
    std::thread m_thread;
};

struct Tally {
    int calls = 0;
    int moved = 0;
    int quietMoved = 0; // of the rounds without a writer
    int quiet = 0;
    int lost = 0; // successes whose copy is older than a write known to have landed before the file went
    int wrong = 0; // refusals that left the file elsewhere, changed, or left a copy, or that named no change
};

} // namespace writeRace

TEST(WriteRaceTest, AMoveToAnotherFileSystemLosesNoWriteMadeBeforeTheFileWent)
{
    ChangeHome h;
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    other->folder("Desktop");
    ASSERT_TRUE(QDir(h.path("Desktop")).removeRecursively());
    h.home.symlink("Desktop", other->path("Desktop"));
    ASSERT_TRUE(other->ok() && h.home.ok());
    const QString copyPath = other->path("Desktop/data.txt");
    const MoveFilesTool tool;
    const ToolCall call { "move_files",
                          { { "paths", JSONValue(JSONValue::Array { JSONValue("Documents/data.txt") }) },
                            { "to_folder", "Desktop" } } };
    writeRace::Tally tally;
    for (int round = 0; round < rounds(); ++round) {
        QFile::remove(copyPath);
        QFile::remove(h.path("Documents/data.txt"));
        h.home.file("Documents/data.txt", writeRace::version(0));
        ASSERT_TRUE(h.home.ok());
        using writeRace::Writing;
        const Writing writing
            = std::array { Writing::none, Writing::afterTheCheck, Writing::bursts }[round % 3];
        writeRace::Rewriter writer(h.path("Documents"), writing, unsigned(round));
        ASSERT_TRUE(writer.ok());
        FileMoves moves = FileMoves::standard();
        const auto standardAt = moves.renameAt;
        moves.renameAt = [&](const Spot &from, const Spot &to) {
            if (from.name.startsWith(".orvane-"))
                writer.writeNowAndGoOn();
            return standardAt(from, to);
        };
        const auto batch = tool.batch(call, h.context);
        ASSERT_TRUE(batch) << batch.error().message.toStdString();
        const auto ran = FileSteps::run(batch->steps, h.context, moves);
        writer.stop();

        ++tally.calls;
        tally.quiet += writing == Writing::none ? 1 : 0;
        const QByteArray copy = ChangeHome::read(copyPath);
        const QByteArray source = ChangeHome::read(h.path("Documents/data.txt"));
        if (ran) {
            ++tally.moved;
            tally.quietMoved += writing == Writing::none ? 1 : 0;
            const int copied = writeRace::versionOf(copy);
            tally.lost += copied < writer.knownBeforeItWent() || source != "<missing>" ? 1 : 0;
        } else {
            const bool named = ran.error().message.contains("data.txt changed while it was being moved");
            const bool left = writeRace::versionOf(source) == writer.written() && copy == "<missing>"
                && QDir(other->path("Desktop"))
                       .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            tally.wrong += named && left ? 0 : 1;
            if (!named)
                std::printf("[race] refused: %s\n", qPrintable(ran.error().message));
        }
    }
    EXPECT_EQ(tally.lost, 0);
    EXPECT_EQ(tally.wrong, 0);
    // The moves the writer left alone all went through: the tool does move.
    EXPECT_EQ(tally.quietMoved, tally.quiet);
    std::printf("[race] move_files with a writer: %d calls, %d carried out (%d of %d without writes), "
                "%d writes lost, %d wrong refusals\n",
                tally.calls, tally.moved, tally.quietMoved, tally.quiet, tally.lost, tally.wrong);
}
