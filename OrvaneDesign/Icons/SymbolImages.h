// Serves symbols to QML as images: "image://symbol/<name>?color=<#rrggbb>" draws the Adwaita icon
// that stands for the symbol name, in the given colour, at the asked size.
#pragma once

#include <QQuickImageProvider>

namespace orvane::design {

class SymbolImages : public QQuickImageProvider {
public:
    SymbolImages();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace orvane::design
