// The one object through which the home window's views tell each other what they need without holding
// each other: the shown page reports its chosen and listed files, the inspector shows the chosen ones,
// the toolbar shows and hides the inspector, the slide keeps both columns steady while the inspector
// moves in or out, and every page's request of the application goes out by one road. It stands below
// the pages: each page hands it its own identity and files, and it holds none of their types.
#pragma once

#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace orvane::homeui {

// The widths at which the files column's and the inspector column's contents are held while the
// inspector slides, so the grid reflows once instead of at every step of the animation.
class InspectorSlide : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of HomeCommands")
    Q_PROPERTY(double heldFiles READ heldFilesOrZero NOTIFY heldChanged)
    Q_PROPERTY(double heldInspector READ heldInspectorOrZero NOTIFY heldChanged)
    Q_PROPERTY(bool holdsFiles READ holdsFiles NOTIFY heldChanged)
    Q_PROPERTY(bool holdsInspector READ holdsInspector NOTIFY heldChanged)
    Q_PROPERTY(double inspectorWidth READ inspectorWidth NOTIFY inspectorWidthChanged)

public:
    static constexpr double idealInspectorWidth = 300;
    static constexpr double minimumInspectorWidth = 260;
    static constexpr double maximumInspectorWidth = 420;
    static constexpr int letGoMilliseconds = 1000;

    explicit InspectorSlide(QObject *parent = nullptr);

    std::optional<double> files() const { return m_files; }
    std::optional<double> inspector() const { return m_inspector; }
    double filesWidth() const { return m_filesWidth; }
    double inspectorWidth() const { return m_inspectorWidth; }
    bool isLettingGo() const { return m_letGo.isActive(); }

    bool holdsFiles() const { return m_files.has_value(); }
    bool holdsInspector() const { return m_inspector.has_value(); }
    double heldFilesOrZero() const { return m_files.value_or(0); }
    double heldInspectorOrZero() const { return m_inspector.value_or(0); }

    void hold(bool showing, std::optional<double> filesWidth, double extra);
    Q_INVOKABLE void filesChanged(double width);
    Q_INVOKABLE double inspectorChanged(double width);
    void release();
    void clearHeld();

signals:
    void heldChanged();
    void inspectorWidthChanged();

private:
    std::optional<double> m_files;
    std::optional<double> m_inspector;
    double m_filesWidth = 0;
    double m_inspectorWidth = idealInspectorWidth;
    QTimer m_letGo;
};

class HomeCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(bool showsInspector READ showsInspector WRITE setShowsInspector NOTIFY showsInspectorChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY chosenChanged)
    Q_PROPERTY(QStringList chosenPaths READ chosenPaths NOTIFY chosenChanged)
    Q_PROPERTY(int previewRequests READ previewRequests NOTIFY previewRequestsChanged)
    Q_PROPERTY(int askRequests READ askRequests NOTIFY askRequestsChanged)
    Q_PROPERTY(orvane::homeui::InspectorSlide *inspectorSlide READ inspectorSlide CONSTANT)
    Q_PROPERTY(QObject *view READ view NOTIFY viewChanged)

public:
    explicit HomeCommands(QObject *parent = nullptr);

    const QList<FileItem> &chosen() const { return m_chosen; }
    const QList<FileItem> &listed() const { return m_listed; }
    std::optional<QUuid> reporter() const { return m_reporter; }
    bool showsInspector() const { return m_showsInspector; }
    // Direct writes (the column closed by the system) hold no widths.
    void setShowsInspector(bool shows);
    InspectorSlide *inspectorSlide() { return &m_slide; }
    int previewRequests() const { return m_previewRequests; }
    int askRequests() const { return m_askRequests; }
    // The view settings (the page model) of the files or search page that is shown, held weakly: it
    // reads as none once that model is gone.
    QObject *view() const { return m_view; }
    int chosenCount() const { return int(m_chosen.size()); }
    QStringList chosenPaths() const;

    std::function<double(bool showing)> makeRoomForInspector;

    // Shows (true), hides (false) or flips (none) the inspector, holding the columns' widths.
    void showInspector(std::optional<bool> show = std::nullopt);
    Q_INVOKABLE void toggleInspector() { showInspector(); }
    void holdWidths(bool showing);

    // A page's chosen and listed files, under the page's own identity; the page that reported last
    // owns the lists until it stops.
    void report(const QUuid &page, const QList<FileItem> &chosen, const QList<FileItem> &listed);
    void stopReporting(const QUuid &page);
    Q_INVOKABLE void requestPreview();
    Q_INVOKABLE void requestAsk();
    void setView(QObject *model);
    // Forgets the shown page's view settings only while `view` is still that same model.
    void forgetView(const QObject *model);
    // A page's request of the application (the file browser's ask field, offers and Trash button, the
    // duplicates page's deletion, the Home page's ask field and caches card), handed on as `asked` to
    // the application's handler.
    void ask(const HomeRequest &request) { emit asked(request); }

signals:
    void chosenChanged();
    void listedChanged();
    void showsInspectorChanged();
    void previewRequestsChanged();
    void askRequestsChanged();
    void viewChanged();
    void asked(const orvane::homeui::HomeRequest &request);

private:
    QList<FileItem> m_chosen;
    QList<FileItem> m_listed;
    std::optional<QUuid> m_reporter;
    bool m_showsInspector = false;
    InspectorSlide m_slide;
    int m_previewRequests = 0;
    int m_askRequests = 0;
    QPointer<QObject> m_view;
};

} // namespace orvane::homeui
