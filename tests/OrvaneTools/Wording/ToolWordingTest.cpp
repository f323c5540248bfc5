#include "OrvaneTools/Wording/ToolWording.h"

#include "OrvaneTools/Wording/FileFailure.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;

namespace {

TEST(ToolWording, FoldsCompositionCaseAndSpaces)
{
    // "Résumé" typed decomposed, with capitals and a no-break space, folds like the plain form.
    const QString typed = QStringLiteral("RE\u0301SUME\u0301\u00A0Final\tDraft");
    EXPECT_EQ(foldForMatching(typed), QStringLiteral("r\u00E9sum\u00E9 final draft"));
    // Line breaks stay, nothing is trimmed or collapsed.
    EXPECT_EQ(foldForMatching(QStringLiteral("  A\nB  ")), QStringLiteral("  a\nb  "));
    EXPECT_EQ(foldForMatching(QString()), QString());
}

TEST(ToolWording, ClipsAtBreakThenSpaceThenLimit)
{
    EXPECT_EQ(clipText(QStringLiteral("short"), 5), QStringLiteral("short"));

    // A line break 150 characters before the limit: cut there.
    const QString nearBreak = QString(850, u'a') + u'\n' + QString(400, u'b');
    EXPECT_EQ(clipText(nearBreak, 1000), QString(850, u'a'));

    // The break 250 characters back is too far; a space 30 back is taken.
    const QString farBreak = QString(750, u'a') + u'\n' + QString(219, u'b') + u' ' + QString(100, u'c');
    EXPECT_EQ(clipText(farBreak, 1000), farBreak.left(970));

    // No break and no space in the last 40 characters: exactly the limit.
    const QString plain = QString(100, u'x') + u' ' + QString(300, u'y');
    EXPECT_EQ(clipText(plain, 200), plain.left(200));

    // Characters, not code units: an accented letter is never split from its accent, CR LF is one.
    const QString accents = QString(QStringLiteral("e\u0301")).repeated(10);
    EXPECT_EQ(clipText(accents, 3), QString(QStringLiteral("e\u0301")).repeated(3));
    EXPECT_EQ(clipText(QStringLiteral("ab\r\ncd"), 4), QStringLiteral("ab"));

    // One long line, as minified code or a paragraph of a document is: every step back looks at one
    // character, so the limit is reached in a moment. A line separator after a character outside the
    // basic plane is still found.
    const QString line = QString::fromUtf8("\U0001F600").repeated(150'000) + u'\x2028' + QString(60, u'z');
    EXPECT_EQ(clipText(line, 150'050), line.left(300'000));
    EXPECT_EQ(clipText(line, 100'000), line.left(200'000));
}

TEST(ToolWording, Percentages)
{
    EXPECT_EQ(percentText(1.7), QStringLiteral("100%"));
    EXPECT_EQ(percentText(-0.2), QStringLiteral("0%"));
    EXPECT_EQ(percentText(0.005), QStringLiteral("1%"));
    EXPECT_EQ(percentText(0.426), QStringLiteral("43%"));
}

TEST(ToolWording, DurationsAndDays)
{
    const std::pair<double, const char *> cases[] = {
        { -3, "0 minutes" },        { 59, "0 minutes" },         { 60, "1 minute" },
        { 3600, "1 hour" },         { 3660, "1 hour 1 minute" }, { 7320, "2 hours 2 minutes" },
        { 90'000, "1 day 1 hour" }, { 86'460, "1 day" },         { 200'000, "2 days 7 hours" },
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(durationText(seconds), QString::fromLatin1(text)) << seconds;

    const QDateTime lateUtc(QDate(2026, 9, 30), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(dayText(lateUtc, QTimeZone::utc()), QStringLiteral("2026-09-30"));
    EXPECT_EQ(dayText(lateUtc, QTimeZone("Europe/Berlin")), QStringLiteral("2026-10-01"));
}

TEST(FileFailure, WordsEachErrorFamily)
{
    using FailureKind = ToolFailure::Kind;
    struct Case {
        int code;
        FailureKind kind;
        const char *ending;
    };
    const Case cases[] = {
        { EACCES, FailureKind::permission,
          "this computer did not allow it. Permission denied (EACCES). Tell the user which item needs "
          "permission." },
        { EROFS, FailureKind::permission,
          "this computer did not allow it. Read-only file system (EROFS). Tell the user which item needs "
          "permission." },
        { ENOENT, FailureKind::notFound,
          "the item is no longer there. List the folder again before retrying." },
        { EEXIST, FailureKind::precondition,
          "an item with that name is already there. Choose another name." },
        { ENOSPC, FailureKind::precondition, "the disk is full. Tell the user to free space first." },
        { EDQUOT, FailureKind::precondition, "the disk is full. Tell the user to free space first." },
        { EIO, FailureKind::transient, "Input/output error (EIO)." },
    };
    for (const Case &c : cases) {
        const ToolFailure failure
            = fileFailure(platform::SystemError { c.code }, QStringLiteral("read a.txt"));
        EXPECT_EQ(failure.kind, c.kind) << c.code;
        EXPECT_EQ(failure.message, QStringLiteral("Could not read a.txt: ") + QString::fromUtf8(c.ending));
    }
    const ToolFailure own { FailureKind::refused, QStringLiteral("No.") };
    EXPECT_EQ(fileFailure(own, QStringLiteral("read a.txt")), own);
}

} // namespace
