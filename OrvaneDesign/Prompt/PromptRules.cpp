/*
 * Answers from its arguments alone, without state, so the field and the button cannot disagree.
 */
#include "OrvaneDesign/Prompt/PromptRules.h"

namespace orvane::design {

PromptRules::PromptRules(QObject *parent)
    : QObject(parent)
{
}

bool PromptRules::canSend(const QString &text, const QString &unavailable)
{
    return unavailable.isEmpty() && !text.trimmed().isEmpty();
}

QString PromptRules::prompt(const QString &placeholder, int attachments, const QString &unavailable)
{
    // The reason outranks the files: with two attached, it is still the reason that shows.
    if (!unavailable.isEmpty())
        return unavailable;
    if (attachments == 1)
        return QStringLiteral("Ask about this file");
    // A count of zero or below falls through to the placeholder.
    if (attachments >= 2)
        return QStringLiteral("Ask about these ") + QString::number(attachments) + QStringLiteral(" files");
    return placeholder;
}

} // namespace orvane::design
