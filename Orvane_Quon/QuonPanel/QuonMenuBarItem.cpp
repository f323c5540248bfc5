/*
 * Puts the icon in the tray and runs the panel window behind it. A click reaches toggle(), which
 * closes a visible panel or hands the click's position to openPanel(); that builds the window on
 * first use, places it, shows it and starts the session. Closing goes through closePanel(),
 * whether it comes from the model's close action, a lost focus or a second click, so the session
 * ends with it. The search, session and model are made once in the constructor and outlast each
 * showing of the panel.
 */
#include "Orvane_Quon/QuonPanel/QuonMenuBarItem.h"

#include "OrvaneCore/ApplicationName.h"
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Orb/StillOrb.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Orvane_Quon/QuonPanel/OwnProcessorMeter.h"
#include "Orvane_Quon/QuonPanel/PanelPlacement.h"
#include "Orvane_Quon/QuonPanel/PanelSearch.h"

#include <QApplication>
#include <QCursor>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSystemTrayIcon>

// Declared outside the namespace, because inside it the name would mean a different function that
// nothing defines.
void qml_register_types_OrvaneQuon();

namespace orvane::quon {

namespace {

const QString panelViewSource = QStringLiteral("qrc:/OrvaneQuon/QuonPanelView.qml");

// The still orb's icon for the panel's header: "activity/dark" or "activity/light".
class StillOrbImages final : public QQuickImageProvider {
public:
    StillOrbImages()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        // "idle/dark" splits into the activity "idle" and the shade "dark". An unknown activity
        // falls back to idle, and a missing or other shade gives the light icon.
        const design::OrbActivity activity
            = design::OrbActivities::fromRawValue(id.section(u'/', 0, 0)).value_or(design::OrbActivity::idle);
        QImage icon = design::StillOrb::icon(activity, id.section(u'/', 1, 1) == u"dark");
        if (size)
            *size = icon.size();
        return icon;
    }
};

} // namespace

void QuonMenuBarItem::installPanelView(QQmlEngine &engine)
{
    // Taking the address through a volatile keeps a reference to the registration function, so the
    // linker cannot drop the QML types of a statically linked module.
    [[maybe_unused]] volatile auto registration = &qml_register_types_OrvaneQuon;
    machineui::installMachineUI(engine);
    // The engine takes ownership of the provider, so each engine needs its own.
    engine.addImageProvider(QStringLiteral("stillorb"), new StillOrbImages);
}

bool QuonMenuBarItem::trayAvailable()
{
    // The cast comes first: without a QApplication the tray is not even asked about.
    return qobject_cast<QApplication *>(QCoreApplication::instance())
        && QSystemTrayIcon::isSystemTrayAvailable();
}

QuonMenuBarItem *QuonMenuBarItem::install(Made made, QObject *parent)
{
    // Started before the tray test, so the meter also runs where no item is made.
    OwnProcessorMeter::start();
    if (!trayAvailable()) {
        qInfo("This desktop shows no tray icons: the tray icon's panel is not available; the application "
              "works from its window.");
        return nullptr;
    }
    auto *item = new QuonMenuBarItem(std::move(made), parent);
    item->showTrayIcon();
    return item;
}

QuonMenuBarItem::QuonMenuBarItem(Made made, QObject *parent)
    : QObject(parent)
    , m_home(std::move(made.home))
{
    Clock &clock = made.clock ? *made.clock : Clock::system();
    // The library must be set, as it is dereferenced here. The search comes first because the
    // session and the model both take a reference to it.
    m_search = new PanelSearch(*made.library, made.downloadsFolder, clock, this);
    m_session
        = new PanelSession(*m_search, std::move(made.reading), clock, std::move(made.setPanelOpen), this);
    m_model = new PanelModel(std::move(made.services), *m_search, this);
    // The QPointer makes the close action do nothing once the item has gone.
    m_model->setClose([item = QPointer<QuonMenuBarItem>(this)] {
        if (item)
            item->closePanel();
    });
    // The card's Balance asks in the main window, which takes the keys and so closes the panel; the
    // answer (and then the done card with its sentence and Undo) would otherwise never be seen here.
    if (machineui::BalanceModel *balance = m_model->balance()) {
        // Connected to both signals, as either may be the one after which the question is no
        // longer open. The flag is cleared before opening, so the other signal then finds nothing
        // to do.
        const auto reopen = [this, balance] {
            if (!m_reopensAfterQuestion || balance->isAsking())
                return;
            m_reopensAfterQuestion = false;
            if (!isOpen())
                openPanel(m_anchor);
        };
        connect(balance, &machineui::BalanceModel::busyChanged, this, reopen);
        connect(balance, &machineui::BalanceModel::phaseChanged, this, reopen);
    }
    // Covers an item constructed without install(); after install() this is the second call.
    OwnProcessorMeter::start();
}

QuonMenuBarItem::~QuonMenuBarItem()
{
    // Destroying the window can still change its activation, and that must not call closePanel()
    // on an item that is half gone.
    if (m_panel)
        m_panel->disconnect(this);
    // The tray icon was made without a parent, so it is deleted by hand; its connection to the
    // appearance goes with it.
    delete m_tray;
}

void QuonMenuBarItem::showTrayIcon()
{
    if (m_tray)
        return;
    // Reads the appearance at each call, so the same function serves the first icon and each later
    // change.
    const auto icon = [] {
        return design::StillOrb::trayIcon(design::OrbActivity::idle, design::Appearance::shared().dark());
    };
    m_tray = new QSystemTrayIcon(icon());
    m_tray->setToolTip(applicationName);
    connect(&design::Appearance::shared(), &design::Appearance::changed, m_tray,
            [tray = m_tray, icon] { tray->setIcon(icon()); });
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the plain click; a double click, a middle click or a request for a context
        // menu does not toggle the panel.
        if (reason == QSystemTrayIcon::Trigger)
            toggle();
    });
    m_tray->show();
}

