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
    Q_INVOKABLE static QVariantMap balanceCard(const QVariant &result, bool compact, bool canAsk);
    // The duplicates card of groups held by `heldDuplicates`, with a run's changes (`heldChanges`, or
    // none) and the ids of those put back deciding what became of each later copy.
    Q_INVOKABLE static QVariantMap duplicatesCard(const QVariant &groups, const QVariant &changes,
                                                  const QStringList &putBack, int limit, bool showsAll);
    // The storage card, with the name and drive icon of the volume holding the home folder `home` (the
    // card's `PageContext.filesHome`).
    Q_INVOKABLE static QVariantMap storageCard(const QVariant &result, const QString &home);
    Q_INVOKABLE static QVariantMap macStateCard(const QVariant &result);
    // The chart's lines over a plot of `width` × `height`: { cpu, memory, area } as lists of points, from
    // the card's `history`, `start` and `end`.
    Q_INVOKABLE static QVariantMap historyPoints(const QVariantList &history, double start, double end,
                                                 double width, double height);
    // The image source of the app a process belongs to; empty when none is found.
    Q_INVOKABLE static QString processIcon(int pid, const QString &name);
    // The routine card in the user's locale and time zone.
    Q_INVOKABLE static QVariantMap routineCard(const QVariant &result);
    // The keep-awake line of a settings result now: { symbol, title, line, value }.
    Q_INVOKABLE static QVariantMap awakeLine(const QVariant &result);
    Q_INVOKABLE static double levelWidth(double level, double width);
    // What the changes gallery shows of changes held by `heldChanges`, with the ids (as text) of those
    // that can be put back and of those already put back.
    Q_INVOKABLE static QVariantMap changesGallery(const QVariant &changes, const QStringList &restorable,
                                                  const QStringList &putBack, int limit, bool showsAll);
};

} // namespace orvane::design
