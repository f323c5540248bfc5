/*
 * Carries what the home window's views share: the reported files, the inspector's visibility,
 * request counters and the shown view. Showing or hiding the inspector first fixes the width both
 * columns should have afterwards, then changes the flag. The hold ends once the files column
 * reports that width, or when a timer runs out. Setters signal on a real change, while requests
 * and setView signal on each call.
 */
#include "OrvaneHomeUI/Commands/HomeCommands.h"

#include <cmath>

namespace orvane::homeui {

InspectorSlide::InspectorSlide(QObject *parent)
    : QObject(parent)
{
    m_letGo.setSingleShot(true);
    m_letGo.setInterval(letGoMilliseconds);
    connect(&m_letGo, &QTimer::timeout, this, &InspectorSlide::release);
}

void InspectorSlide::hold(bool showing, std::optional<double> filesWidth, double extra)
{
    const double width = filesWidth.value_or(m_filesWidth);
    if (!(width > 0))
        return;
    // A 900 wide column with a 300 wide inspector is held at 600 when showing; hiding from 600
    // gives 900. Extra is added either way.
    double target = showing ? extra + (width - m_inspectorWidth) : extra + (width + m_inspectorWidth);
    if (std::isnan(target) || target < 0)
        target = 0;
    const bool changed = m_files != target || m_inspector != m_inspectorWidth;
    m_files = target;
    m_inspector = m_inspectorWidth;
    if (changed)
        emit heldChanged();
    m_letGo.start(); // restarting cancels a pending let-go
}

void InspectorSlide::filesChanged(double width)
{
    m_filesWidth = width;
    if (m_files && std::abs(width - *m_files) < 0.5)
        release();
}

double InspectorSlide::inspectorChanged(double width)
{
    // Widths reported during a hold are passing values of the slide and aren't remembered.
    // Otherwise 500 is kept as 420, and anything under 259.5 is ignored.
    if (!m_inspector && width >= minimumInspectorWidth - 0.5) {
        const double kept = std::min(width, maximumInspectorWidth);
        if (kept != m_inspectorWidth) {
            m_inspectorWidth = kept;
            emit inspectorWidthChanged();
        }
        return kept;
    }
    return width;
}

void InspectorSlide::release()
{
    m_letGo.stop();
    if (!m_files && !m_inspector)
        return;
    clearHeld();
}

void InspectorSlide::clearHeld()
{
    if (!m_files && !m_inspector)
        return;
    m_files.reset();
    m_inspector.reset();
    emit heldChanged();
}

HomeCommands::HomeCommands(QObject *parent)
    : QObject(parent)
{
}

void HomeCommands::setShowsInspector(bool shows)
{
    if (shows == m_showsInspector)
        return;
    m_showsInspector = shows;
    emit showsInspectorChanged();
}

QStringList HomeCommands::chosenPaths() const
{
    return pathsOf(m_chosen);
}

void HomeCommands::showInspector(std::optional<bool> show)
{
    const bool target = show.value_or(!m_showsInspector);
    if (target == m_showsInspector)
        return;
    // The widths must be held before the flag's signal sets the views moving.
    holdWidths(target);
    setShowsInspector(target);
}

void HomeCommands::holdWidths(bool showing)
{
    const double extra = makeRoomForInspector ? makeRoomForInspector(showing) : 0;
    m_slide.hold(showing, m_slide.filesWidth(), extra);
}

void HomeCommands::report(const QUuid &page, const QList<FileItem> &chosen, const QList<FileItem> &listed)
{
    m_reporter = page;
    if (chosen != m_chosen) {
        m_chosen = chosen;
        emit chosenChanged();
    }
    if (listed != m_listed) {
        m_listed = listed;
        emit listedChanged();
    }
}

void HomeCommands::stopReporting(const QUuid &page)
{
    // A page that stops after another has reported must not clear the newer page's files.
    if (m_reporter != page)
        return;
    m_reporter.reset();
    report(page, {}, {});
    // The report just made this page the reporter again, so it is cleared here.
    m_reporter.reset();
}

void HomeCommands::requestPreview()
{
    // A growing count lets repeated requests each register as a change.
    ++m_previewRequests;
    emit previewRequestsChanged();
}

void HomeCommands::requestAsk()
{
    ++m_askRequests;
    emit askRequestsChanged();
}

void HomeCommands::setView(QObject *model)
{
    m_view = model;
    emit viewChanged();
}

void HomeCommands::forgetView(const QObject *model)
{
    // A late call from an earlier page leaves the current view alone.
    if (m_view.data() != model)
        return;
    m_view = nullptr;
    emit viewChanged();
}

} // namespace orvane::homeui
