// The photos card: a photos result's title and detail, a note, a grid of the matching photos and the
// actions a host offers for them; and the reveal the first showing of a result plays: a mosaic of the
// result's photos gathers over the card, the others dim while the matches light up one by one with a
// running count, then the matches move into the grid and the card's texts fade in.
#pragma once

#include "OrvaneDesign/Motion/Spring.h"
#include "OrvaneSpec/PersonalData/PhotosFound.h"

#include <QEasingCurve>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::design {

// Columns of equal width: `count` columns with `spacing` between them share the width, none narrower
// than `minimum`. The photos card's grid and the file browser's grid are both built from it.
struct GridColumns {
    int count = 1;
    double spacing = 0;
    double minimum = 10;

    double columnWidth(double width) const;
    // The left edge of a column.
    double x(int column, double width) const { return column * (columnWidth(width) + spacing); }
    bool operator==(const GridColumns &) const = default;
};

// `count` copies of one column description (at least one column).
GridColumns repeatedGridColumns(int count, double spacing, double minimum = 10);

struct PhotoTileWords {
    PhotoTileWords() = delete;

    // Whole minutes, a colon and two-digit seconds ("62:05"); not finite or not positive gives "0:00".
    static QString durationText(double seconds);
    // "Photo" or "Video", then ", " and the long date with the short time when the photo has a date.
    static QString spokenLabel(const PhotosFound::Photo &photo, const QLocale &locale, const QTimeZone &zone);
    // "+" and the count in the locale's grouping.
    static QString moreText(qint64 more, const QLocale &locale);
};

struct PhotosCardWords {
    PhotosCardWords() = delete;

    enum class Stage { gathering, narrowing, settled };

    static int shownLimit(bool compact) { return compact ? 4 : 8; }
    static int lead(bool compact) { return compact ? 4 : 6; }
    static int sceneSize(bool compact) { return compact ? 12 : 18; }
    static qsizetype shownCount(const PhotosFound &found, bool compact);
    // 1 for no photos, else the photos shown up to 4.
    static int columns(qsizetype shown);
    // The cover's count on the last tile shown when more matches than fit: the hidden ones and the one
    // it hides; none for any other tile, and outside the settled stage.
    static std::optional<qint64> more(qsizetype index, qsizetype shown, qsizetype matches, Stage stage);

    struct Button {
        QString id; // "album", "folder", "airDrop", "share"
        QString longLabel;
        QString shortLabel;
        QString symbol;
        QString help;
        bool operator==(const Button &) const = default;
    };
    // The actions row by what the host offers; sending is left out behind a fence, and AirDrop always
    // (this system has none).
    static QList<Button> buttons(bool hasAlbum, bool offersAsk, bool offersSend, bool fenced);
    static QString openLabel(bool hasAlbum, bool compact);
    static QString openHelp(bool hasAlbum);
    // What the agent is asked: the sentence, then the result's name and every match's reference.
    static QString albumRequest(const PhotosFound &found);
    static QString folderRequest(const PhotosFound &found);

    // The title, "|" and the match ids joined by commas.
    static QString revealKey(const PhotosFound &found);
    // The result has others and matches, no album, and its key has not played in this process.
    static bool shouldPlay(const PhotosFound &found);
    // Remembers the key for the rest of the process.
    static void markPlayed(const QString &key);

    struct GridTile {
        PhotosFound::Photo photo;
        bool isMatch = false;
        bool operator==(const GridTile &) const = default;
    };
    // The mosaic's tiles in order: the matches that take part spread among the others.
    static QList<GridTile> sceneTiles(const PhotosFound &found, bool compact);

    struct Mosaic {
        int rows = 1;
        int columns = 1;
        double side = 8;
        QRectF block; // the tiles' frame, centred in the content

        // A tile's rectangle in the content by its position in the list.
        QRectF tile(qsizetype offset) const;
        bool operator==(const Mosaic &) const = default;
    };
    static Mosaic mosaic(qsizetype tiles, double width, double height);
    // "1 match", "3 matches".
    static QString counter(int lit, const QLocale &locale);

    // The card's values for QML: { title, detail, note, ids, shown: [...], columns, buttons, openLabel,
    // openHelp, album, lead, scene: [...] }.
    static QVariantMap card(const PhotosFound &found, bool compact, bool offersAsk, bool offersSend,
                            bool fenced, const QLocale &locale);
};

// Waits for the reveal's timeline; a real one runs on timers, a test's is moved by hand.
class RevealClock {
public:
    virtual ~RevealClock() = default;
    // Calls `then` once the seconds have passed; one wait at a time.
    virtual void wait(double seconds, std::function<void()> then) = 0;
    // Drops the wait in progress without calling it.
    virtual void stop() = 0;
};

// The reveal's state for one card: stage, matches lit and whether the mosaic came in, and the spring
// the last change moves with. Starts when `start()` is called (the card came on screen).
class PhotoReveal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY resultChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY resultChanged)
    // "", "gathering", "narrowing" or "settled": a stage shown fixed, without playing.
    Q_PROPERTY(QString pinned READ pinned WRITE setPinned NOTIFY resultChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY resultChanged)
    Q_PROPERTY(QString stage READ stageName NOTIFY changed)
    Q_PROPERTY(int lit READ lit NOTIFY changed)
    Q_PROPERTY(bool arrived READ arrived NOTIFY changed)
    // The spring the last change moves with, as Qt Quick animates it.
    Q_PROPERTY(int springDuration READ springDuration NOTIFY changed)
    Q_PROPERTY(QEasingCurve springEasing READ springEasing NOTIFY changed)

public:
    using Stage = PhotosCardWords::Stage;

    struct Step {
        enum class Change { arrive, narrow, light, settle };
        double wait = 0; // seconds before the change
        Change change = Change::settle;
        Spring spring;
        bool operator==(const Step &) const = default;
    };
    // The steps after the result was marked played; `lightCount` matches are lit.
    static QList<Step> timeline(int lightCount, bool reduceMotion);

    explicit PhotoReveal(QObject *parent = nullptr);
    ~PhotoReveal() override;

    void setClock(std::unique_ptr<RevealClock> clock);

    QVariant result() const { return m_result; }
    void setResult(const QVariant &result);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    QString pinned() const { return m_pinned; }
    void setPinned(const QString &pinned);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    Stage stage() const { return m_stage; }
    QString stageName() const;
    int lit() const { return m_lit; }
    bool arrived() const { return m_arrived; }
    const Spring &spring() const { return m_spring; }
    int springDuration() const;
    QEasingCurve springEasing() const { return m_spring.easing(); }

    // The card came on screen, or its matches changed: plays the timeline unless settled or pinned.
    Q_INVOKABLE void start();
    // The card went away: whatever is left of the timeline happens at once, so it ends settled.
    Q_INVOKABLE void cancel();

signals:
    void resultChanged();
    void changed();

private:
    void firstState();
    void next();
    void apply(const Step &step);

    QVariant m_result;
    std::optional<PhotosFound> m_found;
    bool m_compact = false;
    QString m_pinned;
    bool m_reduceMotion = false;
    QStringList m_ids;

    Stage m_stage = Stage::settled;
    int m_lit = 0;
    bool m_arrived = true;
    Spring m_spring;

    std::unique_ptr<RevealClock> m_clock;
    QList<Step> m_steps;
    qsizetype m_next = 0;
};

} // namespace orvane::design
