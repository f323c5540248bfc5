/*
 * Runs whole-file reading and writing, folder creation, JSON files and the setting aside of
 * damaged kept files against real files in temporary folders. modeOf reads permission bits back
 * from the file system, and the notFiles table supplies one maker for each kind of non-regular
 * file, which two tests pass to readFileWhole and readKeptFile. Failures are told apart by what
 * the error says of itself: missing, writing, setAside, and the answers of isUnusable and
 * nameIsFree. The kept-file tests hand in a fixed time, so the dated name of a damaged file is
 * known beforehand.
 */
#include "OrvaneSpec/Json/JsonFile.h"

#include "OrvaneSpec/Json/DamagedFile.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/FifoWatch.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace json = orvane::json;

namespace {

// The mask 07777 keeps the set-user, set-group and sticky bits beside the nine permission bits, so
// a stray special bit also fails a comparison. stat follows links: a link answers with its
// target's mode.
mode_t modeOf(const QString &path)
{
    struct stat st { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return st.st_mode & 07777;
}

} // namespace

TEST(JsonFile, WritesWholeWithTheGivenPermissionsAndReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.jsonl"));
    // With a umask of 0 nothing is taken away from a new file's mode, so the 0600 below has to
    // come from writeFileWhole itself. The usual mask could hide a wider request. The mask belongs
    // to the whole process, so the old one is put back before the later writes.
    const mode_t oldMask = ::umask(0);
    ASSERT_TRUE(json::writeFileWhole(path, "first").hasValue());
    ::umask(oldMask);
    EXPECT_EQ(modeOf(path), mode_t(0600));

    // The file already exists with 0600. Reading back 0640 shows that the permissions given to
    // this call win over those of the file being replaced.
    ASSERT_TRUE(json::writeFileWhole(path, "second", json::privateFile | QFileDevice::ReadGroup).hasValue());
    EXPECT_EQ(modeOf(path), mode_t(0640));
    EXPECT_EQ(json::readFileWhole(path).value(), QByteArray("second"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList { QStringLiteral("ledger.jsonl") });
}

TEST(JsonFile, FailuresSayWhatAndWhere)
{
    QTemporaryDir dir;
    // A regular file standing where a folder is needed makes the failures certain without relying
    // on permissions, which would not stop a test run as root.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(json::writeFileWhole(blocker, "x").hasValue());

    const auto written = json::writeFileWhole(blocker + QStringLiteral("/inside.json"), "{}");
    ASSERT_FALSE(written.hasValue());
    EXPECT_TRUE(written.error().writing);
    EXPECT_TRUE(written.error().sentence().startsWith(
        QStringLiteral("The file “%1/inside.json” could not be written: ").arg(blocker)));

    const auto missing = json::readFileWhole(dir.filePath(QStringLiteral("absent.json")));
    ASSERT_FALSE(missing.hasValue());
    EXPECT_TRUE(missing.error().missing);

    // Something already at the path is accepted only when it is a folder, as in the next test; a
    // regular file there is a failure.
    EXPECT_FALSE(json::makeFolder(blocker).hasValue());
}

TEST(JsonFile, MakeFolderSetsItsModeExactly)
{
    QTemporaryDir dir;
    // Neither Library nor Application Support exists in the new temporary folder, so makeFolder
    // has to create the parents as well. Only the innermost folder's mode is checked.
    const QString support = dir.filePath(QStringLiteral("Library/Application Support/Orvane Quon"));
    ASSERT_TRUE(json::makeFolder(support).hasValue());
    EXPECT_EQ(modeOf(support), mode_t(0700));
    // Qt keeps owner, user, group and others in one hexadecimal digit each, so 0x7755 is 0755 on
    // disk. An octal 0755 here would set other bits.
    ASSERT_TRUE(QFile::setPermissions(support, QFileDevice::Permissions(0x7755)));
    ASSERT_TRUE(json::makeFolder(support).hasValue()); // an existing folder is brought back to 0700
    EXPECT_EQ(modeOf(support), mode_t(0700));
}

TEST(JsonFile, JsonValuesRoundTripAndBadContentsAreCodingErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("counts.json"));
    const QMap<QString, qint64> counts { { QStringLiteral("a"), 1 } };
    ASSERT_TRUE(json::writeJsonFile(path, counts, json::Layout::pretty).hasValue());
    // The extra parentheses keep the comma inside QMap<QString, qint64> from splitting the macro's
    // arguments.
    EXPECT_EQ((json::readJsonFile<QMap<QString, qint64>>(path).value()), counts);

    // This is well-formed JSON with a value of the wrong type, so reading and parsing succeed and
    // only the decoding fails. That is why the error holds a CodingError, whose sentence names the
    // key where it happened.
    ASSERT_TRUE(json::writeFileWhole(path, R"({"a":"one"})").hasValue());
    const auto bad = json::readJsonFile<QMap<QString, qint64>>(path);
    ASSERT_FALSE(bad.hasValue());
    ASSERT_TRUE(std::holds_alternative<json::CodingError>(bad.error()));
    EXPECT_EQ(json::sentence(bad.error()),
              QStringLiteral("The data could not be read at a: Expected a whole number but found a string."));
}

namespace {

// Puts something that is not a regular file at `path`; false when it could not be made.
struct NotAFile {
    const char *what;
    std::function<bool(const QString &path)> make;
};

// Binding a Unix socket to a path is what creates its file. Nothing listens or connects, since
// only the entry in the folder is wanted.
bool makeSocket(const QString &path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The >= keeps one byte of sun_path for the closing zero, which the zeroed address already
    // holds.
    if (descriptor < 0 || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::copy(native.cbegin(), native.cend(), address.sun_path);
    const bool bound = ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(descriptor); // the socket file stays
    return bound;
}

// The device is reached through a link, because making a device node takes privileges that a test
// run may not have.
const NotAFile notFiles[] = {
    { "FIFO", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; } },
    { "folder", [](const QString &path) { return QDir().mkdir(path); } },
    { "link to a device",
      [](const QString &path) { return QFile::link(QStringLiteral("/dev/null"), path); } },
    { "socket", makeSocket },
};

} // namespace

// A FIFO at a stored file's name blocked its reader for good, and /dev/null read as an empty file.
TEST(JsonFile, OnlyARegularFileIsReadAndNothingWaits)
{
    for (const NotAFile &kind : notFiles) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.json"));
        ASSERT_TRUE(kind.make(path)) << kind.what;
        // The watch has to be in place before the read starts; released() then tells whether the
        // read had opened the FIFO in a way that waits for a writer.
        const orvane::test::FifoWatch watch({ path });
        const auto read = json::readFileWhole(path);
        EXPECT_FALSE(watch.released()) << kind.what << " was opened waiting for a writer";
        ASSERT_FALSE(read.hasValue()) << kind.what;
        // Something does hold the name, so the error must not be missing, which would tell a
        // caller that there is no file yet.
        EXPECT_FALSE(read.error().missing) << kind.what;
        EXPECT_FALSE(read.error().writing) << kind.what;
    }
    // A link to a regular file, as a dotfile manager makes, is read.
    QTemporaryDir dir;
    ASSERT_TRUE(json::writeFileWhole(dir.filePath(QStringLiteral("kept.json")), "{}").hasValue());
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("kept.json")), dir.filePath(QStringLiteral("link.json"))));
    EXPECT_EQ(json::readFileWhole(dir.filePath(QStringLiteral("link.json"))).value(), QByteArray("{}"));
    // The second argument is a limit in bytes. The contents {} are 2 bytes long, so a limit of 1
    // refuses them, and the reason names the limit, not the file's size.
    const auto tooLarge = json::readFileWhole(dir.filePath(QStringLiteral("link.json")), 1);
    ASSERT_FALSE(tooLarge.hasValue());
    EXPECT_EQ(tooLarge.error().reason, QStringLiteral("it is larger than 1 bytes"));
}

