// The conversation pieces' rules and words for QML (`ConversationWords` singleton): figures in the
// current locale, a step's spoken words, a plan step's mark, the end-of-run outcomes' looks, a vital
// tile's spoken value and the agent page's privacy sentence.
#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

class ConversationWords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ConversationWords *create(QQmlEngine *, QJSEngine *);

    // Exactly `decimals` fraction digits (none below 1), in the current locale.
    Q_INVOKABLE static QString figure(double value, int decimals);
    // A whole number in the current locale's integer style.
    Q_INVOKABLE static QString count(double value);
    // The spoken words of a step state by its text; empty for a text that is no state.
    Q_INVOKABLE static QString stepWords(const QString &state);
    // The mark of a plan step: "circled", "quietCircled", "quietNumber", "progress", "check" or "cross".
    Q_INVOKABLE static QString planMark(int position, const QString &state);
    Q_INVOKABLE static QString outcomeSymbol(const QString &outcome);
    Q_INVOKABLE static QString outcomeColour(const QString &outcome);
    Q_INVOKABLE static QString vitalValue(double figure, int decimals, const QString &unit,
                                          const QString &line);
};

} // namespace orvane::design
