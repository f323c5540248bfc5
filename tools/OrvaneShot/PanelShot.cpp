/*
 * Builds the menu bar panel over a sandbox but with this computer's readings, and shows it in a
 * window ready to be pictured; the tray icons are saved as files on the way. The models are made
 * in order of dependence: the quon first, then the vitals, the checkup that asks them for their
 * latest reading, the balance, the icons and look, the search, and last the panel model over them
 * all. Each slow read is waited for before the view is created, so the panel opens with its data
 * in place. Parts owns everything, and the models refer to one another by plain pointers or
 * references.
 */
#include "tools/OrvaneShot/PanelShot.h"

#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/Icons/ProcessIcon.h"
#include "OrvaneDesign/Orb/StillOrb.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Orvane_Quon/QuonPanel/PanelModel.h"
#include "Orvane_Quon/QuonPanel/PanelSearch.h"
#include "Orvane_Quon/QuonPanel/QuonMenuBarItem.h"
#include "Platform/DesktopApps.h"
#include "Platform/PowerProfiles.h"
#include "Platform/ThreadScheduling.h"
#include "tools/OrvaneShot/Gallery.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane::shot {

// The declaration order is also the order of safe destruction, which runs backwards: the window
// with its items goes first, then the engine, the panel model and the models it points to, and the
// quon last. A new member belongs below whatever it refers to. The quon is optional because Parts
// is constructed before the quon is moved in.
struct PanelShot::Parts {
    std::optional<live::OrvaneQuon> quon;
    std::unique_ptr<machineui::VitalsModel> vitals;
    platform::PowerProfilesLowPower lowPower;
    std::unique_ptr<machineui::CheckupModel> checkup;
    std::unique_ptr<machineui::BalanceModel> balance;
    std::unique_ptr<design::ProcessIcon> icons;
    std::unique_ptr<machineui::ProcessLook> look;
    std::unique_ptr<quon::PanelSearch> search;
    std::unique_ptr<quon::PanelModel> model;
    QQmlEngine engine;
    QQuickWindow window;
};

PanelShot::PanelShot()
    : m_parts(std::make_unique<Parts>())
{
}

PanelShot::~PanelShot()
{
    // Sampling ends while the whole of Parts, the quon included, is still alive, since the members
    // are destroyed only after this body. The pointer is null when the shot is dropped before
    // show() has made the model.
    if (m_parts->vitals)
        m_parts->vitals->stopSampling();
}

