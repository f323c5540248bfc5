/*
 * Breaks items into lines by their ideal sizes and derives the total size and the frames from
 * those lines. Both sizeThatFits and place call lines afresh and nothing is kept between them, so
 * they agree on the breaks only when given the same width.
 */
#include "OrvaneDesign/Layout/FlowLayout.h"

#include <algorithm>
#include <limits>

namespace orvane::design {

std::vector<FlowLayout::Line> FlowLayout::lines(const std::vector<QSizeF> &ideal,
                                                std::optional<double> width) const
{
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    std::vector<Line> all;
    Line current;
    for (int i = 0; i < int(ideal.size()); ++i) {
        const double w = std::min(available, ideal[size_t(i)].width());
        const double h = ideal[size_t(i)].height();
        // At a width of 100 and a spacing of 6, items 40 and 50 wide fill 96; one of 30 would
        // reach 132 and starts a new line.
        if (!current.indices.empty() && current.width + spacing + w > available) {
            all.push_back(std::move(current));
            current = Line {};
        }
        current.width = current.indices.empty() ? w : current.width + spacing + w;
        current.height = std::max(current.height, h);
        current.indices.push_back(i);
        current.sizes.emplace_back(w, h);
    }
    if (!current.indices.empty())
        all.push_back(std::move(current));
    return all;
}

QSizeF FlowLayout::sizeThatFits(const std::vector<QSizeF> &ideal, std::optional<double> width) const
{
    const std::vector<Line> all = lines(ideal, width);
    // No lines means no size, and size() - 1 below would wrap round.
    if (all.empty())
        return {};
    double widest = 0;
    double height = lineSpacing * double(all.size() - 1);
    for (const Line &line : all) {
        widest = std::max(widest, line.width);
        height += line.height;
    }
    return { widest, height };
}

std::vector<QRectF> FlowLayout::place(const QRectF &bounds, const std::vector<QSizeF> &ideal) const
{
    std::vector<QRectF> frames(ideal.size());
    double top = bounds.top();
    for (const Line &line : lines(ideal, bounds.width())) {
        double x = bounds.left();
        for (size_t k = 0; k < line.indices.size(); ++k) {
            const QSizeF size = line.sizes[k];
            frames[size_t(line.indices[k])]
                = QRectF(QPointF(x, top + (line.height - size.height()) * 0.5), size);
            x += size.width() + spacing;
        }
        top += line.height + lineSpacing;
    }
    return frames;
}

} // namespace orvane::design