TEST(JsonFile, AKeptFileThatIsNoRegularFileIsSetAsideOnce)
{
    const QDateTime now(QDate(2026, 12, 19), QTime(17, 5, 9), QTimeZone::utc());
    for (const NotAFile &kind : notFiles) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("home.json"));
        ASSERT_TRUE(kind.make(path)) << kind.what;
        EXPECT_FALSE(json::readKeptFile(path, 1024, now).hasValue()) << kind.what;
        // The date goes between the base name and the extension, and the time is written with full
        // stops: 17:05:09 becomes 17.05.09.
        const QFileInfo aside(dir.filePath(QStringLiteral("home (damaged 2026-12-19 17.05.09).json")));
        // exists() follows links and says no when the target is gone, so isSymLink() is asked too,
        // both for the new name and for the old one.
        EXPECT_TRUE(aside.exists() || aside.isSymLink()) << kind.what << ": kept under a dated name";
        EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << kind.what;
        const auto again = json::readKeptFile(path, 1024, now);
        ASSERT_FALSE(again.hasValue()) << kind.what;
        EXPECT_TRUE(again.error().missing) << kind.what << ": started afresh";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summary.json"));
    ASSERT_TRUE(json::writeFileWhole(path, "[]").hasValue());
    EXPECT_EQ(json::readKeptFile(path, 1024, now).value(), QByteArray("[]"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList { QStringLiteral("summary.json") });
}

