// The drawing of the menu bar readouts: for each shown reading its symbol, then its value, a small line
// graph of its history, or both, side by side, 22 points high at scale 2 and in one colour (the tray's
// foreground: Linux has no template images). Column widths come from fixed sample texts, so the
// drawing's width changes only with the choice. Also the texts the drawing and its description use.
// Main thread only.
#pragma once

#include "OrvaneAgentUI/MenuBarItem/MenuBarReadouts.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace orvane::agentui {

// One drawn reading.
struct ReadoutsPart {
    ReadoutChoice::Reading reading = ReadoutChoice::Reading::processor;
    QList<double> points; // oldest first
    std::optional<double> up; // the newest bytes-sent rate
    std::optional<double> down; // the newest bytes-received rate

    // "Processor: 42%", "Network: 2K down, 300B up".
    QString accessibilityText() const;
};

struct ReadoutsImage {
    ReadoutsImage() = delete;

    static constexpr double height = 22;
    static constexpr double gap = 14; // between two readings
    static constexpr double graphWidth = 28.5;

    // The parts of the shown readings, in the choice's order.
    static QList<ReadoutsPart> parts(const MenuBarReadouts &readouts);
    // "cpu", "memorychip", "arrow.up" (more sent than received) or "arrow.down".
    static QString symbolName(const ReadoutsPart &part);
    // The newest fraction in whole percent ("–" without one).
    static QString percentText(const QList<double> &points);
    static QString rateText(double bytesPerSecond); // "2 KB/s", "1.0 MB/s"
    static QString shortRate(double bytesPerSecond); // "2K", "1.0M"
    static QString valueText(const ReadoutsPart &part);

    static double symbolWidth(ReadoutChoice::Reading reading);
    static double valueWidth(ReadoutChoice::Reading reading);
    // The drawing's width in points; 0 when nothing is shown.
    static double width(const ReadoutChoice &choice);

    struct Drawn {
        QImage image; // (width + offset) × 22 points at scale 2
        QString description; // the parts' accessibility texts joined by ", "
    };
    // The readouts from `offset` points on; none when nothing is shown.
    static std::optional<Drawn> image(const MenuBarReadouts &readouts, double offset, const QColor &colour);
};

} // namespace orvane::agentui
