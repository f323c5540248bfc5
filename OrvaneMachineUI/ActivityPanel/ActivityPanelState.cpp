/*
 * Stands between the checkup model and the panel's QML, passing the model's signals on as its own
 * so that bindings read again. Apart from two caches the getters go to the model at each call. The
 * caches are the quit words, rebuilt by updateQuitWords(), and the process details, read
 * asynchronously by loadDetails() and tied to their process by m_detailsPid. Quitting takes two
 * steps: askToQuitDetail() puts a request to the model, and confirmQuit() names a request by its
 * id.
 */
#include "OrvaneMachineUI/ActivityPanel/ActivityPanelState.h"

#include "OrvaneDesign/Chart/ChartKit.h"
#include "OrvaneMachineUI/ActivityPanel/ProcessSheetWords.h"
#include "OrvaneMachineUI/ActivityPanel/TotalsCard.h"
#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneSpec/Health/RunningAgents.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"

#include <QPointF>

namespace orvane::machineui {

namespace {

QVariantList activityPanelPoints(const QList<QPointF> &points)
{
    QVariantList list;
    list.reserve(points.size());
    for (const QPointF &point : points)
        list.append(point);
    return list;
}

QList<design::Chart::Sample> activityPanelSamples(const QList<QPointF> &points)
{
    QList<design::Chart::Sample> samples;
    samples.reserve(points.size());
    for (const QPointF &point : points)
        samples.append({ point.x(), point.y() });
    return samples;
}

} // namespace

// Picks among four wordings, by session or single process and by forced or not; the two forced
// ones share a button and a message.
QuitWords quitWords(const CheckupModel::QuitAsk &ask)
{
    const QString name = ask.name();
    const QString forced = QStringLiteral("It closes at once, without saving. Anything not saved is lost.");
    if (std::holds_alternative<CheckupModel::QuitAsk::Session>(ask.target)) {
        if (ask.force)
            return { "Force end this " + name + " session?", QStringLiteral("Force Quit"), forced };
        return { "End this " + name + " session?", QStringLiteral("End Session"),
                 QStringLiteral("Every process in the session is asked to quit: its helpers first, then the "
                                "session itself. Work it has not saved may be lost.") };
    }
    if (ask.force)
        return { "Force Quit " + name + "?", QStringLiteral("Force Quit"), forced };
    return { "Quit " + name + "?", QStringLiteral("Quit"),
             QStringLiteral(
                 "It is asked to quit, as Quit in its own menu does: it may ask you to save first.") };
}

ActivityPanelState::ActivityPanelState(QObject *parent)
    : QObject(parent)
{
}

ActivityPanelState::ActivityPanelState(CheckupModel &model, QLocale locale, QObject *parent)
    : QObject(parent)
    , m_locale(std::move(locale))
{
    setModel(&model);
}

void ActivityPanelState::setModel(CheckupModel *model)
{
    if (m_model == model)
        return;
    // Drops every connection from the old model to this object, so later changes there no longer
    // reach the panel.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (model) {
        connect(model, &CheckupModel::quitAskChanged, this, &ActivityPanelState::updateQuitWords);
        // Figures, caption, help and paused depend on the totals, the tab and the live state
        // between them, so all three signals lead to the one totalsChanged.
        for (const auto signal :
             { &CheckupModel::totalsChanged, &CheckupModel::tabChanged, &CheckupModel::liveChanged })
            connect(model, signal, this, &ActivityPanelState::totalsChanged);
        connect(model, &CheckupModel::sampleChanged, this, &ActivityPanelState::sampleChanged);
        connect(model, &CheckupModel::detailChanged, this, &ActivityPanelState::updateDetail);
    }
    // m_model is already the new one here, so a view that reads back at once gets its values. The
    // two caches follow through their own update calls.
    emit modelChanged();
    updateQuitWords();
    emit totalsChanged();
    emit sampleChanged();
    updateDetail();
}

// Runs for a newer row of the same process as well as for another one. With pid 412 still shown
// the details stay and only the signal goes out; a change to 500 clears them and starts a read,
// and closing clears them without one.
void ActivityPanelState::updateDetail()
{
    const std::optional<qint32> pid = hasDetail() ? std::optional(m_model->detail()->pid) : std::nullopt;
    if (pid != m_detailsPid) {
        // Set before the read starts, because loadDetails() compares against it when the answer
        // comes.
        m_detailsPid = pid;
        m_details.reset();
        // Letting the Task go does not stop the coroutine, which runs on by itself.
        if (pid) [[maybe_unused]]
            QCoro::Task<> loading = loadDetails(*m_model->detail());
    }
    emit detailChanged();
}

