#include "OrvaneAgentUI/Settings/AgentSectionModel.h"

namespace orvane::agentui {

AgentSectionModel::AgentSectionModel(AgentSwitches switches, bool presentation,
                                     std::function<void(const AgentSwitches &)> onChange, QObject *parent)
    : QObject(parent)
    , m_switches(std::move(switches))
    , m_presentation(presentation)
    , m_onChange(std::move(onChange))
{
}

QVariantList AgentSectionModel::rows() const
{
    QVariantList rows;
    for (const AgentSwitchRow &row : AgentSection::rows(m_switches, m_presentation))
        rows.append(QVariantMap { { QStringLiteral("symbol"), row.symbol },
                                  { QStringLiteral("title"), row.title },
                                  { QStringLiteral("sentence"), row.sentence },
                                  { QStringLiteral("isOn"), row.isOn },
                                  { QStringLiteral("enabled"), !row.isDisabled } });
    return rows;
}

void AgentSectionModel::setSwitches(AgentSwitches switches)
{
    if (switches == m_switches)
        return;
    m_switches = std::move(switches);
    emit changed();
}

void AgentSectionModel::turn(int row, bool isOn)
{
    if (row < 0 || row > 2)
        return;
    const auto rows = AgentSection::rows(m_switches, m_presentation);
    if (rows[static_cast<size_t>(row)].isDisabled)
        return;
    m_onChange(AgentSection::turned(m_switches, static_cast<AgentSection::Row>(row), isOn));
}

} // namespace orvane::agentui
