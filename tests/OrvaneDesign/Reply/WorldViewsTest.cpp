// The cards of personal data and the world on a window: the dispatcher draws each kind with its card,
// the mail card names the attachments (a draft's with their sizes) and quotes what a message asks, the
// fact's answer morphs or fades as it changes, source chips open only receipt links and only where the
// host allows it, the photos card's actions switch to their short labels when the card is narrow, and
// the places card calls the host with the row's place.
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Reply/MailCards.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneDesign/Reply/WorldCards.h"
#include "tests/OrvaneDesign/FileViewsFixture.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/VisibleItems.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

class WorldViewsTest : public FileViewsFixture {
protected:
    // Gives matches but no others. Such a result has no reveal to play, so cards built from it
    // show their settled grid without a timeline to wait for.
    static PhotosFound worldPhotos(int matches)
    {
        PhotosFound found;
        found.title = QStringLiteral("Harbour");
        found.name = QStringLiteral("harbour");
        for (int i = 0; i < matches; ++i)
            found.matches.append({ QStringLiteral("h%1").arg(i) });
        return found;
    }
};

// Each row pairs a result with the type name its card must have and a text that only needs the few
// fields filled in here. Several rows are nearly empty on purpose and so cover the fallback words:
// a day without events reads "Nothing on", and places without a source read "Map service".
TEST_F(WorldViewsTest, TheDispatcherDrawsEachKindWithItsCard)
{
    WeatherReport report;
    report.place = QStringLiteral("Porto");
    report.attribution = QStringLiteral("Open-Meteo");
    AgendaResult agenda { { { QDateTime::currentDateTime(), {}, {}, {} } }, QStringLiteral("UTC") };
    MailCard::Note note { QStringLiteral("Groceries"), QString(), {}, 0, std::nullopt, false, std::nullopt };
    const struct {
        RichResult result;
        const char *card;
        QString text;
    } cases[] = {
        { RichResult::weather(report), "WeatherCard", QStringLiteral("Porto") },
        { RichResult::agenda(agenda), "AgendaCard", QStringLiteral("Nothing on") },
        { RichResult::mail({ MailCard::OneNote { note } }), "MailCardView", QStringLiteral("Groceries") },
        { RichResult::fact(
              { QStringLiteral("Porto"), QString(), QString(), QString(), QStringLiteral("Wikipedia"), {} }),
          "FactCard", QStringLiteral("Wikipedia") },
        { RichResult::places({ QStringLiteral("tea"), std::nullopt, {}, std::nullopt }), "PlacesCard",
          QStringLiteral("Map service") },
        { RichResult::photos(worldPhotos(2)), "PhotosCard", QStringLiteral("Harbour") },
        { RichResult::images({ QStringLiteral("a kite"), ImageStyle::sketch, {}, std::nullopt, true }),
          "ImagesCard", QStringLiteral("0 images of a kite") },
    };
    for (const auto &each : cases) {
        // Only the width and the held result are given; which card appears is up to the view.
        QQuickItem *view = make("RichResultView { width: 460 }", { { "result", heldResult(each.result) } });
        ASSERT_TRUE(view);
        // The card may appear only after some turns of the event loop, so the test polls. The type
        // is checked before the text, which tells a wrong card apart from a right card with wrong
        // words.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !test::visibleItemsOfType(view, each.card).isEmpty(); }))
            << each.card;
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::visibleTexts(view).contains(each.text); }))
            << each.card << ": " << test::visibleTexts(view).join(u'|').toStdString();
        // Removed before the next case, so that cards don't pile up in the window.
        delete view;
    }
}

// A received message carries attachment names alone, while a draft pairs each name with its size
// in bytes. That is why only the second case expects sizes.
TEST_F(WorldViewsTest, TheMailCardNamesEachAttachmentAndQuotesWhatAMessageAsks)
{
    MailCard::Message message;
    message.from = { QStringLiteral("Ada"), QStringLiteral("ada@example.com") };
    message.date = QDateTime::currentDateTime();
    message.excerpt = QStringLiteral("About the trip");
    // The card puts this sentence in curly quotation marks, so the expected text differs from the
    // one stored here.
    message.asks = { QStringLiteral("Can you book the train?") };
    message.attachments = { QStringLiteral("tickets.pdf"), QStringLiteral("map.png") };
    MailCard::Draft draft;
    draft.subject = QStringLiteral("Trip");
    draft.attachments = { { QStringLiteral("plan.pdf"), 2048 }, { QStringLiteral("route.gpx"), 512 } };
    // The expected sizes come from MailWords::attachmentSize() with the default locale, so the
    // check holds whatever units and decimal sign the machine uses. It proves that the card shows
    // that text, not that the text itself is right.
    const struct {
        const char *name;
        RichResult result;
        QStringList texts;
    } cases[] = {
        { "a message names its attachments",
          RichResult::mail({ MailCard::OneThread { { QStringLiteral("Trip"), { message }, 1 } } }),
          { QStringLiteral("\u201CCan you book the train?\u201D"), QStringLiteral("tickets.pdf"),
            QStringLiteral("map.png") } },
        { "a draft's attachments have their sizes",
          RichResult::mail({ MailCard::Drafted { draft } }),
          { QStringLiteral("plan.pdf"), MailWords::attachmentSize(2048, QLocale()),
            QStringLiteral("route.gpx"), MailWords::attachmentSize(512, QLocale()) } },
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        QQuickItem *card = make("MailCardView { width: 460 }", { { "result", heldResult(each.result) } });
        ASSERT_TRUE(card);
        // Texts are looked for one at a time, each with its own wait, and their order on the card
        // is not checked.
        for (const QString &text : each.texts)
            EXPECT_TRUE(QTest::qWaitFor([&] { return test::visibleTexts(card).contains(text); }))
                << text.toStdString() << " among " << test::visibleTexts(card).join(u'|').toStdString();
        delete card;
    }
}

