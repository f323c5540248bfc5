// The activity reading of the checkup model: one sample, the usage summary made off the main thread,
// the bounded histories and the slices the views of what is running read.
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"

#include <QPointer>

#include <functional>

namespace orvane::machineui {

using namespace std::chrono_literals;

namespace {

template <typename T> void checkupActivityTrim(QList<T> &list, qsizetype limit)
{
    if (list.size() > limit)
        list.remove(0, list.size() - limit);
}

} // namespace

QCoro::Task<> CheckupModel::readActivity()
{
    QPointer<CheckupModel> self(this);
    const quint64 reading = ++m_activityReadsBegun;
    const auto overtaken = [&self, reading] { return !self || reading < self->m_activityReadShown; };
    const ActivityNeeds needs = m_activityView == ActivityView::summary
        ? ActivityNeeds { false, true }
        : ActivityNeeds { m_tab == ActivityTab::network, m_tab == ActivityTab::agents, showsFootprints() };
    ActivityProviding &activity = m_activity;
    const std::optional<ActivitySample> sample = co_await activity.sample(needs);
    if (overtaken() || !sample)
        co_return;

    std::optional<UsageSummary> summary;
    if (sample->agents) {
        QFuture<UsageSummary> summing
            = offload(Quality::userInitiated,
                      std::bind_front(&UsageSummary::of, *sample, activeCores(), m_machine.clock->wallNow(),
                                      m_machine.locale));
        summary = co_await summing;
        if (overtaken())
            co_return;
    }
    m_activityReadShown = reading;

    if (m_sample != sample) {
        m_sample = sample;
        emit sampleChanged();
    }

    if (summary) {
        if (m_usage != summary) {
            m_usage = summary;
            emit usageChanged();
        }
        ++m_summaries;
        for (const UsageGroup group : allCases<UsageGroup>()) {
            const QList<UsageItem> items = summary->itemsOf(group);
            for (qsizetype i = 0; i < items.size(); ++i) {
                m_itemSeen.insert(items[i].id, m_summaries);
                if (i >= 6)
                    continue;
                QList<double> &series = m_itemHistory[items[i].id];
                series.append(items[i].cpu);
                checkupActivityTrim(series, itemFiguresLimit);
                emit itemHistoryChanged();
            }
        }
        for (auto it = m_itemHistory.begin(); it != m_itemHistory.end();) {
            if (m_summaries - m_itemSeen.value(it.key()) >= itemSeriesKept) {
                m_itemSeen.remove(it.key());
                it = m_itemHistory.erase(it);
                emit itemHistoryChanged();
            } else {
                ++it;
            }
        }
        for (const UsageGroupTotal &total : summary->totals)
            m_groupHistory.append(GroupPoint { sample->totals.date, total.group, total.share });
        checkupActivityTrim(m_groupHistory, groupPointsLimit);
        emit groupHistoryChanged();

        // The slices feed only the summary view; behind All Processes it is out of the window, and
        // following each reading there was work nobody saw. It takes the latest at once when shown.
        if (m_activityView == ActivityView::summary) {
            co_await updateSlices(*summary, *sample);
            // A later reading shown meanwhile brings its own points: this one's would follow them.
            if (overtaken())
                co_return;
        } else {
            m_slicesBehind = true;
        }
    }

    m_totals.append(sample->totals);
    checkupActivityTrim(m_totals, totalsLimit);
    emit totalsChanged();

    if (sample->agents) {
        m_agentHistory.append(
            AgentPoint { sample->totals.date, sample->agents->processorShare, sample->agents->memory });
        checkupActivityTrim(m_agentHistory, agentPointsLimit);
        emit agentHistoryChanged();
    }

    if (m_detail) {
        for (const ProcessRow &row : sample->rows) {
            if (row.pid == m_detail->pid && row.started == m_detail->started) {
                setDetail(row);
                break;
            }
        }
    }
}

namespace {

// What one group's slice shows of a summary: its items, its total and its first items' recent figures.
struct CheckupSliceContent {
    QList<UsageItem> items;
    std::optional<UsageGroupTotal> total;
    ItemHistories histories;

    CheckupSliceContent(UsageGroup group, const UsageSummary &summary, const ItemHistories &itemHistory)
        : items(summary.itemsOf(group))
    {
        for (const UsageGroupTotal &entry : summary.totals) {
            if (entry.group == group) {
                total = entry;
                break;
            }
        }
        for (qsizetype i = 0; i < std::min<qsizetype>(3, items.size()); ++i)
            histories.insert(items[i].id, itemHistory.value(items[i].id));
    }

    bool shownBy(const UsageSlice &slice) const
    {
        return slice.items() == items && slice.total() == total && slice.histories() == histories;
    }

    void writeTo(UsageSlice &slice) const
    {
        slice.setItems(items);
        slice.setTotal(total);
        slice.setHistories(histories);
    }
};

} // namespace

QCoro::Task<> CheckupModel::updateSlices(UsageSummary summary, ActivitySample sample)
{
    QPointer<CheckupModel> self(this);
    Clock &clock = *m_machine.clock;
    m_slicesBehind = false;
    m_overviewSlice->update(summary, m_groupHistory, sample.totals.memoryUsed, sample.totals.memoryTotal);
    for (const UsageGroup group : allCases<UsageGroup>()) {
        UsageSlice *slice = m_slices.value(group);
        const CheckupSliceContent content(group, summary, m_itemHistory);
        if (content.shownBy(*slice))
            continue;
        // One changed group at a time, so that a reading redraws its cards in steps.
        co_await clock.sleep(9ms);
        if (!self)
            co_return;
        content.writeTo(*slice);
    }
}

void CheckupModel::catchUpSlices()
{
    if (!m_slicesBehind || !m_usage || !m_sample)
        return;
    m_slicesBehind = false;
    // All at once: the view is shown now, and none of its figures may be older than the latest reading.
    m_overviewSlice->update(*m_usage, m_groupHistory, m_sample->totals.memoryUsed,
                            m_sample->totals.memoryTotal);
    for (const UsageGroup group : allCases<UsageGroup>()) {
        const CheckupSliceContent content(group, *m_usage, m_itemHistory);
        if (!content.shownBy(*m_slices.value(group)))
            content.writeTo(*m_slices.value(group));
    }
}

} // namespace orvane::machineui
