// `HeaderRow` for QML: lays its child items out on one line (leading parts left, trailing parts right)
// while they fit, else on two lines. A child names its part with a `headerRole` property ("leads",
// the default, "trails" or "room"); a child is measured by its implicit size, and at a narrower width
// by giving it that width and reading its implicit height.
#pragma once

#include "OrvaneDesign/Layout/HeaderRow.h"

#include <QQuickItem>

namespace orvane::design {

class HeaderRowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(HeaderRow)
    // "top", "bottom" or "center".
    Q_PROPERTY(QString alignment READ alignment WRITE setAlignment NOTIFY layoutChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY layoutChanged)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY layoutChanged)
    Q_PROPERTY(bool twoLines READ twoLines NOTIFY layoutChanged)

public:
    explicit HeaderRowItem(QQuickItem *parent = nullptr);

    QString alignment() const;
    void setAlignment(const QString &alignment);
    double spacing() const { return m_layout.spacing; }
    void setSpacing(double spacing);
    double gap() const { return m_layout.gap; }
    void setGap(double gap);
    double lineSpacing() const { return m_layout.lineSpacing; }
    void setLineSpacing(double spacing);
    bool twoLines() const { return m_twoLines; }

signals:
    void layoutChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    HeaderRow m_layout;
    bool m_twoLines = false;
};

} // namespace orvane::design
