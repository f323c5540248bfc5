// One app as the desktop workspace reports it, the order in which lists of apps are shown, and the
// way a list of app names is written in a sentence.
#pragma once

#include "OrvaneCore/Hashing.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvane::tools {

struct MacApp {
    // For a running app the name the desktop shows; else (and for apps found on disk) the file name of
    // the app without its ending.
    QString name;
    std::optional<QString> bundleIdentifier;
    QUrl location; // where the app lies; the address by which it is opened
    std::optional<qint32> processIdentifier; // while it runs
    bool isFrontmost = false;
    bool isHidden = false;

    bool operator==(const MacApp &) const = default;
};

inline size_t qHash(const MacApp &app, size_t seed = 0)
{
    return hashFields(seed, app.name, app.bundleIdentifier, app.location, app.processIdentifier,
                      app.isFrontmost, app.isHidden);
}

// Ascending by the folded name (foldForMatching), compared by Unicode scalars; apps whose folded
// names are equal keep no defined order among themselves.
bool appOrder(const MacApp &first, const MacApp &second);
void sortApps(QList<MacApp> &apps);

} // namespace orvane::tools
