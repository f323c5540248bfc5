// The apps offered to open one file with, as the Open With submenu draws them: asked of the desktop's
// workspace (the default app and the apps for the file's type) each time the submenu opens, listed by
// `openWithApps`, each with its icon; choosing one goes to the file commands' `openWith`.
#pragma once

#include "OrvaneDesign/Files/FileMenu.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

#include <memory>

namespace orvane {
class AppsToOpen;
}

namespace orvane::design {

// The desktop's apps for files and links as an object a shell hands down (`PageContext.workspace`).
class WorkspaceValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The workspace is handed down by the shell.")

public:
    explicit WorkspaceValue(std::shared_ptr<AppsToOpen> workspace, QObject *parent = nullptr);
    ~WorkspaceValue() override;

    const std::shared_ptr<AppsToOpen> &workspace() const { return m_workspace; }

private:
    std::shared_ptr<AppsToOpen> m_workspace;
};

class OpenWithModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    // Where the submenu is shown: its page context gives the workspace and the file commands.
    Q_PROPERTY(QObject *place READ place WRITE setPlace NOTIFY placeChanged)
    // Each row: { app (URL), title ("Name" or "Name (default)"), icon (an image source), divider
    // (a divider follows the row) }.
    Q_PROPERTY(QVariantList apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY appsChanged)

public:
    explicit OpenWithModel(QObject *parent = nullptr);
    ~OpenWithModel() override;

    QUrl file() const { return m_file; }
    void setFile(const QUrl &file);
    QObject *place() const { return m_place; }
    void setPlace(QObject *place);
    QVariantList apps() const;
    bool reading() const { return m_reading; }

    // Asks the workspace again.
    Q_INVOKABLE void refresh();
    // Opens the file with the app of that row through the file commands.
    Q_INVOKABLE void choose(int row);

    // The rows of a list of apps: " (default)" on a first row that is the default app, a divider after
    // it when more rows follow.
    static QVariantList rows(const QList<OpenWithApp> &apps);

signals:
    void fileChanged();
    void placeChanged();
    void appsChanged();

private:
    QCoro::Task<> read(int number);

    QUrl m_file;
    QPointer<QObject> m_place;
    QList<OpenWithApp> m_apps;
    bool m_reading = false;
    int m_reads = 0;
    CancellationFlag m_alive;
};

} // namespace orvane::design
