// What the menu bar panel's view shows and does: the status line, the four reading tiles, the busy
// rows with their actions and the question before quitting, the Balance the Load card's model, the
// search field, the file list with its selection, and opening a file in one of three ways. It reads
// the live models it is given and never keeps a reading of its own. Main thread only.
#pragma once

#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "Orvane_Quon/QuonPanel/BusyRows.h"

#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>

namespace orvane::machineui {
class CheckupModel;
class VitalsModel;
} // namespace orvane::machineui

namespace orvane::tools {
class MacWorkspace;
}

namespace orvane::quon {

class PanelSearch;

// What the application hands the panel: its live models and the ways to reach the main window.
struct PanelServices {
    machineui::VitalsModel *vitals = nullptr;
    machineui::CheckupModel *checkup = nullptr;
    machineui::BalanceModel *balance = nullptr; // the card's model: the view needs it
    machineui::ProcessLook *look = nullptr; // the view needs it
    tools::MacWorkspace *workspace = nullptr; // asking apps to quit; no "Quit …" entry without it
    ProcessNaming naming;
    std::function<int()> activeCores;
    // The process id of the application in front, or none.
    std::function<std::optional<qint32>()> frontPid;
    // This process's figure over the last minute (the own processor meter), or none.
    std::function<std::optional<double>()> ownPercent;
    // Brings the main window up.
    std::function<void()> openWindow;
    // Shows a page of the main window ("health"), and Home at a folder.
    std::function<void(const QString &)> showPage;
    std::function<void(const QString &)> showFolder;
    // Opens a file with its default app; shows it in the file manager.
    std::function<void(const QString &)> open;
    std::function<void(const QString &)> reveal;
};

class PanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the menu bar item.")
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY readingsChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY readingsChanged)
    Q_PROPERTY(QVariantList busyRows READ busyRows NOTIFY readingsChanged)
    Q_PROPERTY(QString busyPlaceholder READ busyPlaceholder NOTIFY readingsChanged)
    Q_PROPERTY(orvane::machineui::BalanceModel *balance READ balance CONSTANT)
    Q_PROPERTY(orvane::machineui::ProcessLook *look READ look CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filesChanged)
    Q_PROPERTY(QString filesTitle READ filesTitle NOTIFY filesChanged)
    Q_PROPERTY(QVariantList files READ files NOTIFY filesChanged)
    Q_PROPERTY(QString filesPlaceholder READ filesPlaceholder NOTIFY filesChanged)
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QVariantMap quitAsk READ quitAsk NOTIFY quitAskChanged)

public:
    PanelModel(PanelServices services, PanelSearch &search, QObject *parent = nullptr);
    ~PanelModel() override;

    // What closes the panel (set by the menu bar item).
    void setClose(std::function<void()> close) { m_close = std::move(close); }

    QString statusLine() const;
    QVariantList tiles() const;
    QList<BusyRow> rows() const;
    QVariantList busyRows() const;
    QString busyPlaceholder() const;
    machineui::BalanceModel *balance() const { return m_services.balance; }
    machineui::ProcessLook *look() const { return m_services.look; }

    QString searchText() const;
    void setSearchText(const QString &text);
    QString filesTitle() const;
    QList<FileItem> shownFiles() const;
    QVariantList files() const;
    QString filesPlaceholder() const;
    int selected() const { return m_selected; }
    void setSelected(int selected);
    QVariantMap quitAsk() const { return m_quitAsk; }
    // The process ids of running apps that can be asked to quit, as last read.
    const QSet<qint32> &quittable() const { return m_quittable; }

    // Keys of the search field: Return opens the selected file (false when none is selected, so the
    // field handles it); the arrows move the selection.
    Q_INVOKABLE bool pressReturn(bool control, bool alt);
    Q_INVOKABLE void down();
    Q_INVOKABLE void up();
    // A click on file row `index`.
    Q_INVOKABLE void openAt(int index, bool control, bool alt);
    void openFile(const FileItem &file, bool control, bool alt);
    Q_INVOKABLE void close();
    // The header's button: the panel closes and the main window comes up.
    Q_INVOKABLE void openMainWindow();
    // A row's menu entry (`BusyRows::Action` as a number).
    Q_INVOKABLE void runAction(int pid, int action);
    Q_INVOKABLE void showInActivity();
    // The question before a row's app is asked to quit, as the view shows it: {title "Quit NAME?",
    // message (its figures and how it quits), confirm "Quit", destructive false}; only for a running app
    // that can be asked, never this process.
    void askToQuit(const BusyRow &row);
    // The question's answer: a yes asks the app to quit as its own Quit command does.
    Q_INVOKABLE void answerQuit(bool quit);
    // Reads again which running apps can be asked to quit.
    QCoro::Task<> readQuittable();

signals:
    void readingsChanged();
    void filesChanged();
    void selectedChanged();
    void quitAskChanged();

private:
    PanelServices m_services;
    PanelSearch &m_search;
    std::function<void()> m_close;
    int m_selected = 0;
    QVariantMap m_quitAsk;
    std::optional<BusyRow> m_quitRow;
    QSet<qint32> m_quittable;
    CancellationFlag m_alive;
};

} // namespace orvane::quon
