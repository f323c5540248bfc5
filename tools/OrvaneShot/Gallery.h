// A gallery of views that no page reaches yet, shown from values recorded in a JSON file:
//   { "folder": "sandbox folder, relative to the file", "width": 1180, "title": "…",
//     "views": [ { "view": "LibraryCard", "width": 300, "values": { … } }, … ] }
// A value written { "file": "Pictures/a.png" } stands for that file of the folder as the file views
// draw it (name, type, size, date, thumbnail style; "url" too). Every view's actions do nothing;
// "actions": "all" grants every reply action. Recorded reply cards: see GalleryCards.h;
// { "sources": { "answer": "…", "links": [ … ] } } is the chips of an answer's sources, and a view's
// "compact": true or false draws its card in that form.
#pragma once

#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace orvane::shot {

// The offscreen platform names no icon folders: file and app icons are looked up in the XDG data folders
// (again once a sandbox changed them). Without it every type icon, such as that of a file that is not
// there, would be empty.
void findIconsInDataFolders();

// Makes the gallery's window, shown; none with the sentence of what is wrong.
// `compact` asks the reply cards for their compact form.
QQuickWindow *showGallery(QQmlEngine &engine, const QString &jsonPath, QString &problem,
                          bool compact = false);

} // namespace orvane::shot
