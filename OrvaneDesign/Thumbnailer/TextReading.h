// The text in a picture, found by Tesseract in the thumbnail helper alone, never in the application. One
// recogniser serves the inspector's picture whose words the user can select and copy, and the text of
// pictures and PDF pages copied as plain text. Tesseract sits in the recogniser module (Recogniser.h),
// loaded only when a picture is recognised; without the module every recognition fails.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QImage;

namespace orvane::design::helperText {

struct FoundWord {
    QString text;
    QRectF box; // fractions of the picture's width and height, from its top left corner
    int line = 0; // counted from 0 in reading order
};

// The recogniser's languages: English, and the language of the user's locale where its pack is
// installed (Tesseract cannot tell the language of a text by itself), as "eng+deu".
QString recogniserLanguages();

// The words the recogniser is sure enough of, in its reading order; none when it cannot start or fails.
std::optional<QList<FoundWord>> recognise(const QImage &picture);

// {"words": [{"text", "x", "y", "width", "height", "line"}]}: each word's box as fractions of the
// picture's width and height from its top left corner, and the number of its line, counted from 0 in
// reading order. Empty when the recogniser cannot start.
QJsonObject recognisedWords(const QImage &picture);

// The picture's text, line by line from the top; none when recognition fails.
std::optional<QString> pictureText(const QImage &picture);

} // namespace orvane::design::helperText
