// `CardRows` for QML: lays its child items out in rows of equal-width cards. A card is measured by
// giving it the row's card width and reading its implicit height.
#pragma once

#include "OrvaneDesign/Layout/CardRows.h"

#include <QQuickItem>

namespace orvane::design {

class CardRowsItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CardRows)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY layoutChanged)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY layoutChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY layoutChanged)
    Q_PROPERTY(bool keepsRows READ keepsRows WRITE setKeepsRows NOTIFY layoutChanged)
    Q_PROPERTY(double key READ key WRITE setKey NOTIFY layoutChanged)

public:
    explicit CardRowsItem(QQuickItem *parent = nullptr);
    ~CardRowsItem() override;

    double minimum() const { return m_layout.minimum; }
    void setMinimum(double value);
    int maximum() const { return m_layout.maximum; }
    void setMaximum(int value);
    double spacing() const { return m_layout.spacing; }
    void setSpacing(double value);
    bool keepsRows() const { return m_layout.keepsRows; }
    void setKeepsRows(bool value);
    double key() const { return m_layout.key; }
    void setKey(double value);

signals:
    void layoutChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();
    QList<QQuickItem *> cards() const;

    CardRows m_layout;
    CardRows::Cache m_cache;
};

} // namespace orvane::design
