/*
 * Rebuilds what the page shows in one pass: refresh reads the clock, zone and locale through the
 * options, has PrivacyWords make the texts and day groups, and stores them as variants for QML.
 * The model's signals, the day timer and the application becoming active all lead to that same
 * pass. Each pass also sets the timer anew, which keeps the chain going from day to day.
 * Construction does not load the ledger; appear asks for that.
 */
#include "OrvaneMachineUI/PrivacyPage/PrivacyPageState.h"

#include "OrvaneMachineUI/PrivacyPage/LedgerModel.h"
#include "OrvaneMachineUI/PrivacyPage/PrivacyWords.h"
#include "OrvaneSpec/Library/WhenWords.h"
#include "OrvaneSpec/Update/UpdateSource.h"

#include <QGuiApplication>

namespace orvane::machineui {

// The model is kept by reference and must outlive this object. The option functions are called
// without a check, so none may be empty.
PrivacyPageState::PrivacyPageState(LedgerModel &ledger, Options options, QObject *parent)
    : QObject(parent)
    , m_ledger(ledger)
    , m_options(std::move(options))
{
    m_nextDay.setSingleShot(true);
    connect(&m_nextDay, &QTimer::timeout, this, &PrivacyPageState::refresh);
    connect(&m_ledger, &LedgerModel::entriesChanged, this, &PrivacyPageState::refresh);
    connect(&m_ledger, &LedgerModel::isLoadedChanged, this, &PrivacyPageState::refresh);
    // The cast gives null under a plain QCoreApplication or none at all; qGuiApp may only be used
    // once it has succeeded.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
    // Fills the texts at once, so the getters have values before the model sends its first signal.
    refresh();
}

bool PrivacyPageState::isLoaded() const
{
    return m_ledger.isLoaded();
}

int PrivacyPageState::count() const
{
    return m_ledger.count();
}

void PrivacyPageState::appear()
{
    m_ledger.start();
}

void PrivacyPageState::refresh()
{
    const QLocale locale = m_options.locale();
    const WhenWords words(m_options.zone(), locale);
    // One reading serves all day titles, so "Today" cannot shift halfway through the list.
    const QDateTime now = m_options.now();

    m_countLine = PrivacyWords::countLine(m_ledger.count(), locale);
    m_explanation = PrivacyWords::explanation(m_options.sources, m_options.appName, m_options.updateHost);
    m_days.clear();
    for (const LedgerDay &day : PrivacyWords::days(m_ledger.entries(), words, now)) {
        QVariantList rows;
        for (qsizetype position = 0; position < day.entries.size(); ++position) {
            const LedgerEntry &entry = day.entries[position];
            // The keys are what QML reads, so a renamed key must change there too. An absent query
            // becomes an empty string; hasQuery tells it from a query that is empty.
            rows.append(QVariantMap {
                { QStringLiteral("frameName"), PrivacyWords::frameName(entry) },
                { QStringLiteral("symbol"), PrivacyWords::symbol(entry.purpose) },
                { QStringLiteral("host"), entry.host },
                { QStringLiteral("purposeTitle"), PrivacyWords::purposeTitle(entry.purpose) },
                { QStringLiteral("time"), words.time(entry.at) },
                { QStringLiteral("hasQuery"), entry.query.has_value() },
                { QStringLiteral("query"), entry.query.value_or(QString()) },
                { QStringLiteral("url"), entry.url },
                { QStringLiteral("detail"), PrivacyWords::detailLine(entry, locale) },
                { QStringLiteral("delay"), PrivacyWords::arrivalDelay(position) },
            });
        }
        m_days.append(QVariantMap { { QStringLiteral("key"), day.day.toString(Qt::ISODate) },
                                    { QStringLiteral("title"), day.title },
                                    { QStringLiteral("count"), static_cast<int>(day.entries.size()) },
                                    { QStringLiteral("entries"), rows } });
    }
    scheduleNextDay();
    emit changed();
    // Sent only when the number differs from the last one announced: a new day or locale sends
    // changed alone.
    if (m_ledger.count() != m_shownCount) {
        m_shownCount = m_ledger.count();
        emit countChanged();
    }
}

// Starting the timer replaces a wait still running, so at most one is pending. At 23:59:30 in the
// zone the wait is 30000 + 1000 ms. Taking the start of the next day in the zone also gets days of
// 23 or 25 hours right.
void PrivacyPageState::scheduleNextDay()
{
    const QTimeZone zone = m_options.zone();
    const QDateTime now = m_options.now();
    const QDateTime next = now.toTimeZone(zone).date().addDays(1).startOfDay(zone);
    // A second late, so that the new day has begun by every clock.
    m_nextDay.start(std::chrono::milliseconds(std::max<qint64>(now.msecsTo(next), 0) + 1000));
}

std::optional<QString> PrivacyPageState::releaseUpdateHost()
{
    const UpdateSource &source = UpdateSource::release();
    // The order matters: feed is dereferenced only after isSetUp has said yes.
    if (!source.isSetUp() || source.feed->host().isEmpty())
        return std::nullopt;
    return source.feed->host();
}

} // namespace orvane::machineui
