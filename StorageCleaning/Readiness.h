// Whether one measured storage item may be freed now, and if not, why, in a sentence about the item and
// one about "the rest" of its category.
#pragma once

#include "StorageCleaning/Rules.h"
#include "StorageCleaning/RunningApps.h"
#include "StorageCleaning/TreeSizer.h"

#include <QDateTime>

namespace orvane::storage {

class Readiness {
public:
    enum class Case { ready, notNow, unknown, unreadable };
    struct Reason {
        QString said;
        std::optional<QString> ofTheRest;
        bool operator==(const Reason &other) const { return said == other.said; }
    };

    Readiness() = default;
    static Readiness ready() { return Readiness(); }
    static Readiness notNow(Reason reason) { return Readiness(Case::notNow, std::move(reason)); }
    static Readiness unknown(Reason reason) { return Readiness(Case::unknown, std::move(reason)); }
    static Readiness unreadable(Reason reason) { return Readiness(Case::unreadable, std::move(reason)); }

    Case kind() const { return m_case; }
    bool isReady() const { return m_case == Case::ready; }
    std::optional<QString> said() const;
    std::optional<QString> saidOfTheRest() const;
    bool operator==(const Readiness &other) const
    {
        return m_case == other.m_case && (m_case == Case::ready || m_reason == other.m_reason);
    }

    static Readiness assess(const ItemFacts &facts, const Rule &rule, const QStringList &parts,
                            const QString &path, const RunningApps &running, const QDateTime &now,
                            std::optional<qint64> homeDevice);

private:
    Readiness(Case kind, Reason reason)
        : m_case(kind)
        , m_reason(std::move(reason))
    {
    }
    Case m_case = Case::ready;
    Reason m_reason;
};
size_t qHash(const Readiness &readiness, size_t seed = 0);

// What measuring an item of the rule must read, by its age signal and whether it takes unknown folders.
MeasurementNeeds measurementNeeds(const Rule &rule);
// The date the item's age is counted from, by the rule's age signal.
std::optional<QDateTime> lastUsed(const ItemFacts &facts, Precondition::AgeSignal signal);
std::optional<QString> ownerNameInPath(const Precondition::Owner &owner, const QStringList &parts);
bool looksLikeBundleID(const QString &name);
// Why an item that passed is allowed to go.
// `running`: what runs, whose installed apps tell which app a name is (`RunningApps::installedApp`).
QString allowedBecause(const Rule &rule, const QStringList &parts,
                       const RunningApps &running = RunningApps());

} // namespace orvane::storage
