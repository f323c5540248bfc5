/*
 * Judges from the screen lock and the idle time whether somebody is at the computer, tells whether
 * a run goes unattended, and gives run origins their JSON form. The state and its phrase test the
 * lock first and then the same idle limit, so they agree. Whether a run is unattended depends
 * first on who started it and then on the presence recorded with it.
 */
#include "OrvaneSpec/Agent/RunOrigin.h"

#include "OrvaneSpec/Json/Coding.h"

#include <cmath>

namespace orvane {

Presence::State Presence::state() const
{
    if (isScreenLocked)
        return State::locked;
    return idleSeconds >= awayAfterSeconds ? State::away : State::here;
}

QString Presence::phrase() const
{
    if (isScreenLocked)
        return QStringLiteral("the screen locked");
    // Written as a negated >= so that an idle time that is not a number counts as being at the
    // computer, as it does in state().
    if (!(idleSeconds >= awayAfterSeconds))
        return QStringLiteral("at the computer");
    // Beyond any real idle time the count stops growing instead of overflowing.
    const qint64 minutes = qint64(std::floor(std::min(idleSeconds, 1e15) / 60));
    // Both counts are rounded down: 7199 seconds are 119 minutes, 7200 are 2 hours and 10799 are
    // still 2 hours. Changing over at 120 keeps the hours at 2 or more, so the plural fits.
    if (minutes < 120)
        return QStringLiteral("away for %1 minutes").arg(minutes);
    return QStringLiteral("away for %1 hours").arg(minutes / 60);
}

const RunOrigin &RunOrigin::byPerson()
{
    static const RunOrigin origin;
    return origin;
}

RunOrigin RunOrigin::fromShortcut(QString name, std::optional<Presence> presence)
{
    return RunOrigin { initiator::Shortcut { std::move(name) }, presence, std::nullopt };
}

bool RunOrigin::isUnattended() const
{
    if (std::holds_alternative<initiator::Person>(initiator))
        return false;
    // For a routine or a shortcut, an unknown presence counts as nobody there. Testing for it
    // first also keeps the dereference valid.
    return !presence || !presence->isHere();
}

namespace initiator {
namespace {
struct RoutineForm : json::FieldsForm<RoutineForm, Routine> {
    static auto fields()
    {
        return std::tuple { json::field("id", &Routine::id), json::field("name", &Routine::name) };
    }
};
struct ShortcutForm : json::FieldsForm<ShortcutForm, Shortcut> {
    static auto fields() { return std::tuple { json::field("name", &Shortcut::name) }; }
};
} // namespace
} // namespace initiator

namespace {

// The keys decode() lets through. A case added to Initiator must be added here too, or its key is
// dropped before the union coder sees it.
const QStringList initiatorCases { QStringLiteral("person"), QStringLiteral("routine"),
                                   QStringLiteral("shortcut") };

struct InitiatorForm {
    static QJsonValue encode(const Initiator &value, json::Context &c)
    {
        return json::UnionCoder<Initiator>::encode(value, c);
    }
    static bool decode(const QJsonValue &j, Initiator &out, json::Context &c)
    {
        // Checked first because toObject() turns any other value into an empty object, which would
        // hide the real mismatch.
        if (!j.isObject())
            return json::typeMismatch(c, "an object", j);
        // Only keys that name a case count; exactly one must.
        QJsonObject cases;
        const QJsonObject object = j.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (initiatorCases.contains(it.key()))
                cases.insert(it.key(), it.value());
        }
        // An object with "shortcut" and an unknown key arrives here with "shortcut" alone, so
        // extra keys do no harm.
        return json::UnionCoder<Initiator>::decode(cases, out, c);
    }
};

// Just the two measurements are stored; state and phrase are worked out from them after reading.
struct PresenceForm : json::FieldsForm<PresenceForm, Presence> {
    static auto fields()
    {
        return std::tuple {
            json::field("isScreenLocked", &Presence::isScreenLocked),
            json::field("idleSeconds", &Presence::idleSeconds),
        };
    }
};

struct RunOriginForm : json::FieldsForm<RunOriginForm, RunOrigin> {
    static auto fields()
    {
        return std::tuple {
            json::field("initiator", &RunOrigin::initiator),
            json::field("presence", &RunOrigin::presence),
            json::field<json::Since2001>("due", &RunOrigin::due),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::initiator::Routine, orvane::initiator::RoutineForm)
ORVANE_DEFINE_CODER(orvane::initiator::Shortcut, orvane::initiator::ShortcutForm)
ORVANE_DEFINE_CODER(orvane::Initiator, orvane::InitiatorForm)
ORVANE_DEFINE_CODER(orvane::Presence, orvane::PresenceForm)
ORVANE_DEFINE_CODER(orvane::RunOrigin, orvane::RunOriginForm)
