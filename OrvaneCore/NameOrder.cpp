/*
 * Builds a new collator on each call, choosing its locale first and then turning on number-aware,
 * case-blind comparison.
 */
#include "OrvaneCore/NameOrder.h"

namespace orvane {

QCollator nameCollator(const QLocale &locale)
{
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                       : locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace orvane
