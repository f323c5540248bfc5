// A figure at rest drawn by one item: the text laid out exactly as a rolling text lays out its places
// (each character of the leading figure in a cell of its own, a digit's cell as wide as the font's widest
// digit with the digit centred in it, then the words after the figure, a character a cell when digits
// among them need equal cells), but shaped once and handed to the scene graph as one text node instead
// of a text item a character. A table of every process shows dozens of such figures, and the renderer
// walks each item at every frame the page draws (the rolls of the totals beside it draw about twenty a
// reading). Read out as the whole text.
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <qqmlintegration.h>

namespace orvane::design {

// Where one piece of a figure's text lies: a character (or the words after the figure, whole) in its
// cell, `x` from the figure's start.
struct FigureCell {
    QString text;
    double x = 0;
    double width = 0;
    bool operator==(const FigureCell &) const = default;
};

struct FigureLayout {
    QList<FigureCell> cells;
    // The glyphs of every cell, positioned in the figure, one run a font (a character the font lacks
    // comes from another).
    QList<QGlyphRun> glyphs;
    double width = 0;
    double height = 0;
};

// The text laid out in `font`; with `equalDigits` every digit in a cell as wide as the widest digit.
// `designMetrics` as the text is drawn (off for the system's own renderer).
FigureLayout layOutFigure(const QString &text, const QFont &font, bool equalDigits, bool designMetrics);

class FigureText : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool equalDigits READ equalDigits WRITE setEqualDigits NOTIFY equalDigitsChanged)

public:
    explicit FigureText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool equalDigits() const { return m_equalDigits; }
    void setEqualDigits(bool equal);

    // The pieces as laid out now, for the views' tests.
    const FigureLayout &layout() const { return m_layout; }

signals:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void equalDigitsChanged();

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    void layOut();
    void readOut();

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    bool m_equalDigits = true;
    FigureLayout m_layout;
};

} // namespace orvane::design
