// The Activity page over recorded runs played by the replay engine (runs that failed, answered, finished,
// were put back, and one waiting for its answer), and the removal sheet over a removal's waiting
// question, each in a window by itself, for pictures.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class ActivityShot {
public:
    enum class View { page, removalSheet };

    // The recordings come from `recordings`, a folder holding the run tests' recorded runs.
    static std::unique_ptr<ActivityShot> show(View view, const QString &recordings, QSize size,
                                              QString &problem);
    ~ActivityShot();

    QQuickWindow *window() const;

private:
    ActivityShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
