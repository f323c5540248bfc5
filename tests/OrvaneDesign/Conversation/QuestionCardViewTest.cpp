// The approval card on screen: Return and Escape in each state of the card and of its page, Show all
// enabling the confirm button, and the pointer over a tile changing the line under the tiles.
#include "OrvaneDesign/Conversation/QuestionCardModel.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneDesign/Page/PageShowing.h"
#include "tests/Support/QtPrinting.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::design {
namespace {

// Drives an approval card made from QML in a window of its own, with synthetic key and mouse
// events, and checks the signals it emits and the texts it shows. The fixture makes a fresh
// engine, window and card for each test and borrows the card's model. A test gives that model a
// request built here, and only then looks up items by object name, acts on them and reads the
// result from the model, the items or signal spies.
ApprovalRequest cardViewRemoval(int count)
{
    ApprovalRequest request;
    request.tier = RiskTier::reversibleWrite;
    request.title = QStringLiteral("Move these to the Trash?");
    request.confirmLabel = QStringLiteral("Move to Trash");
    request.undoable = true;
    for (int i = 1; i <= count; ++i) {
        Change change;
        // A version 5 identifier is derived from its name, so a change's number gives the same
        // identifier on each run and differs from its neighbours'.
        change.id = QUuid::createUuidV5(QUuid(), QString::number(i));
        change.kind = Change::Kind::trashed;
        change.path = QStringLiteral("/nowhere/file %1.txt").arg(i);
        change.summary = QStringLiteral("Move file %1.txt to the Trash").arg(i);
        change.bytes = 1000;
        request.changes.append(change);
    }
    return request;
}

class QuestionCardViewTest : public ::testing::Test {
protected:
    // The renderer has to be chosen before a window starts drawing, so this runs once ahead of the
    // fixture's window member.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installDesign(engine);
        window.resize(700, 800);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneDesign\nQuestionCard { width: 560 }",
                          QUrl("qrc:/q.qml"));
        card.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(card) << component.errorString().toStdString();
        // This sets only the drawing parent; the unique_ptr stays the owner.
        card->setParentItem(window.contentItem());
        model = qvariant_cast<QuestionCardModel *>(card->property("model"));
        ASSERT_TRUE(model);
        window.show();
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Every item below `root` in the drawn tree with that object name.
    static QList<QQuickItem *> cardItems(QQuickItem *root, const char *name)
    {
        // Depth first, with an item ahead of its own children and siblings in child order, which
        // the tile test relies on when it takes index 1 as the second tile. The root itself is not
        // tested.
        QList<QQuickItem *> found;
        for (QQuickItem *child : root->childItems()) {
            if (child->objectName() == QLatin1String(name))
                found.append(child);
            found.append(cardItems(child, name));
        }
        return found;
    }

    QQuickItem *first(const char *name) const
    {
        const QList<QQuickItem *> found = cardItems(card.get(), name);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Members are destroyed in reverse order, so the card goes before the window it is drawn in
    // and the engine that made it.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> card;
    QuestionCardModel *model = nullptr;
};

TEST_F(QuestionCardViewTest, ReturnAndEscapeInEachState)
{
    ApprovalRequest reasoned = cardViewRemoval(2);
    reasoned.reason = QStringLiteral("They are copies.");
    ApprovalRequest destructive = cardViewRemoval(2);
    destructive.tier = RiskTier::destructive;
    destructive.undoable = false;
    const struct {
        const char *name;
        ApprovalRequest request;
        bool showAll;
        bool pageEnabled;
        // Expected signals for a single key press; the loop presses both Return and Enter and so
        // doubles it.
        int confirmsOnReturn;
        int cancelsOnEscape;
    } cases[] = {
        { "unseen items", cardViewRemoval(8), false, true, 0, 1 },
        { "all seen", cardViewRemoval(8), true, true, 1, 1 },
        { "a reason", reasoned, false, true, 0, 1 },
        { "destructive", destructive, false, true, 0, 1 },
        { "page not enabled", cardViewRemoval(2), false, false, 0, 0 },
        { "within the limit", cardViewRemoval(2), false, true, 1, 1 },
    };
    for (const auto &c : cases) {
        model->setRequest(c.request, std::nullopt, std::nullopt, std::nullopt, 6, false);
        if (c.showAll)
            model->toggleShowsAll();
        // The context is handed the address of this loop local, so it is reset at the end of the
        // pass, before the page goes out of scope.
        PageShowing page(true, true, c.pageEnabled);
        PageContext::of(card.get())->setPageShowing(&page);
        QSignalSpy confirmed(card.get(), SIGNAL(confirmed()));
        QSignalSpy cancelled(card.get(), SIGNAL(cancelled()));
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Enter);
        // With all eight items seen this expects 2 signals, so the first confirmation must not
        // stop the card from answering the second key.
        EXPECT_EQ(confirmed.count(), 2 * c.confirmsOnReturn) << c.name;
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(cancelled.count(), c.cancelsOnEscape) << c.name;
        PageContext::of(card.get())->resetPageShowing();
    }
}

TEST_F(QuestionCardViewTest, ShowAllEnablesConfirming)
{
    model->setRequest(cardViewRemoval(8), std::nullopt, std::nullopt, std::nullopt, 6, false);
    QQuickItem *confirm = first("confirmButton");
    QQuickItem *toggle = first("showAllToggle");
    ASSERT_TRUE(confirm && toggle);
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("Show all 8"));
    // The signal is emitted directly on this thread, so its handlers have run before the next line
    // and no wait is needed.
    QMetaObject::invokeMethod(toggle, "clicked");
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("Show few"));
    EXPECT_EQ(cardItems(card.get(), "questionTile").size(), 8);
}

TEST_F(QuestionCardViewTest, PointingAtATileChangesTheLine)
{
    model->setRequest(cardViewRemoval(3), std::nullopt, std::nullopt, std::nullopt, 6, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardItems(card.get(), "questionTile").size() == 3; }, 5000));
    QQuickItem *line = first("itemsLine");
    ASSERT_TRUE(line);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return line->property("text").toString() == model->itemsLine(); }, 5000));
    QQuickItem *second = cardItems(card.get(), "questionTile").at(1);
    // Until the tiles are laid out, the second has no size or still lies at the left edge, and the
    // centre worked out below would miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->width() > 0 && second->x() > 0; }, 5000));
    const QPoint centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint();
    QTest::mouseMove(&window, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->pointed() == model->values().items.at(1).id; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return line->property("text").toString() == QStringLiteral("Move file 2.txt to the Trash"); },
        5000));
    // The card is 560 wide in a window of 700, so this point lies to the right of it.
    QTest::mouseMove(&window, QPoint(690, 790));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->pointed().isEmpty(); }, 5000));
}

} // namespace
} // namespace orvane::design
