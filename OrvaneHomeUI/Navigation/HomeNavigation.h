// The home window's history of places, like a browser's: a back stack, a forward stack and the place
// shown, plus three counters through which other parts of the application ask the window to do
// something once (focus the search field, scroll Home to its clean-up cards, choose given files).
#pragma once

#include "OrvaneHomeUI/Navigation/HomeDestination.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::homeui {

class HomeNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY currentChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stacksChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY stacksChanged)
    Q_PROPERTY(int searchRequests READ searchRequests NOTIFY searchRequestsChanged)
    Q_PROPERTY(int cleanUpRequests READ cleanUpRequests NOTIFY cleanUpRequestsChanged)
    Q_PROPERTY(int choiceRequests READ choiceRequests NOTIFY choiceRequestsChanged)

public:
    struct Choice {
        HomeDestination destination;
        QSet<QString> paths;
    };

    static constexpr int keptSteps = 6;

    explicit HomeNavigation(HomeDestination start = HomeDestination::home(), int depth = 50,
                            QObject *parent = nullptr);

    const HomeDestination &current() const { return m_current; }
    const QList<HomeDestination> &backStack() const { return m_back; }
    const QList<HomeDestination> &forwardStack() const { return m_forward; }
    int depth() const { return m_depth; }
    int searchRequests() const { return m_searchRequests; }
    int cleanUpRequests() const { return m_cleanUpRequests; }
    int choiceRequests() const { return m_choiceRequests; }
    const std::optional<Choice> &choosing() const { return m_choosing; }

    QString currentTitle() const { return m_current.title(); }
    // The search text when a search is shown, else empty.
    QString currentText() const;

    bool canGoBack() const { return !m_back.isEmpty(); }
    bool canGoForward() const { return !m_forward.isEmpty(); }
    QSet<HomeDestination> keptDestinations() const;

    void go(const HomeDestination &destination);
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void requestSearch();
    Q_INVOKABLE void requestCleanUp();
    void choose(const HomeDestination &destination, const QStringList &paths);
    std::optional<QSet<QString>> takeChoice(const HomeDestination &destination);

    // For views: the destinations by their parts.
    Q_INVOKABLE void goFolder(const QString &path) { go(HomeDestination::folder(path)); }
    Q_INVOKABLE void goSource(const QString &key, const QString &name)
    {
        go(HomeDestination::source(key, name));
    }

signals:
    void currentChanged();
    void stacksChanged();
    void searchRequestsChanged();
    void cleanUpRequestsChanged();
    void choiceRequestsChanged();
    void choosingChanged();

private:
    void setCurrent(const HomeDestination &destination);

    HomeDestination m_current;
    QList<HomeDestination> m_back;
    QList<HomeDestination> m_forward;
    int m_depth;
    int m_searchRequests = 0;
    int m_cleanUpRequests = 0;
    int m_choiceRequests = 0;
    std::optional<Choice> m_choosing;
};

} // namespace orvane::homeui
