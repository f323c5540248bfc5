// Runs one orb in QML: owns its clock, decides when the animation runs and when it stops (a resting
// activity settles after 2.4 s; reduced motion, pausing, a hidden page or window stop it), computes a
// frame at the activity's frame rate, and hands it to whichever layer draws: the glass shader (as
// uniforms) or the drawn fall-back (OrbCanvas). `OrbShaderSupport` says whether the shader can be used.
#pragma once

#include "OrvaneDesign/Orb/OrbBlocks.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QVector4D>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

class OrbShaderSupport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool usable READ isUsable NOTIFY failedChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QUrl glass READ glass CONSTANT)
    Q_PROPERTY(QUrl stage READ stage CONSTANT)

public:
    static OrbShaderSupport &shared();
    static OrbShaderSupport *create(QQmlEngine *, QJSEngine *);

    bool hasFunction() const { return m_hasFunction; }
    bool isUsable() const { return m_hasFunction && !m_failed; }
    bool failed() const { return m_failed; }
    QUrl glass() const;
    QUrl stage() const;

    // A shader layer that could not be made calls this; every orb draws with the canvas from then on.
    Q_INVOKABLE void markFailed();

signals:
    void failedChanged();

private:
    OrbShaderSupport();
    bool m_hasFunction = false;
    bool m_failed = false;
};

class OrbDriver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString activity READ activity WRITE setActivity NOTIFY inputsChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY inputsChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY inputsChanged)
    Q_PROPERTY(bool holdsActivityLook READ holdsActivityLook WRITE setHoldsActivityLook NOTIFY inputsChanged)
    Q_PROPERTY(bool drawsWhenHidden READ drawsWhenHidden WRITE setDrawsWhenHidden NOTIFY inputsChanged)
    Q_PROPERTY(bool pageShown READ pageShown WRITE setPageShown NOTIFY inputsChanged)
    // Whether the orb's window can be seen (not "onScreen": QML would read that as a signal handler).
    Q_PROPERTY(bool windowShown READ onScreen WRITE setOnScreen NOTIFY inputsChanged)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem *host READ host WRITE setHost NOTIFY inputsChanged)
    Q_PROPERTY(bool running READ running NOTIFY frameChanged)
    Q_PROPERTY(double canvas READ canvas NOTIFY frameChanged)
    Q_PROPERTY(QVector4D blob0 READ blob0 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D blob1 READ blob1 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D blob2 READ blob2 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D blob3 READ blob3 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D blob4 READ blob4 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D place0 READ place0 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D place1 READ place1 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D place2 READ place2 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D place3 READ place3 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D place4 READ place4 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D baseHalo0 READ baseHalo0 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D baseHalo1 READ baseHalo1 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D frame0 READ frame0 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D frame1 READ frame1 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D frame2 READ frame2 NOTIFY frameChanged)
    Q_PROPERTY(QVector4D frame3 READ frame3 NOTIFY frameChanged)

public:
    explicit OrbDriver(QObject *parent = nullptr);

    QString activity() const { return OrbActivities::rawValue(m_activity); }
    void setActivity(const QString &raw);
    void setActivityValue(OrbActivity activity);
    double size() const { return m_size; }
    void setSize(double size);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    bool paused() const { return m_options.isPaused; }
    void setPaused(bool paused);
    bool holdsActivityLook() const { return m_options.holdsActivityLook; }
    void setHoldsActivityLook(bool holds);
    bool drawsWhenHidden() const { return m_options.drawsWhenHidden; }
    void setDrawsWhenHidden(bool draws);
    bool pageShown() const { return m_pageShown; }
    void setPageShown(bool shown);
    bool onScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);
    double scale() const { return m_scale; }
    void setScale(double scale);
    QQuickItem *host() const { return m_host; }
    void setHost(QQuickItem *host);

    void setOptions(const OrbOptions &options);
    const OrbOptions &options() const { return m_options; }
    void setPalette(const OrbPalette &palette);

    bool running() const { return m_timer.isActive(); }
    std::optional<OrbActivity> settled() const { return m_settled; }
    const OrbFrame &frame() const { return m_frame; }
    const OrbPalette &palette() const { return m_palette; }
    OrbMetrics metrics() const { return OrbMetrics::make(m_options, m_size); }
    double canvas() const { return metrics().canvas; }
    OrbClock &clock() { return m_clock; }

    // The mode of the next frame and whether the timeline is paused, from the inputs.
    bool isPausedNow() const;
    OrbClock::Mode modeNow() const;

    QVector4D blob0() const { return blobVector(0, 0); }
    QVector4D blob1() const { return blobVector(1, 0); }
    QVector4D blob2() const { return blobVector(2, 0); }
    QVector4D blob3() const { return blobVector(3, 0); }
    QVector4D blob4() const { return blobVector(4, 0); }
    QVector4D place0() const { return blobVector(0, 4); }
    QVector4D place1() const { return blobVector(1, 4); }
    QVector4D place2() const { return blobVector(2, 4); }
    QVector4D place3() const { return blobVector(3, 4); }
    QVector4D place4() const { return blobVector(4, 4); }
    QVector4D baseHalo0() const;
    QVector4D baseHalo1() const;
    QVector4D frame0() const { return frameVector(0); }
    QVector4D frame1() const { return frameVector(4); }
    QVector4D frame2() const { return frameVector(8); }
    QVector4D frame3() const { return frameVector(12); }

    // Computes one frame now (the timer calls it; tests call it with their own seconds).
    void step(double seconds);

signals:
    void inputsChanged();
    void frameChanged();

private:
    void inputsMoved();
    void activityMoved();
    void schedule();
    QVector4D blobVector(int blob, int first) const;
    QVector4D frameVector(int first) const;

    OrbActivity m_activity = OrbActivity::idle;
    std::optional<OrbActivity> m_settled = OrbActivity::idle;
    OrbPalette m_palette = OrbPalette::standard();
    OrbOptions m_options;
    double m_size = 88;
    bool m_dark = false;
    bool m_reduceMotion = false;
    bool m_pageShown = true;
    bool m_onScreen = true;
    double m_scale = 1.0;
    QPointer<QQuickItem> m_host;

    OrbClock m_clock;
    OrbFrame m_frame;
    std::array<float, 41> m_blobs {};
    std::array<float, 15> m_frameBlock {};
    QTimer m_timer;
    QTimer m_settle;
    QElapsedTimer m_elapsed;
};

} // namespace orvane::design
