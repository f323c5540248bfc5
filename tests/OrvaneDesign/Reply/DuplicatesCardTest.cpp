// The duplicates card: each set's detail line, the cut to a limit with its "Show all", the preview set
// of the shown copies, and a run's rule for each copy's state.
#include "OrvaneDesign/Reply/DuplicatesCard.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

const QLocale duplicatesEnglish(QLocale::English, QLocale::UnitedStates);

// The name is the part after the last slash, as in "a.jpg" from "/h/Photos/a.jpg". `length` stays
// empty unless given, which lets the detail line fall back on `size`.
FileItem duplicateCopy(const QString &path, qint64 size, std::optional<qint64> length = std::nullopt)
{
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.contentType = QStringLiteral("public.jpeg");
    item.size = size;
    item.length = length;
    return item;
}

// The group's own `size` matters to the detail line only when `items` is empty.
DuplicateGroup duplicateGroup(const QString &fingerprint, QList<FileItem> items, qint64 size = 0)
{
    DuplicateGroup group;
    group.fingerprint = fingerprint;
    group.size = size;
    group.items = std::move(items);
    return group;
}

TEST(DuplicatesCardTest, Detail)
{
    // The size is taken from the first copy's length, then its size, then the group. In the last
    // case 1500000 wins over 8192000 and 99, and the second copy's 9000000 is not used. Units are
    // decimal: 4096 bytes are 4.096 thousand and read "4 KB".
    const struct {
        const char *name;
        DuplicateGroup group;
        QString detail;
    } cases[] = {
        { "no copies: the group's own size", duplicateGroup("a", {}, 2'000'000), "0 copies · 2 MB each" },
        { "one copy", duplicateGroup("b", { duplicateCopy("/h/a.jpg", 4096) }), "1 copy · 4 KB each" },
        { "the first copy's length before its size",
          duplicateGroup(
              "c",
              { duplicateCopy("/h/a.jpg", 8192000, 1500000), duplicateCopy("/h/b.jpg", 9000000, 1500000) },
              99),
          "2 copies · 1.5 MB each" },
    };
    for (const auto &one : cases)
        EXPECT_EQ(DuplicatesCard::detail(one.group, duplicatesEnglish), one.detail) << one.name;
}

TEST(DuplicatesCardTest, LimitAndPreviewSet)
{
    // Five sets of two copies, so a limit of 3 gives 6 preview files and "Show all" gives 10.
    // `total` stays at 5 under the cut, as it counts the sets and not what is shown.
    QList<DuplicateGroup> groups;
    for (int i = 0; i < 5; ++i)
        groups.append(duplicateGroup(QString::number(i),
                                     { duplicateCopy(QStringLiteral("/h/%1/a.jpg").arg(i), 10),
                                       duplicateCopy(QStringLiteral("/h/%1/b.jpg").arg(i), 10) }));
    const DuplicatesCard::StateOf extra
        = [](const FileItem &, int) { return DuplicatesCard::CopyState::extra; };
    QVariantMap card = DuplicatesCard::card(groups, extra, 3, false, duplicatesEnglish);
    EXPECT_EQ(card.value("groups").toList().size(), 3);
    EXPECT_TRUE(card.value("hasToggle").toBool());
    EXPECT_EQ(card.value("total").toInt(), 5);
    EXPECT_EQ(card.value("files").toList().size(), 6) << "only the shown groups' copies";
    card = DuplicatesCard::card(groups, extra, 3, true, duplicatesEnglish);
    EXPECT_EQ(card.value("files").toList().size(), 10);
    // Exactly as many sets as the limit: nothing is hidden, so there is no toggle.
    EXPECT_FALSE(DuplicatesCard::card(groups.first(3), extra, 3, false, duplicatesEnglish)
                     .value("hasToggle")
                     .toBool());
    card = DuplicatesCard::card(groups, extra, 0, false, duplicatesEnglish);
    EXPECT_TRUE(card.value("groups").toList().isEmpty());
    EXPECT_TRUE(card.value("hasToggle").toBool()) << "a limit of 0 shows only the button";
}

TEST(DuplicatesCardTest, RunStates)
{
    const FileItem first = duplicateCopy("/h/Photos/a.jpg", 10);
    const FileItem trashed = duplicateCopy("/h/Downloads/a.jpg", 10);
    const FileItem restored = duplicateCopy("/h/Desktop/a.jpg", 10);
    const FileItem kept = duplicateCopy("/h/Old/a.jpg", 10);
    Change toTrash;
    toTrash.id = QUuid::createUuid();
    toTrash.kind = Change::Kind::trashed;
    toTrash.path = trashed.path;
    // Copied from `toTrash`, id included, so it needs a new id; with the old one the put-back test
    // below would match both changes.
    Change putBack = toTrash;
    putBack.id = QUuid::createUuid();
    putBack.path = restored.path;
    // Says the first copy went to the trash, to prove that position 0 is decided before the run's
    // changes are looked at.
    Change trashedFirst = toTrash;
    trashedFirst.path = first.path;
    const QUuid backId = putBack.id;
    // Copies are matched to changes by path, and the test then splits the matches into removed and
    // put back. A copy with no change, like `kept`, remains an extra one.
    const DuplicatesCard::StateOf state = DuplicatesCard::runStates(
        { toTrash, putBack, trashedFirst }, [backId](const Change &change) { return change.id == backId; });
    using S = DuplicatesCard::CopyState;
    EXPECT_EQ(state(first, 0), S::keeps) << "the first copy stays whatever was done to it";
    EXPECT_EQ(state(trashed, 1), S::removed);
    EXPECT_EQ(state(restored, 2), S::putBack);
    EXPECT_EQ(state(kept, 3), S::extra);

    // Goes through the whole card to check that it hands each copy's position to the rule: "Stays"
    // depends on index 0, and a wrong index would label that copy "In the Trash".
    const QVariantMap card = DuplicatesCard::card({ duplicateGroup("g", { first, trashed, restored, kept }) },
                                                  state, 3, false, duplicatesEnglish);
    const QVariantList copies = card.value("groups").toList()[0].toMap().value("copies").toList();
    QStringList words;
    for (const QVariant &copy : copies)
        words.append(copy.toMap().value("label").toString());
    EXPECT_EQ(words,
              QStringList({ "a.jpg in Photos: Stays", "a.jpg in Downloads: In the Trash",
                            "a.jpg in Desktop: Put back", "a.jpg in Old: Extra copy" }));
}

} // namespace
} // namespace orvane::design
