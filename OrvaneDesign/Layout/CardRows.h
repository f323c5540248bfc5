// Cards in rows of equal width: as many columns as fit (at least `minimum` wide, at most `maximum`),
// the cards spread over the rows as evenly as possible with the fuller rows first, every card of a row
// as wide as the row's share and as tall as its tallest card. Measurements are kept per width so that
// resizing through widths already seen measures nothing again.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orvane::design {

// Measures subview `index` at the given width (none: its ideal width), the height left open.
using MeasureSubview = std::function<QSizeF(int index, std::optional<double> width)>;

struct CardRows {
    struct Rows {
        std::vector<int> counts;
        std::vector<double> widths;
        std::vector<double> heights;

        bool operator==(const Rows &) const = default;
    };

    struct Cache {
        int count = -1;
        double minimum = -1.0;
        double key = -1.0;
        std::map<double, Rows> rows;
    };

    double minimum = 0.0;
    int maximum = 1;
    double spacing = standardSpacing;
    bool keepsRows = false;
    double key = 0.0;

    static constexpr double standardSpacing = 16.0;

    // How many columns of at least `minimum` fit in `width`: at most `maximum`, at least 1.
    static int columns(double width, double minimum, int maximum, double spacing);
    // The number of cards in each row.
    static std::vector<int> counts(int count, int columns);

    // The rows for a width, from the cache or measured (and then cached).
    const Rows &rows(double width, int subviews, const MeasureSubview &measure, Cache &cache) const;
    // Called when the subviews change.
    void updateCache(Cache &cache) const;

    // `width` none: the proposal leaves the width open.
    QSizeF sizeThatFits(std::optional<double> width, int subviews, const MeasureSubview &measure,
                        Cache &cache) const;
    // The frame of each subview, in order.
    std::vector<QRectF> place(const QRectF &bounds, int subviews, const MeasureSubview &measure,
                              Cache &cache) const;
};

} // namespace orvane::design
