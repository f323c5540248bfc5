// The Home page by itself in a window of a given size, read from a sandbox folder's real files, for
// pictures of the page before the home window shows it.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class HomePageShot {
public:
    // Reads the folder (a whole reading, the storage part included) and shows the page; none when
    // the page could not be made, with the reason in `problem`.
    static std::unique_ptr<HomePageShot> show(const QString &sandbox, QSize size, QString &problem);
    ~HomePageShot();

    QQuickWindow *window() const;

private:
    HomePageShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
