/*
 * Splits a number of cards into rows, measures each card at its row's share of the width, and
 * turns the result into a total size or into card frames. sizeThatFits and place both go through
 * rows, which keeps its results by width in the caller's Cache, so placing at a width just sized
 * can reuse the heights measured for it. The struct itself holds settings only; what lasts between
 * calls is in the Cache.
 */
#include "OrvaneDesign/Layout/CardRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::design {

namespace {

// Column quotients of absurd widths are clamped rather than overflowing.
int fittingColumns(double width, double minimum, double spacing)
{
    // One spacing is added to the width because n columns have only n - 1 gaps: 500 wide with a
    // minimum of 240 and a spacing of 16 gives 516 / 256, so 2 columns.
    const double fit = std::floor((width + spacing) / (minimum + spacing));
    return int(
        std::clamp(fit, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

int CardRows::columns(double width, double minimum, int maximum, double spacing)
{
    int result = maximum;
    if (std::isfinite(width) && minimum > 0.0)
        result = std::min(maximum, fittingColumns(width, minimum, spacing));
    return std::max(result, 1);
}

std::vector<int> CardRows::counts(int count, int columns)
{
    if (count <= 0)
        return {};
    columns = std::max(columns, 1);
    const int rows = (count + columns - 1) / columns;
    // Seven cards in 3 columns give 3 rows of 2 with 1 left over, which goes to the first row: 3,
    // 2, 2.
    std::vector<int> result(size_t(rows), count / rows);
    for (int row = 0; row < count % rows; ++row)
        ++result[size_t(row)];
    return result;
}

void CardRows::updateCache(Cache &cache) const
{
    // With keepsRows the measured rows outlive a change of subviews, until rows meets a different
    // count.
    if (!keepsRows)
        cache.rows.clear();
}

const CardRows::Rows &CardRows::rows(double width, int subviews, const MeasureSubview &measure,
                                     Cache &cache) const
{
    // Clearing here also bounds the map to nine widths, and it ends the references that earlier
    // calls returned.
    if (subviews != cache.count || cache.minimum != minimum || cache.key != key || cache.rows.size() > 8) {
        cache.rows.clear();
        cache.count = subviews;
        cache.minimum = minimum;
        cache.key = key;
    }
    if (const auto found = cache.rows.find(width); found != cache.rows.end())
        return found->second;

    // There are never more columns than cards, so 2 cards share the whole width even where 3 would
    // fit.
    int columns = std::min(std::max(subviews, 1), maximum);
    if (std::isfinite(width) && minimum > 0.0)
        columns = std::max(1, std::min(columns, fittingColumns(width, minimum, spacing)));
    else if (maximum < 1)
        columns = 1;

    Rows rows;
    rows.counts = counts(subviews, columns);
    int next = 0;
    for (const int k : rows.counts) {
        const double cardWidth = std::max((width - double(k - 1) * spacing) / double(k), 0.0);
        double height = 0.0;
        for (int j = 0; j < k; ++j)
            height = std::max(height, measure(next + j, cardWidth).height());
        next += k;
        rows.widths.push_back(cardWidth);
        rows.heights.push_back(height);
    }
    return cache.rows.emplace(width, std::move(rows)).first->second;
}

QSizeF CardRows::sizeThatFits(std::optional<double> width, int subviews, const MeasureSubview &measure,
                              Cache &cache) const
{
    const double used = width.value_or(double(maximum) * minimum + double(maximum - 1) * spacing);
    const Rows &found = rows(used, subviews, measure, cache);
    double height = 0.0;
    for (const double rowHeight : found.heights)
        height += rowHeight;
    // Without this check, size() - 1 would wrap round to a huge number when there are no rows.
    if (!found.heights.empty())
        height += double(found.heights.size() - 1) * spacing;
    return { used, height };
}

std::vector<QRectF> CardRows::place(const QRectF &bounds, int subviews, const MeasureSubview &measure,
                                    Cache &cache) const
{
    const Rows &found = rows(bounds.width(), subviews, measure, cache);
    std::vector<QRectF> frames;
    frames.reserve(size_t(subviews));
    double y = bounds.top();
    for (size_t row = 0; row < found.counts.size(); ++row) {
        const double w = found.widths[row];
        const double h = found.heights[row];
        for (int j = 0; j < found.counts[row]; ++j)
            frames.emplace_back(bounds.left() + double(j) * (w + spacing), y, w, h);
        y += h + spacing;
    }
    return frames;
}

} // namespace orvane::design
