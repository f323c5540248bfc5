/*
 * Checks how a scope chooses its trash folder and what counts towards its equality. Without a
 * given trash, one is derived inside the holding folder; a given one is kept.
 */
#include "OrvaneSpec/Tools/Scope.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
QUrl folder(const char *path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}
} // namespace

TEST(Scope, WithoutATrashUsesTheFolderInsideHolding)
{
    // Both spellings must lead to Holding/Trash/. Resolving "Trash/" as a relative URL against the
    // first one, which has no closing slash, would replace Holding instead of going inside it.
    const char *holdings[] = {
        "/Users/ann/Library/Application Support/app/Holding",
        "/Users/ann/Library/Application Support/app/Holding/",
    };
    for (const char *holding : holdings) {
        const Scope scope(folder("/Users/ann"), { folder("/Users/ann") }, {}, folder(holding));
        EXPECT_EQ(scope.trash,
                  Scope::Trash(Scope::StandInTrash {
                      folder("/Users/ann/Library/Application Support/app/Holding/Trash/") }))
            << holding;
    }
}

TEST(Scope, AGivenTrashIsKeptAndTakesPartInEquality)
{
    const Scope mac(folder("/h"), { folder("/h/Documents") }, { folder("/h/Documents") }, folder("/h/.hold"),
                    Scope::Trash(Scope::MacTrash {}));
    EXPECT_EQ(mac.trash, Scope::Trash(Scope::MacTrash {}));
    Scope standIn = mac;
    // Only the trash differs from the scope it was copied from, so this fails if equality or the
    // hash leaves it out.
    standIn.trash = Scope::StandInTrash { folder("/h/.hold/Trash/") };
    EXPECT_NE(mac, standIn);
    EXPECT_NE(qHash(mac), qHash(standIn));
    Scope otherRoots = mac;
    otherRoots.roots.append(folder("/h/Downloads"));
    EXPECT_NE(mac, otherRoots);
}
