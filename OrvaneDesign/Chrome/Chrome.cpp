/*
 * Window chrome geometry is computed here by functions that depend only on their arguments:
 * backdrop greys and mesh, fade bands and the sidebar's fit. The mesh and the palette use the same
 * row-major order, so equal indices belong together. OrvaneActivity alone keeps state, one flag
 * shared by C++ and QML.
 */
#include "OrvaneDesign/Chrome/Chrome.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::design {

QColor Backdrop::rowGrey(int row, bool dark)
{
    static constexpr std::array<int, 4> light { 238, 241, 243, 244 };
    static constexpr std::array<int, 4> darkLevels { 27, 31, 34, 36 };
    // Rows outside the grid take the nearest edge row, so 7 reads as 3.
    const size_t index = size_t(std::clamp(row, 0, 3));
    const int level = dark ? darkLevels[index] : light[index];
    return QColor(level, level, level);
}

std::array<QColor, 16> Backdrop::palette(bool dark)
{
    std::array<QColor, 16> colours;
    for (int index = 0; index < 16; ++index)
        colours[size_t(index)] = rowGrey(index / 4, dark);
    return colours;
}

// The sideways sway repeats every 47 seconds and the vertical one every 59. Outer points stay on
// their edges so the mesh keeps filling the square. At 0 seconds point 5 has x = 1/3 + 0.055 ·
// sin(8.5), about 0.377.
std::array<QPointF, 16> Backdrop::meshPoints(double seconds)
{
    const double w = 2.0 * std::numbers::pi * seconds;
    const double p = w / 47.0;
    const double q = w / 59.0;
    std::array<QPointF, 16> points;
    for (int row = 0; row < 4; ++row) {
        const int k = 4 * row;
        const float y = float(row) / 3.0f;
        const bool inner = row == 1 || row == 2;
        const auto d = [&](int n) { return inner ? float(0.055 * std::cos(1.7 * n * 1.3 + q)) : 0.0f; };
        const auto sway = [&](int n) { return float(0.055 * std::sin(p + 1.7 * n)); };
        points[size_t(k)] = QPointF(0.0, double(y + d(k)));
        points[size_t(k + 1)] = QPointF(double(1.0f / 3.0f + sway(k + 1)), double(y + d(k + 1)));
        points[size_t(k + 2)] = QPointF(double(2.0f / 3.0f + sway(k + 2)), double(y + d(k + 2)));
        points[size_t(k + 3)] = QPointF(1.0, double(y + d(k + 3)));
    }
    return points;
}

// With a fade of 16, a title bar of 52 gives 36 hidden and 16 fading; one of 10 gives 0 and 10.
FadeBands TopFadeBands::bands(double titleBar, double fade)
{
    return { std::max(titleBar - fade, 0.0), std::min(std::max(titleBar, 0.0), fade) };
}

// The margin prevents flicker at the threshold: with no inspector the sidebar hides below 876 and
// returns at 900, and only if it was hidden for room.
SidebarFit::Change SidebarFit::change(double width, bool shown, bool hiddenForRoom, double inspector)
{
    const double threshold = inspector + both;
    if (width <= 0)
        return Change::none;
    if (shown)
        return width < threshold ? Change::hide : Change::none;
    if (hiddenForRoom)
        return width >= threshold + margin ? Change::show : Change::none;
    return Change::none;
}

OrvaneActivity &OrvaneActivity::shared()
{
    static OrvaneActivity *activity = new OrvaneActivity;
    return *activity;
}

OrvaneActivity *OrvaneActivity::create(QQmlEngine *, QJSEngine *)
{
    OrvaneActivity *activity = &shared();
    QQmlEngine::setObjectOwnership(activity, QQmlEngine::CppOwnership);
    return activity;
}

void OrvaneActivity::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    emit isWorkingChanged();
}

} // namespace orvane::design
