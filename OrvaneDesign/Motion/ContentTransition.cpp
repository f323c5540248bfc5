/*
 * Works out what can stay still and what has to move when one text replaces another. For figures,
 * each place gets a rolling direction; for other text, the common beginning is measured and laid
 * out to find where it ends on screen. TextChange holds the inputs and works its results out on
 * each read, storing none, so its setters only need to announce a real change through
 * inputChanged.
 */
#include "OrvaneDesign/Motion/ContentTransition.h"

#include "OrvaneDesign/Motion/Motion.h"

#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace orvane::design {

namespace {

// The digits of a figure without its leading zeros.
QString significantDigits(const QString &figure)
{
    // "1,050" gives "1050" and "007" gives "7"; a plain "0" gives an empty string, which counts as
    // the shortest figure.
    QString digits;
    for (const QChar c : figure)
        if (c.isDigit() && (!digits.isEmpty() || c != u'0'))
            digits.append(c);
    return digits;
}

bool isDigitOrNothing(const QString &character)
{
    return character.isEmpty() || (character.size() == 1 && character.front().isDigit());
}

// Whether the character at `index` belongs to the character or cluster begun before it.
bool endsInside(const QString &text, qsizetype index)
{
    return index < text.size() && (text.at(index).isMark() || text.at(index).isLowSurrogate());
}

bool wordGoesOn(const QString &text, qsizetype index)
{
    return index < text.size() && text.at(index).isLetterOrNumber();
}

} // namespace

// The match starts and ends with a digit, so "1 234 MB" gives "1 234" and "3, then" gives "3".
// Text that does not begin with a digit gives an empty string.
QString ContentTransition::leadingFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^[0-9](?:[0-9.,'\\x{00a0}\\x{202f} ]*[0-9])?"));
    return figure.match(text).captured();
}

int ContentTransition::valueDirection(const QString &before, const QString &after)
{
    const QString was = significantDigits(before);
    const QString now = significantDigits(after);
    // Without leading zeros, more digits means the larger figure: "999" to "1,000" goes up. With
    // equal counts, comparing as text gives the numeric order.
    if (was.size() != now.size())
        return now.size() > was.size() ? 1 : -1;
    const int order = now.compare(was);
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

QList<RolledPlace> ContentTransition::rolledPlaces(const QString &before, const QString &after,
                                                   bool reduceMotion)
{
    const qsizetype count = std::max(before.size(), after.size());
    const int direction = reduceMotion ? 0 : valueDirection(before, after);
    QList<RolledPlace> places;
    places.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // Places are lined up from the right, so units face units. From "99" to "100" the first
        // place has index -1 in the old text, so it leaves nothing and shows "1"; the other two go
        // from "9" to "0".
        const qsizetype wasAt = before.size() - count + i;
        const qsizetype nowAt = after.size() - count + i;
        RolledPlace place;
        place.leaving = wasAt >= 0 ? QString(before.at(wasAt)) : QString();
        place.showing = nowAt >= 0 ? QString(after.at(nowAt)) : QString();
        // A letter or separator on either side keeps the place's initial direction.
        if (place.rolls() && isDigitOrNothing(place.leaving) && isDigitOrNothing(place.showing))
            place.direction = direction;
        places.append(place);
    }
    return places;
}

// Counts the leading characters both texts share, then steps back so that no cluster or word is
// split. "Copied 12" and "Copied 13" share 8 characters, but the number changes as a whole, so 7
// stay. Under reduced motion nothing is held.
qsizetype ContentTransition::steadyLength(const QString &before, const QString &after, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    qsizetype length = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (length < shorter && before.at(length) == after.at(length))
        ++length;
    if (length == before.size() && length == after.size())
        return length;
    // A character or a cluster that the change splits changes as a whole, and so does a word.
    while (length > 0 && (endsInside(before, length) || endsInside(after, length)))
        --length;
    // Looking at one text is enough for the character before the cut, since both are equal up to
    // there. The word is given up only if it goes on in either text.
    if (length > 0 && after.at(length - 1).isLetterOrNumber()
        && (wordGoesOn(before, length) || wordGoesOn(after, length)))
        while (length > 0 && after.at(length - 1).isLetterOrNumber())
            --length;
    return length;
}

Spring ContentTransition::textSpring(bool reduceMotion)
{
    return Motion::choose(Motion::state, reduceMotion);
}

// Finds the point where the steady part ends: x from the text layout, y as the row number times
// the caller's line height.
QPointF ContentTransition::steadyEnd(const QString &text, qsizetype steady, const QFont &font, double width,
                                     double lineHeight)
{
    if (steady <= 0 || text.isEmpty())
        return { 0, 0 };
    steady = std::min(steady, text.size());
    // Laid out as Qt Quick lays out a plain text: line feeds break lines, words wrap, else anything.
    QString laidOut = text;
    // QTextLayout breaks lines at this separator, not at a line feed. One character replaces one,
    // so the steady count still fits.
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each line that starts before the steady end overwrites this, so the last such line wins. If
    // lines start at 0 and 12 and 12 characters are steady, the end lies at the close of the first
    // line, not at the start of the second.
    QPointF end;
    for (int row = 0;; ++row) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(0.0, width));
        // The steady part ends on the line that holds its last character.
        if (line.textStart() < steady)
            end = QPointF(line.cursorToX(int(steady)), row * lineHeight);
    }
    layout.endLayout();
    return end;
}

TextChange::TextChange(QObject *parent)
    : QObject(parent)
{
}

void TextChange::setBefore(const QString &before)
{
    if (m_before == before)
        return;
    m_before = before;
    emit inputChanged();
}

void TextChange::setAfter(const QString &after)
{
    if (m_after == after)
        return;
    m_after = after;
    emit inputChanged();
}

void TextChange::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    emit inputChanged();
}

void TextChange::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    emit inputChanged();
}

void TextChange::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit inputChanged();
}

void TextChange::setLineHeight(double lineHeight)
{
    if (m_lineHeight == lineHeight)
        return;
    m_lineHeight = lineHeight;
    emit inputChanged();
}

int TextChange::steady() const
{
    return int(ContentTransition::steadyLength(m_before, m_after, m_reduceMotion));
}

QPointF TextChange::beforeEnd() const
{
    // Both ends use the same steady count but lay out their own text, since a different
    // continuation can wrap the shared words differently.
    return ContentTransition::steadyEnd(m_before, steady(), m_font, m_width, m_lineHeight);
}

QPointF TextChange::afterEnd() const
{
    return ContentTransition::steadyEnd(m_after, steady(), m_font, m_width, m_lineHeight);
}

int TextChange::duration() const
{
    // In whole milliseconds: a spring that settles in 0.35 seconds gives 350. easing() takes its
    // curve from the same spring, so the two belong together.
    return int(std::lround(ContentTransition::textSpring(m_reduceMotion).settleSeconds() * 1000));
}

QEasingCurve TextChange::easing() const
{
    return ContentTransition::textSpring(m_reduceMotion).easing();
}

} // namespace orvane::design