// A chip can be pressed when two things hold: its link comes from a receipt and the host offers
// openPage. The test crosses both kinds of chip with both kinds of host, and repeats it for chips
// given as an array and as a list model.
TEST_F(WorldViewsTest, SourceChipsOpenOnlyReceiptLinksWhereTheHostAllows)
{
    // Two chips result, the receipt's first and then the address written in the answer's text. The
    // checks below rely on that order.
    const QVariantMap sources
        = WorldCards::answerSources(QStringLiteral("Sources: https://en.wikipedia.org/wiki/Porto"),
                                    { QVariantMap { { "title", "Port wine" },
                                                    { "address", "https://example.com/port" },
                                                    { "site", "example.com" } } },
                                    QStringLiteral("wikipedia.org"), QStringLiteral("wikidata.org"));
    // The same chips given as a list model, as a run card gives them.
    KeyedMapRows rows({ "title", "site", "address", "opens", "symbol", "detail" }, "address");
    // Both forms are filled from the same items, so any difference in behaviour comes from the way
    // the chips read them.
    rows.setRows(sources.value("items").toList());
    for (const bool asModel : { false, true }) {
        SCOPED_TRACE(asModel ? "a list model" : "an array");
        const QVariant items = asModel ? QVariant::fromValue<QObject *>(&rows) : sources.value("items");
        // Collects over both hosts of one form, so it must stay outside the inner loop: the single
        // entry expected at the end also shows that the round without an action opened nothing.
        QStringList opened;
        ReplyActions actions;
        actions.openPage = [&](const QString &address) { opened.append(address); };
        for (const bool offered : { false, true }) {
            QQuickItem *chips = make("SourceChips { width: 460 }", { { "items", items } });
            ASSERT_TRUE(chips);
            // Set after the chips are built, so they must follow a change of actions and not just
            // read them once at creation.
            if (offered)
                PageContext::of(chips)->setReplyActions(new ReplyActionsValue(actions, chips));
            const QList<QQuickItem *> buttons = test::visibleItemsOfType(chips, "QQuickAbstractButton");
            // Stops here on a wrong count, since at(0) and at(1) below would be out of range.
            ASSERT_EQ(buttons.size(), 2);
            EXPECT_EQ(chips->property("count").toInt(), 2);
            EXPECT_TRUE(chips->isVisible());
            EXPECT_EQ(buttons.at(0)->isEnabled(), offered); // the receipt's link
            EXPECT_FALSE(buttons.at(1)->isEnabled()); // the address written in the answer
            // Raises the signal directly, which works on a disabled button too. The handler itself
            // must therefore refuse the written address; a greyed look alone would not pass.
            for (QQuickItem *button : buttons)
                QMetaObject::invokeMethod(button, "clicked");
            delete chips;
        }
        // Of four clicks per form, just the receipt's chip under a willing host gets through.
        EXPECT_EQ(opened, QStringList { QStringLiteral("https://example.com/port") });
    }
}

// The new answer repeats most of the old one, so a morph has words to keep in place. With reduced
// motion the same change fades, and no piece may be marked as kept.
TEST_F(WorldViewsTest, TheFactsAnswerMorphsAsItChangesOrFadesUnderReducedMotion)
{
    const QVariant fact = heldResult(RichResult::fact(
        { QStringLiteral("Porto"), QString(), QString(), QString(), QStringLiteral("Wikipedia"), {} }));
    for (const bool reduce : { false, true }) {
        QQuickItem *card
            = make("FactCard { width: 460 }",
                   { { "result", fact }, { "answer", QStringLiteral("Porto lies on the Douro.") } });
        ASSERT_TRUE(card);
        QQuickItem *answer = card->findChild<QQuickItem *>(QStringLiteral("factAnswer"));
        ASSERT_TRUE(answer);
        // The setting is shared by the whole process. It is switched just around the change of the
        // answer and put back at once, with no check in between that could leave the test early
        // and pass reduced motion on to later tests.
        MotionTokens::shared().setReduceMotion(reduce);
        card->setProperty("answer", QStringLiteral("Porto lies on the Douro, near the sea."));
        MotionTokens::shared().setReduceMotion(false);
        // Read before the event loop runs again, so the pieces are those of the change that has
        // just begun.
        QStringList looks;
        for (const QVariant &piece : answer->property("pieces").toList())
            looks.append(piece.toMap().value(QStringLiteral("look")).toString());
        // What the answer keeps stays in place while it morphs; a fade keeps nothing in place.
        EXPECT_EQ(looks.contains(QStringLiteral("kept")), !reduce) << looks.join(u',').toStdString();
        EXPECT_TRUE(looks.contains(QStringLiteral("arriving"))) << reduce;
        // The full text is checked only once the change is over, because old and new pieces can be
        // on show together until then. The limit is longer than the usual wait, as a whole
        // animation has to finish.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !answer->property("changing").toBool(); }, 10'000));
        EXPECT_TRUE(
            test::visibleTexts(card).contains(QStringLiteral("Porto lies on the Douro, near the sea.")));
        delete card;
    }
}

