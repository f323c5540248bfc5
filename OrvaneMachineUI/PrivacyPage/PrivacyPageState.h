// The Privacy page's state for QML: the ledger model's entries as the page shows them (count line,
// explanation, day sections with their rows), redone when the entries change, when the day turns and
// when the application comes back to the front (the time zone or the locale may have changed meanwhile).
// Main thread only.
#pragma once

#include "OrvaneSpec/Tools/WebSource.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimeZone>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::machineui {

class LedgerModel;

class PrivacyPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's shell with the root model's ledger model.")
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(QStringList explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)

public:
    struct Options {
        QList<WebSource> sources; // the web sources the explanation describes
        QString appName;
        std::optional<QString> updateHost; // the host that answers the update check, when set up
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        std::function<QTimeZone()> zone = [] { return QTimeZone::systemTimeZone(); };
        std::function<QLocale()> locale = [] { return QLocale(); };
    };

    PrivacyPageState(LedgerModel &ledger, Options options, QObject *parent = nullptr);

    bool isLoaded() const;
    int count() const;
    QString countLine() const { return m_countLine; }
    QStringList explanation() const { return m_explanation; }
    // {key, title, count, entries: [{frameName, symbol, host, purposeTitle, time, query, hasQuery, url,
    // detail, delay}]}, newest day first.
    QVariantList days() const { return m_days; }

    // The page came on screen: starts the model (once).
    Q_INVOKABLE void appear();
    // Regroups the days with the present time zone, calendar and locale.
    Q_INVOKABLE void refresh();

    // The update check's host when the release's update source is set up.
    static std::optional<QString> releaseUpdateHost();

signals:
    void changed();
    void countChanged();

private:
    void scheduleNextDay();

    LedgerModel &m_ledger;
    Options m_options;
    QString m_countLine;
    QStringList m_explanation;
    QVariantList m_days;
    QTimer m_nextDay;
    int m_shownCount = 0;
};

} // namespace orvane::machineui
