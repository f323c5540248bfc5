// Whether a page is on screen, whether its request words and files may fly, and whether it takes
// keyboard input; plus the rules the page modifiers apply with them. A view outside any page (no
// PageShowing) behaves as shown, travelling and enabled.
#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

namespace orvane::design {

class PageShowing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    Q_PROPERTY(bool travels READ travels NOTIFY travelsChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)

public:
    explicit PageShowing(QObject *parent = nullptr);
    PageShowing(bool isShown, bool travels, bool isEnabled, QObject *parent = nullptr);

    bool isShown() const { return m_shown; }
    bool travels() const { return m_travels; }
    bool isEnabled() const { return m_enabled; }

    // Main thread only. `isShown` and `isEnabled` switch first, without animation (views read
    // `switchesWithoutAnimation` while their signals run); `travels` after them.
    Q_INVOKABLE void set(bool isShown, bool travels, bool isEnabled);

    // True while the shown and enabled flags are being switched: views take no animation then.
    bool switchesWithoutAnimation() const { return m_instant; }

    // The flags read through an optional object: true when there is none.
    static bool isShown(const PageShowing *showing) { return !showing || showing->isShown(); }
    static bool travels(const PageShowing *showing) { return !showing || showing->travels(); }
    static bool isEnabled(const PageShowing *showing) { return !showing || showing->isEnabled(); }

signals:
    void isShownChanged();
    void travelsChanged();
    void isEnabledChanged();

private:
    bool m_shown = true;
    bool m_travels = false;
    bool m_enabled = true;
    bool m_instant = false;
};

struct TravelIdentity {
    QString identity;
    bool isSource = false;

    bool operator==(const TravelIdentity &) const = default;
};

struct RequestTravel {
    RequestTravel() = delete;

    // "words:" and the first non-empty line of the words, trimmed.
    static QString id(const QString &words);
    // "file:" and the path.
    static QString fileID(const QString &path);
    // Under which identity an item takes part in flights: as the source when its page lets items
    // travel and the identity names something; else resting, as "resting " and the identity.
    static TravelIdentity identity(const QString &id, const PageShowing *showing);
};

// Whether content made at `step` shows while the page has reached `making` (none: fully made).
bool madeWhenShown(std::optional<int> making, std::optional<int> step);

// The help text a view shows: the text while its page is shown, else nothing.
QString pageHelp(const QString &text, const PageShowing *showing);

} // namespace orvane::design