// With the descriptors used up (as a deep walk leaves them) a valid kept file was set aside as damaged and
// its owner started an empty one. A read that fails for the moment, or for want of permission, leaves the
// file where it is, byte for byte, and tells its owner to write nothing over it; an unusable one (no regular
// file, larger than its owner writes) is still set aside.
TEST(JsonFile, AKeptFileThatCannotBeReadNowStaysAsItIs)
{
    const QDateTime now(QDate(2026, 12, 19), QTime(17, 5, 9), QTimeZone::utc());
    const QByteArray kept = R"([{"date":1,"score":90}])";
    orvane::testing::HomeBuilder home;
    home.file(QStringLiteral("used-up/history.json"), kept)
        .file(QStringLiteral("refused/history.json"), kept)
        .unreadable(QStringLiteral("refused/history.json"))
        .shareWithUnprivilegedUser();
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const auto names = [&home](const char *folder) {
        return QDir(home.path(QString::fromLatin1(folder)))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };

    {
        const QString path = home.path(QStringLiteral("used-up/history.json"));
        // The result outlives the inner block because the checks must wait until usedUp is gone:
        // listing the folder needs a descriptor of its own.
        std::optional<orvane::Expected<QByteArray, json::FileError>> read;
        {
            const orvane::testing::DescriptorsUsedUp usedUp;
            ASSERT_TRUE(usedUp.full());
            read = json::readKeptFile(path, 1024, now);
        }
        ASSERT_FALSE(read->hasValue());
        EXPECT_FALSE(json::isUnusable(read->error()));
        EXPECT_FALSE(json::nameIsFree(read->error())) << "its owner writes nothing over it";
        EXPECT_EQ(names("used-up"), QStringList { QStringLiteral("history.json") });
        const auto again = json::readKeptFile(path, 1024, now);
        ASSERT_TRUE(again.hasValue());
        EXPECT_EQ(*again, kept) << "read whole once descriptors are free";
    }

    // Run as the file's owner, who may rename it but not read it.
    const auto refused = orvane::testing::HomeBuilder::runUnprivileged([&]() -> QByteArray {
        const auto read = json::readKeptFile(home.path(QStringLiteral("refused/history.json")), 1024, now);
        // The first word tells what happened (read, free or kept) and the reason follows it, so a
        // failed check prints why.
        return read
            ? QByteArray("read")
            : QByteArray(json::nameIsFree(read.error()) ? "free " : "kept ") + read.error().reason.toUtf8();
    });
    ASSERT_TRUE(refused.error.isEmpty()) << refused.error.toStdString();
    EXPECT_TRUE(refused.output.startsWith("kept ")) << refused.output.constData();
    EXPECT_EQ(names("refused"), QStringList { QStringLiteral("history.json") });
    home.mode(QStringLiteral("refused/history.json"), 0600);
    const auto readable = json::readFileWhole(home.path(QStringLiteral("refused/history.json")));
    ASSERT_TRUE(readable.hasValue());
    EXPECT_EQ(*readable, kept);

    // Larger than any file its owner writes: never readable as its own, so set aside.
    const QString large = home.path(QStringLiteral("used-up/summary.json"));
    // 2,048 bytes against a limit of 1,024: the size alone decides.
    ASSERT_TRUE(json::writeFileWhole(large, QByteArray(2048, ' ')).hasValue());
    const auto tooLarge = json::readKeptFile(large, 1024, now);
    ASSERT_FALSE(tooLarge.hasValue());
    EXPECT_TRUE(tooLarge.error().setAside && json::nameIsFree(tooLarge.error()));
    EXPECT_TRUE(
        QFileInfo::exists(home.path(QStringLiteral("used-up/summary (damaged 2026-12-19 17.05.09).json"))));
}
