/*
 * Lays out leading and trailing parts on one line, or on two when they do not fit side by side.
 * Sizing, placing and the question whether one line is enough all start from arrange, which
 * measures the parts and decides on the break, so they agree for the same width and parts. Nothing
 * is kept between calls: each one measures the parts again.
 */
#include "OrvaneDesign/Layout/HeaderRow.h"

#include <algorithm>
#include <cmath>

namespace orvane::design {

// What one pass over the parts finds out. ideal has an entry for every part, while leads and
// trails hold indices into it, so a part left out of both sides does not shift the others.
struct HeaderRow::Arrangement {
    std::vector<QSizeF> ideal;
    std::vector<int> leads;
    std::vector<int> trails;
    double leadsWidth = 0.0;
    double trailsWidth = 0.0;
    double room = 0.0;
    bool oneLine = true;
    double oneLineWidth = 0.0;
};

namespace {

double sideWidth(const std::vector<int> &side, const std::vector<QSizeF> &ideal, double spacing)
{
    // An empty side takes no width; without this check size() - 1 would wrap round.
    if (side.empty())
        return 0.0;
    double width = spacing * double(side.size() - 1);
    for (const int index : side)
        width += ideal[size_t(index)].width();
    return width;
}

// Each part keeps its ideal size while it fits in what is left of the width, else is measured again at
// that width.
std::vector<QSizeF> fit(const std::vector<int> &side, const std::vector<QSizeF> &ideal, double width,
                        double spacing, const MeasureSubview &measure)
{
    std::vector<QSizeF> sizes;
    double left = width;
    for (const int index : side) {
        QSizeF size = ideal[size_t(index)];
        // Half a unit of overshoot is tolerated, so rounding does not cause a new measurement.
        // With parts 100 and 80 wide, a width of 150 and a spacing of 10, the first keeps its 100
        // and the second is measured again at 40. What is left can fall below zero, hence the
        // lower bound of 0.
        if (size.width() > left + 0.5)
            size = measure(index, std::max(left, 0.0));
        sizes.push_back(size);
        left -= size.width() + spacing;
    }
    return sizes;
}

double tallest(const std::vector<QSizeF> &sizes)
{
    double height = 0.0;
    for (const QSizeF &size : sizes)
        height = std::max(height, size.height());
    return height;
}

} // namespace

HeaderRow::Arrangement HeaderRow::arrange(std::optional<double> width, const std::vector<Part> &roles,
                                          const MeasureSubview &measure) const
{
    Arrangement arrangement;
    for (size_t index = 0; index < roles.size(); ++index) {
        const QSizeF size = measure(int(index), std::nullopt);
        arrangement.ideal.push_back(size);
        // A part without any size joins no side, so it adds no spacing either.
        if (size.width() == 0.0 && size.height() == 0.0)
            continue;
        switch (roles[index]) {
        case Part::leads:
            arrangement.leads.push_back(int(index));
            break;
        case Part::trails:
            arrangement.trails.push_back(int(index));
            break;
        case Part::room:
            // Parts of this role do not add up: the widest one counts.
            arrangement.room = std::max(arrangement.room, size.width());
            break;
        }
    }
    arrangement.leadsWidth = sideWidth(arrangement.leads, arrangement.ideal, spacing);
    arrangement.trailsWidth = sideWidth(arrangement.trails, arrangement.ideal, spacing);
    const bool both = !arrangement.leads.empty() && !arrangement.trails.empty();
    // Only two filled sides can break, and only at a finite width. The room reserves space for the
    // trailing side even when that side is narrower: with leads 200, trails 120, room 180 and a
    // gap of 20, the line needs 400, so a width of 390 gives two lines although the parts
    // themselves take 340.
    arrangement.oneLine = !(
        both && width && std::isfinite(*width)
        && gap + arrangement.leadsWidth + std::max(arrangement.room, arrangement.trailsWidth) > *width + 0.5);
    arrangement.oneLineWidth = arrangement.leadsWidth;
    if (both)
        arrangement.oneLineWidth += gap + arrangement.trailsWidth;
    else if (!arrangement.trails.empty())
        arrangement.oneLineWidth += arrangement.trailsWidth;
    return arrangement;
}

bool HeaderRow::fitsOnOneLine(std::optional<double> width, const std::vector<Part> &roles,
                              const MeasureSubview &measure) const
{
    return arrange(width, roles, measure).oneLine;
}

QSizeF HeaderRow::sizeThatFits(std::optional<double> width, const std::vector<Part> &roles,
                               const MeasureSubview &measure) const
{
    const Arrangement arrangement = arrange(width, roles, measure);
    // An infinite width counts as an open one, and the parts' own width on one line is used
    // instead.
    const double used = width && std::isfinite(*width) ? *width : arrangement.oneLineWidth;
    if (arrangement.oneLine) {
        double height = 0.0;
        for (const int index : arrangement.leads)
            height = std::max(height, arrangement.ideal[size_t(index)].height());
        for (const int index : arrangement.trails)
            height = std::max(height, arrangement.ideal[size_t(index)].height());
        return { used, height };
    }
    // On two lines each side has the whole width to itself, so each is fitted against it
    // separately.
    const double leads = tallest(fit(arrangement.leads, arrangement.ideal, used, spacing, measure));
    const double trails = tallest(fit(arrangement.trails, arrangement.ideal, used, spacing, measure));
    return { used, leads + lineSpacing + trails };
}

std::vector<QRectF> HeaderRow::place(const QRectF &bounds, const std::vector<Part> &roles,
                                     const MeasureSubview &measure) const
{
    const Arrangement arrangement = arrange(bounds.width(), roles, measure);
    const std::vector<QSizeF> leads
        = fit(arrangement.leads, arrangement.ideal, bounds.width(), spacing, measure);
    const std::vector<QSizeF> trails
        = fit(arrangement.trails, arrangement.ideal, bounds.width(), spacing, measure);

    std::vector<QRectF> frames;
    // Every part gets a frame, in the order of roles. Those on neither side keep this one, at the
    // top left with their ideal size; lay overwrites the others.
    for (const QSizeF &size : arrangement.ideal)
        frames.emplace_back(bounds.topLeft(), size);

    const auto top = [this](double lineTop, double lineHeight, double height) {
        switch (alignment) {
        case Alignment::top:
            return lineTop;
        case Alignment::bottom:
            return lineTop + (lineHeight - height);
        case Alignment::center:
            break;
        }
        return lineTop + (lineHeight - height) / 2.0;
    };
    const auto lay = [&](const std::vector<int> &side, const std::vector<QSizeF> &sizes, double x,
                         double lineTop, double lineHeight) {
        for (size_t i = 0; i < side.size(); ++i) {
            const QSizeF size = sizes[i];
            frames[size_t(side[i])]
                = QRectF(x, top(lineTop, lineHeight, size.height()), size.width(), size.height());
            x += size.width() + spacing;
        }
    };

    if (arrangement.oneLine) {
        const double lineHeight = std::max(tallest(leads), tallest(trails));
        lay(arrangement.leads, leads, bounds.left(), bounds.top(), lineHeight);
        // Starting at the right edge less the side's ideal width makes the last part end at that
        // edge: with a right edge of 500 and 120 of trailing parts, the first one starts at 380.
        lay(arrangement.trails, trails, bounds.right() - arrangement.trailsWidth, bounds.top(), lineHeight);
    } else {
        const double first = tallest(leads);
        lay(arrangement.leads, leads, bounds.left(), bounds.top(), first);
        // On a line of their own the trailing parts start at the left edge, below the tallest
        // leading part.
        lay(arrangement.trails, trails, bounds.left(), bounds.top() + first + lineSpacing, tallest(trails));
    }
    return frames;
}

} // namespace orvane::design
