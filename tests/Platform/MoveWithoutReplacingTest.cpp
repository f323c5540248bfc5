#include "Platform/FileSystem.h"
#include "tests/Support/HomeBuilder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class MoveWithoutReplacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.file("a.txt", QByteArray("source"))
            .file("taken.txt", QByteArray("keep me"))
            .file("Folder/inside.txt", QByteArray("in"))
            .folder("Other")
            .symlink("link", "a.txt");
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    }
    QString at(const char *relative) const { return home.path(QString::fromUtf8(relative)); }

    HomeBuilder home;
};

// A file system without the exclusive rename: the flag is refused, everything else is real.
class WithoutExclusiveRename : public MoveWithoutReplacing {
protected:
    NoReplaceCalls calls = [] {
        NoReplaceCalls c = noReplaceSystemCalls();
        c.renameExclusive = [](const QByteArray &, const QByteArray &) { return EINVAL; };
        return c;
    }();
};

} // namespace

TEST_F(MoveWithoutReplacing, MovesFilesFoldersAndLinks)
{
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("Other/b.txt")), 0);
    EXPECT_EQ(contents(at("Other/b.txt")), QByteArray("source"));
    EXPECT_FALSE(QFileInfo::exists(at("a.txt")));

    EXPECT_EQ(moveWithoutReplacing(at("Folder"), at("Other/Folder")), 0);
    EXPECT_EQ(contents(at("Other/Folder/inside.txt")), QByteArray("in"));

    // The link itself moves; its text is not followed or changed.
    EXPECT_EQ(moveWithoutReplacing(at("link"), at("Other/link")), 0);
    EXPECT_EQ(QFile::symLinkTarget(at("Other/link")), at("Other/a.txt"));
    EXPECT_TRUE(QFileInfo(at("Other/link")).isSymLink());
}

TEST_F(MoveWithoutReplacing, NeverReplacesAndSaysWhy)
{
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("taken.txt")), EEXIST);
    EXPECT_EQ(contents(at("taken.txt")), QByteArray("keep me"));
    EXPECT_EQ(contents(at("a.txt")), QByteArray("source"));
    // A link in the way counts as an item, even when it leads nowhere.
    home.symlink("dangling", "nothing-here");
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("dangling")), EEXIST);
    EXPECT_EQ(moveWithoutReplacing(at("missing.txt"), at("Other/x")), ENOENT);
    EXPECT_EQ(moveWithoutReplacing(at("Folder"), at("Folder/Sub")), EINVAL);
}

TEST_F(WithoutExclusiveRename, FilesMoveByLinkAndUnlink)
{
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("Other/b.txt"), calls), 0);
    EXPECT_EQ(contents(at("Other/b.txt")), QByteArray("source"));
    EXPECT_FALSE(QFileInfo::exists(at("a.txt")));
    EXPECT_EQ(moveWithoutReplacing(at("link"), at("Other/link"), calls), 0);
    EXPECT_TRUE(QFileInfo(at("Other/link")).isSymLink());
    EXPECT_EQ(moveWithoutReplacing(at("taken.txt"), at("Other/b.txt"), calls), EEXIST);
    EXPECT_EQ(contents(at("Other/b.txt")), QByteArray("source"));
}

TEST_F(WithoutExclusiveRename, ATargetThatAppearsMidwayIsLeftUntouched)
{
    // Another program creates the target after any check could have run and before the move.
    NoReplaceCalls racing = calls;
    racing.link = [&, realLink = calls.link](const QByteArray &from, const QByteArray &to) {
        QFile rival(QFile::decodeName(to));
        if (rival.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            rival.write("rival");
        rival.close();
        return realLink(from, to);
    };
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("Other/b.txt"), racing), EEXIST);
    EXPECT_EQ(contents(at("Other/b.txt")), QByteArray("rival"));
    EXPECT_EQ(contents(at("a.txt")), QByteArray("source"));
}

