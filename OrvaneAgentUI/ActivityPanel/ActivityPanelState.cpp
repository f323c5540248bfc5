/*
 * Presents a CheckupModel to a view as plain strings, lists and maps. Most values are worked out
 * from the model at each call, and the model's signals are passed on so that the view asks again;
 * the words of the quit question are the exception, kept in a member and renewed when the question
 * changes. Without a model the values come out empty and the actions do nothing. Confirming or
 * cancelling a quit goes back to the model, which owns the question.
 */
#include "OrvaneAgentUI/ActivityPanel/ActivityPanelState.h"

#include "OrvaneAgentUI/ActivityPanel/TotalsCard.h"
#include "OrvaneAgentUI/Checkup/CheckupWords.h"
#include "OrvaneDesign/Chart/ChartKit.h"
#include "OrvaneSpec/Health/RunningAgents.h"

#include <QPointF>

namespace orvane::agentui {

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

// Two choices make four wordings: a session or another target, forced or not. For the name "Demo"
// an unforced session gives "End this Demo session?" and a forced other target gives "Force Quit
// Demo?". Both forced forms share one warning and one button title.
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

// Goes through setModel so that the connections are made in one place; the locale is already set
// by then.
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
    // Drops every connection from the old model to this object, so that a replaced model can no
    // longer refresh the view.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (model) {
        // This signal gets its own slot because the words are stored and must be renewed before
        // the view hears of the change; the signals below are simply passed on.
        connect(model, &CheckupModel::quitAskChanged, this, &ActivityPanelState::updateQuitWords);
        // The figures, the metrics and the chart depend on the tab as well as on the totals, so
        // all three signals end in the one totalsChanged.
        for (const auto signal :
             { &CheckupModel::totalsChanged, &CheckupModel::tabChanged, &CheckupModel::liveChanged })
            connect(model, signal, this, &ActivityPanelState::totalsChanged);
        connect(model, &CheckupModel::sampleChanged, this, &ActivityPanelState::sampleChanged);
    }
    // Everything is announced once by hand, since the new model may not emit anything soon. This
    // also empties the view when the model is null.
    emit modelChanged();
    updateQuitWords();
    emit totalsChanged();
    emit sampleChanged();
}

void ActivityPanelState::updateQuitWords()
{
    // The words are replaced before the signal, so listeners read the new ones. With no open
    // question they fall back to a default QuitWords.
    m_quitWords = m_model && m_model->quitAsk() ? quitWords(*m_model->quitAsk()) : QuitWords();
    emit quitAskChanged();
}

QString ActivityPanelState::quitId() const
{
    // The model and its question are dereferenced without further tests, so hasQuitAsk() has to be
    // false whenever either is missing.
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
    // No sample yet and a sample without agents both arrive as none, so formatAgentsLine words the
    // two alike.
    return formatAgentsLine(sample ? sample->agents : std::nullopt, m_locale);
}

// Gives coordinates in the caller's pixels, so it has to be called again when the size changes.
// The map is empty when there is no model or when the tab has no chart.
QVariantMap ActivityPanelState::chart(double width, double height) const
{
    if (!m_model)
        return {};
    const std::optional<TotalsChart> chart = totalsChart(m_model->tab(), m_model->totals(), m_locale);
    if (!chart)
        return {};
    const design::Chart::Scale x { 0, chart->spanSeconds, 0, width };
    // The range is reversed because pixels count downwards. With a height of 80 and a top of 100,
    // the value 0 lands at 80, the lower edge, and 100 at 0.
    const design::Chart::Scale y { 0, chart->top(), height, 0 };
    QVariantList ticks;
    // value(i) gives an empty label when there are fewer labels than ticks, where indexing would
    // run out of bounds.
    for (qsizetype i = 0; i < chart->axis.ticks.size(); ++i)
        ticks.append(QVariantMap { { QStringLiteral("y"), y(chart->axis.ticks[i]) },
                                   { QStringLiteral("label"), chart->tickLabels.value(i) } });
    QVariantList marks;
    for (const TotalsChart::Mark &mark : chart->marks) {
        const QList<design::Chart::Sample> samples = activityPanelSamples(mark.points);
        QList<QPointF> outline;
        // Three shapes: an open line, an area down to zero, and a band standing on another series.
        // A band with fewer than two samples keeps an empty outline, but its mark is still listed.
        if (!mark.filled) {
            outline = design::Chart::polyline(samples, x, y);
        } else if (mark.floor.isEmpty()) {
            outline = design::Chart::area(samples, x, y, 0);
        } else if (samples.size() >= 2) {
            // Along the top, then back along the series it stands on.
            outline = design::Chart::polyline(samples, x, y);
            const QList<QPointF> floor = design::Chart::polyline(activityPanelSamples(mark.floor), x, y);
            // Going backwards keeps the band's edges from crossing. With top points A, B, C and
            // floor points D, E, F the outline runs A, B, C, F, E, D and then A again.
            for (auto point = floor.crbegin(); point != floor.crend(); ++point)
                outline.append(*point);
            // Closes the outline; first() needs a list that is not empty, which is one reason for
            // the size test above.
            outline.append(outline.first());
        }
        marks.append(QVariantMap { { QStringLiteral("series"), mark.series },
                                   { QStringLiteral("points"), activityPanelPoints(outline) },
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
    // Accepts the form without braces that quitId hands out. Text that is no id becomes null and
    // is ignored.
    const QUuid uuid(id);
    if (uuid.isNull())
        return;
    // The id goes along so that the answer names the question the view was showing. The task is
    // left to run on its own.
    [[maybe_unused]] QCoro::Task<> running = m_model->confirmQuit(uuid);
}

// The stored words are not touched here; they are cleared when the model emits quitAskChanged.
void ActivityPanelState::cancelQuit()
{
    if (m_model)
        m_model->setQuitAsk(std::nullopt);
}

void ActivityPanelState::closeDetail()
{
    if (m_model)
        m_model->setDetail(std::nullopt);
}

} // namespace orvane::agentui
