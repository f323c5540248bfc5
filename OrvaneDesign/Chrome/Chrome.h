// The window chrome's rules that need no view: corner radii, the backdrop's greys and its swaying mesh,
// the fade bands above a bottom bar and under the title bar, and when the main window hides or shows its
// sidebar for room.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <qqmlintegration.h>

#include <array>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

struct CornerRadius {
    CornerRadius() = delete;
    static constexpr double small = 8;
    static constexpr double inset = 12;
    static constexpr double row = 14;
    static constexpr double tile = 16;
    static constexpr double surface = 18;
    static constexpr double card = 20;
};

struct Backdrop {
    Backdrop() = delete;

    // The 16 greys of the 4 × 4 grid, row-major, row 0 at the top.
    static std::array<QColor, 16> palette(bool dark);
    // The grey of one row (0 at the top).
    static QColor rowGrey(int row, bool dark);
    // The window's background grey: the second row.
    static QColor windowGrey(bool dark) { return rowGrey(1, dark); }
    // The 16 mesh points for a moment, `seconds` since 1 January 2001 UTC.
    static std::array<QPointF, 16> meshPoints(double seconds);
};

struct FadeBands {
    double hidden = 0.0;
    double fade = 0.0;

    bool operator==(const FadeBands &) const = default;
};

struct TopFadeBands {
    TopFadeBands() = delete;
    static constexpr double standard = 16.0;
    static FadeBands bands(double titleBar, double fade);
};

// The bands of content masked above a bottom bar of measured height: nothing until the bar is
// measured, then `fade` of fading and the bar plus `gap` hidden.
struct BottomBarBands {
    static constexpr double fade = 48.0;
    static constexpr double gap = 4.0;

    double height = 0.0;

    double fadeBand() const { return height > 0 ? fade : 0.0; }
    double hiddenBand() const { return height > 0 ? height + gap : 0.0; }
    double insetSpacing() const { return height > 0 ? fade + gap : 0.0; }
    double inset() const { return height + insetSpacing(); }
};

struct SidebarFit {
    SidebarFit() = delete;
    static constexpr double sidebar = 236;
    static constexpr double page = 640;
    static constexpr double both = sidebar + page;
    static constexpr double margin = 24;

    enum class Change { hide, show, none };

    static Change change(double width, bool shown, bool hiddenForRoom, double inspector);
};

// The one shared flag that says whether the agent is working (QML singleton `OrvaneActivity`).
class OrvaneActivity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isWorking READ isWorking WRITE setWorking NOTIFY isWorkingChanged)

public:
    static OrvaneActivity &shared();
    static OrvaneActivity *create(QQmlEngine *, QJSEngine *);

    bool isWorking() const { return m_working; }
    void setWorking(bool working);

signals:
    void isWorkingChanged();

private:
    OrvaneActivity() = default;
    bool m_working = false;
};

} // namespace orvane::design
