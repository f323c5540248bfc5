// Card rows and header rows: the column and row arithmetic, measuring and placing.
#include "OrvaneDesign/Layout/HeaderRow.h"

#include <gtest/gtest.h>
#include <limits>

namespace orvane::design {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(CardRowsTest, Columns)
{
    const struct {
        double width;
        double minimum;
        int maximum;
        int expected;
    } cases[] = {
        { 1000, 300, 4, 3 }, { 0, 300, 4, 1 },    { infinity, 300, 4, 4 }, { 1000, 0, 4, 4 },
        { 1000, 0, 0, 1 },   { 1248, 300, 4, 4 }, { 1247, 300, 4, 3 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CardRows::columns(c.width, c.minimum, c.maximum, 16), c.expected)
            << c.width << " " << c.minimum << " " << c.maximum;
}

TEST(CardRowsTest, CountsSpreadCardsEvenlyWithFullerRowsFirst)
{
    EXPECT_EQ(CardRows::counts(0, 3), std::vector<int> {});
    EXPECT_EQ(CardRows::counts(-2, 3), std::vector<int> {});
    EXPECT_EQ(CardRows::counts(7, 3), (std::vector<int> { 3, 2, 2 }));
    EXPECT_EQ(CardRows::counts(5, 4), (std::vector<int> { 3, 2 }));
    EXPECT_EQ(CardRows::counts(4, 0), (std::vector<int> { 1, 1, 1, 1 }));
    EXPECT_EQ(CardRows::counts(6, 3), (std::vector<int> { 3, 3 }));
}

// Cards whose height depends on their width, counting how often each is measured.
struct Cards {
    std::vector<double> areas;
    int measured = 0;

