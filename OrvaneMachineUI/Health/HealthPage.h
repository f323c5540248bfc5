// The rules of the Health page around the gauges: the room its bottom cards fill so the page fills the
// window, the score's face (grade words and colours, the parts of its explanation and the fixes it
// offers), the balance button's mark over its busy flag and successes, and the reply's reveal.
#pragma once

#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Health/HealthScore.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::machineui {

namespace HealthRoom {
inline constexpr double columnMaximum = 2000;
inline constexpr double bottomMinimum = 520;
inline constexpr double spacing = 16;
// The page column's insets: 28 left and right, 22 above, 22 under the heading, 28 below.
inline constexpr double sideInsets = 56;
inline constexpr double topInset = 22;
inline constexpr double headingGap = 22;
inline constexpr double bottomInset = 28;

// How many bottom cards stand side by side in a page this wide (1 or 2).
int bottomColumns(double viewportWidth);
// The height the bottom cards fill: 0 unless two stand side by side (which needs the history card).
double room(QSizeF viewport, double headingHeight, double above, double extra, bool hasHistory);
// Whether a computed room replaces the stored one (only a change of a point or more does).
bool replaces(double stored, double computed);
} // namespace HealthRoom

// The page's measurements and the bottom room worked out from them.
class HealthPageRoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double viewportWidth MEMBER m_width WRITE setViewportWidth NOTIFY measured)
    Q_PROPERTY(double viewportHeight MEMBER m_height WRITE setViewportHeight NOTIFY measured)
    Q_PROPERTY(double headingHeight MEMBER m_heading WRITE setHeadingHeight NOTIFY measured)
    // The first row of cards' height as the gauges report it; 16 is added for the spacing under it.
    Q_PROPERTY(double firstRow MEMBER m_firstRow WRITE setFirstRow NOTIFY measured)
    Q_PROPERTY(bool hasHistory MEMBER m_hasHistory WRITE setHasHistory NOTIFY measured)
    // Whether the no-battery note shows, and its height.
    Q_PROPERTY(bool noBattery MEMBER m_noBattery WRITE setNoBattery NOTIFY measured)
    Q_PROPERTY(double noteHeight MEMBER m_noteHeight WRITE setNoteHeight NOTIFY measured)
    Q_PROPERTY(double bottomRoom READ bottomRoom NOTIFY bottomRoomChanged)

public:
    using QObject::QObject;
    double bottomRoom() const { return m_room; }
    void setViewportWidth(double width) { set(m_width, width); }
    void setViewportHeight(double height) { set(m_height, height); }
    void setHeadingHeight(double height) { set(m_heading, height); }
    void setFirstRow(double height) { set(m_firstRow, height); }
    void setHasHistory(bool has);
    void setNoBattery(bool none);
    void setNoteHeight(double height) { set(m_noteHeight, height); }

signals:
    void measured();
    void bottomRoomChanged();

private:
    void set(double &field, double value);
    void update();

    double m_width = 0;
    double m_height = 0;
    double m_heading = 0;
    double m_firstRow = 0;
    bool m_hasHistory = false;
    bool m_noBattery = false;
    double m_noteHeight = 0;
    double m_room = 0;
};

struct HealthScoreWords {
    struct Part {
        HealthScore::Penalty::Kind kind;
        QString title;
        int most = 0;
        QString rule;
        QString symbol;
        bool operator==(const Part &) const = default;
    };

    // The six parts in the order the explanation lists them.
    static const QList<Part> &parts();
    // "Excellent", "Good", "Fair", "Poor"; "Reading" without a score.
    static QString gradeWord(std::optional<int> value);
    // The ring's colour name: green, yellow, orange, red; "secondary" without a score.
    static QString gradeColor(std::optional<int> value);
    // The badge's spoken value: "72 out of 100, Fair", or "Reading".
    static QString spokenValue(std::optional<int> value);
    // The fixes the explanation offers, balance first, each only with its action.
    static QList<HealthScore::Fix> actions(const HealthScore &score, bool canBalance, bool canStorage);
    // One row per part: its words, the first penalty of its kind or the reading, and its points.
    static QVariantList rows(const HealthScore &score,
                             const QMap<HealthScore::Penalty::Kind, QString> &readings);
};

// The score's face on the page, over the shared vitals model's score figure.
class HealthScoreFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::machineui::VitalsModel *vitals READ vitals WRITE setVitals NOTIFY changed)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY changed)
    Q_PROPERTY(bool hasScore READ hasScore NOTIFY changed)
    Q_PROPERTY(int value READ value NOTIFY changed)
    Q_PROPERTY(QString grade READ grade NOTIFY changed)
    Q_PROPERTY(QString color READ color NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)

public:
    using QObject::QObject;
    VitalsModel *vitals() const { return m_vitals; }
    void setVitals(VitalsModel *vitals);
    bool live() const { return m_live; }
    void setLive(bool live);
    bool hasScore() const { return m_score.has_value(); }
    int value() const { return m_score ? m_score->value : 0; }
    QString grade() const { return HealthScoreWords::gradeWord(valueOrNone()); }
    QString color() const { return HealthScoreWords::gradeColor(valueOrNone()); }
    QString spoken() const { return HealthScoreWords::spokenValue(valueOrNone()); }
    // The explanation's content, read when it opens: header, rows and the fixes offered ("balance",
    // "storage").
    Q_INVOKABLE QVariantMap explanation(bool canBalance, bool canStorage) const;

signals:
    void changed();

private:
    std::optional<int> valueOrNone() const { return m_score ? std::optional(m_score->value) : std::nullopt; }
    void read();

    QPointer<VitalsModel> m_vitals;
    QMetaObject::Connection m_following;
    bool m_live = true;
    std::optional<HealthScore> m_score;
};

namespace HealthBalance {
inline const QString request = QStringLiteral("balance the load on my computer");
inline const QString title = QStringLiteral("Balance the load on this computer");
// The score after the newest shown balancing that was not put back and carries scores.
std::optional<qint64> balancedAfter(const QList<LoadBalanced> &shown);
// The reveal's clip of a rectangle at `shown` (0 hidden to 1 shown): it wipes open from the top down.
QRectF revealed(const QRectF &rect, double shown);
} // namespace HealthBalance

// When the balance button's mark shows work and success. Waits go through `Clock`, so tests step them.
class BalanceMark : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY changed)
    Q_PROPERTY(bool reduceMotion MEMBER m_reduceMotion NOTIFY changed)
    // "ready", "working" or "done".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(qint64 confirmations READ confirmations NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)

public:
    enum class State { ready, working, done };
    // Runs `then` after `ms`; the mark keeps what it needs to ignore a cancelled wait.
    using Clock = std::function<void(int ms, QObject *context, std::function<void()> then)>;

    static constexpr int workingDelay = 300;
    static constexpr int doneFor = 1600;

    explicit BalanceMark(QObject *parent = nullptr);
    BalanceMark(Clock clock, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    // A run ended well (the caller decides what counts): the check mark shows for 1.6 s.
    Q_INVOKABLE void succeeded();
    State stateValue() const;
    QString state() const;
    qint64 confirmations() const { return m_confirmations; }
    QString spoken() const;

signals:
    void changed();

private:
    Clock m_clock;
    bool m_busy = false;
    bool m_showsWorking = false;
    bool m_done = false;
    bool m_reduceMotion = false;
    qint64 m_confirmations = 0;
    quint64 m_wait = 0; // bumped to drop the pending working delay
    int m_successes = 0; // pending done waits
};

} // namespace orvane::machineui
