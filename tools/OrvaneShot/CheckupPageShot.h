// The Checkup page by itself in a window of a given size, over the checkup reader and the activity
// reader of a sandbox folder's live services, for pictures of the page.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class CheckupPageShot {
public:
    struct Options {
        QString mode = "overview"; // or "activity"
        bool beforeFirstCheckup = false;
        QString
            open; // "", "findings", "area" (the first area's sheet), "score" or "quit" (the first process)
        QString tab; // in activity mode: every process on this tab ("cpu" … "agents"); empty for the summary
    };

    static std::unique_ptr<CheckupPageShot> show(const QString &sandbox, QSize size, const Options &options,
                                                 QString &problem);
    ~CheckupPageShot();

    QQuickWindow *window() const;

private:
    CheckupPageShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
