/*
 * Prepares found photos for a card and runs the short reveal that goes from a mixed scene of
 * photos to the matches alone. PhotosCardWords chooses tiles, buttons and texts without keeping
 * state, except for a shared, locked set of results whose reveal has played. PhotoReveal holds the
 * stage: setResult() picks the first state, start() builds a list of timed steps, and next() and
 * apply() work through it one wait at a time. cancel() applies whatever steps are left, so an
 * interrupted reveal ends in the same state as a complete one. Waiting goes through a replaceable
 * RevealClock, by default one built on QTimer.
 */
#include "OrvaneDesign/Reply/PhotosCard.h"

#include "OrvaneCore/Mutex.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Reply/ReplyImages.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QTimer>
#include <QVariantList>

#include <cmath>

namespace orvane::design {
namespace {

using Photo = PhotosFound::Photo;

// The results whose reveal has played in this process; it only grows.
Mutex<QSet<QString>> &playedPhotoResults()
{
    // A local static is created on first use, and the language makes that creation happen once
    // even with several threads. The set itself is reached through withLock().
    static Mutex<QSet<QString>> played;
    return played;
}

QString request(const QString &sentence, const PhotosFound &found)
{
    // The sentence comes first and each reference follows on a line of its own; without references
    // the sentence stands alone.
    return (QStringList { sentence } + found.references()).join(u'\n');
}

QVariantMap photoValue(const Photo &photo, const QLocale &locale)
{
    QString picture;
    if (photo.thumbnail)
        picture = ReplyImages::shared().source(*photo.thumbnail);
    return {
        { QStringLiteral("id"), photo.id },
        { QStringLiteral("picture"), picture },
        { QStringLiteral("video"), photo.isVideo },
        { QStringLiteral("duration"), PhotoTileWords::durationText(photo.duration) },
        { QStringLiteral("label"), PhotoTileWords::spokenLabel(photo, locale, QTimeZone::systemTimeZone()) },
    };
}

// Holds a single pending callback. A second wait() replaces the first, whose callback is then
// never run.
class TimerClock final : public RevealClock {
public:
    void wait(double seconds, std::function<void()> then) override
    {
        m_then = std::move(then);
        m_timer.setSingleShot(true);
        // The timer is reused, so the earlier connection has to go. Otherwise the connections
        // would pile up, and one timeout would call the handler several times.
        QObject::disconnect(&m_timer, nullptr, nullptr, nullptr);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback is moved out before it runs because it usually calls wait() again,
            // which fills m_then anew. Clearing m_then afterwards would throw away that next step.
            std::function<void()> done = std::move(m_then);
            m_then = nullptr;
            if (done)
                done();
        });
        m_timer.start(int(std::lround(seconds * 1000)));
    }
    void stop() override
    {
        m_timer.stop();
        m_then = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_then;
};

} // namespace

// Shares the width among the columns after taking off the gaps between them: 318 with 4 columns
// and a spacing of 6 gives (318 - 18) / 4 = 75. A width that is too small or not finite gives the
// minimum.
double GridColumns::columnWidth(double width) const
{
    const int columns = std::max(count, 1);
    const double each = (width - spacing * (columns - 1)) / columns;
    return std::isfinite(each) ? std::max(each, minimum) : minimum;
}

GridColumns repeatedGridColumns(int count, double spacing, double minimum)
{
    return { std::max(count, 1), spacing, minimum };
}

