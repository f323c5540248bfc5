// The text in a picture, found by Tesseract in the thumbnail helper alone, never in the application:
// the words with where they lie, for the inspector's picture whose text the user can select and copy.
#pragma once

#include <QJsonObject>

class QImage;

namespace orvane::design::helperText {

// {"words": [{"text", "x", "y", "width", "height", "line"}]}: each word's box as fractions of the
// picture's width and height from its top left corner, and the number of its line, counted from 0 in
// reading order. Empty when the recogniser cannot start.
QJsonObject recognisedWords(const QImage &picture);

} // namespace orvane::design::helperText
