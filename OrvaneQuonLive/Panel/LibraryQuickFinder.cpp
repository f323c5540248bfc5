/*
 * Answers both quick searches from the library and cuts each answer to the limit; a limit below
 * one, or blank words, gives an empty list without asking the library.
 */
#include "OrvaneQuonLive/Panel/LibraryQuickFinder.h"

namespace orvane::live {

QCoro::Task<QList<FileItem>> LibraryQuickFinder::recentFiles(int limit)
{
    if (limit <= 0)
        co_return QList<FileItem>();
    QList<FileItem> files = co_await m_library.itemsIn(SmartList::recents, limit);
    // Never more than asked for, whatever the library gives.
    co_return files.mid(0, limit);
}

QCoro::Task<QList<FileItem>> LibraryQuickFinder::filesMatching(QString words, int limit)
{
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty() || limit <= 0)
        co_return QList<FileItem>();
    QList<FileItem> files = co_await m_library.quickSearch(trimmed, limit);
    co_return files.mid(0, limit);
}

} // namespace orvane::live
