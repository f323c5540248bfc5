// Items laid out left to right, wrapping onto a new line when the next one would pass the available
// width; an item never counts wider than the width, and the first item of a line always stays on it.
// Items of one line are centred vertically in it.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace orvane::design {

struct FlowLayout {
    double spacing = 6.0;
    double lineSpacing = 6.0;

    struct Line {
        std::vector<int> indices;
        std::vector<QSizeF> sizes;
        double width = 0;
        double height = 0;
    };

    // `width` none: the width is open, every item on one line.
    std::vector<Line> lines(const std::vector<QSizeF> &ideal, std::optional<double> width) const;
    QSizeF sizeThatFits(const std::vector<QSizeF> &ideal, std::optional<double> width) const;
    // The frame of each item, in order.
    std::vector<QRectF> place(const QRectF &bounds, const std::vector<QSizeF> &ideal) const;
};

} // namespace orvane::design