    MeasureSubview measure()
    {
        return [this](int index, std::optional<double> width) {
            ++measured;
            const double w = width.value_or(200);
            return QSizeF(w, areas[size_t(index)] / std::max(w, 1.0));
        };
    }
};

TEST(CardRowsTest, RowsShareTheWidthAndTakeTheTallestCard)
{
    Cards cards { { 20000, 20000, 40000, 20000, 20000 } };
    const CardRows layout { 200, 4, 16, false, 0 };
    CardRows::Cache cache;
    // Room for 4 columns: 5 cards make rows of 3 and 2.
    const std::vector<QRectF> frames = layout.place(QRectF(10, 20, 900, 0), 5, cards.measure(), cache);
    ASSERT_EQ(frames.size(), 5u);
    const double three = (900 - 2 * 16) / 3.0;
    const double two = (900 - 16) / 2.0;
    EXPECT_DOUBLE_EQ(frames[0].width(), three);
    EXPECT_DOUBLE_EQ(frames[3].width(), two);
    EXPECT_DOUBLE_EQ(frames[1].left(), 10 + three + 16);
    // Every card of the first row is as tall as its tallest (the third).
    EXPECT_DOUBLE_EQ(frames[0].height(), 40000 / three);
    EXPECT_DOUBLE_EQ(frames[1].height(), 40000 / three);
    EXPECT_DOUBLE_EQ(frames[3].top(), 20 + 40000 / three + 16);

    const QSizeF size = layout.sizeThatFits(900.0, 5, cards.measure(), cache);
    EXPECT_DOUBLE_EQ(size.height(), 40000 / three + 16 + 20000 / two);
}

TEST(CardRowsTest, AnOpenWidthMeasuresAFullRowOfNarrowestCards)
{
    Cards cards { { 100, 100, 100 } };
    const CardRows layout { 250, 3, 16, false, 0 };
    CardRows::Cache cache;
    EXPECT_DOUBLE_EQ(layout.sizeThatFits(std::nullopt, 3, cards.measure(), cache).width(), 3 * 250 + 2 * 16);
    EXPECT_DOUBLE_EQ(layout.sizeThatFits(infinity, 3, cards.measure(), cache).width(), infinity);
    EXPECT_DOUBLE_EQ(layout.sizeThatFits(0.0, 0, cards.measure(), cache).height(), 0.0);
}

TEST(CardRowsTest, MeasurementsAreKeptPerWidthUntilSomethingChanges)
{
    Cards cards { { 100, 100, 100, 100 } };
    CardRows layout { 100, 4, 16, false, 0 };
    CardRows::Cache cache;
    layout.sizeThatFits(800.0, 4, cards.measure(), cache);
    EXPECT_EQ(cards.measured, 4);
    layout.place(QRectF(0, 0, 800, 0), 4, cards.measure(), cache);
    EXPECT_EQ(cards.measured, 4) << "a width already measured measures nothing";

    layout.sizeThatFits(500.0, 4, cards.measure(), cache);
    layout.sizeThatFits(800.0, 4, cards.measure(), cache);
    EXPECT_EQ(cards.measured, 8);

    layout.key = 1; // the content changed
    layout.sizeThatFits(800.0, 4, cards.measure(), cache);
    EXPECT_EQ(cards.measured, 12);

    cards.areas.push_back(100); // one more card
    layout.sizeThatFits(800.0, 5, cards.measure(), cache);
    EXPECT_EQ(cards.measured, 17);

    // A live resize through many widths never holds more than 9.
    for (int width = 300; width < 320; ++width)
        layout.sizeThatFits(double(width), 5, cards.measure(), cache);
    EXPECT_LE(cache.rows.size(), 9u);

    // New subviews throw the rows away unless the layout keeps them.
    layout.updateCache(cache);
    EXPECT_TRUE(cache.rows.empty());
    layout.sizeThatFits(800.0, 5, cards.measure(), cache);
    layout.keepsRows = true;
    layout.updateCache(cache);
    EXPECT_FALSE(cache.rows.empty());
}

// Parts of fixed ideal sizes; asked for a narrower width, a part wraps to that width and grows taller.
MeasureSubview fixedParts(std::vector<QSizeF> ideal)
{
    return [ideal](int index, std::optional<double> width) {
        const QSizeF size = ideal[size_t(index)];
        if (!width || *width >= size.width())
            return size;
        return QSizeF(*width, size.height() * 2);
    };
}

TEST(HeaderRowTest, BreaksOnlyWhenBothSidesNeedMoreThanHalfAPointTooMuch)
{
    const HeaderRow header { HeaderRow::Alignment::center, 8, 20, 6 };
    const std::vector<HeaderRow::Part> roles { HeaderRow::Part::leads, HeaderRow::Part::trails };
    const MeasureSubview measure = fixedParts({ { 200, 30 }, { 100, 20 } });
    // Needs 320: fits at 320, at 319.5 (0.5 more), not at 319.4 (0.6 more).
    EXPECT_TRUE(header.fitsOnOneLine(320.0, roles, measure));
    EXPECT_TRUE(header.fitsOnOneLine(319.5, roles, measure));
    EXPECT_FALSE(header.fitsOnOneLine(319.4, roles, measure));
    EXPECT_TRUE(header.fitsOnOneLine(std::nullopt, roles, measure));
    EXPECT_TRUE(header.fitsOnOneLine(infinity, roles, measure));

    // One side alone never breaks.
    EXPECT_TRUE(header.fitsOnOneLine(10.0, { HeaderRow::Part::leads, HeaderRow::Part::leads }, measure));
    EXPECT_TRUE(header.fitsOnOneLine(10.0, { HeaderRow::Part::trails, HeaderRow::Part::trails }, measure));
}

TEST(HeaderRowTest, ARoomPartWiderThanTheTrailingSideCountsInstead)
{
    const HeaderRow header { HeaderRow::Alignment::center, 8, 20, 6 };
    const std::vector<HeaderRow::Part> roles { HeaderRow::Part::leads, HeaderRow::Part::trails,
                                               HeaderRow::Part::room };
    const MeasureSubview measure = fixedParts({ { 200, 30 }, { 100, 20 }, { 150, 10 } });
    EXPECT_TRUE(header.fitsOnOneLine(370.0, roles, measure));
    EXPECT_FALSE(header.fitsOnOneLine(369.0, roles, measure));
    // The room part is placed outside both lines, at the top-left corner with its ideal size.
    const auto frames = header.place(QRectF(5, 7, 400, 40), roles, measure);
    EXPECT_EQ(frames[2], QRectF(5, 7, 150, 10));
}

TEST(HeaderRowTest, PlacesOneLineAndTwoLines)
{
    const HeaderRow header { HeaderRow::Alignment::center, 8, 20, 6 };
    const std::vector<HeaderRow::Part> roles { HeaderRow::Part::leads, HeaderRow::Part::trails,
                                               HeaderRow::Part::trails };
    const MeasureSubview measure = fixedParts({ { 200, 30 }, { 60, 20 }, { 40, 10 } });

    const QSizeF one = header.sizeThatFits(500.0, roles, measure);
    EXPECT_EQ(one, QSizeF(500, 30));
    const auto line = header.place(QRectF(0, 0, 500, 30), roles, measure);
    EXPECT_EQ(line[0], QRectF(0, 0, 200, 30));
    // The trailing parts end at the right edge, centred in the line's height.
    EXPECT_EQ(line[1], QRectF(500 - 108, 5, 60, 20));
    EXPECT_EQ(line[2], QRectF(500 - 40, 10, 40, 10));
    EXPECT_EQ(header.sizeThatFits(std::nullopt, roles, measure).width(), 200 + 20 + 108);

    // Too narrow: leading parts above, trailing parts below from the left edge.
    const QSizeF two = header.sizeThatFits(250.0, roles, measure);
    EXPECT_EQ(two, QSizeF(250, 30 + 6 + 20));
    const auto lines = header.place(QRectF(0, 0, 250, 56), roles, measure);
    EXPECT_EQ(lines[0], QRectF(0, 0, 200, 30));
    EXPECT_EQ(lines[1], QRectF(0, 36, 60, 20));
    EXPECT_EQ(lines[2], QRectF(68, 41, 40, 10));

    // A part that does not fit the width is measured again at what is left.
    const auto narrow = header.place(QRectF(0, 0, 150, 100), roles, measure);
    EXPECT_EQ(narrow[0], QRectF(0, 0, 150, 60));

    // Top and bottom alignment within the line.
    const HeaderRow top { HeaderRow::Alignment::top, 8, 20, 6 };
    EXPECT_EQ(top.place(QRectF(0, 0, 500, 30), roles, measure)[1].top(), 0);
    const HeaderRow bottom { HeaderRow::Alignment::bottom, 8, 20, 6 };
    EXPECT_EQ(bottom.place(QRectF(0, 0, 500, 30), roles, measure)[1].top(), 10);
}

TEST(HeaderRowTest, EmptyPartsTakeNoPart)
{
    const HeaderRow header { HeaderRow::Alignment::center, 8, 20, 6 };
    const std::vector<HeaderRow::Part> roles { HeaderRow::Part::leads, HeaderRow::Part::leads,
                                               HeaderRow::Part::trails };
    const MeasureSubview measure = fixedParts({ { 100, 20 }, { 0, 0 }, { 50, 20 } });
    EXPECT_EQ(header.sizeThatFits(std::nullopt, roles, measure).width(), 100 + 20 + 50);
}

} // namespace
} // namespace orvane::design
