// How a text is drawn while it changes. A figure rolls: each changed digit slides out as its successor
// slides in, up when the figure's value grows and down when it shrinks. A block of text morphs: the
// words it keeps stay where they are while the rest dissolves into the new text. Under reduced motion
// nothing moves: the figure's changed places and the whole block cross-fade, with the quick spring.
#pragma once

#include "OrvaneDesign/Motion/Spring.h"

#include <QEasingCurve>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

namespace orvane::design {

// One character place of a rolling figure.
struct RolledPlace {
    QString leaving; // what the place showed before ("" for a place that comes)
    QString showing; // what it shows now ("" for a place that goes)
    // +1: the new character rises from below while the old one leaves upwards; -1: the other way;
    // 0: they cross-fade in place.
    int direction = 0;

    bool rolls() const { return leaving != showing; }
    bool operator==(const RolledPlace &) const = default;
};

struct ContentTransition {
    ContentTransition() = delete;

    // The figure a line starts with: digits with group separators (",", ".", "'", spaces) between
    // them, ending on a digit ("1,234 requests" gives "1,234"); empty when the line starts otherwise.
    static QString leadingFigure(const QString &text);
    // +1 when the figure's value grows, -1 when it shrinks, 0 when it stays (only its digits count).
    static int valueDirection(const QString &before, const QString &after);
    // The places of two figures aligned from their ends, so that units stay units when a figure grows or
    // shrinks. Changed digits roll in the direction of the value's change; a changed separator, and
    // every changed place under reduced motion, cross-fades.
    static QList<RolledPlace> rolledPlaces(const QString &before, const QString &after, bool reduceMotion);

    // How many leading characters of a block stay in place through a change: the texts' common start,
    // taken back to the start of a word the change splits (a word changes as a whole); 0 under reduced
    // motion, where the whole block fades.
    static qsizetype steadyLength(const QString &before, const QString &after, bool reduceMotion);
    // The spring a block's change moves with: the state spring, the quick one under reduced motion.
    static Spring textSpring(bool reduceMotion);
    // Where the first `steady` characters of `text` end when it is wrapped as a Qt Quick text wraps it
    // (at word boundaries, else anywhere) at `width`, each line `lineHeight` high: x on that line and
    // the line's top.
    static QPointF steadyEnd(const QString &text, qsizetype steady, const QFont &font, double width,
                             double lineHeight);
};

// QML `TextChange`: the drawing of one change of a block of text, from `before` to `after`.
class TextChange : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString before READ before WRITE setBefore NOTIFY inputChanged)
    Q_PROPERTY(QString after READ after WRITE setAfter NOTIFY inputChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY inputChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY inputChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputChanged)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY inputChanged)
    // Leading characters that stay in place.
    Q_PROPERTY(int steady READ steady NOTIFY inputChanged)
    // Whether the change morphs (false: the whole block cross-fades).
    Q_PROPERTY(bool morphs READ morphs NOTIFY inputChanged)
    // Where the steady part ends in each text: x on its last line, and that line's top.
    Q_PROPERTY(QPointF beforeEnd READ beforeEnd NOTIFY inputChanged)
    Q_PROPERTY(QPointF afterEnd READ afterEnd NOTIFY inputChanged)
    // The change's length (milliseconds) and curve.
    Q_PROPERTY(int duration READ duration NOTIFY inputChanged)
    Q_PROPERTY(QEasingCurve easing READ easing NOTIFY inputChanged)

public:
    explicit TextChange(QObject *parent = nullptr);

    QString before() const { return m_before; }
    void setBefore(const QString &before);
    QString after() const { return m_after; }
    void setAfter(const QString &after);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    double width() const { return m_width; }
    void setWidth(double width);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double lineHeight);

    int steady() const;
    bool morphs() const { return !m_reduceMotion; }
    QPointF beforeEnd() const;
    QPointF afterEnd() const;
    int duration() const;
    QEasingCurve easing() const;

signals:
    void inputChanged();

private:
    QString m_before;
    QString m_after;
    bool m_reduceMotion = false;
    QFont m_font;
    double m_width = 0;
    double m_lineHeight = 0;
};

} // namespace orvane::design