QQuickWindow *PanelShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<PanelShot> PanelShot::show(const QString &sandbox, const Options &options, QString &problem)
{
    live::OrvaneQuon::Options sandboxed = live::OrvaneQuon::Options::forSandbox(QDir(sandbox).absolutePath());
    // This computer's readings, so that the busy rows show what runs here.
    sandboxed.realReadingsOnSandbox = true;
    auto made = live::OrvaneQuon::make(sandboxed);
    if (!made) {
        problem = made.error().sentence;
        return nullptr;
    }
    std::unique_ptr<PanelShot> shot(new PanelShot);
    Parts &parts = *shot->m_parts;
    parts.quon = std::move(*made);
    // Taken after the move, so that the references handed to the models below point into Parts and
    // not into the local result, which ends with this function.
    live::OrvaneQuon &quon = *parts.quon;

    // The tray icons, square, at twice their size, in both looks.
    QDir().mkpath(options.out);
    for (const bool dark : { false, true }) {
        // 22 points at a ratio of 2 ask for a picture of up to 44 by 44 pixels.
        const QImage icon = design::StillOrb::trayIcon(design::OrbActivity::idle, dark)
                                .pixmap(QSize(22, 22), 2.0)
                                .toImage();
        icon.save(QDir(options.out)
                      .filePath(dark ? QStringLiteral("tray-icon-dark.png")
                                     : QStringLiteral("tray-icon-light.png")));
    }

    parts.vitals = std::make_unique<machineui::VitalsModel>(*quon.vitals, std::chrono::milliseconds(2000),
                                                            [] { return std::chrono::steady_clock::now(); });
    parts.vitals->ensureSampling();
    const QDeadlineTimer deadline(20'000);
    // Waits for the first reading, because the checkup below asks the vitals for their latest one.
    // Running out of the 20 seconds is no failure here: the build goes on without a reading.
    while (parts.vitals->received() < 1 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    machineui::VitalsModel *vitals = parts.vitals.get();
    parts.checkup = std::make_unique<machineui::CheckupModel>(
        *quon.checkup, *quon.activity, [vitals] { return vitals->latest(); },
        machineui::CheckupModel::Machine { nullptr, &platform::processorsOfTheComputer, &parts.lowPower,
                                           QLocale() });
    // waitFor runs an event loop until the task has finished, so these three reads happen strictly
    // one after another.
    QCoro::waitFor(parts.checkup->readCheckup());
    QCoro::waitFor(parts.checkup->readActivity());
    QCoro::waitFor(parts.checkup->readActivity());

    // The second argument answers true at once for whatever candidates it is given, so nothing
    // waits for a person to reply.
    parts.balance = std::make_unique<machineui::BalanceModel>(
        machineui::BalanceModel::engineOver(quon.balancing),
        [](QList<BalanceCandidate>) -> QCoro::Task<bool> { co_return true; });
    // The lookup by process id finds no application for any process, which leaves the index of
    // installed applications as the source of matches.
    parts.icons = std::make_unique<design::ProcessIcon>(
        design::ProcessIcon::Lookups { [](qint32) { return std::optional<platform::DesktopApp>(); },
                                       [] { return platform::installedApps().index(); } });
    design::ProcessIcon *icons = parts.icons.get();
    // Only the icon lookup does real work. The other two give every process an empty text and
    // false. The captured pointer stays valid because Parts holds the icons longer than the look.
    parts.look = std::make_unique<machineui::ProcessLook>(machineui::ProcessLook::Lookups {
        [icons](qint32 pid, const QString &name) { return icons->iconSource(pid, name); },
        [](qint32) { return QString(); }, [](qint32) { return false; } });

    parts.search = std::make_unique<quon::PanelSearch>(
        *quon.library, QDir(quon.home).filePath(QStringLiteral("Downloads")), Clock::system());
    QCoro::waitFor(parts.search->loadDownloads());
    // The text is set after the downloads are loaded, and the search gets up to 20 seconds to
    // finish. If it takes longer, the panel is shown with the search still running. An empty text
    // skips the search altogether.
    if (!options.typed.isEmpty()) {
        parts.search->setText(options.typed);
        const QDeadlineTimer searched(20'000);
        while (parts.search->searching() && !searched.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Parts keeps ownership of the models listed here; the services carry their addresses, so each
    // must already exist at this point.
    quon::PanelServices services;
    services.vitals = parts.vitals.get();
    services.checkup = parts.checkup.get();
    services.balance = parts.balance.get();
    services.look = parts.look.get();
    services.workspace = quon.workspace.get();
    services.activeCores = &platform::processorsOfTheComputer;
    parts.model = std::make_unique<quon::PanelModel>(std::move(services), *parts.search);
    QCoro::waitFor(parts.model->readQuittable());

    // The offscreen platform names no icon folders: the file rows' type icons come from the data folders.
    findIconsInDataFolders();
    quon::QuonMenuBarItem::installPanelView(parts.engine);
    // The width is the view's 400 plus a margin of 24 on each side. The height is fixed at 760,
    // while the view takes its implicit height from y = 24 down, so a view taller than 736 runs
    // past the window's lower edge.
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, QSize(448, 760),
                               std::nullopt);
    parts.window.setObjectName(options.typed.isEmpty() ? QStringLiteral("menu-bar-panel")
                                                       : QStringLiteral("menu-bar-panel-search"));
    QQmlComponent component(&parts.engine);
    component.setData("import QtQuick\nimport OrvaneDesign\nimport OrvaneQuon\n"
                      "Item { id: root; required property PanelModel panel; anchors.fill: parent\n"
                      "  OrvaneBackdrop { anchors.fill: parent }\n"
                      "  QuonPanelView { id: view; x: 24; y: 24; width: 400; height: implicitHeight;\n"
                      "    model: root.panel } }",
                      QUrl(QStringLiteral("qrc:/menu-bar-panel-shot.qml")));
    QObject *item = component.createWithInitialProperties(
        { { QStringLiteral("panel"), QVariant::fromValue(parts.model.get()) } });
    // The cast gives null both when creation failed and when the root is not a visual item.
    // Deleting covers both cases, as deleting null does nothing.
    auto *quick = qobject_cast<QQuickItem *>(item);
    if (!quick) {
        problem = component.errorString();
        delete item;
        return nullptr;
    }
    // Two different parents are needed: the visual one places the item in the scene and gives its
    // anchors something to fill, and the object one makes the window delete it. The item is thus
    // gone before the engine and the model it shows.
    quick->setParentItem(parts.window.contentItem());
    quick->setParent(&parts.window);
    parts.window.show();
    return shot;
}

} // namespace orvane::shot
