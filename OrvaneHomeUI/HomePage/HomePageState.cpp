/*
 * Turns the model's readings into values that QML can bind to, and passes the page's actions on to
 * signals, callbacks and the command hub. A model signal, a new application name or the timer
 * calls `refresh`, which empties the cached lists and hands the change to `m_pace`; that calls
 * `tell`, which compares each section with what it last heard and signals the ones that differ.
 * The getters share the cache through `kept`, so a list is built on first demand and reused until
 * the next `refresh` or a change of `locale`. Everything here also answers without a model, with
 * empty or placeholder values.
 */
#include "OrvaneHomeUI/HomePage/HomePageState.h"

#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeWords.h"

#include <QTimeZone>

namespace orvane::homeui {

using design::OrvaneFormat;

namespace {

QVariantList homePageFileValues(const QList<FileItem> &files, const QLocale &locale)
{
    QVariantList values;
    for (const FileItem &file : files)
        values.append(design::fileViewValues(file, locale));
    return values;
}

// A card as the clean-up card view draws it.
QVariantMap homePageCardValues(const CleanUpCard &card, const QLocale &locale)
{
    // Figures go over as doubles, the number type of QML's JavaScript, which is exact for whole
    // numbers up to 2^53. Negative bytes become 0, and an absent note becomes an empty string.
    return { { QStringLiteral("list"), toString(card.list) },
             { QStringLiteral("count"), double(card.count) },
             { QStringLiteral("bytes"), double(std::max<qint64>(card.bytes, 0)) },
             { QStringLiteral("samples"), homePageFileValues(card.samples, locale) },
             { QStringLiteral("detail"), card.detail },
             { QStringLiteral("isPartial"), card.isPartial },
             { QStringLiteral("figureNote"), card.figureNote.value_or(QString()) } };
}

} // namespace

HomePageState::HomePageState(QObject *parent)
    : QObject(parent)
    , m_pace([this] { tell(); })
{
    // The status line's "just now" turns into words as time passes.
    m_timeline.setInterval(30000);
    connect(&m_timeline, &QTimer::timeout, this, &HomePageState::refresh);
    m_timeline.start();
    // The cards' view has its placeholders before any model is set, as the list has.
    m_libraryCardRows.setRows(libraryCards());
}

HomePageState::~HomePageState()
{
    // Withdraws this page's report from the hub, which may outlive the page.
    stopReporting();
}

void HomePageState::setModel(HomeModel *model)
{
    if (m_model == model)
        return;
    // Cuts the old model's connections to this object and leaves the timer's in place.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // Emptied before `modelChanged` goes out, so a handler that reads a list then gets the new
    // model's and not the old one's.
    m_lists = Lists {};
    // The pace is set before the `refresh` below, so the new model's first change already follows
    // it; without a model it is 0.
    m_pace.setPace(model ? model->options().pace : std::chrono::milliseconds(0));
    if (model) {
        // A model that goes leaves no list of its own behind.
        connect(model, &QObject::destroyed, this, [this] { m_lists = Lists {}; });
        for (auto signal :
             { &HomeModel::summaryChanged, &HomeModel::cleanUpChanged, &HomeModel::cleanUpOrderChanged,
               &HomeModel::rebuildableChanged, &HomeModel::storageReadChanged, &HomeModel::freeableChanged,
               &HomeModel::sourcesChanged, &HomeModel::recentsChanged, &HomeModel::isReadingChanged })
            connect(model, signal, this, &HomePageState::refresh);
    }
    emit modelChanged();
    refresh();
}

void HomePageState::setAppName(const QString &name)
{
    if (m_appName == name)
        return;
    m_appName = name;
    emit appNameChanged();
    refresh();
}

void HomePageState::refresh()
{
    // Emptied at once, so that what C++ reads is the model's picture even while the views wait.
    m_lists = Lists {};
    // The reading state goes along because changes are held to the pace only while the model
    // reads. With no model it is false.
    m_pace.changed(m_model && m_model->isReading());
}

void HomePageState::tell()
{
    // Empty on the first run, in which case every section is told.
    const std::optional<Told> before = std::move(m_told);
    // A list equal to the one told (a reading that found what the last one did) stays that one.
    const auto keep = [&](std::optional<QVariantList> Lists::*list,
                          QVariantList (HomePageState::*make)() const, QVariantList Told::*group) {
        const QVariantList &fresh = kept(list, make);
        if (before && !((*before).*group).isEmpty()) {
            // The list is taken from the end of its group, so each group in `Told` must keep its
            // list as the last value. A value added after it in `cleanUp`, `sources` or `recents`
            // would be compared in its place.
            const QVariantList told = ((*before).*group).constLast().toList();
            // Puts the earlier list back into the cache as well, so that the getters hand out the
            // same one the section was told.
            if (told == fresh)
                m_lists.*list = told;
        }
        return QVariant(*(m_lists.*list));
    };
    Told current;
    current.head = { greeting(), statusLine(), waitingForSummary(), note() };
    current.libraryCards
        = { keep(&Lists::libraryCards, &HomePageState::makeLibraryCards, &Told::libraryCards) };
    // `nothingToClean` may already have built the cells through the cache; `keep` then reuses them
    // and doesn't make them twice.
    current.cleanUp = { cleanUpDetail(), cleanUpReady(), nothingToClean(),
                        keep(&Lists::cleanUpCells, &HomePageState::makeCleanUpCells, &Told::cleanUp) };
    current.sources = { sourcesShown(), sourcesDetail(), sourcesSeeAll(),
                        keep(&Lists::sources, &HomePageState::makeSources, &Told::sources) };
    current.recents = { recentsShown(), keep(&Lists::recents, &HomePageState::makeRecents, &Told::recents) };
    // Stored before anything is emitted, so a `tell` started from a handler compares with this
    // picture and not the earlier one.
    m_told = current;
    // The rows' lists, taken before any section is told: what a view does when told may empty the lists.
    const QVariantList libraryRows = *m_lists.libraryCards, cleanUpRows = *m_lists.cleanUpCells,
                       sourceRows = *m_lists.sources;
    bool anyTold = false;
    const auto tellIfChanged = [&](QVariantList Told::*group, void (HomePageState::*signal)()) {
        // The whole group is compared, so one differing value tells every property that shares the
        // signal. If only the recents changed, for example, the head, the library cards, the
        // clean-up and the sources stay silent.
        if (before && (*before).*group == current.*group)
            return;
        anyTold = true;
        emit(this->*signal)();
    };
    tellIfChanged(&Told::head, &HomePageState::headChanged);
    // Rows of the same kind or id keep their cards; only the figures that differ are told to them.
    m_libraryCardRows.setRows(libraryRows);
    // Sent after the rows are set, so a handler finds the rows and the list property in step. The
    // clean-up and the sources below keep the same order.
    tellIfChanged(&Told::libraryCards, &HomePageState::libraryCardsChanged);
    m_cleanUpCellRows.setRows(cleanUpRows);
    tellIfChanged(&Told::cleanUp, &HomePageState::cleanUpChanged);
    m_sourceRows.setRows(sourceRows);
    tellIfChanged(&Told::sources, &HomePageState::sourcesChanged);
    tellIfChanged(&Told::recents, &HomePageState::recentsChanged);
    // Comes after the section signals, once for the whole run, and not at all when no section
    // differed.
    if (anyTold)
        emit changed();
}

const QVariantList &HomePageState::kept(std::optional<QVariantList> Lists::*list,
                                        QVariantList (HomePageState::*make)() const) const
{
    // The lists hold text already formatted for a locale, so a different `locale` throws all of
    // them away together. This also covers the first read after `refresh`, which leaves a default
    // locale behind.
    if (m_lists.locale != locale)
        m_lists = Lists { locale };
    std::optional<QVariantList> &value = m_lists.*list;
    if (!value)
        value = (this->*make)();
    // The reference points into the cache and holds only until the lists are next emptied; the
    // public getters return copies.
    return *value;
}

QString HomePageState::greeting() const
{
    // The hour is taken in local time, whatever zone `now` gives: 10:30 UTC on a machine two hours
    // ahead gives 12, hence "Good afternoon".
    return HomeWords::greeting(now().toLocalTime().time().hour());
}

QString HomePageState::statusLine() const
{
    if (!m_model)
        return HomeWords::statusLine(std::nullopt, false, now(), locale);
    return HomeWords::statusLine(m_model->summary(), m_model->isReading(), now(), locale);
}

bool HomePageState::waitingForSummary() const
{
    return !m_model || !m_model->summary();
}

QString HomePageState::note() const
{
    if (!m_model || !m_model->summary())
        return QString();
    return m_model->summary()->note.value_or(QString());
}

QVariantList HomePageState::libraryCards() const
{
    return kept(&Lists::libraryCards, &HomePageState::makeLibraryCards);
}

QVariantList HomePageState::makeLibraryCards() const
{
    const std::optional<LibrarySummary> summary = m_model ? m_model->summary() : std::nullopt;
    QVariantList cards;
    // One card per kind, in the table's order, even without a model, so the rows keep their keys
    // and the later figures land in cards that already exist.
    for (const LibraryKind kind : enumTable<LibraryKind>().values()) {
        const std::optional<CategorySummary> category = m_model ? m_model->kindCategory(kind) : std::nullopt;
        const qint64 bytes = category ? category->bytes : 0;
        // Stays an invalid value when there is no summary or its total is 0, which avoids dividing
        // by zero. Otherwise it is a fraction: 25 bytes of 100 give 0.25.
        QVariant share;
        if (summary && summary->totalBytes != 0)
            share = double(bytes) / double(summary->totalBytes);
        cards.append(QVariantMap {
            { QStringLiteral("kind"), toString(kind) },
            { QStringLiteral("count"), double(category ? category->count : 0) },
            { QStringLiteral("bytes"), double(std::max<qint64>(bytes, 0)) },
            { QStringLiteral("share"), share },
            { QStringLiteral("samples"),
              category ? homePageFileValues(category->samples, locale) : QVariantList {} },
            { QStringLiteral("placeholder"), !summary.has_value() },
        });
    }
    return cards;
}

QString HomePageState::cleanUpDetail() const
{
    if (!m_model)
        return QString();
    // No total, or a total of 0, leaves the detail line empty.
    return HomeWords::freeingSentence(m_model->freeableTotal(), m_appName, locale).value_or(QString());
}

bool HomePageState::cleanUpReady() const
{
    // Both readings must be in: the clean-up cards and the storage part. The storage part is asked
    // for in `pageShown`.
    return m_model && m_model->cleanUp() && m_model->storageRead();
}

bool HomePageState::nothingToClean() const
{
    // Empty cells alone don't count, since there are also none without a model; the section must
    // have been read first.
    return cleanUpReady() && cleanUpCells().isEmpty();
}

QVariantList HomePageState::cleanUpCells() const
{
    return kept(&Lists::cleanUpCells, &HomePageState::makeCleanUpCells);
}

QVariantList HomePageState::makeCleanUpCells() const
{
    if (!m_model)
        return {};
    const auto tiles
        = HomeWords::cleanUpTiles(m_model->cleanUp(), m_model->rebuildable(), m_model->cleanUpOrder());
    QVariantList cells;
    // While the section isn't ready the places can include placeholders, so each one is told apart
    // by its type, and its `cell` value names the kind to draw.
    for (const CleanUpPlace &place : HomeWords::cleanUpPlaces(tiles, cleanUpReady())) {
        QVariantMap cell { { QStringLiteral("id"), place.id() } };
        if (const auto *card = std::get_if<CleanUpCard>(&place.cell)) {
            cell.insert({ { QStringLiteral("cell"), QStringLiteral("list") },
                          { QStringLiteral("card"), homePageCardValues(*card, locale) } });
        } else if (const auto *space = std::get_if<RebuildableSpace>(&place.cell)) {
            // The figure and its unit are split here so the view can draw them apart.
            const design::ByteParts parts = OrvaneFormat::byteParts(space->readyBytes(), locale);
            cell.insert(
                { { QStringLiteral("cell"), QStringLiteral("rebuildable") },
                  { QStringLiteral("figure"), parts.figure },
                  { QStringLiteral("unit"), parts.unit },
                  { QStringLiteral("names"), space->namesLine() },
                  { QStringLiteral("help"), HomeWords::rebuildableHelp(*space, m_appName) },
                  { QStringLiteral("sentence"), HomeRequest::freeSpace(space->cleaningEnabled).sentence } });
        } else {
            // A placeholder carries a full card with zero figures, so a view reading `card` finds
            // the same keys as in a list's cell. The list named here is only a filler, and the
            // cell's id comes from the place.
            CleanUpCard madeUp;
            madeUp.list = SmartList::forgottenDownloads;
            madeUp.detail = QStringLiteral("Looking");
            cell.insert({ { QStringLiteral("cell"), QStringLiteral("placeholder") },
                          { QStringLiteral("card"), homePageCardValues(madeUp, locale) } });
        }
        cells.append(cell);
    }
    return cells;
}

bool HomePageState::sourcesShown() const
{
    // `cleanUpReady` is false without a model, so the model can be used after it without a check
    // of its own. The order of the conditions matters for that.
    return cleanUpReady() && m_model->sources() && !m_model->sources()->isEmpty();
}

QString HomePageState::sourcesDetail() const
{
    if (!m_model || !m_model->sources())
        return QString();
    return HomeWords::sourcesDetail(*m_model->sources(), locale);
}

bool HomePageState::sourcesSeeAll() const
{
    // Matches the four groups `makeSources` keeps: with five sources, four are listed and this is
    // true; with four it is false.
    return m_model && m_model->sources() && m_model->sources()->size() > 4;
}

QVariantList HomePageState::sources() const
{
    return kept(&Lists::sources, &HomePageState::makeSources);
}

QVariantList HomePageState::makeSources() const
{
    QVariantList groups;
    if (!m_model || !m_model->sources())
        return groups;
    // `mid` stops at the end of a shorter list, so fewer than four groups need no special case.
    for (const SourceGroup &group : m_model->sources()->mid(0, 4)) {
        groups.append(
            QVariantMap { { QStringLiteral("key"), group.key },
                          { QStringLiteral("name"), group.name },
                          { QStringLiteral("count"), double(group.count) },
                          { QStringLiteral("bytes"), double(std::max<qint64>(group.bytes, 0)) },
                          { QStringLiteral("samples"), homePageFileValues(group.samples, locale) } });
    }
    return groups;
}

bool HomePageState::recentsShown() const
{
    // Waits for the clean-up and the sources to be read, so the strip doesn't appear ahead of
    // them. An empty list of sources is enough; only an absent one holds it back.
    return cleanUpReady() && m_model->sources() && m_model->recents() && !m_model->recents()->isEmpty();
}

QVariantList HomePageState::recents() const
{
    return kept(&Lists::recents, &HomePageState::makeRecents);
}

QVariantList HomePageState::makeRecents() const
{
    if (!m_model || !m_model->recents())
        return {};
    return homePageFileValues(*m_model->recents(), locale);
}

void HomePageState::pageShown()
{
    // Asks only once, so showing the page again doesn't repeat the request to a model that already
    // has it.
    if (m_model && !m_model->storageWanted())
        m_model->setStorageWanted(true);
}

bool HomePageState::submitAsk(const QString &text)
{
    const QString sentence = text.trimmed();
    if (sentence.isEmpty())
        return false;
    const HomeRequest request = HomeRequest::asked(sentence, {});
    // The signal goes out with or without a hub, and the result is true in both cases: it says
    // that there was text to send, not that a hub took it.
    emit asked(request.sentence);
    if (m_commands)
        m_commands->ask(request);
    return true;
}

void HomePageState::askFreeSpace()
{
    // The request depends on whether cleaning is enabled, which is known only from the rebuildable
    // space, so nothing is sent before that is read.
    if (!m_model || !m_model->rebuildable())
        return;
    const HomeRequest request = HomeRequest::freeSpace(m_model->rebuildable()->cleaningEnabled);
    emit asked(request.sentence);
    if (m_commands)
        m_commands->ask(request);
}

void HomePageState::go(const HomeDestination &destination)
{
    // Signal first, then the callback; every `goTo` method and a recent folder pass through here,
    // so both hear of each destination.
    emit wentTo(destination);
    if (onGo)
        onGo(destination);
}

void HomePageState::goToKind(const QString &kind)
{
    // A name that matches no kind is dropped without a signal. `goToList` treats list names the
    // same way.
    if (const auto known = fromString<LibraryKind>(kind))
        go(HomeDestination::kind(*known));
}

void HomePageState::goToList(const QString &list)
{
    if (const auto known = fromString<SmartList>(list))
        go(HomeDestination::list(*known));
}

void HomePageState::goToSources()
{
    go(HomeDestination::sources());
}

void HomePageState::goToSource(const QString &key, const QString &name)
{
    go(HomeDestination::source(key, name));
}

void HomePageState::openRecent(int index)
{
    // The index comes from QML and the recents may have shrunk since the strip was drawn, so it is
    // checked against the present list.
    if (!m_model || !m_model->recents() || index < 0 || index >= m_model->recents()->size())
        return;
    // A copy, because the handlers called below may change the model and its list.
    const FileItem file = m_model->recents()->at(index);
    if (isPlainFolder(file))
        go(HomeDestination::folder(file.path));
    else if (opener)
        opener(file);
}

int HomePageState::recentsFitting(double width) const
{
    return HomeWords::recentsFitting(width);
}

HomeCommands *HomePageState::commands() const
{
    return m_commands;
}

void HomePageState::setCommands(HomeCommands *commands)
{
    if (m_commands == commands)
        return;
    // Must come before the swap: `stopReporting` speaks to the current `m_commands`, so afterwards
    // the old hub would keep this page's report.
    stopReporting();
    m_commands = commands;
    emit commandsChanged();
}

void HomePageState::reportChoice(const QStringList &chosenPaths, int shown)
{
    if (!m_commands || !m_model || !m_model->recents())
        return;
    // A negative length makes `mid` return the whole list, so a negative `shown` is raised to 0
    // and lists nothing.
    const QList<FileItem> listed = m_model->recents()->mid(0, std::max(shown, 0));
    QList<FileItem> chosen;
    // Going through the listed files keeps the shown order and drops paths outside it: with
    // `shown` 3, a chosen path that stands fifth isn't reported.
    for (const FileItem &file : listed) {
        if (chosenPaths.contains(file.path))
            chosen.append(file);
    }
    // An empty choice is reported too, so the hub hears when the last file is unpicked.
    // `m_reporter` is this page's own id, the one `stopReporting` gives to withdraw.
    m_commands->report(m_reporter, chosen, listed);
}

void HomePageState::stopReporting()
{
    if (m_commands)
        m_commands->stopReporting(m_reporter);
}

} // namespace orvane::homeui
