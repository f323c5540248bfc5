/*
 * Draws the chosen readings into one image and writes the texts that go with it. parts() copies
 * the histories into one ReadoutsPart per shown reading, and image() lays these out from left to
 * right as symbol, value and graph. width() adds up the same columns without drawing, so a change
 * to the spacing in one must be made in the other. The font and the measured value widths are kept
 * in function statics after first use.
 */
#include "OrvaneAgentUI/MenuBarItem/ReadoutsImage.h"

#include "OrvaneDesign/Icons/SymbolImages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvane::agentui {

using Reading = ReadoutChoice::Reading;
using Style = ReadoutChoice::Style;

namespace {

// Image pixels per point; the other sizes here are in points.
constexpr int readoutsScale = 2;

// The menu bar's font at its default size, made once.
const QFont &readoutsFont()
{
    // Made on first use, which must come after the application object exists. Later changes to the
    // application font do not reach it.
    static const QFont font = [] {
        QFont made = QGuiApplication::font();
        made.setPixelSize(13);
        return made;
    }();
    return font;
}

// These must cover the shapes that percentText() and rateText() write, because valueWidth()
// reserves the widest of them. Percentages stop at 100%, while rates come with and without a
// decimal, as in 8.8 MB/s and 888 MB/s.
QStringList readoutsSamples(Reading reading)
{
    if (reading != Reading::network)
        return { QStringLiteral("100%") };
    return { QStringLiteral("888 B/s"),  QStringLiteral("888 KB/s"), QStringLiteral("8.8 MB/s"),
             QStringLiteral("888 MB/s"), QStringLiteral("8.8 GB/s"), QStringLiteral("88 GB/s") };
}

// Symbols are drawn as tall as the font's size.
constexpr int readoutsSymbolSize = 13;

QString readoutsWhole(double value, const char *unit)
{
    return QString::number(qint64(std::round(value))) + QLatin1String(unit);
}

QString readoutsOneDecimal(double value, const char *unit)
{
    // Always with a full stop, whatever the locale.
    return QString::number(value, 'f', 1) + QLatin1String(unit);
}

void drawReadoutsGraph(QPainter &painter, const QList<double> &points, double scale, const QRectF &rect,
                       const QColor &colour)
{
    QColor baseline = colour;
    baseline.setAlphaF(0.3f);
    // The faint baseline is drawn even without a history, so the graph's place is visible before
    // there are two points to join.
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 0.5, rect.width(), 0.5), baseline);
    if (points.size() < 2)
        return;
    const qsizetype n = points.size();
    QPainterPath line;
    for (qsizetype i = 0; i < n; ++i) {
        // `scale` is the value that reaches the top, so it must be above 0.
        const double v = std::clamp(points.at(i) / scale, 0.0, 1.0);
        // A short history sits against the right edge, with the newest point on it. The 19 is the
        // number of steps between `kept` (20) points and has to change with it. In a width of 28.5
        // a step is 1.5 points, so the first of 5 points starts at 15 steps, 22.5 from the left.
        const double x = rect.left() + rect.width() * double(MenuBarReadouts::kept - n + i) / 19.0;
        // The line stays 0.75 inside the top and bottom, more than half of its 1.25 stroke, so
        // neither a 0 nor a 1 is cut off.
        const double y = rect.bottom() - 0.75 - v * (rect.height() - 1.5);
        if (i == 0)
            line.moveTo(x, y);
        else
            line.lineTo(x, y);
    }
    QColor stroke = colour;
    stroke.setAlphaF(0.8f);
    painter.setPen(QPen(stroke, 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
}

} // namespace

QString ReadoutsPart::accessibilityText() const
{
    if (reading == Reading::network)
        return QStringLiteral("Network: ") + ReadoutsImage::shortRate(down.value_or(0))
            + QStringLiteral(" down, ") + ReadoutsImage::shortRate(up.value_or(0)) + QStringLiteral(" up");
    return ReadoutChoice::title(reading) + QStringLiteral(": ") + ReadoutsImage::percentText(points);
}

