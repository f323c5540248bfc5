/*
 * Turns the storage model's values into the properties and list models the page binds to. A change
 * of the model's overview or holding folder runs the presenter again and rewrites all of them,
 * while a change of its scanning flag is only passed on. Showing the page starts a minute loop
 * that rewrites the heading line alone; hiding or destroying the page cancels it through a shared
 * flag. The model is held weakly, so each use of it checks that it is still there.
 */
#include "OrvaneMachineUI/StoragePage/StoragePageState.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/StoragePage/StorageModel.h"
#include "OrvaneMachineUI/StoragePage/StoragePresenter.h"
#include "OrvaneSpec/Concurrency/Clock.h"

#include <utility>

namespace orvane::machineui {

namespace {

// An absent text becomes an empty string rather than an invalid variant, so these entries hold a
// string either way.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QString());
}

QVariantMap rowMap(const StorageRow &row)
{
    return { { "id", row.category.id },
             { "title", row.category.title },
             { "explanation", row.category.explanation },
             { "folder", optionalText(row.category.folder) },
             { "canGo", optionalText(row.canGo) },
             { "size", row.size },
             { "freeLabel", optionalText(row.freeLabel) },
             { "freeRequest", optionalText(row.freeRequest) } };
}

} // namespace

StoragePageState::StoragePageState(StorageModel &model, QString appName, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_appName(std::move(appName))
    , m_clock(clock)
{
    connect(&model, &StorageModel::overviewChanged, this, &StoragePageState::update);
    connect(&model, &StorageModel::recentlyDeletedChanged, this, &StoragePageState::update);
    // Scanning is read straight from the model, so nothing has to be rebuilt here, only announced.
    connect(&model, &StorageModel::isScanningChanged, this, &StoragePageState::changed);
    update();
}

StoragePageState::~StoragePageState()
{
    // The minute loop may still be asleep; cancelling its flag lets it end.
    disappear();
}

bool StoragePageState::isScanning() const
{
    return m_model && m_model->isScanning();
}

void StoragePageState::appear()
{
    if (m_model && !m_model->overview())
        m_model->startLoad();
    tellHeading();
    // A second call without a disappear in between finds the flag present and starts no second
    // loop.
    if (!m_shown) {
        m_shown = CancellationFlag();
        static_cast<void>(followMinutes(*m_shown)); // runs until the page goes
    }
}

void StoragePageState::disappear()
{
    // The member is emptied before the cancel, so the page already counts as hidden if cancelling
    // wakes the loop at once.
    if (m_shown)
        std::exchange(m_shown, std::nullopt)->cancel();
}

void StoragePageState::tellHeading()
{
    if (!m_model)
        return;
    const QString line = storageHeadingLine(m_model->overview(), m_clock.wallNow(), QLocale());
    // All the page's plain properties share one signal, so an unchanged line is not announced and
    // their bindings are not evaluated again for nothing.
    if (line == m_headingLine)
        return;
    m_headingLine = line;
    emit changed();
}

QCoro::Task<> StoragePageState::followMinutes(CancellationFlag shown)
{
    QPointer<StoragePageState> self(this);
    Clock &clock = m_clock;
    while (true) {
        const bool slept = co_await clock.sleep(headingRefresh, shown);
        // The loop ends when the sleep reports that it was cut short, when the state was destroyed
        // meanwhile, or when the page was hidden just as the sleep ran out.
        if (!slept || !self || shown.isCancelled())
            co_return;
        self->tellHeading();
    }
}

void StoragePageState::scanAgain()
{
    if (m_model)
        m_model->startScan(false);
}

void StoragePageState::scanEverything()
{
    if (m_model)
        m_model->startScan(true);
}

void StoragePageState::update()
{
    // With the model gone, the last values stay on show.
    if (!m_model)
        return;
    // The false is the presenter's asksOrvane, which selects the cleaning note that names the
    // application.
    const StoragePageView view
        = presentStoragePage({ m_model->overview(), m_model->recentlyDeleted(), m_model->cleaningEnabled(),
                               false, m_appName, m_clock.wallNow(), QLocale() });
    m_measuring = view.measuring;
    m_headingLine = view.headingLine;
    m_cleaningNote = view.cleaningNote.value_or(QString());
    m_held = view.held ? QVariantMap { { "title", view.held->title },
                                       { "detail", view.held->detail },
                                       { "line", view.held->line } }
                       : QVariantMap();
    QVariantList sections;
    for (const StorageSection &section : view.sections) {
        QVariantList rows;
        for (const StorageRow &row : section.rows)
            rows.append(rowMap(row));
        sections.append(QVariantMap { { "id", toString(section.safety) },
                                      { "title", section.title },
                                      { "explanation", section.explanation },
                                      { "total", design::OrvaneFormat::bytes(section.total, QLocale()) },
                                      { "freeLabel", optionalText(section.freeLabel) },
                                      { "freeRequest", optionalText(section.freeRequest) },
                                      { "rows", rows } });
    }
    m_sections.setRows(std::move(sections));
    QVariantList legend;
    for (const design::SharePart &part : view.legend)
        legend.append(QVariantMap { { "id", part.id }, { "title", part.title }, { "size", part.size } });
    m_legend.setRows(std::move(legend));
    // The new shares go in before the places are read, so the places belong to this view. The map
    // is walked in key order, so the rows come sorted by id, not from left to right; x alone tells
    // where a segment lies.
    m_glide.apply(design::ShareBar::shares(view.barParts, view.barTotal));
    QVariantList barPlaces;
    const QMap<QString, design::SharePlace> places = m_glide.place(1.0);
    for (auto it = places.begin(); it != places.end(); ++it)
        barPlaces.append(QVariantMap { { "id", it.key() }, { "x", it->x }, { "width", it->width } });
    m_barPlaces.setRows(std::move(barPlaces));
    m_barReadOut = design::ShareBar::readOut(view.barParts);
    m_outOfSight = view.outOfSight
        ? QVariantMap { { "title", view.outOfSight->title },
                        { "accessLine", optionalText(view.outOfSight->accessLine) },
                        { "partialLine", optionalText(view.outOfSight->partialLine) },
                        { "opensSettings", view.outOfSight->opensSettings },
                        { "scansEverything", view.outOfSight->scansEverything } }
        : QVariantMap();
    // Told once at the end, so a binding that wakes up never reads a mix of old and new values.
    emit changed();
}

void StoragePageState::setHeldActions(std::function<void()> putBack, std::function<void()> show,
                                      std::function<void()> empty)
{
    m_putBack = std::move(putBack);
    m_show = std::move(show);
    m_empty = std::move(empty);
    // An empty std::function converts to false; QML reads these flags because it cannot test the
    // functions themselves.
    m_putsBack = bool(m_putBack);
    m_showsHeld = bool(m_show);
    m_emptiesHeld = bool(m_empty);
    emit actionsChanged();
}

void StoragePageState::putBackHeld() const
{
    // Calling an empty std::function throws, so a call without an action does nothing.
    if (m_putBack)
        m_putBack();
}

void StoragePageState::showHeld() const
{
    if (m_show)
        m_show();
}

void StoragePageState::emptyHeld() const
{
    if (m_empty)
        m_empty();
}

} // namespace orvane::machineui
