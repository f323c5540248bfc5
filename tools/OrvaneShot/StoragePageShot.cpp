/*
 * Scans the sandbox through a real storage scanner wrapped in a small adapter, and puts the page
 * into the wanted state by choosing when that adapter stops answering. Scans pass from the storage
 * model through the overview reader to the adapter, which the reader and this object share, so a
 * flag set here takes effect in the reader. The state is prepared before the QML page is created
 * over it. Unlike a scan, the page itself is not waited for: the window is returned as soon as it
 * is shown.
 */
#include "tools/OrvaneShot/StoragePageShot.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneMachineUI/StoragePage/StorageModel.h"
#include "OrvaneMachineUI/StoragePage/StoragePageState.h"
#include "OrvaneQuonLive/Storage/StorageOverviewReader.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "StorageCleaning/StorageScanner.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFuture>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <qcoro/qcorofuture.h>

namespace orvane::shot {

namespace {

// The storage scanner of the storage cleaning, measuring the sandbox; once `held` is set, further
// scans wait for an answer that never comes, so that the page shows a reading under way.
class SandboxScanner final : public live::StorageScanning {
public:
    bool held = false;

    // With no earlier result to offer, and with the next method denying that nothing changed, the
    // adapter gives its callers no reason to do without a scan.
    QCoro::Task<std::optional<Scanned>> latest() override { co_return std::nullopt; }
    QCoro::Task<bool> nothingChanged() override { co_return false; }
    QCoro::Task<std::optional<Scanned>> scan(QString home, Depth depth,
                                             std::optional<QString> holding) override
    {
        // The flag is looked at once, when a scan begins. Setting it later does not stop a scan
        // that is already past this line.
        if (held)
            co_await m_never.future();
        const storage::ScanDepth scanDepth
            = depth == Depth::full ? storage::ScanDepth::full : storage::ScanDepth::rules;
        const auto report = co_await m_scanner.scan(home, scanDepth, std::nullopt, false, holding);
        // A scan without a report is passed on as an empty result, not as an overview full of
        // zeros.
        if (!report)
            co_return std::nullopt;
        co_return Scanned { report->at, report->overview() };
    }

private:
    // The scanner is told that no app is running, whatever is open on this machine.
    storage::StorageScanner m_scanner { [] { return storage::RunningApps {}; },
                                        [] { return QDateTime::currentDateTimeUtc(); }, std::nullopt, 2 };
    QPromise<void> m_never;
};

} // namespace

// Destroyed from last to first: the window and its page, the QML engine, then the page state, the
// model and the reader, each before the one it refers to.
struct StoragePageShot::Parts {
    std::shared_ptr<SandboxScanner> scanner = std::make_shared<SandboxScanner>();
    std::unique_ptr<live::StorageOverviewReader> storage;
    std::unique_ptr<machineui::StorageModel> model;
    std::unique_ptr<machineui::StoragePageState> state;
    QQmlEngine engine;
    QQuickWindow window;
};

StoragePageShot::StoragePageShot()
    : m_parts(std::make_unique<Parts>())
{
}

StoragePageShot::~StoragePageShot() = default;

QQuickWindow *StoragePageShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<StoragePageShot> StoragePageShot::show(const QString &sandbox, QSize size,
                                                       const QString &state, QString &problem)
{
    std::unique_ptr<StoragePageShot> shot(new StoragePageShot);
    Parts &parts = *shot->m_parts;

    live::StorageOverviewReader::Options options;
    options.scanner = parts.scanner;
    options.home = QDir(sandbox).absolutePath();
    options.cleaningEnabled = false;
    parts.storage = std::make_unique<live::StorageOverviewReader>(options);
    parts.model = std::make_unique<machineui::StorageModel>(*parts.storage);
    parts.state = std::make_unique<machineui::StoragePageState>(*parts.model, QStringLiteral("Orvane Quon"),
                                                                Clock::system());

    // Here the flag is set before any scan has been asked for, so the first one that comes stays
    // waiting.
    if (state == QStringLiteral("measuring")) {
        parts.scanner->held = true;
    } else {
        // The first scan has to finish before `held` is set, or this wait would never return. For
        // `scanning`, a quick scan completes, the flag goes up, and the scan started next hangs
        // while the page still has the first result. Every state other than `ready` and
        // `measuring` takes the quick scan.
        QCoro::waitFor(parts.model->scan(state == QStringLiteral("ready")));
        parts.scanner->held = true;
        if (state == QStringLiteral("scanning"))
            parts.model->startScan(false);
    }

    agentui::installAgentUI(parts.engine);

    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    design::handHomeFolder(parts.engine, parts.window, options.home);
    parts.window.setObjectName(QStringLiteral("storage-page-%1-%2").arg(state).arg(size.width()));
    parts.window.resize(size);
    QQmlComponent component(&parts.engine);
    component.setData("import QtQuick\nimport OrvaneDesign\nimport OrvaneMachineUI\nimport OrvaneQuon\n"
                      "Item { id: root; required property StoragePageState storage; anchors.fill: parent\n"
                      "  OrvaneBackdrop { anchors.fill: parent }\n"
                      "  StoragePage { anchors.fill: parent; state: root.storage } }",
                      QUrl(QStringLiteral("qrc:/storage-page-shot.qml")));
    // The state is a required property of the root and so must be given at creation. The result is
    // null when the QML did not compile, and the cast also turns away a root that is not an item;
    // deleting null is harmless.
    QObject *made = component.createWithInitialProperties(
        { { QStringLiteral("storage"), QVariant::fromValue(parts.state.get()) } });
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        problem = component.errorString();
        delete made;
        return nullptr;
    }
    // The two parents do different work: the parent item places the page in the scene, while the
    // object parent makes the window delete it.
    item->setParentItem(parts.window.contentItem());
    item->setParent(&parts.window);
    parts.window.show();
    return shot;
}

} // namespace orvane::shot
