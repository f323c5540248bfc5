// The knowledge page in a QML engine: it offers no "Erase…" while its index keeps nothing, and its
// question's "Erase" is red.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Knowledge/KnowledgePageState.h"
#include "OrvaneDesign/Chrome/Appearance.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

// An index that keeps nothing and never changes.
class EmptyIndex final : public KnowledgeProviding {
public:
    QCoro::Task<KnowledgeSummary> summary() override { co_return KnowledgeSummary {}; }
    QCoro::Task<Expected<Done, KnowledgeFailure>> setSource(KnowledgeSource, bool) override
    {
        co_return Done {};
    }
    QCoro::Task<> update() override { co_return; }
    QCoro::Task<Expected<qint64, KnowledgeFailure>> erase() override { co_return qint64(0); }
    EveryValueStream<Done> changes() override { return {}; }
};

TEST(KnowledgePageViewTest, EraseIsDisabledWhileNothingIsKept)
{
    EmptyIndex index;
    KnowledgePageState state(index, {});
    QQmlEngine engine;
    installAgentUI(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneAgentUI\n"
                      "KnowledgePage { width: 800; height: 900; pageScrolls: false }",
                      QUrl());
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { QStringLiteral("state"), QVariant::fromValue(&state) } })));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto *erase = page->findChild<QQuickItem *>(QStringLiteral("knowledge.erase"));
    ASSERT_TRUE(erase);
    EXPECT_FALSE(erase->isEnabled()) << "no summary yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.summary().has_value(); }, 10'000));
    EXPECT_FALSE(erase->isEnabled()) << "a summary that keeps no bytes";

    // The question's "Erase" deletes: it is drawn in the design's red, not the accent.
    auto *confirmed = page->findChild<QQuickItem *>(QStringLiteral("knowledge.confirmErase.erase"));
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->property("text").toString(), "Erase");
    EXPECT_EQ(confirmed->property("fillColor").value<QColor>(), design::Appearance::shared().red());
    EXPECT_NE(design::Appearance::shared().red(), design::Appearance::shared().accent());
}

} // namespace
} // namespace orvane::agentui
