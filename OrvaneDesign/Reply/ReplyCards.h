// The values each reply card draws, for QML: `ReplyCards.settingsCard(result)` and the like, each from
// a `RichResult` held in a QML value (`RichResultView.result`); an empty map for a value of another kind.
#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

class ReplyCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ReplyCards *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static QVariantMap settingsCard(const QVariant &result);
    // The keep-awake line of a settings result now: { symbol, title, line, value }.
    Q_INVOKABLE static QVariantMap awakeLine(const QVariant &result);
    Q_INVOKABLE static double levelWidth(double level, double width);
};

} // namespace orvane::design
