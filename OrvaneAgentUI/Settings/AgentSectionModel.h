// The section "What Orvane may do" for QML: the switches the settings hand it, shown as three rows,
// and every flip handed back through `onChange` as the switches with that one field changed. It keeps
// nothing: what it shows next comes from the switches it is given next. Main thread only.
#pragma once

#include "OrvaneAgentUI/Settings/AgentSettingsWords.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane::agentui {

class AgentSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings page with the settings' switches.")
    Q_PROPERTY(QString title READ title CONSTANT)
    // {symbol, title, sentence, isOn, enabled}, internet, cleaning, app control.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    AgentSectionModel(AgentSwitches switches, bool presentation,
                      std::function<void(const AgentSwitches &)> onChange, QObject *parent = nullptr);

    QString title() const { return AgentSection::title(); }
    QVariantList rows() const;
    void setSwitches(AgentSwitches switches);

    // The switch of row 0, 1 or 2 was flipped.
    Q_INVOKABLE void turn(int row, bool isOn);

signals:
    void changed();

private:
    AgentSwitches m_switches;
    bool m_presentation;
    std::function<void(const AgentSwitches &)> m_onChange;
};

} // namespace orvane::agentui
