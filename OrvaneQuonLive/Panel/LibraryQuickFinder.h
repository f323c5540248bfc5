// The summon panel's quick search over the home-folder library: the recent files are the library's
// recents list, and the files matching typed words are the library's quick search of those words.
#pragma once

#include "OrvaneSpec/Library/LibraryProviding.h"
#include "OrvaneSpec/Library/QuickFinding.h"

namespace orvane::live {

class LibraryQuickFinder final : public QuickFinding {
public:
    // `library` outlives the finder.
    explicit LibraryQuickFinder(LibraryProviding &library)
        : m_library(library)
    {
    }

    QCoro::Task<QList<FileItem>> recentFiles(int limit) override;
    QCoro::Task<QList<FileItem>> filesMatching(QString words, int limit) override;

private:
    LibraryProviding &m_library;
};

} // namespace orvane::live
