/*
 * Walks a mixed list of undo steps from its end to its start, handing each run of neighbouring
 * steps with the same domain to one handler. Each handler is awaited before the next begins, so
 * later changes are put back before earlier ones.
 */
#include "OrvaneSpec/Agent/UndoRegistry.h"

#include <optional>

namespace orvane {
namespace {

std::optional<QString> undoRegistryDomainOf(const UndoStep &step)
{
    if (const auto *domain = std::get_if<undo::Domain>(&step))
        return domain->record.domain;
    return std::nullopt;
}

} // namespace

UndoRegistry::UndoRegistry(std::map<QString, std::shared_ptr<UndoReplaying>> domains,
                           std::shared_ptr<UndoReplaying> others)
    : m_domains(std::move(domains))
    , m_others(std::move(others))
{
}

QString UndoRegistry::noHandlerSentence(const QString &domain)
{
    return QStringLiteral("Nothing in this copy of Orvane can put back a change to ") + domain + u'.';
}

QCoro::Task<UndoReport> UndoRegistry::replay(QList<UndoStep> steps, Scope scope)
{
    UndoReport total;
    qsizetype end = steps.size();
    while (end > 0) {
        const std::optional<QString> domain = undoRegistryDomainOf(steps[end - 1]);
        qsizetype first = end - 1;
        // Two steps without a domain compare equal and so group together. For domains A, A, none,
        // A the stretches are the last step, then the third, then the first two together.
        while (first > 0 && undoRegistryDomainOf(steps[first - 1]) == domain)
            --first;
        QList<UndoStep> group = steps.mid(first, end - first);

        UndoReport report;
        if (!domain) {
            report = co_await m_others->replay(std::move(group), scope);
        } else if (const auto handler = m_domains.find(*domain); handler != m_domains.end()) {
            report = co_await handler->second->replay(std::move(group), scope);
        } else {
            // Counts the group before it is moved into the report.
            for (qsizetype i = 0; i < group.size(); ++i)
                report.failures.append(noHandlerSentence(*domain));
            report.remaining = std::move(group);
        }

        total.restored.append(report.restored);
        // Stretches are visited backwards, so remaining steps and failures go in front to regain
        // list order, while restored entries follow the order of undoing.
        total.remaining = report.remaining + total.remaining;
        total.failures = report.failures + total.failures;
        end = first;
    }
    co_return total;
}

} // namespace orvane
