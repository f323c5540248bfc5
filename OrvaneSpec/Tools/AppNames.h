// The names people use for apps ("vs code", "prefs", "imessage") and whether a name typed or spoken
// for an app fits the name of an installed app (a bundle name, with or without ".app", or the Name of
// a desktop entry), allowing for small differences.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace orvane::appNames {

// From a lower-case alias to the real app names it stands for.
const QHash<QString, QStringList> &aliases();

bool matches(const QString &appName, const QString &spoken);

// The alignment distance of the two texts' characters; 3 ("too far apart") at once when their lengths
// differ by more than 2.
int distance(const QString &a, const QString &b);

} // namespace orvane::appNames
