// The values the cards of personal data and the world draw, for QML: `WorldCards.agendaCard(result)`
// and the like, each from a `RichResult` held in a QML value (`RichResultView.result`); an empty map for
// a value of another kind. Words follow the user's current locale.
#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

class ReplyActionsValue;

class WorldCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static WorldCards *create(QQmlEngine *, QJSEngine *);

    // { text, items, label } of an answer: its text without source lines, the chips of the receipt's
    // links ([{ title, address, site }]) and of the answer's addresses, and the chips' spoken label.
    // The domains name the encyclopedia and its knowledge base ("wikipedia.org", "wikidata.org").
    Q_INVOKABLE static QVariantMap answerSources(const QString &answer, const QVariantList &links,
                                                 const QString &wikipedia, const QString &wikidata);
    Q_INVOKABLE static QVariantMap factCard(const QVariant &result);
    Q_INVOKABLE static QVariantMap agendaCard(const QVariant &result);
    Q_INVOKABLE static QVariantMap mailCard(const QVariant &result);
    Q_INVOKABLE static QVariantMap photosCard(const QVariant &result, bool compact, bool offersAsk,
                                              bool offersSend, bool fenced);
    // The mosaic's tile rectangles [{ x, y, width, height }] for its tiles over content of a size.
    Q_INVOKABLE static QVariantList mosaicTiles(int tiles, double width, double height);
    Q_INVOKABLE static QString matchCounter(int lit);
    Q_INVOKABLE static QVariantMap placesCard(const QVariant &result, bool dark);
    Q_INVOKABLE static QVariantList pinSpots(const QVariant &result, double width, double height);
    Q_INVOKABLE static QVariantMap weatherCard(const QVariant &result);
    // The hourly curve of a weather result over a chart of a size (see `WeatherWords::hourlyCurve`).
    Q_INVOKABLE static QVariantMap hourlyCurve(const QVariant &result, double width, double height);
    // { x, width } of a day's range bar.
    Q_INVOKABLE static QVariantMap rangeBar(double low, double high, double lowest, double highest,
                                            double width);
    // A column's width in equal columns sharing a width: the photos and images cards' grids and the file
    // browser's (`repeatedGridColumns`).
    Q_INVOKABLE static double gridColumnWidth(int columns, double spacing, double width);

    // The two host actions that take the result itself: the places of a places result (one place by
    // its index, or all for a negative index), and an images result with its first picture.
    Q_INVOKABLE static void openInMaps(orvane::design::ReplyActionsValue *actions, const QVariant &result,
                                       int place);
    Q_INVOKABLE static void editImage(orvane::design::ReplyActionsValue *actions, const QVariant &result);
};

} // namespace orvane::design
