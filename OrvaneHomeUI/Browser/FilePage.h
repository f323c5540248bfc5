// What every file page model shares with the browser and its controls: the listed files, the chosen
// ones and the page's view settings (layout, order, tile size), kept in the view memory under the
// page's word. The files page and the search page models build on it; the browser and the sort menu,
// layout switch and size slider speak only to this.
#pragma once

#include "OrvaneHomeUI/Browser/BrowserSelection.h"
#include "OrvaneHomeUI/Browser/ViewSettings.h"
#include "OrvaneHomeUI/Navigation/HomeDestination.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <QtQmlIntegration>

#include <memory>

namespace orvane::homeui {

class FilePage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page model")
    Q_PROPERTY(QString layout READ layoutText WRITE setLayoutText NOTIFY layoutChanged)
    Q_PROPERTY(QString orderKey READ orderKeyText NOTIFY orderChanged)
    Q_PROPERTY(bool orderAscending READ orderAscending NOTIFY orderChanged)
    Q_PROPERTY(QString orderLabel READ orderLabel NOTIFY orderChanged)
    Q_PROPERTY(QVariantList orderChoices READ orderChoices CONSTANT)
    Q_PROPERTY(QVariantList directionChoices READ directionChoices NOTIFY orderChanged)
    Q_PROPERTY(QString orderKeyTitle READ orderKeyTitle NOTIFY orderChanged)
    Q_PROPERTY(double tileSize READ tileSize WRITE setTileSize NOTIFY tileSizeChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY selectionChanged)
    Q_PROPERTY(QString chosenSize READ chosenSize NOTIFY selectionChanged)
    Q_PROPERTY(QStringList chosenPaths READ chosenPaths NOTIFY selectionChanged)
    Q_PROPERTY(QString focusPath READ focusPath NOTIFY selectionChanged)
    Q_PROPERTY(int reveals READ reveals NOTIFY revealsChanged)

public:
    FilePage(HomeDestination destination, std::shared_ptr<const ViewMemory> memory,
             QObject *parent = nullptr);
    ~FilePage() override;

    const HomeDestination &destination() const { return m_destination; }
    // The page's identity when it reports its chosen and listed files to the command hub.
    const QUuid &reportId() const { return m_reportId; }
    const QList<FileItem> &items() const { return m_items; }
    QStringList listedPaths() const { return pathsOf(m_items); }
    const FileSelection &selection() const { return m_selection; }
    void setSelection(const FileSelection &selection);
    QList<FileItem> chosenItems() const { return m_selection.chosenItems(m_items); }

    FileLayout layout() const { return m_layout; }
    void setLayout(FileLayout layout);
    FileOrder order() const { return m_order; }
    void setOrder(FileOrder order);
    double tileSize() const { return m_tileSize; }
    void setTileSize(double size);
    // The keys the sort menu offers, in menu order.
    QList<FileOrder::Key> keys() const { return offeredKeys(m_destination); }

    // For views.
    QString layoutText() const { return toString(m_layout); }
    void setLayoutText(const QString &text);
    QString orderKeyText() const { return toString(m_order.key); }
    bool orderAscending() const { return m_order.ascending; }
    QString orderLabel() const { return m_order.label(); }
    // Each offered key as {key, title}, in menu order.
    QVariantList orderChoices() const;
    // The current key's two directions as {ascending, title}, its default first; none for relevance.
    QVariantList directionChoices() const;
    QString orderKeyTitle() const { return FileOrder::title(m_order.key); }
    Q_INVOKABLE void chooseOrderKey(const QString &key);
    Q_INVOKABLE void chooseOrderDirection(bool ascending);
    Q_INVOKABLE QString directionTitle(bool ascending) const
    {
        return FileOrder::directionTitle(m_order.key, ascending);
    }
    int itemCount() const { return int(m_items.size()); }
    int chosenCount() const { return int(m_selection.count()); }
    // The bytes of the chosen files, each file's length where it has one.
    QString chosenSize() const;
    QStringList chosenPaths() const { return pathsOf(chosenItems()); }
    QString focusPath() const { return m_selection.focus.value_or(QString()); }
    int reveals() const { return m_selection.reveals; }

    // Files just moved to the Trash leave the page at once (and the selection with them), before any
    // new reading of the library; the page models adjust the totals they hold as well.
    virtual void takeAway(const QSet<QString> &paths);

    // The browser's gestures on the selection.
    Q_INVOKABLE void click(const QString &path, int modifier);
    Q_INVOKABLE void chooseAll();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void move(int direction, int columns, bool extending);
    Q_INVOKABLE bool isChosen(const QString &path) const { return m_selection.contains(path); }
    Q_INVOKABLE int listedIndex(const QString &path) const;

signals:
    void layoutChanged();
    void orderChanged();
    void tileSizeChanged();
    void itemsChanged();
    void selectionChanged();
    void revealsChanged();

protected:
    // Reads the kept settings, taking the defaults where nothing usable is kept (an order only when
    // the page offers its key).
    void readSettings(FileLayout defaultLayout, FileOrder defaultOrder);
    // Stores the list, telling observers only when it differs.
    void setItems(QList<FileItem> items);
    // Drops the listed items at the paths (as given or in their removal form) and keeps the selection
    // to what is still listed; gives the items dropped, in list order.
    QList<FileItem> dropItems(const QSet<QString> &paths);
    // Applies a change to the selection and tells observers (`always`: even when it compares equal).
    template <typename Change> void changeSelection(Change &&change, bool always)
    {
        const FileSelection before = m_selection;
        change(m_selection);
        if (m_selection.reveals != before.reveals)
            emit revealsChanged();
        if (always || !(m_selection == before))
            emit selectionChanged();
    }
    // What a page does once a different order is set and kept.
    virtual void orderWasSet() = 0;
    // Whether a tile size that snaps to the held one is written all the same when it was not snapped.
    virtual bool keepsUnsnappedTileSize() const { return false; }

    // Cancelled when the model goes: a coroutine that finds it cancelled touches nothing of the model.
    CancellationFlag alive() const { return m_alive; }

private:
    HomeDestination m_destination;
    std::shared_ptr<const ViewMemory> m_memory;
    QList<FileItem> m_items;
    FileSelection m_selection;
    FileLayout m_layout = FileLayout::list;
    FileOrder m_order = FileOrder::newest;
    double m_tileSize = TileSize::standard;
    CancellationFlag m_alive;
    QUuid m_reportId = QUuid::createUuid();
};

} // namespace orvane::homeui
