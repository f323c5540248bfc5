// The Checkup page by itself in a window of a given size, over the checkup reader and the activity
// reader of a sandbox folder's live services, for pictures of the page; its "Right now" gauges read the
// sandbox's vitals and record, and its balance button the sandbox's load.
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
        // "", "findings", "area" (the first area's sheet), "score", "quit" (the first process), "sheet" (the
        // first process's sheet) or "balance" (the popover on a check)
        QString open;
        QString tab; // in activity mode: every process on this tab ("cpu" … "agents"); empty for the summary
        bool grouped = false; // the table's lines grouped by app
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
