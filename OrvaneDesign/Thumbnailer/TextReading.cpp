#include "OrvaneDesign/Thumbnailer/TextReading.h"

#include <QImage>
#include <QJsonArray>

#include <algorithm>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace orvane::design::helperText {

namespace {

// Words the recogniser is less sure of are mostly specks and texture read as letters.
constexpr float leastConfidence = 40.0F;
// Small print is read better from a picture drawn larger; never past the bounded size.
constexpr int readSide = 2048;

} // namespace

QJsonObject recognisedWords(const QImage &picture)
{
    if (picture.isNull())
        return {};
    tesseract::TessBaseAPI recogniser;
    if (recogniser.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
        return {};
    QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const int longer = std::max(gray.width(), gray.height());
    if (longer * 2 <= readSide)
        gray = gray.scaled(gray.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    recogniser.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    recogniser.SetSourceResolution(144);
    QJsonArray words;
    if (recogniser.Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> at(recogniser.GetIterator());
        int line = -1;
        if (at && !at->Empty(tesseract::RIL_WORD)) {
            do {
                if (at->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
                    ++line;
                const std::unique_ptr<char[]> found(at->GetUTF8Text(tesseract::RIL_WORD));
                const QString text = found ? QString::fromUtf8(found.get()).trimmed() : QString();
                int left = 0;
                int top = 0;
                int right = 0;
                int bottom = 0;
                if (text.isEmpty() || at->Confidence(tesseract::RIL_WORD) < leastConfidence
                    || !at->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom) || right <= left
                    || bottom <= top)
                    continue;
                words.append(QJsonObject {
                    { QStringLiteral("text"), text },
                    { QStringLiteral("x"), double(left) / gray.width() },
                    { QStringLiteral("y"), double(top) / gray.height() },
                    { QStringLiteral("width"), double(right - left) / gray.width() },
                    { QStringLiteral("height"), double(bottom - top) / gray.height() },
                    { QStringLiteral("line"), std::max(line, 0) },
                });
            } while (at->Next(tesseract::RIL_WORD));
        }
    }
    recogniser.End();
    return { { QStringLiteral("words"), words } };
}

} // namespace orvane::design::helperText
