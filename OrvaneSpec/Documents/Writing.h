// How text written for the user is spelled and which units it gives, taken from the user's region and
// measurement system, and the instruction that tells the writer of replies so.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QLocale>
#include <QString>

namespace orvane {

struct Writing {
    ORVANE_MEMBER_ENUM(Spelling, american, british)
    ORVANE_MEMBER_ENUM(Units, us, uk, metric)

    Spelling spelling = Spelling::american;
    Units units = Units::us;

    static Writing american() { return { Spelling::american, Units::us }; }
    static Writing british() { return { Spelling::british, Units::uk }; }

    // From a region (ISO 3166 code, empty when none) and a measurement system.
    static Writing of(const QString &region, QLocale::MeasurementSystem system);
    static Writing of(const QLocale &locale);
    // The user's locale as it is now. On Linux a change of the desktop's region reaches a process at
    // its next start.
    static Writing current() { return of(QLocale::system()); }

    // " Write in British English, with British spelling."
    QString spellingInstruction() const;
    // The spelling sentence, then the units sentence; it begins with a blank.
    QString instruction() const;

    bool operator==(const Writing &) const = default;
};

inline size_t qHash(const Writing &writing, size_t seed = 0)
{
    return hashFields(seed, writing.spelling, writing.units);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::Writing)
