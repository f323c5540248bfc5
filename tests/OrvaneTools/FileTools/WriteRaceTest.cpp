// move_files to another file system against another program on the same computer that rewrites the file
// in place (the same file, the same length) while the move runs: a move that answers success never leaves
// a copy older than a write that landed while the file still stood at its name, and a refused move leaves
// the file at its name with its last bytes and no copy. The writes are made at every exact moment of the
// move (its calls that look up a name in Documents, stepped), then all along for ORVANE_RACE_ROUNDS
// rounds. Desktop is a link to a folder on /dev/shm, as a person's Desktop on another disk may be.
#include "ChangeHome.h"
#include "LinkSwapper.h"
#include "OrvaneTools/FileTools/FileChangeTools.h"
#include "tests/Support/SteppedCall.h"

#include <QDir>
#include <QRegularExpression>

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
    // Whether the file at `path` is the one this program writes to.
    bool writesTo(const QString &path) const
    {
        struct stat facts { };
        return ::lstat(QFile::encodeName(path).constData(), &facts) == 0
            && std::pair(facts.st_dev, facts.st_ino) == m_identity;
    }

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

// The move stepped through with one write of the other program at each moment m of it: a write that
// landed while the file had a name in Documents (its own, or the hidden one the move sets it aside under
// before removing it) is in the copy of a move that succeeded; a refused move keeps the file's newest
// bytes at its own name, and no copy. With `taking`, the other program also puts a file of its own at the
// name at the moment after, when the name is free: that file stays as it was, and the file written to is
// at the place the answer names. Before, a write landing between the move's last look at the file and its
// removal was lost with the answer "moved", and a file whose rename back failed stayed under its hidden
// name unsaid.
TEST(WriteRaceTest, AMoveToAnotherFileSystemLosesNoWriteMadeAtAnyOfItsMoments)
{
    if (const std::optional<QString> unavailable = steppingUnavailable())
        GTEST_SKIP() << unavailable->toStdString();
    ChangeHome h;
    const auto other = ChangeHome::elsewhere();
    if (!other)
        GTEST_SKIP() << "no second file system at /dev/shm";
    other->folder("Desktop");
    ASSERT_TRUE(QDir(h.path("Desktop")).removeRecursively());
    h.home.symlink("Desktop", other->path("Desktop"));
    ASSERT_TRUE(other->ok() && h.home.ok());
    const QString documents = h.path("Documents");
    const QString source = h.path("Documents/data.txt");
    const QString copyPath = other->path("Desktop/data.txt");
    const QByteArray theirs("another program's own file\n");
    // The write changes the length too, so that a look sees it whatever the file system's clock.
    const QByteArray written = writeRace::version(1) + "and a line more\n";
    const ToolCall call { "move_files",
                          { { "paths", JSONValue(JSONValue::Array { JSONValue("Documents/data.txt") }) },
                            { "to_folder", "Desktop" } } };
    const MoveFilesTool tool;
    // One round: the write at `writeAt` (none when -1), the other program's file at the moment after.
    struct Round {
        int moments = 0;
        bool moved = false;
        bool wrote = false; // the write was made
        bool landed = false; // the write landed while the file had a name in Documents
        bool namedAfter = false; // the file still had a name at the moment after the write
        bool taken = false; // the other program's file was put at the name
        bool orphaned = false; // refused, the file written to was left with no name
        QString message;
    };
    const auto round = [&](int writeAt, bool taking) {
        QFile::remove(copyPath);
        for (const QString &name :
             QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QFile::remove(documents + u'/' + name);
        h.home.file("Documents/data.txt", writeRace::version(0));
        EXPECT_TRUE(h.home.ok());
        const int file = ::open(QFile::encodeName(source).constData(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(file, 0);
        Round result;
        const Stepped stepped = stepThrough(
            [&] {
                const auto batch = tool.batch(call, h.context);
                if (!batch) {
                    result.message = batch.error().message;
                    return;
                }
                const auto ran = FileSteps::run(batch->steps, h.context);
                result.moved = ran.hasValue();
                if (!ran)
                    result.message = ran.error().message;
            },
            [&](int moment) {
                struct stat facts { };
                if (moment == writeAt) {
                    result.wrote
                        = ::pwrite(file, written.constData(), size_t(written.size()), 0) == written.size();
                    result.landed = result.wrote && ::fstat(file, &facts) == 0 && facts.st_nlink > 0;
                    return;
                }
                if (writeAt >= 0 && moment == writeAt + 1)
                    result.namedAfter = ::fstat(file, &facts) == 0 && facts.st_nlink > 0;
                if (taking && writeAt >= 0 && moment == writeAt + 1) {
                    struct stat there { };
                    if (::lstat(QFile::encodeName(source).constData(), &there) != 0) {
                        h.home.file("Documents/data.txt", theirs);
                        result.taken = true;
                    }
                }
            },
            documents);
        // The other program's own file is no longer in Documents: what it wrote was put there anew.
        struct stat facts { };
        result.orphaned = ::fstat(file, &facts) == 0 && facts.st_nlink == 0 && !result.moved;
        ::close(file);
        EXPECT_FALSE(stepped.startedThread);
        result.moments = stepped.moments;
        return result;
    };

    // With nothing written meanwhile the move goes through: the rounds below do move.
    const Round plain = round(-1, false);
    ASSERT_TRUE(plain.moved) << plain.message.toStdString();
    ASSERT_GT(plain.moments, 0);
    EXPECT_EQ(ChangeHome::read(copyPath), writeRace::version(0));
    EXPECT_EQ(ChangeHome::read(source), "<missing>");

    int moved = 0;
    int refused = 0;
    int keptElsewhere = 0;
    int rewritten = 0; // refusals that put the file's bytes back as a new file
    int rewrittenEarly = 0; // of those, the ones whose write the file still had a name after
    for (const bool taking : { false, true })
        for (int moment = 0; moment < plain.moments; ++moment) {
            SCOPED_TRACE(::testing::Message()
                         << "written at moment " << moment << (taking ? ", name taken" : ""));
            const Round r = round(moment, taking);
            // What a move that succeeded copies, and what a refused one keeps: the file's newest bytes.
            const QByteArray last = r.landed ? written : writeRace::version(0);
            const QByteArray newest = r.wrote ? written : writeRace::version(0);
            const QByteArray copy = ChangeHome::read(copyPath);
            const QByteArray atName = ChangeHome::read(source);
            if (r.taken)
                EXPECT_EQ(atName, theirs) << "the other program's file was not left as it was";
            // Hidden entries the answer does not name are left-overs.
            QStringList hidden = QDir(documents).entryList({ QStringLiteral(".orvane-*") },
                                                           QDir::AllEntries | QDir::Hidden | QDir::System);
            if (r.moved) {
                ++moved;
                EXPECT_EQ(copy, last) << "a write that landed before the file went is lost";
                if (!r.taken)
                    EXPECT_EQ(atName, "<missing>");
                EXPECT_EQ(hidden, QStringList());
                continue;
            }
            ++refused;
            EXPECT_TRUE(r.message.contains(u"data.txt changed while it was being moved"))
                << r.message.toStdString();
            const QRegularExpressionMatch named
                = QRegularExpression(QStringLiteral(" it is at (\\S+?/(\\.orvane-[^,. ]+))"))
                      .match(r.message);
            if (named.hasMatch()) {
                ++keptElsewhere;
                EXPECT_EQ(ChangeHome::read(named.captured(1)), newest) << r.message.toStdString();
                hidden.removeOne(named.captured(2));
            } else {
                EXPECT_EQ(atName, newest) << r.message.toStdString();
                if (!taking && r.orphaned) {
                    ++rewritten;
                    rewrittenEarly += r.namedAfter ? 1 : 0;
                }
            }
            EXPECT_EQ(hidden, QStringList()) << r.message.toStdString();
            EXPECT_EQ(copy, "<missing>") << r.message.toStdString();
        }
    // The writes met the move both before and after its end was decided, and a name taken meanwhile was
    // met by a file kept under a hidden name.
    EXPECT_GT(moved, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(keptElsewhere, 0);
    // A write seen before the file went is kept by putting the file itself back, so that the other
    // program goes on writing to the file at its name; only one landing as the file is removed, past the
    // last look before it, is put back as a new file, and that happens.
    EXPECT_EQ(rewrittenEarly, 0);
    EXPECT_GT(rewritten, 0);
    std::printf("[race] move_files stepped with a write at each of %d moments: %d moved, %d refused, %d kept "
                "under a hidden name\n",
                plain.moments, moved, refused, keptElsewhere);
}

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
            // The file itself back at its name with every write; or, for a write that landed as the file
            // was removed, its bytes put back as a new file, holding at least every write made while the
            // file stood at its name (this program's later writes go to the file that has no name now).
            const int kept = writeRace::versionOf(source);
            const bool left
                = (writer.writesTo(h.path("Documents/data.txt")) ? kept == writer.written()
                                                                 : kept >= writer.knownBeforeItWent())
                && copy == "<missing>"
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
