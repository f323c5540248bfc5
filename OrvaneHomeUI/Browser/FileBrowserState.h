// What the file browser view keeps and decides beyond its page's selection: the previewed file, the
// grid's column count, the ask field's text and focus, and what each key, click, double click and
// bar button does. The view only binds to it and forwards its events, so every rule is tested here
// without drawing anything.
#pragma once

#include "OrvaneHomeUI/Browser/FileItemsModel.h"
#include "OrvaneHomeUI/Browser/FilePage.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace orvane::design {
class FilePreviews;
}

namespace orvane::homeui {

class FileBrowserState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::homeui::FilePage *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(orvane::homeui::HomeCommands *commands READ commands WRITE setCommands NOTIFY commandsChanged)
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(QString preview READ preview WRITE setPreview NOTIFY previewChanged)
    // What the preview window shows: the previewed file among the page's files; the window stepping to
    // another file or closing comes back as the previewed file.
    Q_PROPERTY(orvane::design::FilePreviews *previews READ previews CONSTANT)
    Q_MOC_INCLUDE("OrvaneDesign/Files/FilePreviews.h")
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(QString ask READ ask WRITE setAsk NOTIFY askChanged)
    Q_PROPERTY(bool askFocused READ askFocused WRITE setAskFocused NOTIFY askFocusedChanged)
    Q_PROPERTY(QVariant reach READ reachValue WRITE setReachValue NOTIFY reachChanged)
    Q_PROPERTY(bool hasOpener READ hasOpener WRITE setHasOpener NOTIFY openerChanged)
    Q_PROPERTY(bool canPlay READ canPlay WRITE setCanPlay NOTIFY canPlayChanged)
    Q_PROPERTY(bool asksOrvane READ asksOrvane WRITE setAsksOrvane NOTIFY barChanged)
    Q_PROPERTY(QVariantMap bar READ bar NOTIFY barChanged)

public:
    enum Direction { Left, Right, Up, Down };
    Q_ENUM(Direction)

    explicit FileBrowserState(QObject *parent = nullptr);
    ~FileBrowserState() override;

    FilePage *page() const { return m_page; }
    void setPage(FilePage *page);
    HomeCommands *commands() const { return m_commands; }
    // The listed files as rows for the grid and the list (a FileItemsModel).
    QObject *rows() { return &m_rows; }
    void setCommands(HomeCommands *commands);

    // The previewed file's path; empty while Quick Look is closed. A new one carries the selection
    // along while fewer than two files are chosen.
    QString preview() const { return m_preview; }
    void setPreview(const QString &path);
    design::FilePreviews *previews() const { return m_previews; }
    int columns() const { return m_columns; }
    QString ask() const { return m_ask; }
    void setAsk(const QString &text);
    bool askFocused() const { return m_askFocused; }
    void setAskFocused(bool focused);
    const std::optional<QStringList> &reach() const { return m_reach; }
    void setReach(std::optional<QStringList> reach);
    QVariant reachValue() const;
    void setReachValue(const QVariant &value);
    bool asksOrvane() const { return m_asksOrvane; }
    void setAsksOrvane(bool asks);
    bool hasOpener() const { return m_hasOpener; }
    void setHasOpener(bool has);
    bool canPlay() const { return m_canPlay; }
    void setCanPlay(bool can);
    // The selection bar's words (SelectionBarWords) for the chosen files.
    QVariantMap bar() const;

    // Cells of tileSize + 32 points with 8 points between them; never fewer than one.
    static int columnCount(double width, double tileSize);
    Q_INVOKABLE void gridWidthChanged(double width);

    // Keys.
    Q_INVOKABLE void togglePreview();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void move(int direction, bool extending);
    // A key pressed in the browser with `modifiers` (a Qt::KeyboardModifiers), by the table of its keys
    // (`browserKeys`); true when the browser took it.
    Q_INVOKABLE bool press(int key, int modifiers);
    // Clicks and the bar.
    Q_INVOKABLE void click(const QString &path, int keyboardModifiers);
    // A right click: the file menu acts on what the window shows as chosen (the highlight, the
    // inspector), so a file that is not among the chosen becomes the choice first, as a click makes it.
    Q_INVOKABLE void chooseForMenu(const QString &path);
    Q_INVOKABLE void activate(const QString &path);
    Q_INVOKABLE void open(const QString &path);
    Q_INVOKABLE void previewFile(const QString &path) { setPreview(path); }
    Q_INVOKABLE void askAbout(const QStringList &paths);
    // Hands on a request of `kind` in the words the bar showed, about the chosen files within reach, to
    // the window's commands; without commands it goes nowhere.
    Q_INVOKABLE void send(orvane::homeui::HomeRequestKind::Kind kind, const QString &sentence);
    Q_INVOKABLE void reveal();
    // Shows a file's targets (below) in the file manager: a tile's or row's "Show in Finder".
    Q_INVOKABLE void revealTargets(const QString &path);
    Q_INVOKABLE void clear();
    // The chosen files, in list order, as file URLs on the clipboard.
    Q_INVOKABLE void copy() const;
    // The paths an action on this file applies to: every chosen file when it is chosen, else itself.
    Q_INVOKABLE QStringList targets(const QString &path) const;
    Q_INVOKABLE QList<QUrl> targetUrls(const QString &path) const;
    // What a drag of this file carries out to other applications: its targets as "text/uri-list".
    Q_INVOKABLE QString dragText(const QString &path) const;
    Q_INVOKABLE bool canChange(const QString &path) const;

signals:
    void pageChanged();
    void commandsChanged();
    void previewChanged();
    void columnsChanged();
    void askChanged();
    void askFocusedChanged();
    void reachChanged();
    void openerChanged();
    void canPlayChanged();
    void barChanged();
    // What the browser hands out: a folder to enter, a file to open or play, files to show in the file
    // manager. Its requests go to the window's commands (`HomeCommands::ask`).
    void goFolder(const QString &path);
    void openFile(const QString &path);
    void playFile(const QUrl &file);
    void revealFiles(const QList<QUrl> &files);
    // Scroll so the file shows: centred after a reveal, by the least amount after an arrow key.
    void scrollTo(const QString &path, bool centred);
    // Files were chosen from outside the page (shown in their folder, put back from the Trash): the
    // arrows and Space are to move from them, so the files take the keys.
    void revealed();

private:
    // Hands the previewed file and the page's files to the preview window.
    void showPreview();
    std::optional<FileItem> itemAt(const QString &path) const;
    QStringList paths() const;
    QList<FileItem> chosen() const;
    void changeSelection(const std::function<void(FileSelection &)> &change);
    void openAsk();
    void report();

    QPointer<FilePage> m_page;
    FileItemsModel m_rows;
    QPointer<HomeCommands> m_commands;
    QString m_preview;
    design::FilePreviews *m_previews = nullptr;
    int m_columns = 1;
    QString m_ask;
    bool m_askFocused = false;
    std::optional<QStringList> m_reach;
    bool m_hasOpener = false;
    bool m_canPlay = false;
    bool m_asksOrvane = true;
};

} // namespace orvane::homeui
