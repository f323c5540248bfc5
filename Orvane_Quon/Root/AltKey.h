// Whether the Alt key is held down in one of the application's windows: the menu bar underlines its
// titles' letters only then (or while a menu opened from the keys is open), as the desktop's other
// applications do. Main thread only.
#pragma once

#include <QObject>
#include <qqmlintegration.h>

namespace orvane::quon {

class AltKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool held READ held NOTIFY heldChanged)

public:
    explicit AltKey(QObject *parent = nullptr);
    ~AltKey() override;

    bool held() const { return m_held; }

signals:
    void heldChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHeld(bool held);

    bool m_held = false;
};

} // namespace orvane::quon