// The row holds two sets of labels and shows one of them: index 0 is the long set, 1 the short
// one. Only the ask action is given, so share is missing and two buttons remain.
TEST_F(WorldViewsTest, PhotoActionsTakeTheirShortLabelsWhenNarrow)
{
    ReplyActions actions;
    QStringList asked;
    // Keeps the first line of the request, the wish; the name and the photo ids after it are left
    // out.
    actions.ask = [&](const QString &request) { asked.append(request.section(u'\n', 0, 0)); };
    QQuickItem *card
        = make("PhotosCard { width: 520 }", { { "result", heldResult(RichResult::photos(worldPhotos(3))) } });
    ASSERT_TRUE(card);
    PageContext::of(card)->setReplyActions(new ReplyActionsValue(actions, card));
    QQuickItem *row = card->findChild<QQuickItem *>(QStringLiteral("photoActions"));
    ASSERT_TRUE(row);

    // Waiting for the long set first makes the later switch a real change and not the state the
    // card began in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->property("shownIndex").toInt() == 0; }));
    EXPECT_TRUE(test::visibleTexts(row).contains(QStringLiteral("Make an Album")));
    card->setWidth(260);
    // The choice follows the new width only after the layout has run, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->property("shownIndex").toInt() == 1; }));
    EXPECT_TRUE(test::visibleTexts(row).contains(QStringLiteral("Album")));
    EXPECT_TRUE(test::visibleTexts(row).contains(QStringLiteral("Folder")));
    EXPECT_FALSE(test::visibleTexts(row).contains(QStringLiteral("Make an Album")));
    // Looks at visible items, so buttons of the hidden long set don't count and index 1 is the
    // short Folder button.
    const QList<QQuickItem *> buttons = test::visibleItemsOfType(row, "SurfaceButton");
    ASSERT_EQ(buttons.size(), 2);
    QMetaObject::invokeMethod(buttons.at(1), "clicked");
    // The short label changes the words on the button, not what it asks for.
    EXPECT_EQ(asked, QStringList { QStringLiteral("copy them to a new folder") });
}

// First the call itself, then the card without a host. An index from 0 up names a row's place,
// while -1 stands for the footer and reaches the host as an empty optional, meaning all places.
TEST_F(WorldViewsTest, PlacesRowsOpenTheirPlaceAndTheFooterAll)
{
    QList<std::optional<int>> opened;
    ReplyActions actions;
    actions.openInMaps = [&](const PlacesFound &, std::optional<int> place) { opened.append(place); };
    ReplyActionsValue value(actions);
    // Two places, so that index 1 is valid in the call without a host below; that call is ignored
    // for its missing host and not for its index.
    const PlacesFound found { QStringLiteral("tea"),
                              std::nullopt,
                              { { QStringLiteral("Tea House"), QStringLiteral("1 Main St") },
                                { QStringLiteral("Leaf"), QStringLiteral("2 Main St") } },
                              std::nullopt };
    const QVariant held = heldResult(RichResult::places(found));
    WorldCards::openInMaps(&value, held, 0);
    WorldCards::openInMaps(&value, held, -1);
    WorldCards::openInMaps(nullptr, held, 1);
    // Three calls but two entries: the null host is passed over without a crash and records
    // nothing.
    EXPECT_EQ(opened, (QList<std::optional<int>> { 0, std::nullopt }));

    // This card gets no actions. Its rows must still show their names while their buttons stay
    // disabled, and the footer's "Open in Maps" must be gone altogether.
    QQuickItem *card = make("PlacesCard { width: 460 }", { { "result", held } });
    ASSERT_TRUE(card);
    // Without the action no row is a button that can be pressed.
    for (QQuickItem *button : test::visibleItemsOfType(card, "QQuickAbstractButton"))
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(test::visibleTexts(card).contains(QStringLiteral("Open in Maps")));
    EXPECT_TRUE(test::visibleTexts(card).contains(QStringLiteral("Tea House")));
    // The result names no source, so the card falls back to this general wording.
    EXPECT_TRUE(test::visibleTexts(card).contains(QStringLiteral("Map service")));
}

} // namespace
} // namespace orvane::design
