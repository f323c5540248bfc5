// `FlowLayout` for QML: lays its visible child items out in wrapping lines, each by its implicit size.
#pragma once

#include "OrvaneDesign/Layout/FlowLayout.h"

#include <QQuickItem>

namespace orvane::design {

class FlowLayoutItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FlowLayout)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY layoutChanged)

public:
    explicit FlowLayoutItem(QQuickItem *parent = nullptr);

    double spacing() const { return m_layout.spacing; }
    void setSpacing(double spacing);
    double lineSpacing() const { return m_layout.lineSpacing; }
    void setLineSpacing(double spacing);

signals:
    void layoutChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void watch(QQuickItem *child);

    FlowLayout m_layout;
};

} // namespace orvane::design
