// A gallery of views that no page reaches yet, shown from values recorded in a JSON file:
//   { "folder": "sandbox folder, relative to the file", "width": 1180, "title": "…",
//     "views": [ { "view": "LibraryCard", "width": 300, "values": { … } }, … ] }
// A value written { "file": "Pictures/a.png" } stands for that file of the folder as the file views
// draw it (name, type, size, date, thumbnail style; "url" too). Every view's actions do nothing.
// { "result": { "weather": { "_0": … } } } is a result card in its own JSON form (files and settings
// cards have a shorter form of their own); { "sources": { "answer": "…", "links": [ … ] } } the chips of
// an answer. "actions": true offers every reply action; a view's "compact": true draws its card compact.
#pragma once

#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace orvane::shot {

// The offscreen platform names no icon folders: file icons are looked up in the XDG data folders.
void findIconsInDataFolders();

// Makes the gallery's window, shown; none with the sentence of what is wrong.
QQuickWindow *showGallery(QQmlEngine &engine, const QString &jsonPath, QString &problem);

} // namespace orvane::shot