QString PhotoTileWords::durationText(double seconds)
{
    qint64 whole = 0;
    // NaN, negative and zero durations stay at 0:00. The cap bounds the value before the cast, as
    // converting a double beyond the range of qint64 is undefined.
    if (std::isfinite(seconds) && seconds > 0)
        whole = qint64(std::round(std::min(seconds, 315'360'000'000.0)));
    // Minutes do not roll over into hours: 75.4 seconds reads "1:15" and 3725 seconds reads
    // "62:05".
    return QString::number(whole / 60) + u':' + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString PhotoTileWords::spokenLabel(const Photo &photo, const QLocale &locale, const QTimeZone &zone)
{
    const QString word = photo.isVideo ? QStringLiteral("Video") : QStringLiteral("Photo");
    if (!photo.created)
        return word;
    const WhenWords when(zone, locale);
    return word + QStringLiteral(", ") + when.date(*photo.created) + QStringLiteral(", ")
        + when.time(*photo.created);
}

QString PhotoTileWords::moreText(qint64 more, const QLocale &locale)
{
    return u'+' + OrvaneFormat::count(more, locale);
}

qsizetype PhotosCardWords::shownCount(const PhotosFound &found, bool compact)
{
    return std::min<qsizetype>(found.matches.size(), shownLimit(compact));
}

int PhotosCardWords::columns(qsizetype shown)
{
    // An empty grid still gets one column, so a layout that divides by the count never meets zero.
    return shown <= 0 ? 1 : int(std::min<qsizetype>(shown, 4));
}

std::optional<qint64> PhotosCardWords::more(qsizetype index, qsizetype shown, qsizetype matches, Stage stage)
{
    if (stage != Stage::settled || index != shown - 1 || matches <= shown)
        return std::nullopt;
    // The last tile is hidden under the label, so it counts among the rest. With 20 matches and 9
    // shown, the tile at index 8 says 12: the 11 without a tile and itself.
    return matches - shown + 1;
}

// The list order is the display order. Album and folder are requests put to the assistant, so they
// depend on offersAsk, and an existing album removes the first of them. A fenced card never offers
// Share.
QList<PhotosCardWords::Button> PhotosCardWords::buttons(bool hasAlbum, bool offersAsk, bool offersSend,
                                                        bool fenced)
{
    QList<Button> buttons;
    if (!hasAlbum && offersAsk)
        buttons.append({ QStringLiteral("album"), QStringLiteral("Make an Album"), QStringLiteral("Album"),
                         QStringLiteral("rectangle.stack.badge.plus"),
                         QStringLiteral("Makes an album of these photos in Photos, with Undo") });
    if (offersAsk)
        buttons.append(
            { QStringLiteral("folder"), QStringLiteral("Copy to a New Folder"), QStringLiteral("Folder"),
              QStringLiteral("folder.badge.plus"),
              QStringLiteral("Copies these photos into a new folder on your Desktop, with Undo") });
    if (!fenced && offersSend)
        buttons.append({ QStringLiteral("share"), QStringLiteral("Share"), QStringLiteral("Share"),
                         QStringLiteral("square.and.arrow.up"),
                         QStringLiteral("Opens the share menu with these photos") });
    return buttons;
}

QString PhotosCardWords::openLabel(bool hasAlbum, bool compact)
{
    if (hasAlbum)
        return QStringLiteral("Open Album");
    return compact ? QStringLiteral("Photos") : QStringLiteral("Open in Photos");
}

QString PhotosCardWords::openHelp(bool hasAlbum)
{
    return hasAlbum ? QStringLiteral("Shows the album in Photos")
                    : QStringLiteral("Shows the first of these photos in Photos");
}

QString PhotosCardWords::albumRequest(const PhotosFound &found)
{
    return request(QStringLiteral("make an album of them"), found);
}

QString PhotosCardWords::folderRequest(const PhotosFound &found)
{
    return request(QStringLiteral("copy them to a new folder"), found);
}

// Title and ids, in order, identify a result. The same photos under another title or in another
// order count as new, and their reveal can play again.
QString PhotosCardWords::revealKey(const PhotosFound &found)
{
    QStringList ids;
    for (const Photo &photo : found.matches)
        ids.append(photo.id);
    return found.title + u'|' + ids.join(u',');
}

// A reveal needs other photos to narrow down from and matches to light up, and it is skipped for
// an album. Asking does not mark the result as played, so the question can be repeated until
// start() runs.
bool PhotosCardWords::shouldPlay(const PhotosFound &found)
{
    if (found.others.isEmpty() || found.matches.isEmpty() || found.album)
        return false;
    const QString key = revealKey(found);
    return !playedPhotoResults().withLock([&](const QSet<QString> &played) { return played.contains(key); });
}

void PhotosCardWords::markPlayed(const QString &key)
{
    playedPhotoResults().withLock([&](QSet<QString> &played) { played.insert(key); });
}

QList<PhotosCardWords::GridTile> PhotosCardWords::sceneTiles(const PhotosFound &found, bool compact)
{
    QList<GridTile> matches;
    for (const Photo &photo : found.matches.mid(0, lead(compact)))
        matches.append({ photo, true });
    QList<GridTile> tiles;
    // The others fill what the matches leave of the scene; the lower bound of 0 matters because a
    // negative length makes mid() return the whole list.
    for (const Photo &photo :
         found.others.mid(0, std::max<qsizetype>(sceneSize(compact) - matches.size(), 0)))
        tiles.append({ photo, false });
    if (matches.isEmpty())
        return tiles;
    // Each match gets a stretch of this many places to itself, which spreads the matches over the
    // scene.
    const qsizetype stride = std::max<qsizetype>(1, (tiles.size() + matches.size()) / matches.size());
    for (qsizetype g = 0; g < matches.size(); ++g) {
        // The shift inside a stretch varies with g, so the matches do not line up, yet it is plain
        // arithmetic and gives the same scene each time. With 3 matches and 21 others the stride
        // is 8 and the places are 1, 8 and 23. They rise with g, so a later insertion never moves
        // an earlier match.
        const qsizetype at = g * stride + (7 * g + 1) % stride;
        if (at > tiles.size())
            tiles.append(matches.at(g));
        else
            tiles.insert(at, matches.at(g));
    }
    return tiles;
}

QRectF PhotosCardWords::Mosaic::tile(qsizetype offset) const
{
    // Tiles fill the block row by row. The 6 is the gap and must stay equal to the one in
    // mosaic(), or the tiles would not fit the block.
    const qsizetype row = offset / columns;
    const qsizetype column = offset % columns;
    return { block.x() + column * (side + 6), block.y() + row * (side + 6), side, side };
}

PhotosCardWords::Mosaic PhotosCardWords::mosaic(qsizetype tiles, double width, double height)
{
    Mosaic mosaic;
    mosaic.rows = tiles < 6 ? 1 : tiles < 13 ? 2 : 3;
    // The division rounds up so that the last tiles have a place: 13 tiles in 3 rows need 5
    // columns. No tiles still give one column.
    mosaic.columns = int(std::max<qsizetype>(1, (tiles + mosaic.rows - 1) / mosaic.rows));
    const double across = (width - 6.0 * (mosaic.columns - 1)) / mosaic.columns;
    const double down = (height - 6.0 * (mosaic.rows - 1)) / mosaic.rows;
    const double side = std::min(across, down);
    // Below a side of 8 the block is allowed to outgrow its area. The origin then turns negative,
    // which keeps it centred.
    mosaic.side = std::isfinite(side) ? std::max(8.0, side) : 8.0;
    const double blockWidth = mosaic.columns * mosaic.side + 6.0 * (mosaic.columns - 1);
    const double blockHeight = mosaic.rows * mosaic.side + 6.0 * (mosaic.rows - 1);
    mosaic.block = QRectF((width - blockWidth) / 2, (height - blockHeight) / 2, blockWidth, blockHeight);
    return mosaic;
}

QString PhotosCardWords::counter(int lit, const QLocale &locale)
{
    return OrvaneFormat::count(lit, QStringLiteral("match"), QStringLiteral("matches"), locale);
}

QVariantMap PhotosCardWords::card(const PhotosFound &found, bool compact, bool offersAsk, bool offersSend,
                                  bool fenced, const QLocale &locale)
{
    // The ids cover all matches, not just those that get a tile.
    QStringList ids;
    for (const Photo &photo : found.matches)
        ids.append(photo.id);
    const qsizetype shown = shownCount(found, compact);
    QVariantList tiles;
    for (qsizetype i = 0; i < shown; ++i) {
        QVariantMap tile = photoValue(found.matches.at(i), locale);
        // The tiles describe the final grid, so the count is worked out for the settled stage
        // whatever the reveal is doing.
        const std::optional<qint64> cover = more(i, shown, found.matches.size(), Stage::settled);
        tile.insert(QStringLiteral("more"), cover ? PhotoTileWords::moreText(*cover, locale) : QString());
        tiles.append(tile);
    }
    QVariantList scene;
    for (const GridTile &tile : sceneTiles(found, compact)) {
        QVariantMap value = photoValue(tile.photo, locale);
        value.insert(QStringLiteral("match"), tile.isMatch);
        scene.append(value);
    }
    QVariantList shownButtons;
    for (const Button &button : buttons(found.album.has_value(), offersAsk, offersSend, fenced))
        shownButtons.append(QVariantMap { { QStringLiteral("id"), button.id },
                                          { QStringLiteral("longLabel"), button.longLabel },
                                          { QStringLiteral("shortLabel"), button.shortLabel },
                                          { QStringLiteral("symbol"), button.symbol },
                                          { QStringLiteral("help"), button.help } });
    return {
        { QStringLiteral("title"), found.title },
        { QStringLiteral("detail"), found.detail },
        { QStringLiteral("note"), found.note.value_or(QString()) },
        { QStringLiteral("ids"), ids },
        { QStringLiteral("album"), found.album ? found.album->id : QString() },
        { QStringLiteral("shown"), tiles },
        { QStringLiteral("columns"), columns(shown) },
        { QStringLiteral("buttons"), shownButtons },
        { QStringLiteral("openLabel"), openLabel(found.album.has_value(), compact) },
        { QStringLiteral("openHelp"), openHelp(found.album.has_value()) },
        { QStringLiteral("albumRequest"), albumRequest(found) },
        { QStringLiteral("folderRequest"), folderRequest(found) },
        { QStringLiteral("lead"), lead(compact) },
        { QStringLiteral("scene"), scene },
    };
}

// Each wait counts from the step before, not from the start. With 6 lights the reveal lasts 0.06 +
// 0.65 + 6 × 0.17 + 0.42 = 2.15 seconds. Reduced motion leaves a single step without a wait.
QList<PhotoReveal::Step> PhotoReveal::timeline(int lightCount, bool reduceMotion)
{
    using C = Step::Change;
    if (reduceMotion)
        return { { 0, C::settle, Motion::reduced } };
    QList<Step> steps { { 0.06, C::arrive, Motion::arrival }, { 0.65, C::narrow, Motion::state } };
    for (int i = 0; i < lightCount; ++i)
        steps.append({ 0.17, C::light, { 0.4, 0.58 } });
    steps.append({ 0.42, C::settle, { 0.55, 0.78 } });
    return steps;
}

PhotoReveal::PhotoReveal(QObject *parent)
    : QObject(parent)
    , m_clock(std::make_unique<TimerClock>())
{
}

PhotoReveal::~PhotoReveal() = default;

void PhotoReveal::setClock(std::unique_ptr<RevealClock> clock)
{
    // A wait pending on the old clock is dropped and not carried over, so the clock should be in
    // place before start(). With a null clock, next() runs the steps at once.
    if (m_clock)
        m_clock->stop();
    m_clock = std::move(clock);
}

void PhotoReveal::setResult(const QVariant &result)
{
    m_result = result;
    const RichResult *rich = resultIn(result);
    const RichResult::Photos *photos = rich ? rich->as<RichResult::Photos>() : nullptr;
    m_found = photos ? std::optional<PhotosFound>(photos->found) : std::nullopt;
    QStringList ids;
    if (m_found)
        for (const PhotosFound::Photo &photo : m_found->matches)
            ids.append(photo.id);
    // New match ids while the reveal runs restart its task: the old one, cancelled, ends settled.
    if (ids != m_ids && !m_steps.isEmpty())
        cancel();
    m_ids = ids;
    // Comes after cancel() and the new ids. It leaves the state alone once a timeline exists,
    // because m_steps is kept even after its last step.
    firstState();
    emit resultChanged();
}

void PhotoReveal::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    firstState();
    emit resultChanged();
}

void PhotoReveal::setPinned(const QString &pinned)
{
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    firstState();
    emit resultChanged();
}

void PhotoReveal::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    // The first state does not depend on this setting; start() reads it when it builds the
    // timeline, so a later change does not alter a running reveal.
    emit resultChanged();
}

int PhotoReveal::springDuration() const
{
    // The spring is that of the step applied last, in whole milliseconds.
    return int(std::lround(m_spring.settleSeconds() * 1000));
}

QString PhotoReveal::stageName() const
{
    switch (m_stage) {
    case Stage::gathering:
        return QStringLiteral("gathering");
    case Stage::narrowing:
        return QStringLiteral("narrowing");
    case Stage::settled:
        break;
    }
    return QStringLiteral("settled");
}

void PhotoReveal::firstState()
{
    // The state is taken until the timeline starts; a pinned stage always shows.
    if (m_pinned.isEmpty() && !m_steps.isEmpty())
        return;
    if (!m_pinned.isEmpty()) {
        // Any other non-empty name counts as settled.
        m_stage = m_pinned == u"gathering" ? Stage::gathering
            : m_pinned == u"narrowing"     ? Stage::narrowing
                                           : Stage::settled;
        // A pinned narrowing stage shows its lights already on, at most 6: 9 matches light 6, and
        // 3 light 3.
        const int matches = m_found ? int(std::min<qsizetype>(m_found->matches.size(), 6)) : 0;
        m_lit = m_stage == Stage::narrowing ? matches : 0;
        m_arrived = true;
    } else if (m_found && PhotosCardWords::shouldPlay(*m_found)) {
        m_stage = Stage::gathering;
        m_lit = 0;
        // The scene waits here, not yet arrived, until start() applies the first step.
        m_arrived = false;
    } else {
        m_stage = Stage::settled;
        m_lit = 0;
        m_arrived = true;
    }
    emit changed();
}

void PhotoReveal::start()
{
    // A second call does nothing, since m_steps is no longer empty.
    if (!m_pinned.isEmpty() || m_stage == Stage::settled || !m_found || !m_steps.isEmpty())
        return;
    // Marked at the start and not at the end, so another card with the same result settles at
    // once, even while this one is still running.
    PhotosCardWords::markPlayed(PhotosCardWords::revealKey(*m_found));
    // The same limit as for the matches in sceneTiles(), so each of them gets one light step.
    const int light = int(std::min<qsizetype>(PhotosCardWords::lead(m_compact), m_found->matches.size()));
    m_steps = timeline(light, m_reduceMotion);
    m_next = 0;
    next();
}

void PhotoReveal::cancel()
{
    // The clock stops first; a callback still pending could otherwise fire after the loop and ask
    // for a step beyond the end of the list.
    if (m_clock)
        m_clock->stop();
    while (m_next < m_steps.size())
        apply(m_steps.at(m_next++));
}

void PhotoReveal::next()
{
    if (m_next >= m_steps.size())
        return;
    const Step &step = m_steps.at(m_next);
    // A step without a wait is applied within the call, so under reduced motion start() returns
    // with the reveal settled.
    if (step.wait <= 0 || !m_clock) {
        apply(m_steps.at(m_next++));
        next();
        return;
    }
    // The step is looked up when the callback fires. The captured pointer stays valid because this
    // object owns the clock.
    m_clock->wait(step.wait, [this] {
        apply(m_steps.at(m_next++));
        next();
    });
}

void PhotoReveal::apply(const Step &step)
{
    // Set before changed() is emitted, so a view that reads springDuration() in response gets the
    // spring of this very change.
    m_spring = step.spring;
    switch (step.change) {
    case Step::Change::arrive:
        m_arrived = true;
        break;
    case Step::Change::narrow:
        m_stage = Stage::narrowing;
        break;
    case Step::Change::light:
        ++m_lit;
        break;
    case Step::Change::settle:
        m_stage = Stage::settled;
        break;
    }
    emit changed();
}

} // namespace orvane::design