// Takes the row by value: the coroutine outlives the call, and the model may replace its detail in
// the meantime.
QCoro::Task<> ActivityPanelState::loadDetails(ProcessRow row)
{
    // The panel may be destroyed during the wait, so past co_await its members are reached only
    // through self. If 412 was asked about and 500 is shown by then, or the sheet is closed and no
    // pid is held, the two differ and the answer is dropped.
    QPointer<ActivityPanelState> self(this);
    ActivityProviding &activity = m_model->activity();
    const ProcessDetails details = co_await activity.details(row);
    // A sheet that has gone, or shows another process by now, keeps its own.
    if (!self || self->m_detailsPid != row.pid)
        co_return;
    self->m_details = details;
    emit self->detailChanged();
}

QString ActivityPanelState::detailTitle() const
{
    return hasDetail() ? m_model->detail()->name : QString();
}

QString ActivityPanelState::detailSubtitle() const
{
    return hasDetail() ? processSheetSubtitle(*m_model->detail()) : QString();
}

QString ActivityPanelState::detailKind() const
{
    return hasDetail() ? toString(m_model->detail()->kind) : QString();
}

QString ActivityPanelState::detailApp() const
{
    return hasDetail() ? m_model->detail()->app.value_or(QString()) : QString();
}

QString ActivityPanelState::detailPath() const
{
    return hasDetail() ? m_model->detail()->path.value_or(QString()) : QString();
}

// m_details is empty while the read runs, so the figures are first built without it and again once
// loadDetails() emits detailChanged. The clock is read at each call.
QVariantList ActivityPanelState::detailFigures() const
{
    QVariantList list;
    if (!hasDetail())
        return list;
    for (const SheetFigure &figure : processSheetFigures(*m_model->detail(), m_details, m_now(), m_locale))
        list.append(QVariantMap { { QStringLiteral("label"), figure.label },
                                  { QStringLiteral("value"), figure.value } });
    return list;
}

// Needs no hasDetail() check, since updateDetail() clears m_details once the sheet has no process.
QString ActivityPanelState::detailAbout() const
{
    return m_details ? m_details->about.value_or(QString()) : QString();
}

QString ActivityPanelState::detailBusy() const
{
    return m_details && m_details->busyBecause
        ? QStringLiteral("Why it may be busy: ") + *m_details->busyBecause
        : QString();
}

QString ActivityPanelState::detailReason() const
{
    if (m_details && m_details->protectedBecause)
        return *m_details->protectedBecause;
    if (!hasDetail())
        return {};
    return m_model->activity().refusalToQuit(*m_model->detail()).value_or(QString());
}

// Asks the reader alone; protectedBecause gives detailReason() its text but does not count here.
bool ActivityPanelState::detailRefused() const
{
    return hasDetail() && m_model->activity().refusalToQuit(*m_model->detail()).has_value();
}

// The refusal is checked again here, so the rule does not depend on the view turning its buttons
// off.
void ActivityPanelState::askToQuitDetail(bool force)
{
    if (hasDetail() && !detailRefused())
        m_model->askToQuit(*m_model->detail(), force);
}

void ActivityPanelState::revealDetail()
{
    if (!hasDetail() || !m_model->detail()->path)
        return;
    if (const auto &actions = m_model->actions(); actions && actions->reveal)
        actions->reveal(*m_model->detail()->path);
}

void ActivityPanelState::updateQuitWords()
{
    m_quitWords = m_model && m_model->quitAsk() ? quitWords(*m_model->quitAsk()) : QuitWords();
    // Sent even when the words come out the same, because a new request for the same process can
    // have another id.
    emit quitAskChanged();
}

QString ActivityPanelState::quitId() const
{
    return hasQuitAsk() ? m_model->quitAsk()->id.toString(QUuid::WithoutBraces) : QString();
}

QVariantList ActivityPanelState::figures() const
{
    QVariantList list;
    if (!m_model)
        return list;
    for (const TotalsFigure &figure : totalsFigures(m_model->tab(), m_model->totals(), m_locale))
        list.append(QVariantMap { { QStringLiteral("label"), figure.label },
                                  { QStringLiteral("value"), figure.value } });
    return list;
}

