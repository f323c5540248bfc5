// The listed files of a page for the browser's grid and list: one row per file, identified by its
// path, with whether it is chosen. Follows the page's items and selection, telling views only the
// rows and roles that changed.
#pragma once

#include "OrvaneHomeUI/Browser/FilePage.h"

#include <QAbstractListModel>
#include <QPointer>

namespace orvane::homeui {

// Views reach it through FileBrowserState.rows (a QObject there: Qt 6.4's QML tools have no
// description of QAbstractItemModel to check a typed use against).
class FileItemsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(orvane::homeui::FilePage *page READ page WRITE setPage NOTIFY pageChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        NameRole,
        ContentTypeRole,
        SymbolRole,
        DetailRole,
        SizeRole,
        ChosenRole,
        ValuesRole
    };

    explicit FileItemsModel(QObject *parent = nullptr);

    FilePage *page() const { return m_page; }
    void setPage(FilePage *page);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The symbol a file without a thumbnail shows, from its kind or type.
    static QString symbolFor(const FileItem &item);

signals:
    void pageChanged();

private:
    void reload();
    void selectionMoved();

    QPointer<FilePage> m_page;
    QList<FileItem> m_items;
    QSet<QString> m_chosen;
};

} // namespace orvane::homeui