TEST_F(WithoutExclusiveRename, WhatCannotBeMovedSafelyStaysWithENOTSUP)
{
    // A folder cannot be linked.
    EXPECT_EQ(moveWithoutReplacing(at("Folder"), at("Other/Folder"), calls), ENOTSUP);
    EXPECT_TRUE(QFileInfo(at("Folder/inside.txt")).exists());
    EXPECT_FALSE(QFileInfo::exists(at("Other/Folder")));
    // A folder whose target exists is told so.
    EXPECT_EQ(moveWithoutReplacing(at("Folder"), at("Other"), calls), EEXIST);

    // File systems without hard links (vfat, exFAT) refuse link() itself.
    for (const int refusal : { EPERM, EOPNOTSUPP }) {
        NoReplaceCalls noLinks = calls;
        noLinks.link = [refusal](const QByteArray &, const QByteArray &) { return refusal; };
        EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("Other/b.txt"), noLinks), ENOTSUP);
        EXPECT_EQ(contents(at("a.txt")), QByteArray("source"));
        EXPECT_FALSE(QFileInfo::exists(at("Other/b.txt")));
    }
}

TEST_F(WithoutExclusiveRename, TheSameItemUnderAnotherLetterCaseIsRenamed)
{
    // On a file system that ignores case, "a.txt" and "A.txt" are one item; a second name of the
    // same file plays that here.
    home.hardLink("A.txt", "a.txt");
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    QList<QByteArray> renamed;
    NoReplaceCalls recording = calls;
    recording.rename = [&, realRename = calls.rename](const QByteArray &from, const QByteArray &to) {
        renamed.append(from + " -> " + to);
        return realRename(from, to);
    };
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("A.txt"), recording), 0);
    EXPECT_EQ(renamed,
              QList<QByteArray> { QFile::encodeName(at("a.txt")) + " -> " + QFile::encodeName(at("A.txt")) });
    // Another file in the way is never renamed over.
    renamed.clear();
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("taken.txt"), recording), EEXIST);
    EXPECT_TRUE(renamed.isEmpty());
    EXPECT_EQ(contents(at("taken.txt")), QByteArray("keep me"));
}

TEST_F(MoveWithoutReplacing, ACaseOnlyRenameThatTheExclusiveRenameRefusesStillHappens)
{
    // A file system that ignores case and has the exclusive rename says "exists" for "a.txt" to
    // "A.txt", because the target is the source itself; a second name of the same file plays that.
    home.hardLink("A.txt", "a.txt").hardLink("second.txt", "a.txt");
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    QList<QByteArray> renamed;
    NoReplaceCalls recording = noReplaceSystemCalls();
    recording.rename = [&, realRename = recording.rename](const QByteArray &from, const QByteArray &to) {
        renamed.append(from + " -> " + to);
        return realRename(from, to);
    };
    EXPECT_EQ(moveWithoutReplacing(at("a.txt"), at("A.txt"), recording), 0);
    EXPECT_EQ(renamed.size(), 1);

    // The same file under an unrelated name is another item in the way: a plain rename would do
    // nothing and still say it succeeded.
    renamed.clear();
    EXPECT_EQ(moveWithoutReplacing(at("A.txt"), at("second.txt"), recording), EEXIST);
    // Another file whose name differs only in letter case is never renamed over.
    home.file("TAKEN.txt", QByteArray("other"));
    EXPECT_EQ(moveWithoutReplacing(at("taken.txt"), at("TAKEN.txt"), recording), EEXIST);
    EXPECT_TRUE(renamed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(at("A.txt")));
    EXPECT_EQ(contents(at("taken.txt")), QByteArray("keep me"));
    EXPECT_EQ(contents(at("TAKEN.txt")), QByteArray("other"));
}

// Between open folders the same holds: the item itself under another letter case is renamed, another
// item in the way never is, nor the same file under an unrelated name.
TEST_F(MoveWithoutReplacing, BetweenOpenFoldersACaseOnlyRenameHappensAndNothingIsReplaced)
{
    home.hardLink("A.txt", "a.txt").hardLink("second.txt", "a.txt").file("TAKEN.txt", QByteArray("other"));
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    const int folder = ::open(QFile::encodeName(home.root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const int other = ::open(QFile::encodeName(at("Other")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_EQ(moveWithoutReplacingAt(folder, "A.txt", folder, "second.txt"), EEXIST);
    EXPECT_EQ(moveWithoutReplacingAt(folder, "taken.txt", folder, "TAKEN.txt"), EEXIST);
    EXPECT_EQ(contents(at("TAKEN.txt")), QByteArray("other"));
    EXPECT_EQ(moveWithoutReplacingAt(folder, "a.txt", folder, "A.txt"), 0);
    EXPECT_EQ(moveWithoutReplacingAt(folder, "taken.txt", other, "taken.txt"), 0);
    EXPECT_EQ(contents(at("Other/taken.txt")), QByteArray("keep me"));
    ::close(folder);
    ::close(other);
}
