// The newest files of one folder (the Downloads folder), read through the library when watching
// starts and again whenever the library says the folder changed. Watched only between start and stop;
// the list keeps its last value while stopped. Main thread only.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {
class LibraryProviding;
}

namespace orvane::machineui {

class RecentDownloads : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 limit = 10;

    RecentDownloads(LibraryProviding &library, QString folder, QObject *parent = nullptr);
    ~RecentDownloads() override;

    const QString &folder() const { return m_folder; }
    const QList<FileItem> &files() const { return m_files; }
    // Finished readings of the folder.
    qint64 readings() const { return m_readings; }
    bool isWatching() const { return m_task.has_value(); }

    // Reads the folder at once and then on each change; does nothing while already watching.
    void start();
    // Stops watching; a reading on its way still finishes and publishes.
    void stop();
    // One reading of the folder.
    QCoro::Task<> read();

signals:
    void filesChanged();
    void readingsChanged();

private:
    QCoro::Task<> watch(CancellationFlag task);

    LibraryProviding &m_library;
    QString m_folder;
    QList<FileItem> m_files;
    qint64 m_readings = 0;
    std::optional<CancellationFlag> m_task;
    CancellationFlag m_alive;
};

} // namespace orvane::machineui
