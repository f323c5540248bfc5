// `FlowLayout` for QML: lays its visible child items out in wrapping lines, each by its implicit size.
#pragma once

#include "OrvaneDesign/Layout/ChildrenLayoutItem.h"
#include "OrvaneDesign/Layout/FlowLayout.h"

namespace orvane::design {

class FlowLayoutItem : public orvane::design::ChildrenLayoutItem {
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

private:
    FlowLayout m_layout;
};

} // namespace orvane::design
