// What the now-playing strip's progress bar shows: the share of the song played and the words a screen
// reader speaks for it.
#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

namespace orvane::design {

namespace songProgress {

// From 0 to 1; 0 without a length above 0, and for an elapsed time that is negative or not a number.
double fraction(double elapsed, std::optional<double> duration);
// "42 of 215 seconds" (whole seconds, cut toward zero); empty without a length, or when the elapsed
// time is not a finite number.
QString spokenValue(double elapsed, std::optional<double> duration);

} // namespace songProgress

// QML `SongProgressValues`: the same, with a negative length standing for none.
class SongProgressValues : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static double fraction(double elapsed, double duration);
    Q_INVOKABLE static QString spokenValue(double elapsed, double duration);
};

} // namespace orvane::design
