/*
 * Runs the rules of each area over one set of inputs and gathers sections, findings and score
 * parts into a single checkup. Each area's rules write into a section made for that step and into
 * a findings list that the areas share. The section's status and its capped points are worked out
 * only after its rules have run. Once the areas are done, settings actions that this computer
 * cannot open are removed, the findings are sorted, and the score is made from the parts.
 */
#include "OrvaneVitals/Checkup/CheckupBuilder.h"

#include "OrvaneVitals/Activity/ProcessProbes.h"
#include "OrvaneVitals/Checkup/CheckupAreas.h"
#include "Platform/DesktopHandOver.h"

#include <QUrl>

#include <algorithm>

namespace orvane::vitals {

bool CheckupMachine::isApp(const QString &name) const
{
    // An empty name is refused first, since it would equal any empty field of an entry.
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    return std::any_of(apps.apps().cbegin(), apps.apps().cend(), [&](const platform::DesktopApp &app) {
        // A program "/usr/bin/foo" is matched by "foo"; the comparison is exact, case included.
        return app.name == name || app.id == name || CheckupWords::lastPathComponent(app.executable) == name;
    });
}

bool CheckupMachine::isSystemPath(const QString &path) const
{
    return vitals::isSystemPath(path, apps);
}

namespace {

// A settings link is offered only where this computer has a settings page for it: a button whose only
// answer would be that there is no such page is not shown at all.
void dropSettingsWithoutPage(std::optional<CheckupAction> &action, const CheckupMachine &machine)
{
    // An absent action, or one of another kind, gives a null pointer here and is left as it is.
    if (const auto *settings = action ? std::get_if<checkup::OpenSettings>(&*action) : nullptr) {
        const QUrl link(settings->address);
        if (!platform::settingsPanelFor(link)
            && !platform::settingsCommandFor(link, machine.apps, machine.programFolders))
            action.reset();
    }
}

} // namespace

MacCheckup makeCheckup(const CheckupInputs &inputs, const CheckupMachine &machine)
{
    struct Step {
        CheckupArea area;
        void (*rules)(areas::Area &);
        CheckupStatus fallback;
    };
    // The order here is the order of the sections. The fallback is the status of a section whose
    // rules added no readings.
    static constexpr Step steps[] = {
        { CheckupArea::performance, areas::performance, CheckupStatus::unknown },
        { CheckupArea::memory, areas::memory, CheckupStatus::good },
        { CheckupArea::storage, areas::storage, CheckupStatus::unknown },
        { CheckupArea::battery, areas::battery, CheckupStatus::good },
        { CheckupArea::energy, areas::energy, CheckupStatus::good },
        { CheckupArea::stability, areas::stability, CheckupStatus::good },
        { CheckupArea::startup, areas::startup, CheckupStatus::good },
        { CheckupArea::security, areas::security, CheckupStatus::unknown },
        { CheckupArea::updates, areas::updates, CheckupStatus::good },
        { CheckupArea::backups, areas::backups, CheckupStatus::good },
        { CheckupArea::network, areas::network, CheckupStatus::good },
        { CheckupArea::system, areas::system, CheckupStatus::good },
    };
    MacCheckup checkup;
    QList<CheckupScore::Part> parts;
    for (const Step &step : steps) {
        // Memory is read only from a snapshot that knows the memory's size.
        if (step.area == CheckupArea::memory && (!inputs.snapshot || inputs.snapshot->memory.totalBytes == 0))
            continue;
        CheckupSection section;
        section.area = step.area;
        // Area holds references, so the rules fill this section and the checkup's findings
        // directly; points and scoreLine start afresh for each area.
        areas::Area area { inputs, machine, section, checkup.findings, 0, std::nullopt };
        step.rules(area);
        section.status = step.fallback;
        // The greatest status among the readings becomes the section's, so this relies on the
        // order of CheckupStatus's values.
        if (!section.readings.isEmpty())
            section.status = std::max_element(section.readings.cbegin(), section.readings.cend(),
                                              [](const CheckupReading &a, const CheckupReading &b) {
                                                  return a.status < b.status;
                                              })
                                 ->status;
        // Points above the area's most are cut: 30 points where the most is 20 count as 20. An
        // area skipped above adds no part.
        for (const auto &[scored, most] : CheckupScore::scoredAreas())
            if (scored == step.area)
                parts.append({ step.area, std::min(area.points, most), most,
                               area.scoreLine.value_or(section.verdict) });
        checkup.sections.append(section);
    }
    for (CheckupSection &section : checkup.sections)
        for (CheckupReading &reading : section.readings)
            dropSettingsWithoutPage(reading.action, machine);
    for (CheckupFinding &finding : checkup.findings)
        dropSettingsWithoutPage(finding.action, machine);
    CheckupWords::sortFindings(checkup.findings);
    checkup.score = CheckupScore::fromParts(parts);
    checkup.read = inputs.now;
    return checkup;
}

} // namespace orvane::vitals
