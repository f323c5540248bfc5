// A hot-key registrar that accepts every chord but those in `taken`, holds the actions of the chords it
// took, and logs each call.
#pragma once

#include "OrvaneMachineUI/HotKey/HotKey.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace orvane::machineui {

// Accepts every chord but those in `taken`; logs each call.
class ChoosyRegistrar final : public HotKeyRegistering {
public:
    QSet<QString> taken;
    QStringList calls;
    QHash<quint32, std::function<void()>> held;
    bool available = true;

    bool registerChord(const HotKeyChord &chord, quint32 id, std::function<void()> action) override
    {
        calls.append(QStringLiteral("register %1 %2").arg(chord.words).arg(id));
        held.remove(id);
        if (!available || taken.contains(chord.words))
            return false;
        held.insert(id, std::move(action));
        return true;
    }
    void unregisterChord(quint32 id) override
    {
        calls.append(QStringLiteral("unregister %1").arg(id));
        held.remove(id);
    }
    bool isAvailable() const override { return available; }
};

} // namespace orvane::machineui
