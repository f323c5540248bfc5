// The stored form of a health point: a binary property list whose dictionary keys are the field
// names ("start" a date; the shares, rates, seconds and charge reals; "swapBytes" an integer;
// "pressure" and "thermal" their case names; "apps" an array of dictionaries with "name", "cpu",
// "memoryBytes" and, when present, "watts"). Absent optionals have no key. Pure functions over
// bytes; compressing the bytes belongs to the health record.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Health/HealthPoint.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace orvane::vitals {

// The binary property list ("bplist00") of a point. Encoding does not fail.
QByteArray healthPointPlist(const HealthPoint &point);

// Reads a point back. Fails, with a sentence naming the key, when the bytes are no binary property
// list holding a dictionary, a required key is missing, a value has the wrong type, or "pressure"
// or "thermal" is not one of the case names (compared exactly). Unknown keys are ignored.
Expected<HealthPoint, QString> healthPointFromPlist(QByteArrayView bytes);

} // namespace orvane::vitals
