/*
 * Copies a page's files and chosen paths into rows that Qt views can read. A new item list goes
 * through reload(), which resets the whole model, while a selection change goes through
 * selectionMoved(), which announces just the rows whose chosen state flipped. Row numbers refer to
 * the model's own copy of the list, so they stay valid between two resets.
 */
#include "OrvaneHomeUI/Browser/FileItemsModel.h"

#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/Browser/FilesPageWords.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"

#include <QLocale>
#include <QTimeZone>

namespace orvane::homeui {

FileItemsModel::FileItemsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void FileItemsModel::setPage(FilePage *page)
{
    if (page == m_page)
        return;
    if (m_page)
        disconnect(m_page, nullptr, this, nullptr);
    m_page = page;
    if (m_page) {
        connect(m_page, &FilePage::itemsChanged, this, &FileItemsModel::reload);
        connect(m_page, &FilePage::selectionChanged, this, &FileItemsModel::selectionMoved);
    }
    // The rows are swapped before pageChanged, so a listener already finds the new page's files.
    reload();
    emit pageChanged();
}

void FileItemsModel::reload()
{
    beginResetModel();
    m_items = m_page ? m_page->items() : QList<FileItem> {};
    // A page can announce new items before it prunes its selection, so this set may briefly hold
    // paths without a row; they match nothing.
    m_chosen = m_page ? m_page->selection().ids : QSet<QString> {};
    endResetModel();
}

void FileItemsModel::selectionMoved()
{
    const QSet<QString> now = m_page ? m_page->selection().ids : QSet<QString> {};
    // Paths in just one of the two sets: going from {a, b} to {b, c} leaves {a, c}, and b's row is
    // not announced.
    const QSet<QString> changed = (now - m_chosen) | (m_chosen - now);
    m_chosen = now;
    // The page may announce a selection that compares equal; no row needs a repaint then.
    if (changed.isEmpty())
        return;
    for (int row = 0; row < m_items.size(); ++row)
        if (changed.contains(m_items[row].path))
            emit dataChanged(index(row), index(row), { ChosenRole });
}

int FileItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QString FileItemsModel::symbolFor(const FileItem &item)
{
    if (isPlainFolder(item))
        return QStringLiteral("folder");
    if (item.kind)
        return symbol(*item.kind);
    return QStringLiteral("doc");
}

QVariant FileItemsModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and foreign indexes before the list is accessed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileItem &item = m_items[index.row()];
    const QLocale locale;
    switch (role) {
    case PathRole:
        return item.path;
    case NameRole:
        return item.name;
    case ContentTypeRole:
        return item.contentType;
    case SymbolRole:
        return symbolFor(item);
    case SizeRole:
        return design::OrvaneFormat::bytes(quint64(item.shownSize()), locale);
    case DetailRole: {
        // None leaves the row its own line (the folder and the date).
        const auto detail = m_page ? words::rowDetail(m_page->destination(), item, locale) : std::nullopt;
        return detail ? QVariant(*detail) : QVariant();
    }
    case ChosenRole:
        return m_chosen.contains(item.path);
    case ValuesRole:
        return design::fileViewValues(item, locale);
    default:
        return {};
    }
}

QHash<int, QByteArray> FileItemsModel::roleNames() const
{
    return { { PathRole, "path" },     { NameRole, "name" },     { ContentTypeRole, "contentType" },
             { SymbolRole, "symbol" }, { DetailRole, "detail" }, { SizeRole, "size" },
             { ChosenRole, "chosen" }, { ValuesRole, "values" } };
}

} // namespace orvane::homeui
