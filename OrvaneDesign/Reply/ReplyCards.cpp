#include "OrvaneDesign/Reply/ReplyCards.h"

#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneDesign/Reply/SettingsCard.h"

namespace orvane::design {

ReplyCards *ReplyCards::create(QQmlEngine *, QJSEngine *)
{
    return new ReplyCards();
}

QVariantMap ReplyCards::settingsCard(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    const SettingsChanged *changed = rich ? rich->settingsChanged() : nullptr;
    return changed ? SettingsCardWords::card(*changed) : QVariantMap();
}

QVariantMap ReplyCards::awakeLine(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    const SettingsChanged *changed = rich ? rich->settingsChanged() : nullptr;
    if (!changed || !changed->awake)
        return {};
    return SettingsCardWords::toVariant(
        SettingsCardWords::awake(*changed->awake, QDateTime::currentDateTimeUtc(), QLocale()));
}

double ReplyCards::levelWidth(double level, double width)
{
    return SettingsCardWords::levelWidth(level, width);
}

} // namespace orvane::design
