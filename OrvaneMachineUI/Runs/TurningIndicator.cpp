/*
 * Works out the grey and opacity of the turning symbol from three appearance flags and hands QML
 * the pair as one colour; it keeps no state.
 */
#include "OrvaneMachineUI/Runs/TurningIndicator.h"

#include "OrvaneDesign/Chrome/OffScreenCapture.h"

namespace orvane::machineui {

TurningIndicator::TurningIndicator(QObject *parent)
    : QObject(parent)
{
}

TurningIndicator::Tint TurningIndicator::tint(Look look)
{
    const double white = look.dark ? 1 : 0;
    // Tested first, so it wins when both flags are set: in the dark the opacity is then 0.52, not
    // 0.355.
    if (look.increasedContrast)
        return { white, look.dark ? 0.52 : 0.59 };
    if (look.reducedTransparency)
        return { white, look.dark ? 0.355 : 0.44 };
    return { white, look.dark ? 0.425 : 0.49 };
}

QColor TurningIndicator::tintColor(bool dark, bool increasedContrast, bool reducedTransparency)
{
    const Tint grey = tint({ dark, increasedContrast, reducedTransparency });
    return QColor::fromRgbF(float(grey.white), float(grey.white), float(grey.white), float(grey.opacity));
}

bool TurningIndicator::capturing()
{
    return design::OffScreenCapture::isActive();
}

} // namespace orvane::machineui