QList<ReadoutsPart> ReadoutsImage::parts(const MenuBarReadouts &readouts)
{
    QList<ReadoutsPart> made;
    for (Reading reading : readouts.choice().shown) {
        ReadoutsPart part;
        part.reading = reading;
        if (reading == Reading::processor) {
            part.points = readouts.processor();
        } else if (reading == Reading::memory) {
            part.points = readouts.memory();
        } else {
            // take() pushes to both lists together, so the same index means the same snapshot. The
            // graph shows both directions added up, while valueText() shows only the larger.
            const qsizetype both = std::min(readouts.down().size(), readouts.up().size());
            for (qsizetype i = 0; i < both; ++i)
                part.points.append(readouts.down().at(i) + readouts.up().at(i));
            if (!readouts.up().isEmpty())
                part.up = readouts.up().last();
            if (!readouts.down().isEmpty())
                part.down = readouts.down().last();
        }
        made.append(part);
    }
    return made;
}

QString ReadoutsImage::symbolName(const ReadoutsPart &part)
{
    switch (part.reading) {
    case Reading::processor:
        return QStringLiteral("cpu");
    case Reading::memory:
        return QStringLiteral("memorychip");
    case Reading::network:
        break;
    }
    // Equal or absent rates give the down arrow. valueText() breaks a tie the same way, so arrow
    // and number belong to the same direction.
    return part.down.value_or(0) < part.up.value_or(0) ? QStringLiteral("arrow.up")
                                                       : QStringLiteral("arrow.down");
}

QString ReadoutsImage::percentText(const QList<double> &points)
{
    if (points.isEmpty())
        return QStringLiteral("–");
    // A fraction of 0.424 reads 42%, anything above 1 reads 100%, and a negative or NaN reads 0%.
    const double fraction = std::min(points.last(), 1.0);
    return readoutsWhole(fraction > 0 ? fraction * 100 : 0, "%");
}

