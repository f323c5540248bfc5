// What the Home page's QML binds to: the Home model's picture turned into the texts, figures and
// lists each section draws, with the page's actions (destinations, requests, the ask bar). The page
// holds no logic of its own; everything it shows is worked out here and in HomeWords.
#pragma once

#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <functional>
#include <optional>

namespace orvane::homeui {

class HomeCommands;

class HomePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::homeui::HomeModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString appName READ appName WRITE setAppName NOTIFY appNameChanged)
    // Each section hears of its own figures only, and only when they changed.
    Q_PROPERTY(QString greeting READ greeting NOTIFY headChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY headChanged)
    Q_PROPERTY(bool waitingForSummary READ waitingForSummary NOTIFY headChanged)
    Q_PROPERTY(QString note READ note NOTIFY headChanged)
    Q_PROPERTY(QVariantList libraryCards READ libraryCards NOTIFY libraryCardsChanged)
    // The same cards as rows kept by kind, for the cards' view: a summary that changes a figure changes
    // that card in place, and one that changes nothing makes no card again (the cards and their samples'
    // thumbnails are the most the page makes).
    Q_PROPERTY(QObject *libraryCardRows READ libraryCardRows CONSTANT)
    Q_PROPERTY(QString cleanUpDetail READ cleanUpDetail NOTIFY cleanUpChanged)
    Q_PROPERTY(bool cleanUpReady READ cleanUpReady NOTIFY cleanUpChanged)
    Q_PROPERTY(bool nothingToClean READ nothingToClean NOTIFY cleanUpChanged)
    Q_PROPERTY(QVariantList cleanUpCells READ cleanUpCells NOTIFY cleanUpChanged)
    // The cells and the places downloads came from as rows kept by their ids, for the sections' views, as
    // the library cards are: a reading that changes a figure changes that cell or card in place.
    Q_PROPERTY(QObject *cleanUpCellRows READ cleanUpCellRows CONSTANT)
    Q_PROPERTY(bool sourcesShown READ sourcesShown NOTIFY sourcesChanged)
    Q_PROPERTY(QString sourcesDetail READ sourcesDetail NOTIFY sourcesChanged)
    Q_PROPERTY(bool sourcesSeeAll READ sourcesSeeAll NOTIFY sourcesChanged)
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged)
    Q_PROPERTY(QObject *sourceRows READ sourceRows CONSTANT)
    Q_PROPERTY(bool recentsShown READ recentsShown NOTIFY recentsChanged)
    Q_PROPERTY(QVariantList recents READ recents NOTIFY recentsChanged)
    Q_MOC_INCLUDE("OrvaneHomeUI/Commands/HomeCommands.h")
    Q_PROPERTY(orvane::homeui::HomeCommands *commands READ commands WRITE setCommands NOTIFY commandsChanged)

