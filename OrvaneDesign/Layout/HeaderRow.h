// A header on one line, leading parts at the left and trailing parts at the right, as long as both fit
// with at least `gap` between them; otherwise two lines: the leading parts above, the trailing parts
// below, both from the left edge. A room part only reserves width on the trailing side.
#pragma once

#include "OrvaneDesign/Layout/CardRows.h"

namespace orvane::design {

struct HeaderRow {
    enum class Part { leads, trails, room };
    enum class Alignment { top, center, bottom };

    Alignment alignment = Alignment::center;
    double spacing = 8.0;
    double gap = 16.0;
    double lineSpacing = 8.0;

    // Whether the parts stay on one line in `width` (none: the width is open).
    bool fitsOnOneLine(std::optional<double> width, const std::vector<Part> &roles,
                       const MeasureSubview &measure) const;
    QSizeF sizeThatFits(std::optional<double> width, const std::vector<Part> &roles,
                        const MeasureSubview &measure) const;
    // The frame of each subview, in order (room and empty parts at the top-left corner, ideal size).
    std::vector<QRectF> place(const QRectF &bounds, const std::vector<Part> &roles,
                              const MeasureSubview &measure) const;

private:
    struct Arrangement;
    Arrangement arrange(std::optional<double> width, const std::vector<Part> &roles,
                        const MeasureSubview &measure) const;
};

} // namespace orvane::design
