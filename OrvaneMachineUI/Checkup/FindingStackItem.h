// The overlapping icons of up to five findings, drawn in one layer: behind every icon but the first a
// rounded square 1.75 points wider is erased (destination-out), so each icon stands clear of the one it
// overlaps whatever lies under the row; the whole row casts one faint shadow. Draws on the software
// renderer too.
#pragma once

#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::machineui {

class FindingStackItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FindingIcons)
    // Desktop ids of the apps whose icons are drawn, in order; only the first five are drawn. An empty
    // id, or one the theme draws no icon for, is drawn as a grey tile with its symbol.
    Q_PROPERTY(QStringList icons READ icons WRITE setIcons NOTIFY iconsChanged)
    // The symbol of each icon's tile, in the same order ("gearshape" where none is given).
    Q_PROPERTY(QStringList symbols READ symbols WRITE setSymbols NOTIFY symbolsChanged)

public:
    static constexpr int shown = 5;
    static constexpr double iconSize = 24;
    static constexpr double overlap = 8;
    static constexpr double shadowOpacity = 0.12;
    static constexpr double shadowOffset = 0.5;

    explicit FindingStackItem(QQuickItem *parent = nullptr);

    QStringList icons() const { return m_icons; }
    void setIcons(const QStringList &icons);
    QStringList symbols() const { return m_symbols; }
    void setSymbols(const QStringList &symbols);
    void paint(QPainter *painter) override;

signals:
    void iconsChanged();
    void symbolsChanged();

private:
    void paintIcons(QPainter &painter, double ratio) const;

    QStringList m_icons;
    QStringList m_symbols;
};

} // namespace orvane::machineui