public:
    explicit HomePageState(QObject *parent = nullptr);
    ~HomePageState() override;

    HomeModel *model() const { return m_model; }
    void setModel(HomeModel *model);
    QString appName() const { return m_appName; }
    void setAppName(const QString &name);
    // The home window's command hub, told which recent files the user picked.
    HomeCommands *commands() const;
    void setCommands(HomeCommands *commands);

    QString greeting() const;
    QString statusLine() const;
    bool waitingForSummary() const;
    QString note() const;
    QVariantList libraryCards() const;
    QObject *libraryCardRows() { return &m_libraryCardRows; }
    QString cleanUpDetail() const;
    bool cleanUpReady() const;
    bool nothingToClean() const;
    QVariantList cleanUpCells() const;
    QObject *cleanUpCellRows() { return &m_cleanUpCellRows; }
    bool sourcesShown() const;
    QString sourcesDetail() const;
    bool sourcesSeeAll() const;
    QVariantList sources() const;
    QObject *sourceRows() { return &m_sourceRows; }
    bool recentsShown() const;
    QVariantList recents() const;

    // The page became shown: the model may read the storage part now.
    Q_INVOKABLE void pageShown();
    // The ask bar's text: sent (and true) unless nothing is left once trimmed. Like the caches card's
    // request, it goes out through the command hub's `ask`, the one road of every page's requests.
    Q_INVOKABLE bool submitAsk(const QString &text);
    Q_INVOKABLE void askFreeSpace();
    // Sends the window to a destination.
    void go(const HomeDestination &destination);
    // The page's cards name their destinations by the case names of kinds and lists.
    Q_INVOKABLE void goToKind(const QString &kind);
    Q_INVOKABLE void goToList(const QString &list);
    Q_INVOKABLE void goToSources();
    Q_INVOKABLE void goToSource(const QString &key, const QString &name);
    // Opens a recent file: a plain folder becomes a folder destination, anything else goes to the opener.
    Q_INVOKABLE void openRecent(int index);
    Q_INVOKABLE int recentsFitting(double width) const;
    // The recent files picked in the strip (by their paths, reported in shown order) and the first
    // `shown` recent files, reported to the command hub; `stopReporting` when the strip goes away.
    Q_INVOKABLE void reportChoice(const QStringList &chosenPaths, int shown);
    Q_INVOKABLE void stopReporting();

    // The window's actions; absent ones do nothing.
    std::function<void(const HomeDestination &)> onGo;
    std::function<void(const FileItem &)> opener;
    // The moment the status line is told for; the page's timeline moves it every 30 seconds.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    QLocale locale;

signals:
    void modelChanged();
    void appNameChanged();
    void commandsChanged();
    // The sections' figures, each told only when one of them changed; while the model reads they are
    // told at its pace (`HomeModel::Options::pace`), and at its reading's end at once. `changed`
    // follows whenever any of them was told.
    void headChanged();
    void libraryCardsChanged();
    void cleanUpChanged();
    void sourcesChanged();
    void recentsChanged();
    void changed();
    void asked(const QString &sentence);
    void wentTo(const orvane::homeui::HomeDestination &destination);

private:
    // The lists the page's views read, worked out once for each change: QML reads a list property
    // again for each element it takes from it (a tile's file, a card's samples), and the recents alone
    // are a dozen files' texts and dates. Emptied by `refresh`, so that what C++ reads is always the
    // model's picture, even while the views are not told yet.
    struct Lists {
        QLocale locale;
        std::optional<QVariantList> libraryCards;
        std::optional<QVariantList> cleanUpCells;
        std::optional<QVariantList> sources;
        std::optional<QVariantList> recents;
    };
    // What each section was last told, by its properties' values in order.
    struct Told {
        QVariantList head;
        QVariantList libraryCards;
        QVariantList cleanUp;
        QVariantList sources;
        QVariantList recents;
    };
    void refresh();
    // Tells each section whose figures differ from what it was told last; a list equal to the one
    // told is kept as that one, so a view reading it again finds the list it has.
    void tell();
    const QVariantList &kept(std::optional<QVariantList> Lists::*list,
                             QVariantList (HomePageState::*make)() const) const;
    QVariantList makeLibraryCards() const;
    QVariantList makeCleanUpCells() const;
    QVariantList makeSources() const;
    QVariantList makeRecents() const;
    mutable Lists m_lists;
    // `placeholder` last: a row's changed roles are told in this order, so a card's first figures reach
    // it while it is still a placeholder, and do not roll from the figures its veil hid.
    design::KeyedMapRows m_libraryCardRows { { "kind", "count", "bytes", "share", "samples", "placeholder" },
                                             "kind" };
    design::KeyedMapRows m_cleanUpCellRows {
        { "id", "cell", "card", "figure", "unit", "names", "help", "sentence" }, "id"
    };
    design::KeyedMapRows m_sourceRows { { "key", "name", "count", "bytes", "samples" }, "key" };
    QPointer<HomeModel> m_model;
    QString m_appName = QStringLiteral("Orvane");
    QPointer<HomeCommands> m_commands;
    const QUuid m_reporter = QUuid::createUuid();
    QTimer m_timeline;
    std::optional<Told> m_told;
    ChangePace m_pace;
};

} // namespace orvane::homeui
