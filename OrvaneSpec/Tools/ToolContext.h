// What every plan and run of a tool is given: the run and its cancellation, where the tool may act, the
// outside services that are set up, a progress callback, the results of earlier steps, the run's origin
// and the locale.
#pragma once

#include "OrvaneSpec/Agent/Records.h"
#include "OrvaneSpec/Agent/RunOrigin.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Tools/Scope.h"

#include <QList>
#include <QLocale>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// The outside services a context may carry. Each is declared by the subsystem that provides it.
class WebSearching; // searching the web through the relay
class PageReading; // reading a web page as text
class VitalsProviding; // live readings of the computer
class WeatherLooking;
class PlaceFinding;
class FactLooking; // encyclopedia look-ups

struct ToolContext {
    // Steps done so far and steps in all; may be called from any thread.
    using Progress = std::function<void(int done, int total)>;

    QUuid run;
    Scope scope;
    // An absent service means that the tools needing it fail as unavailable.
    std::shared_ptr<WebSearching> web;
    std::shared_ptr<PageReading> pages;
    std::shared_ptr<VitalsProviding> vitals;
    std::shared_ptr<WeatherLooking> weather;
    std::shared_ptr<PlaceFinding> places;
    std::shared_ptr<FactLooking> facts;
    Progress progress;
    QList<EarlierResult> earlier; // results of earlier steps of the same run
    RunOrigin origin = RunOrigin::byPerson();
    // Absent: the locale of the user's settings at the time it is read.
    std::optional<QLocale> locale;
    // Cancelled when the run is stopped: a call that sees it does no further work. Never cancelled
    // unless the caller hands over its run's flag.
    CancellationFlag cancel = CancellationFlag::never();

    // The locale the tools word their sentences in.
    QLocale wordingLocale() const { return locale.value_or(QLocale()); }
};

} // namespace orvane