QString ActivityPanelState::caption() const
{
    return m_model ? totalsCaption(paused(), m_model->totals(), m_locale) : QString();
}

QString ActivityPanelState::helpHeading() const
{
    return m_model ? title(m_model->tab()) + QStringLiteral(": what these mean") : QString();
}

QVariantList ActivityPanelState::metrics() const
{
    QVariantList list;
    if (!m_model)
        return list;
    for (const CheckupWords::Metric &metric : CheckupWords::metrics(m_model->tab(), m_model->activeCores()))
        list.append(QVariantMap { { QStringLiteral("title"), metric.title },
                                  { QStringLiteral("meaning"), metric.meaning },
                                  { QStringLiteral("why"), metric.why } });
    return list;
}

QString ActivityPanelState::agentsSentence() const
{
    if (!m_model)
        return {};
    const std::optional<ActivitySample> &sample = m_model->sample();
    return formatAgentsLine(sample ? sample->agents : std::nullopt, m_locale);
}

QVariantMap ActivityPanelState::chart(double width, double height) const
{
    if (!m_model)
        return {};
    const std::optional<TotalsChart> chart = totalsChart(m_model->tab(), m_model->totals(), m_locale);
    if (!chart)
        return {};
    const design::Chart::Scale x { 0, chart->spanSeconds, 0, width };
    // The range runs from height to 0 because y grows downwards in QML: in a box 100 high, 0 sits
    // at 100 and chart->top() at 0.
    const design::Chart::Scale y { 0, chart->top(), height, 0 };
    QVariantList ticks;
    // value(i) gives an empty label when there are fewer labels than ticks, where [] would read
    // out of range.
    for (qsizetype i = 0; i < chart->axis.ticks.size(); ++i)
        ticks.append(QVariantMap { { QStringLiteral("y"), y(chart->axis.ticks[i]) },
                                   { QStringLiteral("label"), chart->tickLabels.value(i) } });
    // Each mark drawn a run at a time, so that minutes without readings stay empty; a run of one reading
    // is a short stroke.
    constexpr double lone = 3;
    QVariantList marks;
    for (const TotalsChart::Mark &mark : chart->marks) {
        const QList<design::Chart::Sample> samples = activityPanelSamples(mark.points);
        const QList<design::Chart::Sample> floor = activityPanelSamples(mark.floor);
        QVariantList outlines;
        for (const design::Chart::Run &run : design::Chart::runs(samples, TotalsChart::gapSeconds)) {
            // The run is found in the samples but cuts the floor too, so both lists must match
            // point for point.
            const QList<design::Chart::Sample> part = design::Chart::samplesOf(samples, run);
            QList<QPointF> outline;
            if (!mark.filled)
                outline = design::Chart::polyline(part, x, y, lone);
            else if (floor.isEmpty())
                outline = design::Chart::area(part, x, y, 0, lone);
            else
                // Along the top, then back along the series it stands on.
                outline = design::Chart::band(part, design::Chart::samplesOf(floor, run), x, y, lone);
            // The QVariant wrapper keeps each run a list of its own; appending a bare QVariantList
            // would join its points onto outlines.
            if (!outline.isEmpty())
                outlines.append(QVariant(activityPanelPoints(outline)));
        }
        marks.append(QVariantMap { { QStringLiteral("series"), mark.series },
                                   { QStringLiteral("runs"), outlines },
                                   { QStringLiteral("filled"), mark.filled },
                                   { QStringLiteral("color"), mark.color },
                                   { QStringLiteral("opacity"), mark.opacity } });
    }
    return { { QStringLiteral("ticks"), ticks }, { QStringLiteral("marks"), marks } };
}

void ActivityPanelState::confirmQuit(const QString &id)
{
    if (!m_model)
        return;
    // Text that is no uuid parses to the null one and ends here. quitId() writes the id without
    // braces, which QUuid reads back.
    const QUuid uuid(id);
    if (uuid.isNull())
        return;
    [[maybe_unused]] QCoro::Task<> running = m_model->confirmQuit(uuid);
}

void ActivityPanelState::cancelQuit()
{
    if (m_model)
        m_model->setQuitAsk(std::nullopt);
}

// The model's detailChanged then leads to updateDetail(), which clears the pid, so the answer of a
// read still under way is dropped too.
void ActivityPanelState::closeDetail()
{
    if (m_model)
        m_model->setDetail(std::nullopt);
}

} // namespace orvane::machineui
