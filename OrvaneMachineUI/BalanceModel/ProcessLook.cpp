#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"

#include "OrvaneDesign/Icons/ProcessIcon.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneVitals/Activity/ProcessList.h"
#include "Platform/Machine.h"

namespace orvane::machineui {

ProcessLook::ProcessLook(Lookups lookups, QObject *parent)
    : QObject(parent)
    , m_lookups(std::move(lookups))
{
}

ProcessLook::Lookups ProcessLook::live()
{
    struct Live {
        platform::Machine machine = platform::Machine::live();
        vitals::ProcessList list { *machine.processes, *machine.processFacts, *machine.apps };
    };
    static const Live live;
    return {
        [](qint32 pid, const QString &name) { return design::ProcessIcon::shared().iconSource(pid, name); },
        [](qint32 pid) {
            const auto app = live.list.owningAppOf(pid);
            return app ? design::ProcessIcon::imageSource(app->id) : QString();
        },
        [](qint32 pid) { return live.list.isSystemProcess(pid, live.machine.ownUid); },
    };
}

QString ProcessLook::displayName(const QString &name) const
{
    return processDisplayName(name);
}

QVariantMap ProcessLook::look(qint32 pid, const QString &name, const QString &started)
{
    const QString key = QString::number(pid) + u':' + started;
    if (const auto kept = m_looks.constFind(key); kept != m_looks.cend())
        return *kept;
    QString source = m_lookups.icon(pid, name);
    if (source.isEmpty())
        source = m_lookups.owningAppIcon(pid);
    QString symbol;
    if (source.isEmpty())
        symbol = m_lookups.isSystem(pid) ? QStringLiteral("applelogo") : QStringLiteral("terminal.fill");
    QVariantMap made { { QStringLiteral("source"), source }, { QStringLiteral("symbol"), symbol } };
    m_looks.insert(key, made);
    return made;
}

} // namespace orvane::machineui
