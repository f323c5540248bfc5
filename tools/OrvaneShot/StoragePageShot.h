// The Storage page by itself in a window of a given size, measured from a sandbox folder's real
// files, in one of its states, for pictures of the page.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class StoragePageShot {
public:
    // "ready" (a full scan), "quick" (a quick scan), "scanning" (a quick scan shown while the next
    // one runs) or "measuring" (the first reading still running).
    static std::unique_ptr<StoragePageShot> show(const QString &sandbox, QSize size, const QString &state,
                                                 QString &problem);
    ~StoragePageShot();

    QQuickWindow *window() const;

private:
    StoragePageShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
