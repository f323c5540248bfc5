/*
 * Holds what the user is putting together on the agent page and hands it to the run model through
 * `ask`. The model's signals move the focus, bring in waiting files and change the orb, while
 * `setModel` ties and unties them. Each setter signals only a real change, and the sending methods
 * go through those setters, so bound views follow. The welcome's starters become maps for QML in
 * `placesOf`, and an index from those maps comes back through `askStarter`.
 */
#include "OrvaneAgentUI/AgentPage/AgentComposer.h"

#include "OrvaneAgentUI/AgentPage/Welcome.h"
#include "OrvaneDesign/Orb/OrbValues.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

#include <cmath>

namespace orvane::agentui {

AgentComposer::AgentComposer(QObject *parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

void AgentComposer::setModel(machineui::RunModel *model)
{
    if (m_model == model)
        return;
    // Only the connections listed in `m_watch` are cut, so each new one made to the model must be
    // added there, or the old model would keep driving this page.
    for (const QMetaObject::Connection &connection : std::as_const(m_watch))
        disconnect(connection);
    m_watch.clear();
    m_model = model;
    if (model) {
        m_watch << connect(model, &machineui::RunModel::askFocusRequestsChanged, this,
                           [this] { setFocused(true); });
        m_watch << connect(model, &machineui::RunModel::attachRequestsChanged, this,
                           [this] { attachWaitingFiles(); });
        m_watch << connect(model, &machineui::RunModel::activityChanged, this,
                           &AgentComposer::orbActivityChanged);
    }
    emit modelChanged();
    // The orb's activity is read from the model, so replacing the model may change it without any
    // signal from the model itself. With none set it is idle.
    emit orbActivityChanged();
}

QString AgentComposer::orbActivity() const
{
    return design::OrbActivities::rawValue(m_model ? m_model->activity() : design::OrbActivity::idle);
}

void AgentComposer::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void AgentComposer::setAttachments(const QList<QUrl> &files)
{
    if (files == m_attachments)
        return;
    m_attachments = files;
    emit attachmentsChanged();
}

QVariantList AgentComposer::attachmentValues() const
{
    QVariantList values;
    for (const QUrl &file : m_attachments)
        values << file;
    return values;
}

void AgentComposer::setAttachmentValues(const QVariantList &files)
{
    setAttachments(design::RequestListing::urlsOf(files));
}

void AgentComposer::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
}

void AgentComposer::setStarters(std::optional<WelcomeStarters> starters)
{
    if (starters == m_starters)
        return;
    m_starters = std::move(starters);
    emit startersChanged();
}

QString AgentComposer::greetingTitle() const
{
    // The clock is read at each call, so the title fits the moment it is asked for.
    return welcome::greetingTitle(m_now());
}

QList<Starter> AgentComposer::shownWork() const
{
    return m_starters ? m_starters->work : starters::work();
}

// A list without a value means the suggestions have not been read, which differs from an empty
// list, where they were read and there were none. `offset` shifts only the delays; `index` stays
// the place's position in its own section.
QVariantList AgentComposer::placesOf(const std::optional<QList<Starter>> &list, int offset) const
{
    QVariantList values;
    for (const WelcomePlace &place : welcome::places(list)) {
        QVariantMap value { { QStringLiteral("id"), place.id() } };
        if (const auto *placed = std::get_if<WelcomePlace::Placed>(&place.value)) {
            value.insert(QStringLiteral("placeholder"), false);
            value.insert(QStringLiteral("title"), placed->starter.title);
            value.insert(QStringLiteral("line"), placed->starter.line);
            value.insert(QStringLiteral("request"), placed->starter.request);
            value.insert(QStringLiteral("symbol"), placed->starter.symbol);
            value.insert(QStringLiteral("index"), placed->position);
            // Turns seconds into whole milliseconds: 0.12 gives 120. Rounding keeps a product that
            // falls just short of a whole number from losing a millisecond.
            value.insert(QStringLiteral("delay"),
                         int(std::lround(welcome::tileDelay(placed->position, offset) * 1000)));
        } else {
            // A placeholder's map has no title, line, request, symbol or delay, so a view must
            // check `placeholder` before reading them.
            value.insert(QStringLiteral("placeholder"), true);
            value.insert(QStringLiteral("index"), std::get<int>(place.value));
        }
        values << value;
    }
    return values;
}

QVariantList AgentComposer::noticedPlaces() const
{
    return placesOf(m_starters ? std::optional(m_starters->noticed) : std::nullopt, 0);
}

QVariantList AgentComposer::workPlaces() const
{
    // The work tiles continue the count after the noticed ones shown.
    const int offset
        = m_starters ? int(std::min<qsizetype>(m_starters->noticed.size(), welcome::shownPerSection)) : 0;
    // With two starters noticed and room for at least two, the first work tile gets the delay of
    // position 2. Noticed starters beyond `shownPerSection` do not count.
    return placesOf(shownWork(), offset);
}

bool AgentComposer::send()
{
    if (!m_model)
        return false;
    const QString request = design::RequestListing::prompt(m_text, m_attachments);
    // A request with files attached starts afresh; one without may continue the previous turn.
    const std::optional<QUuid> id
        = m_model->ask(request, {}, std::nullopt, m_attachments.isEmpty(), std::nullopt);
    if (!id)
        return false;
    // Reached only once a run has started; the returns above leave the text and files in place to
    // be sent again.
    setText(QString());
    setAttachments({});
    return true;
}

bool AgentComposer::askStarter(const QString &section, int index)
{
    // Any section other than "noticed" means the work list. The list is a copy, so the starter
    // passed on stays valid even if the starters are replaced while the run begins.
    const QList<Starter> list = section == QStringLiteral("noticed")
        ? (m_starters ? m_starters->noticed : QList<Starter> {})
        : shownWork();
    if (index < 0 || index >= list.size())
        return false;
    return askStarter(list.at(index));
}

bool AgentComposer::askStarter(const Starter &starter)
{
    if (!m_model)
        return false;
    // The fourth argument is false, as for a request with files, so a starter begins afresh.
    // Attached files are neither sent nor cleared.
    if (!m_model->ask(starter.request, starter.duplicates, std::nullopt, false, std::nullopt))
        return false;
    setText(QString());
    return true;
}

bool AgentComposer::attachWaitingFiles()
{
    if (!m_model)
        return false;
    const QList<QUrl> fresh
        = design::RequestListing::accepted(m_model->takeWaitingAttachments(), m_attachments);
    // With nothing new to attach, the focus is left where it is.
    if (fresh.isEmpty())
        return false;
    setAttachments(m_attachments + fresh);
    setFocused(true);
    return true;
}

void AgentComposer::appeared()
{
    setFocused(true);
    // Picks up files handed over before this object was connected to the model, whose signal it
    // could not have received.
    attachWaitingFiles();
}

} // namespace orvane::agentui
