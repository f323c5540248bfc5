// Selection and preview of a set of shown files: clicks of the three kinds, Space, the arrows, Escape
// and a new list of shown files, checked against the state they must leave.
#include "OrvaneDesign/Files/FilePreviews.h"

#include <QSignalSpy>

#include <functional>
#include <gtest/gtest.h>

namespace orvane::design {
namespace {

using Adding = FilePreviews::Adding;

// Builds the URL from a fixed folder and a name and touches no disk, so a case can name a file
// such as "gone" or "elsewhere" that is in no list.
QUrl file(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral("/home/ann/") + name);
}

// The order of the names is kept, and it is the display order that ranges, arrow moves and the
// selected list are checked against.
QList<QUrl> files(std::initializer_list<const char *> names)
{
    QList<QUrl> list;
    for (const char *name : names)
        list.append(file(QString::fromUtf8(name)));
    return list;
}

// Members left out of a case's braces are empty and are checked all the same: { b, { b } } also
// demands that no preview and no draft sheet is open, and {} demands that nothing is left at all.
struct State {
    std::optional<QUrl> chosen;
    QList<QUrl> selected;
    std::optional<QUrl> previewing;
    std::optional<QUrl> draft;
};

// Uses EXPECT throughout, so one run reports each field that differs; the case's name goes into
// every message because all cases share one test.
void expectState(const FilePreviews &model, const State &state, const char *name)
{
    EXPECT_EQ(model.chosen(), state.chosen) << name;
    EXPECT_EQ(model.selected(), state.selected) << name;
    EXPECT_EQ(model.previewing(), state.previewing) << name;
    EXPECT_EQ(model.draft(), state.draft) << name;
    // Kept by every operation: nothing selected exactly when nothing is chosen.
    EXPECT_EQ(model.selected().isEmpty(), !model.chosen().has_value()) << name;
    // The chosen file may only be dereferenced when there is one; an empty optional here is a
    // valid outcome, already covered by the check above.
    if (model.chosen()) {
        EXPECT_TRUE(model.selected().contains(*model.chosen())) << name;
    }
}

struct PreviewCase {
    const char *name;
    QList<QUrl> shown;
    // The steps capture the test's local URLs by reference, which holds because those are declared
    // before the case list and outlive it.
    std::function<void(FilePreviews &)> steps;
    State expected;
};

TEST(FilePreviewsTest, ClicksKeysAndNewListsLeaveTheStateTheyMust)
{
    const QList<QUrl> abc = files({ "a", "b", "c" });
    const QList<QUrl> six = files({ "1", "2", "3", "4", "5", "6" });
    const QUrl a = abc[0], b = abc[1], c = abc[2];
    // The mixed-case extension makes each draft case below also check that the extension is
    // matched without regard to case.
    const QUrl mail = file(QStringLiteral("note.EmL"));
    const std::vector<PreviewCase> cases = {
        { "plain click replaces a selection",
          abc,
          [&](FilePreviews &m) {
              m.choose(a, Adding::alone);
              m.choose(c, Adding::toggle);
              m.choose(b, Adding::alone);
          },
          { b, { b } } },
        { "toggling the only selected file clears everything",
          abc,
          [&](FilePreviews &m) {
              m.choose(a, Adding::alone);
              m.choose(a, Adding::toggle);
          },
          {} },
        { "toggling a selected file off chooses the last one left",
          abc,
          [&](FilePreviews &m) {
              m.choose(c, Adding::alone);
              m.choose(a, Adding::toggle);
              m.choose(b, Adding::toggle);
              // By now a, b and c are selected with b chosen. Taking b off leaves { a, c }, and
              // the choice falls to c, the last in display order, not to a, which was chosen just
              // before b.
              m.choose(b, Adding::toggle);
          },
          { c, { a, c } } },
        { "toggling a file on joins it at its display place",
          abc,
          [&](FilePreviews &m) {
              m.choose(c, Adding::alone);
              // The clicks came as c, then a, yet the selection must read a, c: it is sorted by
              // display place, not by the order of clicks.
              m.choose(a, Adding::toggle);
          },
          { a, { a, c } } },
        { "six files: click, toggle, then two Shift-clicks",
          six,
          [&](FilePreviews &m) {
              m.choose(six[5], Adding::alone);
              m.choose(six[0], Adding::toggle);
              // The toggle made the first file the chosen one, so the range runs from there:
              // places 0 to 3 join, and place 5 stays selected from the first click.
              m.choose(six[3], Adding::range);
          },
          { six[3], { six[0], six[1], six[2], six[3], six[5] } } },
        { "a later Shift-click adds nothing new and moves the anchor",
          six,
          [&](FilePreviews &m) {
              m.choose(six[5], Adding::alone);
              m.choose(six[0], Adding::toggle);
              m.choose(six[3], Adding::range);
              // The anchor is now place 3, where the previous range ended. The span from 3 back to
              // 1 is already selected, so only the chosen file changes, and places 0 and 5 are not
              // dropped.
              m.choose(six[1], Adding::range);
          },
          { six[1], { six[0], six[1], six[2], six[3], six[5] } } },
        { "Shift with nothing chosen is a plain click",
          abc,
          [&](FilePreviews &m) { m.choose(b, Adding::range); },
          { b, { b } } },
        { "Shift on a file that is not shown is a plain click",
          abc,
          [&](FilePreviews &m) {
              m.choose(a, Adding::alone);
              // With no place in the list there is no range to span, so a is dropped and the
              // unknown file becomes the whole selection.
              m.choose(file(QStringLiteral("gone")), Adding::range);
          },
          { file(QStringLiteral("gone")), { file(QStringLiteral("gone")) } } },
        { "Space with three selected previews the chosen one alone",
          abc,
          [&](FilePreviews &m) {
              m.choose(a, Adding::alone);
              m.choose(c, Adding::range);
              m.togglePreview();
          },
          { c, { c }, c } },
        { "Space with nothing chosen previews the first file",
          abc,
          [&](FilePreviews &m) { m.togglePreview(); },
          { a, { a }, a } },
        { "Space twice closes the preview again",
          abc,
          [&](FilePreviews &m) {
              m.togglePreview();
              // Closing the preview leaves the selection that the first press made, so a stays
              // chosen.
              m.togglePreview();
          },
          { a, { a } } },
        { "a preview of a file not shown does nothing",
          abc,
          [&](FilePreviews &m) { m.preview(file(QStringLiteral("elsewhere"))); },
          {} },
        { "a mail draft in any case opens the draft sheet",
          { a, mail },
          [&](FilePreviews &m) { m.preview(mail); },
          { mail, { mail }, std::nullopt, mail } },
        { "moving onto a draft while previewing swaps to the sheet",
          { a, mail },
          [&](FilePreviews &m) {
              m.preview(a);
              // The preview is open on a, so the move carries it along; as the next file is a
              // draft, the preview empties and the sheet opens in its place.
              m.move(1);
          },
          { mail, { mail }, std::nullopt, mail } },
        { "a move with only the sheet open opens nothing new",
          { mail, a },
          [&](FilePreviews &m) {
              m.preview(mail);
              // Only an open preview follows a move. The selection goes to a, while the sheet
              // keeps showing the draft it was opened with.
              m.move(1);
          },
          { a, { a }, std::nullopt, mail } },
        { "right on the last file stays there with the preview",
          abc,
          [&](FilePreviews &m) {
              m.preview(c);
              m.move(1);
          },
          { c, { c }, c } },
        { "left with nothing chosen takes the last file",
          abc,
          [&](FilePreviews &m) { m.move(-1); },
          { c, { c } } },
        { "right with nothing chosen takes the first file",
          abc,
          [&](FilePreviews &m) { m.move(1); },
          { a, { a } } },
        { "a long move clamps to the first file",
          abc,
          [&](FilePreviews &m) {
              m.choose(b, Adding::alone);
              // b is at place 1, and 1 - 7 = -6 is held at place 0.
              m.move(-7);
          },
          { a, { a } } },
        { "a move in an empty list does nothing", {}, [&](FilePreviews &m) { m.move(1); }, {} },
        { "Escape closes the sheet before the preview",
          { a, mail },
          [&](FilePreviews &m) {
              m.preview(mail);
              // Opens the preview beside the sheet without moving the selection, which stays on
              // the draft; this is how both can be open at once for Escape to choose between.
              m.setPreviewing(a);
              m.exit();
          },
          { mail, { mail }, a } },
        { "Escape with nothing open clears the selection",
          abc,
          [&](FilePreviews &m) {
              m.choose(a, Adding::alone);
              m.exit();
          },
          {} },
        { "a new list without the chosen file clears the selection",
          abc,
          [&](FilePreviews &m) {
              m.choose(a, Adding::alone);
              m.choose(b, Adding::toggle);
              // b, toggled last, is the chosen file. Its absence clears the whole selection, even
              // though a is still shown and was selected.
              m.show({ a, c });
          },
          {} },
        { "a new list keeps what is still shown, in its order",
          abc,
          [&](FilePreviews &m) {
              m.choose(a, Adding::alone);
              m.choose(c, Adding::toggle);
              // Both files survive, and the selection stays a, c although the new list shows c
              // first.
              m.show({ c, a });
          },
          { c, { a, c } } },
        { "a new list without the previewed file closes the preview, not the sheet",
          { a, b, mail },
          [&](FilePreviews &m) {
              m.preview(mail);
              m.setPreviewing(b);
              // The chosen draft and the previewed b both leave the list, so selection and preview
              // empty, but the sheet stays open on a file that is no longer shown.
              m.show({ a });
          },
          { std::nullopt, {}, std::nullopt, mail } },
    };
    for (const PreviewCase &each : cases) {
        // A new model for each case, so no selection or open preview carries over into the next.
        FilePreviews model(each.shown);
        each.steps(model);
        expectState(model, each.expected, each.name);
    }
}

TEST(FilePreviewsTest, TheModifiersGiveTheKindOfClick)
{
    EXPECT_EQ(FilePreviews::adding(Qt::NoModifier), Adding::alone);
    EXPECT_EQ(FilePreviews::adding(Qt::ShiftModifier), Adding::range);
    EXPECT_EQ(FilePreviews::adding(Qt::ControlModifier), Adding::toggle);
    // Control decides when both keys are held, so the click toggles and no range is taken.
    EXPECT_EQ(FilePreviews::adding(Qt::ControlModifier | Qt::ShiftModifier), Adding::toggle);
    EXPECT_EQ(FilePreviews::adding(Qt::AltModifier | Qt::MetaModifier), Adding::alone);
}

TEST(FilePreviewsTest, OnlyRealChangesAreAnnouncedAndThePreviewWindowMovesTheSelection)
{
    const QList<QUrl> abc = files({ "a", "b", "c" });
    FilePreviews model(abc);
    // The spies must be attached before the first choose, or the one announcement expected below
    // would be missed.
    QSignalSpy selected(&model, &FilePreviews::selectedChanged);
    QSignalSpy chosen(&model, &FilePreviews::chosenChanged);
    model.choose(abc[1], Adding::alone);
    model.choose(abc[1], Adding::alone);
    // Showing the same list again leaves the selection as it was, so of these three calls only the
    // first may announce anything.
    model.show(abc);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(chosen.count(), 1);

    model.togglePreview();
    // The preview window moving on to another item moves the chosen file with it.
    model.setPreviewingUrl(abc[2]);
    EXPECT_EQ(model.chosen(), abc[2]);
    EXPECT_EQ(model.selected(), QList<QUrl> { abc[2] });
    // An empty URL means that nothing is previewed: the window closes, and the choice stays on the
    // file it last showed.
    model.setPreviewingUrl(QUrl());
    EXPECT_EQ(model.previewing(), std::nullopt);
    EXPECT_EQ(model.chosen(), abc[2]);
}

TEST(FilePreviewsTest, AMailDraftIsANameWithTheExtensionEml)
{
    const struct {
        const char *name;
        bool draft;
    } cases[] = {
        { "note.eml", true },   { "note.EML", true },        { "re%3A%20plans.eml", true },
        { ".eml", false }, // a hidden file named "eml", not a draft
        { "eml", false },       { "note.eml.txt", false },   { "note.emlx", false },
        { "note.eml.", false }, { "archive.tar.gz", false },
    };
    // The URL is parsed from a string here rather than built by fromLocalFile, which would take a
    // percent sign literally; this way %3A and %20 are real escapes in the name.
    for (const auto &c : cases)
        EXPECT_EQ(
            FilePreviews::isMailDraft(QUrl(QStringLiteral("file:///home/u/") + QString::fromUtf8(c.name))),
            c.draft)
            << c.name;
}

TEST(FilePreviewsTest, ThePreviewWindowStepsOverMailDraftsAndStopsAtTheEnds)
{
    const QList<QUrl> shown = files({ "a.png", "note.EML", "b.txt", "c.pdf" });
    FilePreviews model(shown);
    QSignalSpy place(&model, &FilePreviews::previewPlaceChanged);
    // Places in this list differ from places among the shown files: b.txt is third on show but has
    // preview index 1, since the draft before it is left out.
    EXPECT_EQ(model.previewList(), (QList<QUrl> { shown[0], shown[2], shown[3] }));
    EXPECT_EQ(model.previewIndex(), -1);
    model.stepPreview(1); // nothing previewed: nothing to step from
    EXPECT_FALSE(model.isPreviewing());

    model.previewFile(shown[0]);
    EXPECT_EQ(model.previewIndex(), 0);
    model.stepPreview(-1);
    EXPECT_EQ(model.previewing(), shown[0]);
    model.stepPreview(1);
    EXPECT_EQ(model.previewing(), shown[2]);
    EXPECT_EQ(model.chosen(), shown[2]);
    EXPECT_EQ(model.previewIndex(), 1);
    // From index 1, a step of 5 would reach 6 and is held at 2, the last file that can be
    // previewed.
    model.stepPreview(5);
    EXPECT_EQ(model.previewing(), shown[3]);
    EXPECT_EQ(model.previewIndex(), 2);

    // The previewed file leaving the list leaves the window without a place to step from.
    const qsizetype announced = place.count();
    model.show({ shown[0], shown[1], shown[2] });
    EXPECT_GT(place.count(), announced);
    EXPECT_EQ(model.previewIndex(), -1);

    // A draft has no place in the preview list, yet asking to preview it still works: it goes to
    // the sheet.
    model.previewFile(shown[1]);
    EXPECT_TRUE(model.showsDraft());
}

} // namespace
} // namespace orvane::design
