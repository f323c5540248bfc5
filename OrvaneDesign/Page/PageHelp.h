// A view's help text (tool tip) under the page rule: the text while the view's page is shown, or always
// outside any page, and nothing while the page is hidden, so that tips of a page in the background never
// appear. QML: `PageHelp.text: "…"` on any item, then `ToolTip.text: PageHelp.shown`.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

namespace orvane::design {

class PageContext;
class PageShowing;

class PageHelpAttached : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PageHelp)
    QML_UNCREATABLE("PageHelp is set as an attached property.")
    QML_ATTACHED(orvane::design::PageHelpAttached)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY shownChanged)
    Q_PROPERTY(QString shown READ shown NOTIFY shownChanged)

public:
    static PageHelpAttached *qmlAttachedProperties(QObject *object);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // What the view shows as its help now.
    QString shown() const;

signals:
    void shownChanged();

private:
    explicit PageHelpAttached(QObject *target);
    void follow();

    QPointer<PageContext> m_context;
    QPointer<PageShowing> m_showing;
    QMetaObject::Connection m_following;
    QString m_text;
};

} // namespace orvane::design
