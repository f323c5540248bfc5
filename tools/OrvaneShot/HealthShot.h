// The Health page, the vitals glance, the readings item and the Health settings section by themselves in a
// window, over a sandbox's live services (the stand-in busy scene and the sandbox's health record), for
// pictures of them.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::machineui {
class SettingsHealth;
}

namespace orvane::shot {

class HealthShot {
public:
    enum class View { page, glance, readingsItem, settings };
    struct Choice {
        View view = View::page;
        QString balanceState = QStringLiteral("idle"); // Balance the Load's flow, driven by the scene
        bool runaway = true; // an alert put forward for the busiest app of the reading
        bool frames = false; // outline every reported frame
        bool scoreOpen = false; // the score's explanation open
        bool seedHealth = false; // fill an empty record with the made-up week first
        bool balanceRun = false; // the agent's balancing, replayed, instead of Balance the Load's flow
    };

    // The Health section's values as a settings page would hand them, each change stored and shown.
    static std::unique_ptr<machineui::SettingsHealth> pictureSettings();

    static std::unique_ptr<HealthShot> show(const QString &sandbox, QSize size, const Choice &choice,
                                            QString &problem);
    ~HealthShot();

    QQuickWindow *window() const;

private:
    HealthShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
