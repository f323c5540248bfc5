// The approval card's decisions over a table of requests: the detail line, which changes are listed,
// destinations, the destructive and removing flags, Show all and the check before a removal, Return,
// the line under the items, and the card's own state across new inputs.
#include "OrvaneDesign/Conversation/QuestionCardModel.h"

#include "tests/Support/QtPrinting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

using Kind = Change::Kind;

// The default for cards in these tests. The German one is for the row where the size's decimal
// comma and its space differ.
const QLocale cardUs(QLocale::English, QLocale::UnitedStates);
const QLocale cardDe(QLocale::German, QLocale::Germany);

// Makes a numbered change whose id is a version 5 UUID, a hash of the number: the same n gives the
// same id on every run, and different numbers keep the items apart. The path and summary follow n
// and not the kind, so a moved or deleted change still speaks of the Trash.
Change cardChange(Kind kind, int n, std::optional<quint64> bytes = std::nullopt)
{
    Change change;
    change.id = QUuid::createUuidV5(QUuid(), QString::number(n));
    change.kind = kind;
    change.path = QStringLiteral("/home/ann/Downloads/file %1.pdf").arg(n);
    change.summary = QStringLiteral("Move file %1.pdf to the Trash").arg(n);
    change.bytes = bytes;
    return change;
}

// Builds a request with changes numbered from 1. A count of 0 leaves the list empty for tests that
// fill in their own. The size applies to each change, so three at 400,000 bytes make 1,200,000 in
// all. The tier stays reversibleWrite even when undoable is false, and tests that need another
// tier set it afterwards.
ApprovalRequest removal(int count, bool undoable = true, std::optional<quint64> bytes = std::nullopt)
{
    ApprovalRequest request;
    request.tier = RiskTier::reversibleWrite;
    request.title = QStringLiteral("Move these to the Trash?");
    request.confirmLabel = QStringLiteral("Move to Trash");
    request.undoable = undoable;
    for (int i = 1; i <= count; ++i)
        request.changes.append(cardChange(Kind::trashed, i, bytes));
    return request;
}

// Feeds a fresh model with one request, so no pointing or Show all state passes from one table row
// to the next. Leaving the detail empty lets the model take that line from the request, while a
// given text replaces it. The limit is how many items show before Show all.
struct Card {
    QuestionCardModel model;

    explicit Card(const ApprovalRequest &request, int limit = 6, std::optional<QString> detail = std::nullopt,
                  const QLocale &locale = cardUs)
    {
        model.setLocale(locale);
        model.setRequest(request, std::nullopt, detail, std::nullopt, limit, true);
    }
};

