// The menu bar panel by itself, over a sandbox folder's live services: the readings, the busy rows,
// the Balance the Load card, the recent downloads or the files found for a typed text; and the tray
// icons in both looks, written next to the pictures.
#pragma once

#include <QString>

#include <memory>

class QQuickWindow;

namespace orvane::shot {

class PanelShot {
public:
    struct Options {
        QString typed; // text in the search field
        QString out; // where the tray icons are written
    };

    static std::unique_ptr<PanelShot> show(const QString &sandbox, const Options &options, QString &problem);
    ~PanelShot();

    QQuickWindow *window() const;

private:
    PanelShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
