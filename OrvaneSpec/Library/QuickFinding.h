// The finder behind the summon panel's quick search: the recent files, and the files that match typed
// words, each at most a given number, in the order to show. Neither reports a failure: nothing found
// is an empty list.
#pragma once

#include "OrvaneSpec/Library/FileItem.h"

#include <QCoroTask>
#include <QList>

namespace orvane {

class QuickFinding {
public:
    virtual ~QuickFinding() = default;
    virtual QCoro::Task<QList<FileItem>> recentFiles(int limit) = 0;
    virtual QCoro::Task<QList<FileItem>> filesMatching(QString words, int limit) = 0;
};

} // namespace orvane