TEST(QuestionCardModelTest, DetailLinePrecedence)
{
    // Each request is a copy of an earlier one with one thing altered: the second can be undone,
    // the third has a note. A row's result can thus be put down to that one difference.
    ApprovalRequest deletes = removal(1, false);
    deletes.changes.first().kind = Kind::deleted;
    ApprovalRequest undoableDelete = deletes;
    undoableDelete.undoable = true;
    ApprovalRequest noted = deletes;
    noted.note = QStringLiteral("Only the copies go.");
    // The rows run from the strongest source to the weakest: the given text, the request's note,
    // the undo promise, the warning about deleting, and then nothing. The first row has a note as
    // well, and the third deletes as well, so both show which source wins.
    const struct {
        const char *name;
        ApprovalRequest request;
        std::optional<QString> given;
        QString detail;
    } cases[] = {
        { "given wins", noted, QStringLiteral("Given."), "Given." },
        { "note", noted, std::nullopt, "Only the copies go." },
        { "undoable even when it deletes", undoableDelete, std::nullopt, "You can undo this." },
        { "deletes", deletes, std::nullopt, "This cannot be undone." },
        { "nothing to say", removal(1, false), std::nullopt, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Card(c.request, 6, c.given).model.detail(), c.detail) << c.name;
}

TEST(QuestionCardModelTest, SentChangesPayloadAndDestinations)
{
    Change message = cardChange(Kind::sent, 1);
    message.path = QStringLiteral("mail");
    message.summary = QStringLiteral("Send the draft to Ben");
    // The copy below differs from this change only in its item reference, and that alone moves the
    // payload's destination from mail to other.
    message.item = ItemReference { "mail", "message", "9" };
    Change otherSent = message;
    otherSent.item = ItemReference { "web", "page", "9" };
    Outbound weather { Outbound::Service::appleWeather, QStringLiteral("Weather"), QStringLiteral("Lima") };

    // Outbound entries take the place of sent changes: with the weather entry, a sent and a
    // trashed change leave one listed item, and a lone sent change leaves none. A payload becomes
    // a destination of its own when there are no outbound entries, and an empty payload adds none.
    const struct {
        const char *name;
        QList<Change> changes;
        std::optional<QString> payload;
        QList<Outbound> outbound;
        int items;
        QStringList services; // of the destinations shown
        QString firstDestination;
        QString symbol;
    } cases[] = {
        { "sent shown without outbound", { message }, std::nullopt, {}, 1, {}, {}, "paperplane" },
        { "sent left out with outbound",
          { message, cardChange(Kind::trashed, 2) },
          std::nullopt,
          { weather },
          1,
          { "appleWeather" },
          "Weather",
          "paperplane" },
        { "payload of a message goes by mail",
          { message },
          QStringLiteral("Hi Ben"),
          {},
          1,
          { "mail" },
          "What would be sent",
          "paperplane" },
        { "payload of anything else",
          { otherSent },
          QStringLiteral("Hi Ben"),
          {},
          1,
          { "other" },
          "What would be sent",
          "paperplane" },
        { "empty payload", { otherSent }, QString(), {}, 1, {}, {}, "paperplane" },
        { "outbound wins over payload",
          { message },
          QStringLiteral("Hi"),
          { weather },
          0,
          { "appleWeather" },
          "Weather",
          "paperplane" },
        { "no changes", {}, std::nullopt, {}, 0, {}, {}, "questionmark.bubble" },
    };
    for (const auto &c : cases) {
        ApprovalRequest request = removal(0);
        request.tier = RiskTier::outward;
        request.changes = c.changes;
        request.payload = c.payload;
        request.outbound = c.outbound;
        Card card(request);
        EXPECT_EQ(card.model.values().items.size(), c.items) << c.name;
        EXPECT_EQ(card.model.hasItemsSection(), c.items > 0) << c.name;
        QStringList services;
        for (const Outbound &entry : card.model.destinationList())
            services.append(toString(entry.service));
        EXPECT_EQ(services, c.services) << c.name;
        // first() must not be called on an empty list, so rows without destinations skip this
        // check.
        if (!c.services.isEmpty()) {
            EXPECT_EQ(card.model.destinationList().first().destination, c.firstDestination) << c.name;
        }
        // The paperplane holds even in the row whose sent change is left out of the list, so the
        // symbol does not depend on the listed items. With no changes at all it is the question
        // mark, although the tier is the same.
        EXPECT_EQ(card.model.symbol(), c.symbol) << c.name;
    }
}

TEST(QuestionCardModelTest, DestructiveAndRemovingFlags)
{
    // Being destructive takes a tier of destructive, outward or forbidden together with no way to
    // undo. Removing is wider: a trashed or deleted change sets it even if it can be undone. So a
    // deleted change in the destructive tier with undo is not destructive but does remove, while a
    // modified one with undo is neither.
    const struct {
        RiskTier tier;
        bool undoable;
        Kind kind;
        bool destructive;
        bool removes;
    } cases[] = {
        { RiskTier::read, false, Kind::opened, false, false },
        { RiskTier::reversibleWrite, false, Kind::moved, false, false },
        { RiskTier::reversibleWrite, true, Kind::trashed, false, true },
        { RiskTier::destructive, false, Kind::modified, true, true },
        { RiskTier::destructive, true, Kind::modified, false, false },
        { RiskTier::outward, false, Kind::sent, true, true },
        { RiskTier::forbidden, false, Kind::setting, true, true },
        { RiskTier::destructive, true, Kind::deleted, false, true },
    };
    for (const auto &c : cases) {
        ApprovalRequest request = removal(0, c.undoable);
        request.tier = c.tier;
        request.changes = { cardChange(c.kind, 1) };
        Card card(request);
        const std::string name = QString(toString(c.tier) + u' ' + toString(c.kind)).toStdString();
        EXPECT_EQ(card.model.isDestructive(), c.destructive) << name << c.undoable;
        EXPECT_EQ(card.model.removes(), c.removes) << name << c.undoable;
        // Return depends on the destructive flag alone here because the request has one item,
        // within the limit of 6, and no reason. Either of those can also hold Return back.
        EXPECT_EQ(card.model.returnConfirms(), !c.destructive) << name << c.undoable;
    }
}

TEST(QuestionCardModelTest, ShowAllAndConfirming)
{
    ApprovalRequest withReason = removal(8);
    withReason.reason = QStringLiteral("These are old installers.");
    ApprovalRequest destructive = removal(8, false);
    destructive.tier = RiskTier::destructive;
    ApprovalRequest moves = removal(8);
    // With the kind changed these no longer count as a removal, which separates the effect of
    // being over the limit from the check before removing.
    for (Change &change : moves.changes)
        change.kind = Kind::moved;
    ApprovalRequest known = removal(3);

    // In the paired columns, index 0 is the state before Show all and index 1 the state after it.
    // A removal over its limit blocks confirming until the whole list has been shown: 8 items at
    // limit 6 start with 6 shown and the button off, then show 8 with the button on.
    const struct {
        const char *name;
        ApprovalRequest request;
        int limit;
        // Changes that are known of but not among the items. With 3 items and 2 more, the titles
        // speak of 5, and confirming stays off even after Show all because the other two still
        // cannot be seen.
        int moreCount;
        // before Show all, then after it
        int shown[2];
        QString toggle[2];
        QString check[2];
        bool enabled[2];
        // Return is stricter than the button. A reason or a destructive request keeps it off while
        // the button is on, and a move of 8 at limit 6 leaves the button on but holds Return until
        // all are shown.
        bool returns[2];
        QString more;
    } cases[] = {
        { "removal of 8 at limit 6",
          removal(8),
          6,
          0,
          { 6, 8 },
          { "Show all 8", "Show few" },
          { "Show all 8 to check them first", "" },
          { false, true },
          { false, true },
          "" },
        { "with a reason",
          withReason,
          6,
          0,
          { 6, 8 },
          { "Show all 8", "Show few" },
          { "Show all 8 to check them first", "" },
          { false, true },
          { false, false },
          "" },
        { "destructive",
          destructive,
          6,
          0,
          { 6, 8 },
          { "Show all 8", "Show few" },
          { "Show all 8 to check them first", "" },
          { false, true },
          { false, false },
          "" },
        { "not removing over its limit",
          moves,
          6,
          0,
          { 6, 8 },
          { "Show all 8", "Show few" },
          { "", "" },
          { true, true },
          { false, true },
          "" },
        { "within its limit",
          removal(3),
          6,
          0,
          { 3, 3 },
          { "Show all 3", "Show few" },
          { "", "" },
          { true, true },
          { true, true },
          "" },
        { "two more known",
          known,
          6,
          2,
          { 3, 3 },
          { "Show all 5", "Show few" },
          { "Show all 5 to check them first", "Show all 5 to check them first" },
          { false, false },
          { false, false },
          "And 2 more" },
        { "limit 0",
          removal(4),
          0,
          0,
          { 0, 0 },
          { "Show all 0", "Show few" },
          { "", "" },
          { true, true },
          { true, true },
          "" },
    };
    for (const auto &c : cases) {
        Card card(c.request, c.limit);
        if (c.moreCount > 0) {
            // Takes the card's values, alters the one field and puts them back, so the rest stays
            // as the request made it.
            QuestionCard::Values values = card.model.values();
            values.moreCount = c.moreCount;
            card.model.setValues(values);
        }
        // The first pass reads the card as it opens and the second after the toggle at the end of
        // the loop body. The toggle that ends the second pass is not examined.
        for (int pass = 0; pass < 2; ++pass) {
            const std::string name = std::string(c.name) + (pass ? " after Show all" : " before");
            EXPECT_EQ(card.model.shownItemList().size(), c.shown[pass]) << name;
            // Some rows give a title although their card may have no toggle, so the title is
            // compared only where the toggle is on show.
            if (card.model.showsToggle()) {
                EXPECT_EQ(card.model.toggleTitle(), c.toggle[pass]) << name;
            }
            EXPECT_EQ(card.model.checkLine(), c.check[pass]) << name;
            EXPECT_EQ(card.model.confirmEnabled(), c.enabled[pass]) << name;
            EXPECT_EQ(card.model.returnConfirms(), c.returns[pass]) << name;
            EXPECT_EQ(card.model.moreLine(), c.more) << name;
            card.model.toggleShowsAll();
        }
    }
}

TEST(QuestionCardModelTest, TheLineUnderTheItems)
{
    ApprovalRequest oneMissing = removal(3, true, 400'000);
    // One unknown size is enough to drop the total: the line becomes "3 items" instead of giving a
    // sum that leaves one out.
    oneMissing.changes[1].bytes.reset();
    ApprovalRequest echo = removal(1);
    // Differs from the item's summary by outer spaces, the case of "trash" and the closing marks.
    // It still counts as the same sentence, so the card does not say it twice.
    echo.title = QStringLiteral("  Move file 1.pdf to the trash?! ");
    ApprovalRequest single = removal(1);
    // German size formatting puts a no-break space between number and unit. It looks like a plain
    // space in a failure message, so it is spelled out here.
    const QString nbsp = QStringLiteral("\u00A0");

    // Sizes use decimal units: 3 times 400,000 bytes is 1.2 MB. A single item gives its own
    // summary instead of a count, a pointed item does the same among several, and large counts are
    // grouped in the card's locale.
    const struct {
        const char *name;
        ApprovalRequest request;
        QLocale locale;
        int pointAt; // position of the pointed item, or -1
        bool summary;
        QString line;
    } cases[] = {
        { "count and size", removal(3, true, 400'000), cardUs, -1, true, "3 items · 1.2 MB in all" },
        { "German count and size", removal(3, true, 400'000), cardDe, -1, true,
          u"3 items · 1,2" % nbsp % u"MB in all" },
        { "a missing size", oneMissing, cardUs, -1, true, "3 items" },
        { "one item", single, cardUs, -1, true, "Move file 1.pdf to the Trash" },
        { "one item echoing the title", echo, cardUs, -1, false, "Move file 1.pdf to the Trash" },
        { "pointed", removal(3, true, 400'000), cardUs, 1, true, "Move file 2.pdf to the Trash" },
        { "many", removal(1200), cardUs, -1, true, "1,200 items" },
    };
    for (const auto &c : cases) {
        Card card(c.request, 6, std::nullopt, c.locale);
        // Positions count from 0, so 1 points at "file 2.pdf". A value of -1 leaves nothing
        // pointed at.
        if (c.pointAt >= 0)
            card.model.enter(card.model.values().items.at(c.pointAt).id);
        // The two are asked separately: for the title's echo the line still has its text, and
        // hasSummary is what says not to show it.
        EXPECT_EQ(card.model.hasSummary(), c.summary) << c.name;
        EXPECT_EQ(card.model.itemsLine(), c.line) << c.name;
    }
}

TEST(QuestionCardModelTest, PointingAndRowsDecideTheLine)
{
    Card card(removal(3, true, 400'000));
    const QString first = card.model.values().items.at(0).id;
    const QString second = card.model.values().items.at(1).id;
    // Moving between neighbours can report the new item before the old one is left. A late leave
    // therefore has to be matched against the pointed id, or it would clear the item just entered.
    card.model.enter(first);
    card.model.enter(second);
    card.model.leave(first); // not the pointed one: nothing changes
    EXPECT_EQ(card.model.pointed(), second);
    // Leaving the item that is pointed at does clear it, and the line goes back to the count and
    // size.
    card.model.leave(second);
    EXPECT_EQ(card.model.pointed(), QString());
    EXPECT_EQ(card.model.itemsLine(), QStringLiteral("3 items · 1.2 MB in all"));

    ApprovalRequest rows = removal(0);
    Change event = cardChange(Kind::created, 1);
    event.path = QStringLiteral("calendar");
    // A reference to a calendar event in place of a file turns the items into rows. Two of them
    // would otherwise be enough for a count, but rows bring neither tiles nor a summary nor a
    // footer.
    event.item = ItemReference { "calendar", "event", "e1" };
    rows.changes = { event, event };
    Card rowCard(rows);
    EXPECT_FALSE(rowCard.model.showsTiles());
    EXPECT_FALSE(rowCard.model.hasSummary());
    EXPECT_FALSE(rowCard.model.showsFooter());
}

TEST(QuestionCardModelTest, ShownTextsAreMadeSafe)
{
    // Each text holds Unicode characters that steer the writing direction without being visible.
    // After U+202E, "txt.exe" would be drawn backwards and read as "exe.txt". Every such character
    // here is swapped for one U+FFFD, so the letters keep their order and the reader sees that
    // something stood there.
    ApprovalRequest request = removal(1);
    request.title = QStringLiteral("Send \u202Etxt.exe?");
    request.reason = QStringLiteral("\u2066Because\u2069");
    request.payload = QStringLiteral("a\u200Fb");
    // All four texts of the destination carry a different control character, so a field that was
    // passed through unchanged would show up in its own check below.
    request.outbound
        = { Outbound { Outbound::Service::site, QStringLiteral("x\u202Dy"), QStringLiteral("w\u202E"),
                       QStringLiteral("\u202Awhat"), QStringLiteral("n\u202B") } };
    request.whoSeesAddress = QStringLiteral("\u061CThe site");
    Card card(request);
    EXPECT_EQ(card.model.title(), QStringLiteral("Send \uFFFDtxt.exe?"));
    EXPECT_EQ(card.model.reason(), QStringLiteral("\uFFFDBecause\uFFFD"));
    EXPECT_EQ(card.model.payload(), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(card.model.whoSeesAddress(), QStringLiteral("\uFFFDThe site"));
    const Outbound shown = card.model.destinationList().first();
    EXPECT_EQ(shown.destination, QStringLiteral("x\uFFFDy"));
    EXPECT_EQ(shown.words, QStringLiteral("w\uFFFD"));
    EXPECT_EQ(shown.what, QStringLiteral("\uFFFDwhat"));
    EXPECT_EQ(shown.note, QStringLiteral("n\uFFFD"));
}

TEST(QuestionCardModelTest, NewInputsKeepTheStateAndANewQuestionStartsAfresh)
{
    // Eight items exceed the limit of 6, so this removal can be confirmed only after Show all.
    // That makes both flags tell whether the state was kept.
    Card card(removal(8));
    card.model.toggleShowsAll();
    // Created after the toggle, so the signal count starts from the state already opened.
    QSignalSpy changed(&card.model, &QuestionCardModel::changed);
    QuestionCard::Values values = card.model.values();
    card.model.setValues(values);
    EXPECT_EQ(changed.count(), 0); // equal inputs are no change
    // A new button label is a real change to the inputs but still the same question: the list
    // stays open and confirming stays allowed.
    values.confirm = QStringLiteral("Move them");
    card.model.setValues(values);
    EXPECT_TRUE(card.model.showsAll());
    EXPECT_TRUE(card.model.confirmEnabled());
    // setRequest starts a new question even with a request built the same way as the first. The
    // list closes again, and the removal has to be looked through once more before it can be
    // confirmed.
    card.model.setRequest(removal(8), std::nullopt, std::nullopt, std::nullopt, 6, true);
    EXPECT_FALSE(card.model.showsAll());
    EXPECT_FALSE(card.model.confirmEnabled());
}

TEST(QuestionCardModelTest, FieldByFieldInputs)
{
    QuestionCardModel model;
    model.setLocale(cardUs);
    // Fills the model through its single setters, without a request. The maps have no id, so the
    // path takes its place, and a picture of kind "file" is made from the same path. The sizes add
    // up to 10 + 20 = 30 bytes.
    model.setItems(
        { QVariantMap {
              { "symbol", "doc" }, { "path", "/a/b.txt" }, { "name", "Read b.txt" }, { "bytes", 10 } },
          QVariantMap {
              { "symbol", "doc" }, { "path", "/a/c.txt" }, { "name", "Read c.txt" }, { "bytes", 20 } } });
    model.setTitle(QStringLiteral("Read these?"));
    model.setPayload(QStringLiteral("Both texts"));
    // Stated outright because of the limit set further down: for a removal, a hidden item would
    // turn off the button as well as Return.
    model.setRemoves(false);
    // Without a limit every item shows.
    EXPECT_EQ(model.shownItemList().size(), 2);
    EXPECT_FALSE(model.showsToggle());
    EXPECT_EQ(model.itemsLine(), QStringLiteral("2 items · 30 bytes in all"));
    EXPECT_EQ(model.shownItems().first().toMap().value("id").toString(), QStringLiteral("/a/b.txt"));
    const QVariantMap picture = model.shownItems().first().toMap().value("picture").toMap();
    EXPECT_EQ(picture.value("kind").toString(), QStringLiteral("file"));
    EXPECT_EQ(picture.value("path").toString(), QStringLiteral("/a/b.txt"));
    // The payload alone makes this destination, as no outbound entries were set.
    EXPECT_EQ(model.destinations().size(), 1);
    EXPECT_TRUE(model.returnConfirms());
    // Now one of the two items is hidden. That holds back Return but not the button, as nothing is
    // removed.
    model.setLimit(1);
    EXPECT_TRUE(model.returnConfirms() == false && model.confirmEnabled());
    // Show all would bring Return back if the limit were the only obstacle. It stays off because
    // of the reason, which the reader should not skip with a key press.
    model.setReason(QStringLiteral("Why"));
    model.toggleShowsAll();
    EXPECT_FALSE(model.returnConfirms());
}

} // namespace
} // namespace orvane::design
