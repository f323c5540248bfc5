// The rules of each area of the checkup, called by the builder in the order of the areas. Each adds
// its readings, verdict and list to the section it is given, its findings to `findings` and its
// penalty to `points`.
#pragma once

#include "OrvaneVitals/Checkup/CheckupBuilder.h"
#include "OrvaneVitals/Checkup/CheckupWords.h"

namespace orvane::vitals::areas {

struct Area {
    const CheckupInputs &in;
    const CheckupMachine &machine;
    CheckupSection &section;
    QList<CheckupFinding> &findings;
    int points = 0;
    std::optional<QString> scoreLine; // the verdict unless set

    // The source text: what Linux read, or in a sandbox the text of the machine it stands in for.
    QString source(const char *mac, const char *onLinux) const
    {
        return QString::fromUtf8(machine.linuxSources ? onLinux : mac);
    }
    void reading(QString id, QString title, QString value, QString meaning, std::optional<QString> why,
                 CheckupStatus status, QString source, std::optional<CheckupAction> action = std::nullopt)
    {
        section.readings.append({ std::move(id), std::move(title), std::move(value), std::move(meaning),
                                  std::move(why), status, std::move(source), std::move(action) });
    }
};

// What a source reads on Linux when Linux has no such figure: nothing, so the sheet names no source.
inline constexpr const char *notOnLinux = "";

void performance(Area &area);
void memory(Area &area);
void storage(Area &area);
void battery(Area &area);
void energy(Area &area);
void stability(Area &area);
void startup(Area &area);
void security(Area &area);
void updates(Area &area);
void backups(Area &area);
void network(Area &area);
void system(Area &area);

} // namespace orvane::vitals::areas
