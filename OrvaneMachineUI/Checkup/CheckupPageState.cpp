/*
 * Turns the checkup model's data into strings, lists and maps that views can bind to, and turns
 * the views' clicks back into model calls and actions. Checkup results take one path: update()
 * rebuilds the members from the model's current checkup and ends with changed(). Live processor,
 * memory and group figures take another: they are worked out on each read, and the slices' signals
 * are only passed on. Views name findings, readings and items by position, so the acts look the
 * entry up again in the model and check the range first. The model is held weakly; once it is
 * gone, methods return placeholders or do nothing.
 */
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"

#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneMachineUI/Checkup/FindingIcons.h"
#include "OrvaneMachineUI/Checkup/UsageCharts.h"
#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "OrvaneSpec/Library/Formats.h"
#include "Platform/DesktopApps.h"
#include "Platform/ProcessTable.h"

namespace orvane::machineui {

namespace {

// Without an action this gives an invalid QVariant rather than an empty string, so a view can tell
// "no button" from a button with a blank label.
QVariant checkupPageActionLabel(const std::optional<CheckupAction> &action)
{
    return action ? QVariant(label(*action)) : QVariant();
}

} // namespace

// The source of desktop apps is kept by reference and must outlive this object. The model is kept
// in a QPointer and may be destroyed first.
CheckupPageState::CheckupPageState(CheckupModel &model, const platform::DesktopAppsSource &apps,
                                   QLocale locale, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_apps(apps)
    , m_locale(std::move(locale))
{
    connect(&model, &CheckupModel::checkupChanged, this, &CheckupPageState::update);
    connect(&model, &CheckupModel::historyChanged, this, &CheckupPageState::update);
    // The sheet is built from the open area, so opening or closing an area needs a full rebuild
    // even though the checkup itself is the same.
    connect(&model, &CheckupModel::areaChanged, this, &CheckupPageState::update);
    connect(model.overviewSlice(), &UsageOverviewSlice::changed, this, &CheckupPageState::overviewChanged);
    // A group's figure takes its share from the slice's total and its process count from the
    // slice's items, so a change in either must make the views read it again.
    for (const UsageGroup group : allCases<UsageGroup>()) {
        connect(model.slice(group), &UsageSlice::totalChanged, this, &CheckupPageState::groupsChanged);
        connect(model.slice(group), &UsageSlice::itemsChanged, this, &CheckupPageState::groupsChanged);
    }
    // Fills the members from whatever the model already holds, so a checkup read before this
    // object was made shows without waiting for a signal.
    update();
}

QString CheckupPageState::findingsPhraseOf(qsizetype count)
{
    // Zero and one have wordings of their own; the plural below is right only from two up. The
    // number there is plain digits, without the locale's grouping: 1200 gives "1200 things to look
    // at".
    if (count == 0)
        return QStringLiteral("Nothing needs your attention");
    if (count == 1)
        return QStringLiteral("1 thing to look at");
    return QString::number(count) + QStringLiteral(" things to look at");
}

QVariantMap CheckupPageState::statusLook(CheckupStatus status)
{
    // Captures the status, so the word always belongs to the status passed in, whichever symbol
    // and colour are picked below.
    const auto look = [status](const char *symbol, const char *color) {
        return QVariantMap { { "symbol", QString::fromLatin1(symbol) },
                             { "color", QString::fromLatin1(color) },
                             { "word", title(status) } };
    };
    // There is no default label, so a compiler can warn when a new status isn't handled here.
    // Unknown, and a value outside the enumerators, end at the gray question mark.
    switch (status) {
    case CheckupStatus::good:
        return look("checkmark.circle.fill", "green");
    case CheckupStatus::note:
        return look("info.circle.fill", "yellow");
    case CheckupStatus::attention:
        return look("exclamationmark.triangle.fill", "orange");
    case CheckupStatus::unknown:
        break;
    }
    return look("questionmark.circle", "gray");
}

QString CheckupPageState::gradeColor(int value)
{
    // The grade's limits live in HealthScore alone; this only maps a grade to a colour name. The
    // return after the switch covers a value outside the enumerators.
    switch (HealthScore::gradeOf(value)) {
    case HealthScore::Grade::excellent:
        return QStringLiteral("green");
    case HealthScore::Grade::good:
        return QStringLiteral("mint");
    case HealthScore::Grade::fair:
        return QStringLiteral("yellow");
    case HealthScore::Grade::poor:
        return QStringLiteral("orange");
    }
    return QStringLiteral("orange");
}

QString CheckupPageState::readingDetail() const
{
    const qsizetype count = platform::countProcesses();
    // A count below one is taken as "could not be counted", so the text never claims to read 0
    // processes.
    if (count < 1)
        return QStringLiteral("Reading every process on this computer…");
    return QStringLiteral("Reading ") + m_locale.toString(count) + QStringLiteral(" processes…");
}

QString CheckupPageState::groupTitle(const QString &group)
{
    // A name that isn't a group falls back to the apps group, so the view still gets a title.
    // groupSymbol falls back the same way, which keeps title and symbol matched.
    return title(fromString<UsageGroup>(group).value_or(UsageGroup::apps));
}

QString CheckupPageState::groupSymbol(const QString &group)
{
    return symbol(fromString<UsageGroup>(group).value_or(UsageGroup::apps));
}

QString CheckupPageState::itemFigures(double cpu, double memory) const
{
    // With the model gone the figure is worked out as for a single core, which keeps the count
    // passed to the formatter above zero.
    const int cores = m_model ? m_model->activeCores() : 1;
    return formatProcessorPercent(cpu, cores) + QStringLiteral(" CPU \u00B7 ")
        + formatBytesOrDash(quint64(std::max(0.0, memory)), m_locale);
}

QString CheckupPageState::processorFigure() const
{
    // An empty list of totals means nothing has been read yet, shown as a dash rather than as a
    // share of zero.
    if (!m_model || m_model->overviewSlice()->totals().isEmpty())
        return QStringLiteral("—");
    // The slice holds shares by group, so the whole computer's use is their sum.
    double share = 0;
    for (const UsageGroupTotal &total : m_model->overviewSlice()->totals())
        share += total.share;
    return shareText(share, m_locale) + QStringLiteral(" in use");
}

QString CheckupPageState::memoryFigure() const
{
    // A total of zero stands for "no reading yet", since a running computer has some memory.
    if (!m_model || m_model->overviewSlice()->memoryTotal() == 0)
        return QStringLiteral("—");
    return formatBytesOrDash(m_model->overviewSlice()->memoryUsed(), m_locale) + QStringLiteral(" of ")
        + formatBytesOrDash(m_model->overviewSlice()->memoryTotal(), m_locale);
}

QString CheckupPageState::groupFigure(const QString &group) const
{
    UsageSlice *slice = m_model ? m_model->sliceNamed(group) : nullptr;
    // The slice may exist before its first reading; its total is then unset, and the dash is shown
    // instead of dereferencing it.
    if (!slice || !slice->total())
        return QStringLiteral("—");
    // An item can stand for several processes, so the processes are counted and not the items: two
    // items with 3 and 2 processes count as 5.
    qint64 count = 0;
    for (const UsageItem &item : slice->items())
        count += item.processes.size();
    return processesText(count) + QStringLiteral(" \u00B7 ") + shareText(slice->total()->share, m_locale)
        + QStringLiteral(" of the computer");
}

QVariantMap CheckupPageState::groupFigures() const
{
    QVariantMap figures;
    // The keys are the groups' string names, the same names the view passes back to the methods
    // that take a group.
    for (const UsageGroup group : allCases<UsageGroup>())
        figures.insert(toString(group), groupFigure(toString(group)));
    return figures;
}

void CheckupPageState::showAll(const QString &group)
{
    if (!m_model)
        return;
    m_model->setSearch(QString());
    // The name is compared as plain text, not parsed, so every other name, even an unknown one,
    // leads to the processor tab.
    m_model->setTab(group == u"agents" ? ActivityTab::agents : ActivityTab::cpu);
    m_model->setActivityView(CheckupModel::ActivityView::all);
}

QString CheckupPageState::memoryOf(double bytes) const
{
    return formatBytesOrDash(quint64(std::max(0.0, bytes)), m_locale);
}

QVariantList CheckupPageState::sparkline(const QVariantList &values, double width, double height)
{
    QList<double> numbers;
    // A value that can't be read as a number becomes 0 and still takes its place, so the points
    // keep their spacing.
    for (const QVariant &value : values)
        numbers.append(value.toDouble());
    QVariantList points;
    for (const QPointF &point : sparklinePoints(numbers, width, height))
        points.append(point);
    return points;
}

QVariantList CheckupPageState::stackedAreas(double width, double height) const
{
    QVariantList areas;
    if (!m_model)
        return areas;
    // The areas keep the order in which the geometry returns them; each carries its group's name
    // so the view can pick its colour and label.
    for (const StackedArea &area : stackedShareAreas(m_model->overviewSlice()->points(), width, height)) {
        QVariantList points;
        for (const QPointF &point : area.outline)
            points.append(point);
        areas.append(QVariantMap { { "group", toString(area.group) }, { "points", points } });
    }
    return areas;
}

namespace {

// Finds the item at a view's position, or null when the model is gone, the group has no slice or
// the list has since grown shorter. The pointer refers into the slice's list, so use it at once
// and don't keep it across anything that may refresh the slice.
const UsageItem *checkupPageItem(CheckupModel *model, const QString &group, int index)
{
    UsageSlice *slice = model ? model->sliceNamed(group) : nullptr;
    if (!slice || index < 0 || index >= slice->items().size())
        return nullptr;
    return &slice->items()[index];
}

} // namespace

QString CheckupPageState::quitRefusal(const QString &group, int index) const
{
    // A non-null item also proves that the model is still there, which is why m_model is used
    // below without a check of its own. An empty result is therefore also what a missing item
    // gives.
    const UsageItem *item = checkupPageItem(m_model, group, index);
    if (!item)
        return QString();
    // An item with a session is quit as a session, otherwise by its main process. askToQuitItem
    // makes the same choice, and the two must stay in step or the refusal shown would be about
    // something else.
    const std::optional<QString> refusal = item->session
        ? m_model->activity().refusalToQuitSession(*item->session)
        : m_model->activity().refusalToQuit(item->main);
    return refusal.value_or(QString());
}

QString CheckupPageState::itemIcon(const QString &group, int index) const
{
    const UsageItem *item = checkupPageItem(m_model, group, index);
    // The path is optional and is tested here before programApp needs it.
    if (!item || item->group != UsageGroup::agents || !item->main.path)
        return QString();
    return programApp(*item->main.path);
}

QString CheckupPageState::programApp(const QString &program) const
{
    const std::optional<platform::DesktopApp> app = m_apps.index().owning(program);
    return app ? app->id : QString();
}

void CheckupPageState::askToQuitItem(const QString &group, int index)
{
    const UsageItem *item = checkupPageItem(m_model, group, index);
    if (!item)
        return;
    if (item->session) {
        // The model's call wants an agent along with the session, so one is put together from the
        // item with just this session in it. The item's own name stands in when it has no agent
        // name.
        RunningAgent agent;
        agent.id = item->id;
        agent.name = item->agentName.value_or(item->name);
        agent.sessions = { *item->session };
        m_model->askToQuitSession(*item->session, agent, false);
    } else {
        m_model->askToQuit(item->main, false);
    }
}

void CheckupPageState::showDetails(const QString &group, int index)
{
    if (const UsageItem *item = checkupPageItem(m_model, group, index))
        m_model->setDetail(item->main);
}

void CheckupPageState::update()
{
    if (!m_model)
        return;
    // Works on a local copy of the checkup, so everything built below comes from one and the same
    // reading.
    const std::optional<MacCheckup> checkup = m_model->checkup();
    m_hasCheckup = checkup.has_value();
    m_headingLine = checkup ? checkup->headline() : QStringLiteral("Looking over this computer…");
    // Everything is emptied before the check for a checkup, so when there is none no finding,
    // score or sheet of an earlier one stays behind. m_checkingAgain is left alone: it belongs to
    // checkAgain().
    m_findings.clear();
    m_sections.clear();
    m_importantCount = 0;
    m_score.clear();
    m_sheet.clear();
    m_readLine.clear();
    m_findingsPhrase.clear();
    if (checkup) {
        // The index is fetched once and used for all findings' icons.
        const platform::DesktopAppIndex apps = m_apps.index();
        for (const CheckupFinding &finding : checkup->findings) {
            // Only attention counts as important, while the phrase counts every finding: two of
            // attention and one note give importantCount 2 and "3 things to look at".
            const bool important = finding.status == CheckupStatus::attention;
            m_importantCount += important ? 1 : 0;
            // Appended in the checkup's own order, since performFinding() uses the view's index
            // directly on the checkup's findings.
            m_findings.append(QVariantMap { { "id", finding.id },
                                            { "title", finding.title },
                                            { "detail", finding.detail },
                                            { "why", finding.why },
                                            { "look", statusLook(finding.status) },
                                            { "important", important },
                                            { "actionLabel", checkupPageActionLabel(finding.action) },
                                            { "icon", findingIconPath(finding, apps).value_or(QString()) },
                                            { "symbol", symbol(finding.area) } });
        }
        m_findingsPhrase = findingsPhraseOf(checkup->findings.size());
        for (const CheckupSection &section : checkup->sections) {
            QVariantList readings;
            // The card shows a short extract; mid() simply returns fewer when the section has less
            // than three readings. The sheet below lists them all.
            for (const CheckupReading &reading : section.readings.mid(0, 3))
                readings.append(QVariantMap { { "title", reading.title }, { "value", reading.value } });
            m_sections.append(QVariantMap { { "area", toString(section.area) },
                                            { "title", title(section.area) },
                                            { "symbol", symbol(section.area) },
                                            { "verdict", section.verdict },
                                            { "look", statusLook(section.status) },
                                            { "readings", readings } });
        }
        // Converted to local time before the clock part is taken, as time() alone would give the
        // hour in whatever zone the reading was stamped.
        m_readLine = QStringLiteral("Read ") + shortTime(checkup->read.toLocalTime().time(), m_locale);

        QVariantList parts;
        for (const CheckupScore::Part &part : checkup->score.parts) {
            // The points are those lost, not those won: 5 points with a most of 20 reads "−5 of
            // 20", and 0 reads "Full marks".
            parts.append(
                QVariantMap { { "title", title(part.area) },
                              { "symbol", symbol(part.area) },
                              { "points", part.points },
                              { "most", part.most },
                              { "line", part.line },
                              { "taken",
                                part.points != 0 ? QStringLiteral("\u2212") + QString::number(part.points)
                                        + QStringLiteral(" of ") + QString::number(part.most)
                                                 : QStringLiteral("Full marks") } });
        }
        QVariantList history;
        for (const CheckupPoint &point : m_model->history())
            history.append(QVariantMap { { "date", point.date }, { "value", point.value } });
        const int value = checkup->score.value;
        m_score = { { "value", value },
                    { "grade", HealthScore::title(HealthScore::gradeOf(value)) },
                    { "color", gradeColor(value) },
                    { "parts", parts },
                    { "history", history } };

        if (m_model->area()) {
            // An area can be open that this checkup has no section for; the sheet then stays empty
            // and hasSheet() is false.
            if (const std::optional<CheckupSection> section = checkup->section(*m_model->area())) {
                QVariantList readings;
                for (const CheckupReading &reading : section->readings) {
                    readings.append(
                        QVariantMap { { "title", reading.title },
                                      { "value", reading.value },
                                      { "meaning", reading.meaning },
                                      { "why", reading.why ? QVariant(*reading.why) : QVariant() },
                                      { "look", statusLook(reading.status) },
                                      { "source", reading.source },
                                      { "actionLabel", checkupPageActionLabel(reading.action) } });
                }
                QVariantList items;
                // Items are listed only under a title. The title in turn is blanked below when
                // there are no items, so the sheet never shows a heading over nothing.
                if (section->listTitle) {
                    for (const CheckupItem &item : section->items) {
                        items.append(QVariantMap { { "title", item.title },
                                                   { "detail", item.detail },
                                                   { "look", statusLook(item.status) },
                                                   { "actionLabel", checkupPageActionLabel(item.action) } });
                    }
                }
                m_sheet
                    = { { "title", title(section->area) },
                        { "symbol", symbol(section->area) },
                        { "verdict", section->verdict },
                        { "readings", readings },
                        { "listTitle", items.isEmpty() ? QString() : section->listTitle.value_or(QString()) },
                        { "items", items } };
            }
        }
    }
    // Sent once, after all members are set, so a view reading several properties sees them agree.
    // It is sent without a checkup too, to clear the page.
    emit changed();
}

void CheckupPageState::performFinding(int index)
{
    if (!m_model)
        return;
    const std::optional<MacCheckup> checkup = m_model->checkup();
    if (!checkup || index < 0 || index >= checkup->findings.size() || !checkup->findings[index].action)
        return;
    // Closes an open sheet before the action runs. The finding is read from the local copy, so
    // whatever the model does on this change can't pull it away.
    if (m_model->area())
        m_model->setArea(std::nullopt);
    if (m_model->actions() && m_model->actions()->perform)
        m_model->actions()->perform(*checkup->findings[index].action);
}

void CheckupPageState::performReading(int index)
{
    if (!m_model || !m_model->area())
        return;
    const std::optional<MacCheckup> checkup = m_model->checkup();
    const std::optional<CheckupSection> section = checkup ? checkup->section(*m_model->area()) : std::nullopt;
    // The index counts within the open area's full readings, as the sheet lists them, not within
    // the three on the card.
    if (!section || index < 0 || index >= section->readings.size() || !section->readings[index].action)
        return;
    // The action is copied out before the area is closed, because closing it makes the model
    // signal and this page rebuild its sheet.
    const CheckupAction action = *section->readings[index].action;
    m_model->setArea(std::nullopt);
    if (m_model->actions() && m_model->actions()->perform)
        m_model->actions()->perform(action);
}

void CheckupPageState::performItem(int index)
{
    if (!m_model || !m_model->area())
        return;
    const std::optional<MacCheckup> checkup = m_model->checkup();
    const std::optional<CheckupSection> section = checkup ? checkup->section(*m_model->area()) : std::nullopt;
    if (!section || index < 0 || index >= section->items.size() || !section->items[index].action)
        return;
    const CheckupAction action = *section->items[index].action;
    // A reveal leaves the sheet open, so several files can be shown one after another; any other
    // action closes it first.
    if (const auto *reveal = std::get_if<checkup::Reveal>(&action)) {
        if (m_model->actions() && m_model->actions()->reveal)
            m_model->actions()->reveal(reveal->path);
        return;
    }
    m_model->setArea(std::nullopt);
    if (m_model->actions() && m_model->actions()->perform)
        m_model->actions()->perform(action);
}

void CheckupPageState::checkAgain()
{
    // One check at a time: a second press while the first is running is ignored.
    if (!m_model || m_checkingAgain)
        return;
    m_checkingAgain = true;
    // Announced before the work starts, so the page shows the wait at once.
    emit changed();
    [[maybe_unused]] QCoro::Task<> again
        = [](QPointer<CheckupModel> model, QPointer<CheckupPageState> self) -> QCoro::Task<> {
        // Awaited before the new reading, so that the reading starts only when the forgetting is
        // done.
        co_await model->checkupSource().forgetSlowChecks();
        if (model)
            co_await model->readCheckup();
        // Reached even when the model has gone meanwhile, so the flag doesn't stay set and block
        // later checks.
        if (self) {
            self->m_checkingAgain = false;
            emit self->changed();
        }
    }(m_model, this);
}

void CheckupPageState::toggleFindings()
{
    if (!m_model)
        return;
    const std::optional<MacCheckup> checkup = m_model->checkup();
    // The list opens and closes only when it has something to show, and not during a new check,
    // while the card is waiting.
    if (checkup && !checkup->findings.isEmpty() && !m_checkingAgain)
        m_model->setFindingsOpen(!m_model->findingsOpen());
}

void CheckupPageState::openArea(const QString &area)
{
    // A name that isn't an area parses to no value, which closes the sheet instead of opening one.
    if (m_model)
        m_model->setArea(fromString<CheckupArea>(area));
}

void CheckupPageState::closeArea()
{
    if (m_model)
        m_model->setArea(std::nullopt);
}

} // namespace orvane::machineui
