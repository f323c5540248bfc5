// SHA-256 and Ed25519 through the crypto library loaded when first used: the answers are the standard's.
#include "Platform/CryptoLibrary.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

// Every case gets a fresh digest, adds its pieces in order, finishes once, then checks that finish
// and add both refuse. "abc", "a" with "bc", and "ab" with "c" between empty pieces must all give
// one value, so neither the cuts nor empty pieces may count.
TEST(CryptoLibraryTest, ADigestOfBytesGivenInPiecesIsTheSha256OfThemWhole)
{
    const QByteArray abc
        = QByteArray::fromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The digest of zero bytes, reached both with no add call at all and with one add of an empty
    // piece.
    const QByteArray nothing
        = QByteArray::fromHex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const struct {
        QList<QByteArray> pieces;
        QByteArray digest;
    } cases[] = {
        { { "abc" }, abc }, { { "a", "bc" }, abc }, { { "", "ab", "", "c" }, abc },
        { {}, nothing },    { { "" }, nothing },
    };
    for (const auto &each : cases) {
        Sha256Digest digest;
        // Without a ready digest the checks below would say nothing about hashing, so the test
        // ends here.
        ASSERT_TRUE(digest.ready());
        for (const QByteArray &piece : each.pieces)
            EXPECT_TRUE(digest.add(piece.constData(), size_t(piece.size())));
        EXPECT_EQ(digest.finish(), std::optional<QByteArray>(each.digest))
            << each.pieces.join('|').constData();
        // A finished digest gives nothing more.
        EXPECT_EQ(digest.finish(), std::nullopt);
        EXPECT_FALSE(digest.add("a", 1));
    }
}

TEST(CryptoLibraryTest, AnEd25519SignatureMatchesOnlyItsKeyAndMessage)
{
    // The second test vector of the Ed25519 definition: a one-byte message.
    const QByteArray key
        = QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const QByteArray signature
        = QByteArray::fromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                              "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    // This byte is the letter r, so the "s" of the second case differs from it in a single bit.
    const QByteArray message = QByteArray::fromHex("72");
    QByteArray otherSignature = signature;
    // One flipped bit keeps the length at 64 bytes, so only the signature check itself can refuse
    // it.
    otherSignature[10] = char(otherSignature[10] ^ 1);
    QByteArray otherKey = key;
    otherKey[0] = char(otherKey[0] ^ 1);
    // The cuts to 63 and 31 bytes fall one short of the fixed sizes, 64 for a signature and 32 for
    // a key; they must answer false.
    const struct {
        QByteArray key, signature, message;
        bool matches;
    } cases[] = {
        { key, signature, message, true },           { key, signature, QByteArray("s"), false },
        { key, signature, QByteArray(), false },     { key, otherSignature, message, false },
        { key, signature.left(63), message, false }, { otherKey, signature, message, false },
        { key.left(31), signature, message, false },
    };
    for (const auto &each : cases)
        EXPECT_EQ(ed25519SignatureMatches(each.key, each.signature, each.message), each.matches)
            << each.key.toHex().constData() << ' ' << each.signature.toHex().constData() << ' '
            << each.message.toHex().constData();
}
