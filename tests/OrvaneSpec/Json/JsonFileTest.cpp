#include "OrvaneSpec/Json/JsonFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace json = orvane::json;

namespace {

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
    const mode_t oldMask = ::umask(0);
    ASSERT_TRUE(json::writeFileWhole(path, "first").hasValue());
    ::umask(oldMask);
    EXPECT_EQ(modeOf(path), mode_t(0600));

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

    EXPECT_FALSE(json::makeFolder(blocker).hasValue());
}

TEST(JsonFile, MakeFolderSetsItsModeExactly)
{
    QTemporaryDir dir;
    const QString support = dir.filePath(QStringLiteral("Library/Application Support/Orvane Quon"));
    ASSERT_TRUE(json::makeFolder(support).hasValue());
    EXPECT_EQ(modeOf(support), mode_t(0700));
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
    EXPECT_EQ((json::readJsonFile<QMap<QString, qint64>>(path).value()), counts);

    ASSERT_TRUE(json::writeFileWhole(path, R"({"a":"one"})").hasValue());
    const auto bad = json::readJsonFile<QMap<QString, qint64>>(path);
    ASSERT_FALSE(bad.hasValue());
    ASSERT_TRUE(std::holds_alternative<json::CodingError>(bad.error()));
    EXPECT_EQ(json::sentence(bad.error()),
              QStringLiteral("The data could not be read at a: Expected a whole number but found a string."));
}
