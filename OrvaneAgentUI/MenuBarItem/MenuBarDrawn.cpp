/*
 * Turns the readouts and the keep-awake state into a comparable value, and computes the widths
 * that place them beside the orb. The item's length and the readouts' offset both build on
 * awakeWidth(), so the two agree on where the keep-awake part ends.
 */
#include "OrvaneAgentUI/MenuBarItem/MenuBarDrawn.h"

#include "OrvaneAgentUI/MenuBarItem/ReadoutsImage.h"
#include "OrvaneDesign/Icons/SymbolTable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cmath>

namespace orvane::agentui {

namespace {

constexpr double menuBarOrb = 30;
constexpr double awakeTrailing = 6;

// A graph point as one of 27 steps (0 to 26), over the part's scale.
QString menuBarStep(double point, double scale)
{
    const double v = point / scale;
    // At scale 1, 0.42 gives 10.92 and so step 11. Points above the scale stop at 26; negative
    // ones and NaN fail the comparison and give 0.
    return QString::number(v >= 0 ? qint64(std::round(std::min(v, 1.0) * 26)) : 0);
}

} // namespace

double AwakeGlyph::iconWidth()
{
    for (const char *symbol : { "cup.and.heat.waves.fill", "cup.and.saucer.fill" }) {
        if (design::SymbolTable::iconName(QString::fromLatin1(symbol)))
            return 11;
    }
    return 16;
}

double AwakeGlyph::textWidth(const QString &text)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    return QFontMetricsF(font).horizontalAdvance(text);
}

QString AwakeGlyph::accessibilityLabel(const AwakeState &state, const QLocale &locale)
{
    return QStringLiteral("Keeping your computer awake, ") + state.untilText(locale);
}

MenuBarDrawn MenuBarDrawn::of(const MenuBarReadouts *readouts, const std::optional<AwakeState> &awake)
{
    MenuBarDrawn drawn;
    drawn.awake = awake;
    if (!readouts)
        return drawn;
    const ReadoutChoice &choice = readouts->choice();
    drawn.choice = choice;
    for (const ReadoutsPart &part : ReadoutsImage::parts(*readouts)) {
        QString text = ReadoutsImage::symbolName(part);
        // A style leaves out the part it does not draw, so a change in that part leaves the value
        // equal.
        if (choice.style != ReadoutChoice::Style::graph)
            text += u'|' + ReadoutsImage::valueText(part);
        if (choice.style != ReadoutChoice::Style::value) {
            double scale = 1;
            // Network points are scaled to their own peak: 50 and 200 become steps 7 and 26. The
            // floor of 1 also keeps a graph of zeros from dividing by zero.
            if (part.reading == ReadoutChoice::Reading::network && !part.points.isEmpty())
                scale = std::max(1.0, *std::max_element(part.points.begin(), part.points.end()));
            QStringList steps;
            for (double point : part.points)
                steps.append(menuBarStep(point, scale));
            text += u'|' + steps.join(u',');
        }
        drawn.shows.append(text);
    }
    return drawn;
}

double MenuBarDrawn::awakeWidth(const std::optional<AwakeState> &awake, const QDateTime &now)
{
    if (!awake)
        return menuBarOrb;
    double glyph = AwakeGlyph::iconWidth();
    if (const std::optional<QString> countdown = awake->countdown(now))
        glyph += 2 + AwakeGlyph::textWidth(*countdown);
    // An 11-wide icon with a 20.4-wide countdown makes 33.4, rounded up to 34, then 34 + 30 + 6 +
    // 2 = 72.
    return std::ceil(glyph) + menuBarOrb + awakeTrailing + 2;
}

double MenuBarDrawn::itemWidth(const MenuBarReadouts *readouts, const std::optional<AwakeState> &awake,
                               const QDateTime &now)
{
    const double readoutsWidth = readouts ? ReadoutsImage::width(readouts->choice()) : 0;
    // The gap of 2 is added just when there are readouts to set apart.
    return awakeWidth(awake, now) + (readoutsWidth > 0 ? readoutsWidth + 2 : 0);
}

double MenuBarDrawn::readoutsOffset(const std::optional<AwakeState> &awake, const QDateTime &now)
{
    return awake ? awakeWidth(awake, now) + 2 : menuBarOrb + 2;
}

} // namespace orvane::agentui
