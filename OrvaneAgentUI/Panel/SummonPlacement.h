// Where the summon panel's window goes each time it is shown, in the screen's top-down coordinates: on
// the screen of the anchor (else of the mouse, else the main one), its 460-point content centred under
// the anchor or the screen's middle, kept 8 points inside the free area, hanging from the anchor's bottom
// or the free area's top; with the share of the content's width where the anchor lies, and how tall the
// content may grow there. Also the panel's shape: the shortcut it shows and that height.
#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::agentui {

struct SummonPlacement {
    static constexpr double windowWidth = 524;
    static constexpr double largestHeight = 558;
    static constexpr double contentWidth = 460;
    static constexpr double contentLeft = 32;
    static constexpr double contentTop = 6;
    static constexpr double screenMargin = 8;
    static constexpr double bottomMargin = 12;
    static constexpr double lowestTallest = 360;
    static constexpr double highestTallest = 520;

    struct Screen {
        QRectF frame;
        QRectF available; // the frame without panels and docks
    };

    QRectF window;
    double anchor = 0.5; // where along the content the anchor lies, 0.05 to 0.95
    double tallest = highestTallest;

    // The screen under the mouse, else the main one; null without either. Both panels choose so when
    // nothing anchors them.
    static const Screen *screenOf(const QList<Screen> &screens, qsizetype mainScreen, QPointF mouse);
    // None when there is no screen at all (the window is then centred by the system).
    static std::optional<SummonPlacement> place(const QList<Screen> &screens, qsizetype mainScreen,
                                                const std::optional<QRectF> &anchorRect, QPointF mouse);

    bool operator==(const SummonPlacement &) const = default;
};

class PanelShape : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's controller")
    Q_PROPERTY(QString shortcut READ shortcut NOTIFY shortcutChanged)
    Q_PROPERTY(double tallest READ tallest NOTIFY tallestChanged)

public:
    using QObject::QObject;
    const QString &shortcut() const { return m_shortcut; }
    void setShortcut(const QString &symbols);
    double tallest() const { return m_tallest; }
    void setTallest(double tallest);

signals:
    void shortcutChanged();
    void tallestChanged();

private:
    QString m_shortcut;
    double m_tallest = SummonPlacement::highestTallest;
};

} // namespace orvane::agentui
