// The Home window's commands: the inspector's slide, the lists' reporter and the shown page's view.
#include "OrvaneHomeUI/Commands/HomeCommands.h"

#include "HeldLibrary.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::homeui {
namespace {

using test::file;

TEST(InspectorSlideTest, HoldArithmetic)
{
    HomeCommands commands;
    InspectorSlide &slide = *commands.inspectorSlide();
    commands.showInspector(); // never measured: no hold
    EXPECT_TRUE(commands.showsInspector());
    EXPECT_FALSE(slide.holdsFiles());
    EXPECT_FALSE(slide.isLettingGo());
    commands.showInspector(false);

    slide.filesChanged(900);
    commands.showInspector(true);
    EXPECT_EQ(slide.files(), 600);
    EXPECT_EQ(slide.inspector(), 300);
    EXPECT_TRUE(slide.isLettingGo());
    slide.filesChanged(800);
    commands.showInspector(false); // the second flip replaces the held widths from the newest measure
    EXPECT_EQ(slide.files(), 1100);
    slide.filesChanged(1099.7); // within half a point: let go at once
    EXPECT_FALSE(slide.holdsFiles());
    EXPECT_FALSE(slide.isLettingGo());

    slide.filesChanged(200);
    commands.showInspector(true); // narrower than the inspector: held at 0
    EXPECT_EQ(slide.files(), 0);
    slide.release();

    commands.makeRoomForInspector = [](bool showing) { return showing ? 50.0 : 0.0; };
    commands.showInspector(false);
    commands.showInspector(true);
    EXPECT_EQ(slide.files(), 0); // 50 + (200 - 300) is below 0
    slide.release();

    QSignalSpy shown(&commands, &HomeCommands::showsInspectorChanged);
    commands.showInspector(true);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(slide.holdsFiles());

    const std::pair<double, double> widths[]
        = { { 259.4, 300 }, { 259.7, 259.7 }, { 500, 420 }, { 330, 330 } };
    for (const auto &[measured, kept] : widths) {
        slide.inspectorChanged(measured);
        EXPECT_EQ(slide.inspectorWidth(), kept) << measured;
    }
}

TEST(HomeCommandsTest, TheLastReporterOwnsTheLists)
{
    HomeCommands commands;
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QList<FileItem> listed { file("/a"), file("/b") };
    commands.report(first, { file("/a") }, listed);
    QSignalSpy chosen(&commands, &HomeCommands::chosenChanged);
    commands.report(first, { file("/a") }, listed);
    EXPECT_EQ(chosen.count(), 0);
    commands.report(second, { file("/b") }, listed);
    commands.stopReporting(first);
    EXPECT_EQ(commands.chosenPaths(), QStringList { "/b" });
    commands.stopReporting(second);
    EXPECT_TRUE(commands.chosen().isEmpty());
    EXPECT_TRUE(commands.listed().isEmpty());
    EXPECT_EQ(commands.reporter(), std::nullopt);
}

// The shown page's view settings: held weakly, and forgotten only by the model still held.
TEST(HomeCommandsTest, TheViewIsForgottenOnlyByItsOwnModel)
{
    HomeCommands commands;
    QSignalSpy changed(&commands, &HomeCommands::viewChanged);
    QObject files;
    auto search = std::make_unique<QObject>();
    commands.setView(&files);
    commands.setView(search.get());
    commands.forgetView(&files);
    EXPECT_EQ(commands.view(), search.get()) << "the page that went is no longer the one held";
    search.reset();
    EXPECT_EQ(commands.view(), nullptr) << "a model that is gone reads as none";
    commands.setView(&files);
    commands.forgetView(&files);
    EXPECT_EQ(commands.view(), nullptr);
    EXPECT_EQ(changed.count(), 4);
}

} // namespace
} // namespace orvane::homeui
