// The turning symbol a running step shows: tinted a grey that depends on light or dark, increased
// contrast and reduced transparency (increased contrast wins). The desktop here has no reduce-transparency
// setting, so views pass false for it. QML reads the tint through the `TurningIndicatorLook` singleton.
#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

namespace orvane::machineui {

class TurningIndicator : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TurningIndicatorLook)
    QML_SINGLETON

public:
    struct Look {
        bool dark = false;
        bool increasedContrast = false;
        bool reducedTransparency = false;
        bool operator==(const Look &) const = default;
    };

    // A grey: `white` 0 is black, 1 white.
    struct Tint {
        double white = 0;
        double opacity = 1;
        bool operator==(const Tint &) const = default;
    };

    explicit TurningIndicator(QObject *parent = nullptr);

    static Tint tint(Look look);
    Q_INVOKABLE static QColor tintColor(bool dark, bool increasedContrast, bool reducedTransparency);
    // Whether views are being drawn into a picture, where nothing turns.
    Q_INVOKABLE static bool capturing();
};

} // namespace orvane::machineui
