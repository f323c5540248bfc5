#include "OrvaneTools/Documents/ZipBudget.h"

#include "ZipMaker.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using ProblemKind = zipBudget::Problem::Kind;

namespace {

const auto everything = [](const QString &) { return true; };

// The problem an operation ended with; fails the test when it succeeded.
template <typename T> zipBudget::Problem problemOf(const zipBudget::Result<T> &result)
{
    EXPECT_FALSE(result.hasValue());
    return result.hasValue() ? zipBudget::Problem {} : result.error();
}

// An end record whose entry count and directory offset are given.
QByteArray endRecord(quint16 count, quint32 offset)
{
    QByteArray end("PK\x05\x06", 4);
    end.append(QByteArray(6, '\0'));
    end.append(char(count & 0xFF)).append(char(count >> 8));
    end.append(QByteArray(4, '\0'));
    for (int shift = 0; shift < 32; shift += 8)
        end.append(char((offset >> shift) & 0xFF));
    end.append(QByteArray(2, '\0'));
    return end;
}

// One member whose data are the given bytes taken as raw DEFLATE, whatever they hold.
QByteArray deflatedAsIs(const QByteArray &bytes)
{
    QByteArray archive = makeZip({ { "a.xml", bytes, 0 } });
    archive[8] = 8; // the local header's method
    archive[archive.indexOf(QByteArray("PK\x01\x02", 4)) + 10] = 8;
    return archive;
}

TEST(ZipBudget, FindsTheEndRecord)
{
    EXPECT_EQ(problemOf(zipBudget::members(QByteArray(21, 'x'))).kind, ProblemKind::notAnArchive);
    EXPECT_EQ(problemOf(zipBudget::members(QByteArray(100, 'x'))).kind, ProblemKind::notAnArchive);

    const QByteArray empty = endRecord(0, 0);
    ASSERT_EQ(empty.size(), 22);
    EXPECT_TRUE(zipBudget::members(empty)->isEmpty());
    EXPECT_EQ(*zipBudget::unpackedSize(empty, 10, everything), 0);

    // The longest comment is still searched past; one byte more is not.
    const QByteArray withComment = makeZip({ { "a.xml", "hello" } }, QByteArray(65'535, 'c'));
    EXPECT_EQ(zipBudget::members(withComment)->size(), 1);
    const QByteArray tooFar = withComment + 'c';
    EXPECT_EQ(problemOf(zipBudget::members(tooFar)).kind, ProblemKind::notAnArchive);

    EXPECT_EQ(problemOf(zipBudget::members(endRecord(0xFFFF, 0))).kind, ProblemKind::unsupported);
    EXPECT_EQ(problemOf(zipBudget::members(endRecord(1, 0xFFFFFFFF))).kind, ProblemKind::unsupported);
    EXPECT_EQ(problemOf(zipBudget::members(endRecord(1, 1000))).kind, ProblemKind::notAnArchive);
}

TEST(ZipBudget, ListsMembersUpToTheLimit)
{
    QList<ZipEntry> many;
    for (int i = 0; i < 10'001; ++i)
        many.append({ QStringLiteral("p%1.xml").arg(i), {}, 0 });
    const QByteArray over = makeZip(many);
    const zipBudget::Problem tooMany = problemOf(zipBudget::members(over));
    EXPECT_EQ(tooMany.kind, ProblemKind::tooManyMembers);
    EXPECT_EQ(tooMany.sentence(), QStringLiteral("The archive holds more than 10000 parts."));
    many.removeLast();
    EXPECT_EQ(zipBudget::members(makeZip(many))->size(), 10'000);

    const QByteArray archive = makeZip({ { "word/document.xml", "<w/>", 8 }, { "media/a.png", "PNG", 0 } });
    const auto listed = zipBudget::members(archive);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->at(0).name, QStringLiteral("word/document.xml"));
    EXPECT_EQ(listed->at(0).method, 8);
    EXPECT_EQ(listed->at(1).method, 0);
    EXPECT_EQ(listed->at(1).declared, 3);

    // A directory whose name runs past the end is damaged.
    QByteArray cut = archive;
    const qsizetype directory = cut.indexOf(QByteArray("PK\x01\x02", 4));
    cut[directory + 28] = char(0xFF);
    EXPECT_EQ(problemOf(zipBudget::members(cut)).kind, ProblemKind::damaged);
}

TEST(ZipBudget, MeasuresWithinTheBudget)
{
    const qint64 limit = 64'000'000;
    // Exactly the budget passes; one byte more is too large, and the sentence names whole megabytes.
    const QByteArray exact = makeZip({ { "a.xml", QByteArray(1'000'000, 'a') } });
    EXPECT_EQ(*zipBudget::unpackedSize(exact, 1'000'000, everything), 1'000'000);
    const zipBudget::Problem over = problemOf(zipBudget::unpackedSize(exact, 999'999, everything));
    EXPECT_EQ(over.kind, ProblemKind::tooLarge);

    // Two parts of 40 MB each: the second spends the budget.
    const QByteArray two
        = makeZip({ { "a.xml", QByteArray(40'000'000, 'x') }, { "b.xml", QByteArray(40'000'000, 'y') } });
    const zipBudget::Problem both = problemOf(zipBudget::unpackedSize(two, limit, zipBudget::isXMLPart));
    EXPECT_EQ(both.kind, ProblemKind::tooLarge);
    EXPECT_EQ(both.sentence(), QStringLiteral("It unpacks to more than 64 MB."));
    // Left out by the choice, a part is not read at all.
    EXPECT_EQ(*zipBudget::unpackedSize(two, limit, [](const QString &name) { return name == u"a.xml"; }),
              40'000'000);

    // A bomb that declares a tiny size is measured by what it inflates to.
    const QByteArray liar = makeZip({ { "a.xml", QByteArray(2'000'000, 'z'), 8, 10 } });
    EXPECT_EQ(problemOf(zipBudget::unpackedSize(liar, 1'000'000, everything)).kind, ProblemKind::tooLarge);

    // A stored member over what is left of the budget.
    const QByteArray stored = makeZip({ { "a.xml", QByteArray(100, 's'), 0 } });
    EXPECT_EQ(problemOf(zipBudget::unpackedSize(stored, 99, everything)).kind, ProblemKind::tooLarge);
    EXPECT_EQ(*zipBudget::unpackedSize(stored, 100, everything), 100);
}

TEST(ZipBudget, RefusesBrokenAndUnknownMembers)
{
    for (const int method : { 9, 12, 14 }) {
        const QByteArray odd = makeZip({ { "a.xml", "data", method }, { "b.bin", "x", 0 } });
        EXPECT_TRUE(zipBudget::members(odd)) << method;
        EXPECT_EQ(problemOf(zipBudget::unpackedSize(odd, 100, everything)).kind, ProblemKind::unsupported)
            << method;
        EXPECT_EQ(*zipBudget::unpackedSize(odd, 100, [](const QString &n) { return n == u"b.bin"; }), 1);
    }

    // Deflate data cut short is damaged; bytes after the end of the stream are ignored.
    const QByteArray payload(5000, 'q');
    const QByteArray packed = deflateRaw(payload);
    EXPECT_EQ(
        problemOf(zipBudget::unpackedSize(deflatedAsIs(packed.left(packed.size() / 2)), 100'000, everything))
            .kind,
        ProblemKind::damaged);
    const QByteArray withTail = deflatedAsIs(packed + QByteArray("trailing"));
    EXPECT_EQ(*zipBudget::unpackedSize(withTail, 100'000, everything), 5000);
    const auto member = zipBudget::members(withTail)->first();
    EXPECT_EQ(*zipBudget::contents(member, withTail, 100'000), payload);
    EXPECT_EQ(problemOf(zipBudget::contents(member, withTail, 4999)).kind, ProblemKind::tooLarge);

    // A local header offset past the end is damaged when the member is read.
    QByteArray badOffset = makeZip({ { "a.xml", "x", 0 } });
    const qsizetype d = badOffset.indexOf(QByteArray("PK\x01\x02", 4));
    badOffset[d + 42] = char(0x7F);
    EXPECT_EQ(problemOf(zipBudget::unpackedSize(badOffset, 100, everything)).kind, ProblemKind::damaged);
    // No compressed bytes at all is damaged; a complete DEFLATE stream of nothing is an empty part.
    EXPECT_EQ(problemOf(zipBudget::unpackedSize(deflatedAsIs(QByteArray()), 100, everything)).kind,
              ProblemKind::damaged);
    EXPECT_EQ(*zipBudget::unpackedSize(makeZip({ { "a.xml", "", 8 } }), 100, everything), 0);
}

TEST(ZipBudget, NamesAndDocumentTypes)
{
    EXPECT_TRUE(zipBudget::isXMLPart(QStringLiteral("[Content_Types].XML")));
    EXPECT_TRUE(zipBudget::isXMLPart(QStringLiteral("_rels/.rels")));
    EXPECT_FALSE(zipBudget::isXMLPart(QStringLiteral("media/image1.png")));

    EXPECT_TRUE(zipBudget::declaresDocumentType("<?xml?><!DOCTYPE x>"));
    EXPECT_TRUE(zipBudget::declaresDocumentType("<!ENTITY a 'b'>"));
    const QString doctype = QStringLiteral("<!DOCTYPE x>");
    QByteArray big;
    for (const QChar c : doctype)
        big.append('\0').append(char(c.unicode()));
    EXPECT_TRUE(zipBudget::declaresDocumentType(big));
    QByteArray little;
    for (const QChar c : QStringLiteral("<!ENTITY"))
        little.append(char(c.unicode())).append('\0');
    EXPECT_TRUE(zipBudget::declaresDocumentType(little));
    EXPECT_FALSE(zipBudget::declaresDocumentType("<!doctype x>"));
}

} // namespace
