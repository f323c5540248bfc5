#include "OrvaneAgentUI/AgentPage/UnavailableFacts.h"

#include "OrvaneAgentUI/AgentPage/GettingReady.h"
#include "OrvaneDesign/Chrome/OffScreenCapture.h"

namespace orvane::agentui {

UnavailableFacts::UnavailableFacts(QObject *parent)
    : QObject(parent)
{
}

void UnavailableFacts::setAvailability(AgentAvailability availability)
{
    if (availability == m_availability)
        return;
    m_availability = availability;
    // Once the agent can run, the download is over: a later one counts from its own start.
    if (availability == AgentAvailability::ready)
        gettingReady::forget(gettingReady::sharedStore());
    emit changed();
}

void UnavailableFacts::setAvailabilityName(const QString &name)
{
    setAvailability(fromString<AgentAvailability>(name).value_or(AgentAvailability::unavailable));
}

QString UnavailableFacts::buttonTitle() const
{
    return availability::actionTitle(m_availability).value_or(QString());
}

QString UnavailableFacts::buttonAddress() const
{
    return availability::settingsAddress(m_availability).value_or(QString());
}

bool UnavailableFacts::buttonProminent() const
{
    // A button beside the progress line would be the quieter one.
    return availability::action(m_availability) != availability::Action::progress;
}

bool UnavailableFacts::stillPicture()
{
    return design::OffScreenCapture::isActive();
}

QString UnavailableFacts::barButtonTitle() const
{
    return showsProgress() ? QString() : buttonTitle();
}

} // namespace orvane::agentui
