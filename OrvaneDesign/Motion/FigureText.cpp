#include "OrvaneDesign/Motion/FigureText.h"

#include "OrvaneDesign/Motion/ContentTransition.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QQuickWindow>
#include <QTextLayout>
#include <QTextOption>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquicktextnode_p.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace orvane::design {

namespace {

bool isDigit(QStringView text)
{
    return text.size() == 1 && text.front() >= u'0' && text.front() <= u'9';
}

// One piece shaped as a text item shapes its text: one line of `lineWidth` (centred pieces are centred in
// it), at the top. A piece without a width of its own is first laid out without a limit, then in a line as
// wide as it turned out, as the item does for a text that is not aligned left.
struct Shaped {
    QList<QGlyphRun> glyphs;
    double naturalWidth = 0;
    double drawnWidth = 0;
    double height = 0;
};

Shaped shape(const QString &text, const QFont &font, Qt::Alignment alignment, double width,
             bool designMetrics)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setAlignment(alignment);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(designMetrics);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const auto layOutIn = [&](double lineWidth) {
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        return line;
    };
    QTextLine line = layOutIn(width > 0 ? width : FLT_MAX);
    Shaped shaped;
    shaped.naturalWidth = layout.maximumWidth();
    if (width <= 0 && alignment != Qt::AlignLeft && shaped.naturalWidth > 0)
        line = layOutIn(shaped.naturalWidth);
    if (!line.isValid())
        return shaped;
    shaped.drawnWidth = line.naturalTextRect().width();
    shaped.height = line.height();
    if (shaped.drawnWidth > 0)
        shaped.glyphs = layout.glyphRuns();
    return shaped;
}

// Adds a cell's runs to the figure's, one run a font.
void gather(QList<QGlyphRun> &into, const QList<QGlyphRun> &runs, double x)
{
    for (const QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position.rx() += x;
        const QRectF bounds = run.boundingRect().translated(x, 0);
        auto same = std::find_if(into.begin(), into.end(), [&](const QGlyphRun &kept) {
            return kept.rawFont() == run.rawFont() && kept.flags() == run.flags();
        });
        if (same == into.end()) {
            QGlyphRun moved = run;
            moved.setPositions(positions);
            moved.setBoundingRect(bounds);
            into.append(moved);
            continue;
        }
        same->setGlyphIndexes(same->glyphIndexes() + run.glyphIndexes());
        same->setPositions(same->positions() + positions);
        same->setBoundingRect(same->boundingRect().united(bounds));
    }
}

} // namespace

FigureLayout layOutFigure(const QString &text, const QFont &font, bool equalDigits, bool designMetrics)
{
    const QFontMetricsF metrics(font);
    double digitWidth = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QString(QChar(digit))));

    FigureLayout figure;
    const auto place = [&](const QString &piece, Qt::Alignment alignment, double width) {
        const Shaped shaped = shape(piece, font, alignment, width, designMetrics);
        const double cellWidth = width > 0 ? width : shaped.naturalWidth;
        gather(figure.glyphs, shaped.glyphs, figure.width);
        figure.cells.append({ piece, figure.width, cellWidth });
        figure.width += cellWidth;
    };

    // The figure's places, a UTF-16 unit each as its roll keeps them, each as wide as its character's
    // advance or, a digit, as the widest digit.
    const QString leading = ContentTransition::leadingFigure(text);
    for (const QChar character : leading) {
        const QString piece(character);
        place(piece, Qt::AlignHCenter,
              equalDigits && isDigit(piece) ? digitWidth : metrics.horizontalAdvance(piece));
    }
    // The words after it, whole unless digits among them need equal cells; then a character a cell, by
    // code point so that a character outside the basic plane stays whole.
    const QString rest = text.mid(leading.size());
    const bool restInCells = equalDigits && std::any_of(rest.begin(), rest.end(), [](QChar character) {
                                 return character >= u'0' && character <= u'9';
                             });
    if (!restInCells) {
        if (!rest.isEmpty())
            place(rest, Qt::AlignLeft, 0);
    } else {
        for (qsizetype at = 0; at < rest.size();) {
            const qsizetype length = rest.at(at).isHighSurrogate() && at + 1 < rest.size() ? 2 : 1;
            const QString piece = rest.mid(at, length);
            place(piece, Qt::AlignHCenter, isDigit(piece) ? digitWidth : 0);
            at += length;
        }
    }
    // As tall as the words after the figure, a line of the font when there are none.
    figure.height = rest.isEmpty() ? std::ceil(metrics.height())
                                   : shape(rest, font, Qt::AlignLeft, 0, designMetrics).height;
    return figure;
}

FigureText::FigureText(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void FigureText::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    readOut();
    layOut();
    emit textChanged();
}

void FigureText::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    layOut();
    emit fontChanged();
}

void FigureText::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void FigureText::setEqualDigits(bool equal)
{
    if (m_equalDigits == equal)
        return;
    m_equalDigits = equal;
    layOut();
    emit equalDigitsChanged();
}

void FigureText::componentComplete()
{
    QQuickItem::componentComplete();
    readOut();
    layOut();
}

// Read out as the whole text, as a rolling text is (once made: the reader's attached facts belong to the
// QML engine's types).
void FigureText::readOut()
{
    if (!isComponentComplete())
        return;
    if (auto *accessible = qobject_cast<QQuickAccessibleAttached *>(
            qmlAttachedPropertiesObject<QQuickAccessibleAttached>(this, true))) {
        accessible->setRole(QAccessible::StaticText);
        accessible->setName(m_text);
    }
}

// Laid out on the item's own thread when a fact of it changes, so that the renderer only hands the glyphs
// on (shaping there would leave the fonts' caches to the renderer's thread).
void FigureText::layOut()
{
    if (!isComponentComplete())
        return;
    m_layout = layOutFigure(m_text, m_font, m_equalDigits,
                            QQuickWindow::textRenderType() != QQuickWindow::NativeTextRendering);
    setImplicitSize(m_layout.width, std::max(m_layout.height, 1.0));
    update();
}

QSGNode *FigureText::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_layout.glyphs.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto *node = old ? static_cast<QQuickTextNode *>(old) : new QQuickTextNode(this);
    node->setUseNativeRenderer(QQuickWindow::textRenderType() == QQuickWindow::NativeTextRendering);
    node->setRenderTypeQuality(0);
    node->deleteContent();
    for (const QGlyphRun &run : std::as_const(m_layout.glyphs))
        node->addGlyphs(QPointF(0, 0), run, m_color);
    return node;
}

} // namespace orvane::design
