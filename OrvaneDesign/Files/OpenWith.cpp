/*
 * Fills the list of apps through a coroutine that asks the workspace twice, for the default app
 * and then for the apps that open the file, and shows both answers together. The workspace and the
 * file commands come from the page context of the place, so a refresh without a place empties the
 * list and a choice does nothing. Each refresh takes a new number, by which an overtaken answer is
 * known and dropped.
 */
#include "OrvaneDesign/Files/OpenWith.h"

#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Tools/AppsToOpen.h"

#include <QCoroTask>

namespace orvane::design {

WorkspaceValue::WorkspaceValue(std::shared_ptr<AppsToOpen> workspace, QObject *parent)
    : QObject(parent)
    , m_workspace(std::move(workspace))
{
}

WorkspaceValue::~WorkspaceValue() = default;

OpenWithModel::OpenWithModel(QObject *parent)
    : QObject(parent)
{
}

OpenWithModel::~OpenWithModel()
{
    // Ends the waits of a suspended read, which then returns without touching the destroyed model.
    m_alive.cancel();
}

void OpenWithModel::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    m_apps.clear();
    emit fileChanged();
    emit appsChanged();
}

void OpenWithModel::setPlace(QObject *place)
{
    if (place == m_place)
        return;
    m_place = place;
    emit placeChanged();
}

void OpenWithModel::refresh()
{
    read(++m_reads);
}

QCoro::Task<> OpenWithModel::read(int number)
{
    auto *value = m_place ? qobject_cast<WorkspaceValue *>(PageContext::of(m_place)->workspace()) : nullptr;
    const std::shared_ptr<AppsToOpen> workspace = value ? value->workspace() : nullptr;
    const QUrl file = m_file;
    if (!workspace || !file.isLocalFile()) {
        m_apps.clear();
        emit appsChanged();
        co_return;
    }
    m_reading = true;
    emit appsChanged();
    // A copy kept in the coroutine's frame, as the member goes with the model during a wait.
    const CancellationFlag alive = m_alive;
    const auto defaultApp = co_await unlessCancelled(alive, workspace->defaultAppForFile(file));
    if (!defaultApp)
        co_return; // the model is gone
    const auto apps = co_await unlessCancelled(alive, workspace->appsToOpen(file));
    // `apps` is tested first: when it is empty the model may be gone, and its members must not be
    // read. After two quick refreshes, the answer to number 1 finds `m_reads` at 2 and is dropped.
    if (!apps || number != m_reads || file != m_file)
        co_return;
    m_apps = openWithApps(file, *defaultApp, *apps, &appDisplayName);
    m_reading = false;
    emit appsChanged();
}

QVariantList OpenWithModel::rows(const QList<OpenWithApp> &apps)
{
    QVariantList rows;
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const OpenWithApp &app = apps.at(i);
        const bool markedDefault = i == 0 && app.isDefault;
        rows.append(QVariantMap {
            { QStringLiteral("app"), app.app },
            { QStringLiteral("title"),
              markedDefault ? QString(app.name + QStringLiteral(" (default)")) : app.name },
            { QStringLiteral("icon"),
              QString(QStringLiteral("image://systemicon/app/") + app.app.fileName()) },
            { QStringLiteral("divider"), markedDefault && apps.size() > 1 },
        });
    }
    return rows;
}

QVariantList OpenWithModel::apps() const
{
    return rows(m_apps);
}

void OpenWithModel::choose(int row)
{
    if (row < 0 || row >= m_apps.size() || !m_place)
        return;
    const FileCommands &commands = PageContext::of(m_place)->fileCommands()->commands();
    if (commands.openWith)
        commands.openWith(m_file, m_apps.at(row).app);
}

} // namespace orvane::design