bool QuonMenuBarItem::isOpen() const
{
    return m_panel && m_panel->isVisible();
}

void QuonMenuBarItem::toggle()
{
    if (isOpen()) {
        closePanel();
        return;
    }
    // A click on the tray icon first takes the focus from the open panel, which closes it; the click
    // itself then means "close", not "open again".
    if (m_focusLost.isValid() && m_focusLost.elapsed() < 400)
        return;
    openPanel(clickAnchor());
}

std::optional<QRectF> QuonMenuBarItem::clickAnchor() const
{
    // The xembed tray tells where its icon is; a StatusNotifierItem does not, and there the pointer at
    // the click stands in for it on X11.
    if (m_tray) {
        const QRect geometry = m_tray->geometry();
        if (geometry.isValid() && !geometry.isEmpty())
            return QRectF(geometry);
    }
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        return QRectF(QCursor::pos(), QSizeF(0, 0));
    // Without an anchor openPanel() uses the primary screen.
    return std::nullopt;
}

void QuonMenuBarItem::makePanel()
{
    // The order matters: the engine needs its types and pictures before the view loads, and the
    // home folder and the model must be set before setSource(), which creates the root object.
    m_engine = std::make_unique<QQmlEngine>();
    installPanelView(*m_engine);
    m_panel = std::make_unique<QQuickView>(m_engine.get(), nullptr);
    design::OrvaneWindow::make(*m_panel, design::OrvaneWindow::Kind::menuPanel,
                               QSize(int(PanelPlacement::panelWidth), int(PanelPlacement::startHeight)),
                               std::nullopt);
    m_panel->setTitle(applicationName);
    // The window dictates the root's actual size, so the height the content wishes for has to be
    // read from its implicit height.
    m_panel->setResizeMode(QQuickView::SizeRootObjectToView);
    design::handHomeFolder(*m_engine, *m_panel, m_home);
    m_panel->setInitialProperties({ { QStringLiteral("model"), QVariant::fromValue(m_model) } });
    m_panel->setSource(QUrl(panelViewSource));
    // There is no root object when the view failed to load; the window then stays at its start
    // height.
    if (QQuickItem *root = m_panel->rootObject()) {
        connect(root, &QQuickItem::implicitHeightChanged, this,
                [this, root] { resizePanel(root->implicitHeight()); });
    } else {
        qWarning("The tray icon's panel could not be made from %s.", qPrintable(panelViewSource));
    }
    // No global mouse monitor on Linux: a click elsewhere takes the focus, and that closes the panel.
    connect(m_panel.get(), &QWindow::activeChanged, this, [this] {
        // A panel that is already hidden can lose its activation too; the visibility test keeps
        // that from counting as a lost focus. The timer started here is what lets toggle() ignore
        // the click that took the focus.
        if (m_panel && !m_panel->isActive() && m_panel->isVisible()) {
            m_focusLost.start();
            closePanel();
        }
    });
}

void QuonMenuBarItem::resizePanel(double height)
{
    // A height of 0 comes from content that is not laid out yet and must not collapse the window.
    if (!m_panel || height <= 0)
        return;
    // toAlignedRect() rounds outwards, so a height of 420.4 gives a window 421 high and the
    // content is not cut.
    if (const auto frame = PanelPlacement::resized(QRectF(m_panel->geometry()), height, m_growsUp))
        m_panel->setGeometry(frame->toAlignedRect());
}

void QuonMenuBarItem::openPanel(std::optional<QRectF> anchor)
{
    if (!m_panel)
        makePanel();
    // The centre of the anchor picks the screen; for the pointer's empty rectangle that is the
    // pointer itself. Outside every screen the result is null, and no free area is passed on.
    QScreen *screen
        = anchor ? QGuiApplication::screenAt(anchor->center().toPoint()) : QGuiApplication::primaryScreen();
    const std::optional<QRectF> available
        = screen ? std::optional<QRectF>(QRectF(screen->availableGeometry())) : std::nullopt;
    QSizeF size(PanelPlacement::panelWidth, PanelPlacement::startHeight);
    // The start height serves only while the content has no height of its own.
    if (QQuickItem *root = m_panel->rootObject(); root && root->implicitHeight() > 0)
        size.setHeight(root->implicitHeight());
    const PanelPlacement::Placed placed = PanelPlacement::place(anchor, available, size);
    // Kept for resizePanel(), and set before the window is placed and shown, since the content may
    // ask for another height from then on.
    m_growsUp = placed.growsUp;
    m_panel->setGeometry(placed.frame.toAlignedRect());
    // Remembered so that the opening after a Balance question lands in the same place.
    m_anchor = anchor;
    // Any opening fulfils a pending one, so a later signal does not open the panel again after the
    // user has closed it.
    m_reopensAfterQuestion = false;
    m_panel->show();
    m_panel->raise();
    m_panel->requestActivate();
    m_session->opened();
    if (machineui::BalanceModel *balance = m_model->balance())
        balance->shownAgain();
}

void QuonMenuBarItem::closePanel()
{
    const machineui::BalanceModel *balance = m_model->balance();
    // Read before hide(), after which isOpen() would be false. Closing a panel that is already
    // hidden therefore also drops a pending reopening.
    m_reopensAfterQuestion = isOpen() && balance && balance->isAsking();
    if (m_panel)
        m_panel->hide();
    m_session->closed();
}

} // namespace orvane::quon
