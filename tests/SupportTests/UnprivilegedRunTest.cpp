/*
 * Checks how HomeBuilder::runUnprivileged runs a body without root's rights and how builders
 * remove folders that were closed to the user. Under root the body runs in a child process,
 * otherwise in the test process itself, so expectations that depend on this ask isRoot() first.
 * Bodies hand their findings back as bytes, which the test compares afterwards; failures of a body
 * come back in the result's error, signal and exit code.
 */
#include "tests/Support/HomeBuilder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

using orvane::testing::HomeBuilder;

namespace {

// "ok" when the folder can be listed, else the errno's symbol.
QByteArray listing(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return strerrorname_np(errno);
    ::closedir(dir);
    return "ok";
}

} // namespace

TEST(RunUnprivileged, DropsRootForTheBody)
{
    // The body reports real user, effective user, group and number of supplementary groups. Under
    // root all four must have changed, because a leftover real user id or group could still open
    // what the user may not. In-process only the user id is compared, as the rest depends on who
    // runs the test.
    const auto result = HomeBuilder::runUnprivileged([]() -> QByteArray {
        return QByteArray::number(::getuid()) + ' ' + QByteArray::number(::geteuid()) + ' '
            + QByteArray::number(::getgid()) + ' ' + QByteArray::number(::getgroups(0, nullptr));
    });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    if (HomeBuilder::isRoot()) {
        EXPECT_TRUE(result.inChild);
        EXPECT_EQ(result.output, QByteArray("65534 65534 65534 0"));
    } else {
        EXPECT_FALSE(result.inChild);
        EXPECT_EQ(result.output.split(' ').at(0), QByteArray::number(::getuid()));
    }
}

TEST(RunUnprivileged, UnreadableFolderRefusesTheUserAndIsStillRemoved)
{
    QString root;
    {
        HomeBuilder home;
        // The locks go on from the inside out: once Locked is closed, an ordinary user could no
        // longer reach the items below it.
        home.file("Documents/Locked/Inner/secret.txt", QByteArray("secret"))
            .file("Documents/open.txt", 4)
            .unreadable("Documents/Locked/Inner/secret.txt")
            .unreadable("Documents/Locked/Inner")
            .unreadable("Documents/Locked")
            .shareWithUnprivilegedUser();
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        root = home.root();

        const auto result = HomeBuilder::runUnprivileged([&]() -> QByteArray {
            return listing(home.path("Documents")) + ' ' + listing(home.path("Documents/Locked"));
        });
        ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
        // Documents can be listed, so the refusal comes from the locked folder and not from a
        // parent that the user cannot enter.
        EXPECT_EQ(result.output, QByteArray("ok EACCES"));
    }
    EXPECT_FALSE(QFileInfo::exists(root));
}

// Without root the builder must open its locked folders itself before removing them; a child that dropped
// root makes and drops a whole builder to show that.
TEST(RunUnprivileged, BuilderOfAnOrdinaryUserRemovesItsLockedParts)
{
    HomeBuilder parent; // a place the unprivileged user may write to, whatever TMPDIR is
    parent.shareWithUnprivilegedUser();
    ASSERT_TRUE(parent.ok()) << parent.errorText().toStdString();
    const auto result = HomeBuilder::runUnprivileged([&]() -> QByteArray {
        QByteArray root;
        {
            // The inner block destroys the builder before the body returns, so the removal happens
            // with the body's rights and not with root's.
            HomeBuilder home(parent.root());
            home.file("A/B/c.txt", QByteArray("c")).unreadable("A/B/c.txt").unreadable("A/B").unreadable("A");
            // This text does not start with a slash, so the check for a path below fails and
            // prints it.
            if (!home.ok())
                return "error " + home.errorText().toUtf8();
            root = QFile::encodeName(home.root());
        }
        return root;
    });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    ASSERT_TRUE(result.output.startsWith('/')) << result.output.toStdString();
    // The parent builder still stands here, so its own cleanup cannot be what removed the folder.
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(result.output)));
}

TEST(RunUnprivileged, ReportsABodyThatDidNotReturnNormally)
{
    const auto threw = HomeBuilder::runUnprivileged([]() -> QByteArray { throw std::runtime_error("no"); });
    EXPECT_FALSE(threw.succeeded());
    EXPECT_FALSE(threw.error.isEmpty());

    // Only a child can be killed or left hanging without ending the test run itself.
    if (!HomeBuilder::isRoot())
        GTEST_SKIP() << "not root: bodies run in-process";
    const auto killed = HomeBuilder::runUnprivileged([]() -> QByteArray {
        ::raise(SIGKILL);
        return "unreachable";
    });
    EXPECT_FALSE(killed.succeeded());
    EXPECT_EQ(killed.signal, SIGKILL);
    EXPECT_TRUE(killed.output.isEmpty());

    // _exit ends the child at once, without running the exit handlers it inherited from the test
    // process.
    const auto exited = HomeBuilder::runUnprivileged([]() -> QByteArray { ::_exit(3); });
    EXPECT_FALSE(exited.succeeded());
    EXPECT_EQ(exited.exitCode, 3);

    // The body never returns, so the limit of 200 ms has to end it; the child is then killed,
    // which is why the signal is SIGKILL as in the case above.
    const auto hung = HomeBuilder::runUnprivileged(
        []() -> QByteArray {
            ::pause();
            return "unreachable";
        },
        std::chrono::milliseconds(200));
    EXPECT_FALSE(hung.succeeded());
    EXPECT_FALSE(hung.error.isEmpty());
    EXPECT_EQ(hung.signal, SIGKILL);
}