QString ReadoutsImage::rateText(double r)
{
    r = r > 0 ? r : 0;
    if (r < 1'000)
        return readoutsWhole(r, " B/s");
    // The limits lie where rounding would add a digit. 999,500 would round to 1000 KB/s and
    // becomes 1.0 MB/s instead; 9,950,000 would round to 10.0 MB/s and becomes 10 MB/s.
    if (r < 999'500)
        return readoutsWhole(r / 1e3, " KB/s");
    if (r < 9'950'000)
        return readoutsOneDecimal(r / 1e6, " MB/s");
    if (r < 999'500'000)
        return readoutsWhole(r / 1e6, " MB/s");
    if (r < 9'950'000'000)
        return readoutsOneDecimal(r / 1e9, " GB/s");
    return readoutsWhole(r / 1e9, " GB/s");
}

QString ReadoutsImage::shortRate(double r)
{
    // Negative and NaN rates count as 0. The units change at the plain powers of ten here, and
    // gigabytes keep one decimal at any size: 2,400 is 2K and 12,400,000 is 12M.
    r = r > 0 ? r : 0;
    if (r < 1'000)
        return readoutsWhole(r, "B");
    if (r < 1'000'000)
        return readoutsWhole(r / 1e3, "K");
    if (r < 10'000'000)
        return readoutsOneDecimal(r / 1e6, "M");
    if (r < 1'000'000'000)
        return readoutsWhole(r / 1e6, "M");
    return readoutsOneDecimal(r / 1e9, "G");
}

QString ReadoutsImage::valueText(const ReadoutsPart &part)
{
    if (part.reading != Reading::network)
        return percentText(part.points);
    const double up = part.up.value_or(0);
    const double down = part.down.value_or(0);
    return rateText(up > down ? up : down);
}

double ReadoutsImage::symbolWidth(Reading reading)
{
    // Every symbol is drawn in a square as tall as the font, so the column is that wide.
    Q_UNUSED(reading);
    return readoutsSymbolSize;
}

double ReadoutsImage::valueWidth(Reading reading)
{
    // Measured once per reading, which holds because the font and the samples never change. The
    // table has no lock, so calls must stay on one thread.
    static QHash<Reading, double> widths;
    const auto known = widths.constFind(reading);
    if (known != widths.cend())
        return *known;
    const QFontMetricsF metrics(readoutsFont());
    double widest = 0;
    for (const QString &sample : readoutsSamples(reading))
        widest = std::max(widest, metrics.horizontalAdvance(sample));
    const double width = std::ceil(widest);
    widths.insert(reading, width);
    return width;
}

double ReadoutsImage::width(const ReadoutChoice &choice)
{
    // Without this the gap term below would be negative for an empty list.
    if (choice.shown.isEmpty())
        return 0;
    double total = 0;
    for (Reading reading : choice.shown) {
        total += symbolWidth(reading);
        if (choice.style != Style::graph)
            total += 4 + valueWidth(reading);
        if (choice.style != Style::value)
            total += 4 + graphWidth;
    }
    // Gaps count only between readings, and 4 points are left at the end. One reading shown as a
    // graph takes 13 + 4 + 28.5 + 4 = 49.5 points; two take 91 + 14 + 4 = 109.
    return total + gap * double(choice.shown.size() - 1) + 4;
}

std::optional<ReadoutsImage::Drawn> ReadoutsImage::image(const MenuBarReadouts &readouts, double offset,
                                                         const QColor &colour)
{
    const ReadoutChoice &choice = readouts.choice();
    if (choice.shown.isEmpty())
        return std::nullopt;
    const double w = width(choice) + offset;
    // Rounded up so that a fraction of a pixel is not cut off: 49.5 points give 99 pixels, by 44
    // high.
    QImage image(int(std::ceil(w * readoutsScale)), int(height) * readoutsScale,
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    // Set before the painter is made, so that all coordinates below are points and not pixels.
    image.setDevicePixelRatio(readoutsScale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(readoutsFont());
    const QFontMetricsF metrics(readoutsFont());
    QStringList descriptions;
    double x = offset;
    for (const ReadoutsPart &part : parts(readouts)) {
        const double column = symbolWidth(part.reading);
        // Asked for at 26 × 26 pixels, to fill its 13-point square one to one. If the image is
        // null the column stays blank, but `x` still moves on, so the rest keeps its place.
        const QImage symbol = design::symbolImage(
            symbolName(part), colour, QSize(readoutsSymbolSize, readoutsSymbolSize) * readoutsScale);
        if (!symbol.isNull()) {
            const double top = std::round((height - readoutsSymbolSize) / 2);
            painter.drawImage(
                QRectF(x + (column - readoutsSymbolSize) / 2, top, readoutsSymbolSize, readoutsSymbolSize),
                symbol);
        }
        x += column;
        if (choice.style != Style::graph) {
            x += 4;
            painter.setPen(colour);
            const double top = std::round((height - metrics.height()) / 2);
            // drawText() takes the baseline, not the top, hence the ascent.
            painter.drawText(QPointF(x, top + metrics.ascent()), valueText(part));
            // Moves on by the reserved width, not the text's own, so that readings to the right
            // stay put as the digits change.
            x += valueWidth(part.reading);
        }
        if (choice.style != Style::value) {
            x += 4;
            // Processor and memory are fractions and drawn against 1. Network is drawn against its
            // own highest point, so 500 under a peak of 2000 stands at a quarter of the height;
            // the floor of 1 avoids dividing by 0 in an idle history.
            double scale = 1;
            if (part.reading == Reading::network && !part.points.isEmpty())
                scale = std::max(1.0, *std::max_element(part.points.begin(), part.points.end()));
            // 5 points above the bottom, 13 high.
            drawReadoutsGraph(painter, part.points, scale, QRectF(x, height - 5 - 13, graphWidth, 13),
                              colour);
            x += graphWidth;
        }
        x += gap;
        descriptions.append(part.accessibilityText());
    }
    // Ended before the image is copied into the result, since Qt makes a deep copy of an image
    // that is still being painted on.
    painter.end();
    return Drawn { image, descriptions.join(QStringLiteral(", ")) };
}

} // namespace orvane::agentui
