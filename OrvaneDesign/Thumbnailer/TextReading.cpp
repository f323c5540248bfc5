#include "OrvaneDesign/Thumbnailer/TextReading.h"

#include "OrvaneDesign/Media/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLocale>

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

// Where the language packs lie: TESSDATA_PREFIX when set, else Debian's folder.
QString languagePacksFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return prefix;
    return QStringLiteral(TESSERACT_DATA_FOLDER);
}

} // namespace

QString recogniserLanguages()
{
    QString languages = QStringLiteral("eng");
    const QString own = QLocale::languageToCode(QLocale::system().language(), QLocale::ISO639Part2T);
    if (!own.isEmpty() && own != QLatin1String("eng")
        && QFileInfo::exists(QDir(languagePacksFolder()).filePath(own + QStringLiteral(".traineddata"))))
        languages += u'+' + own;
    return languages;
}

std::optional<QList<FoundWord>> recognise(const QImage &picture)
{
    if (picture.isNull())
        return std::nullopt;
    tesseract::TessBaseAPI recogniser;
    if (recogniser.Init(nullptr, recogniserLanguages().toLatin1().constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return std::nullopt;
    QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const int longer = std::max(gray.width(), gray.height());
    if (longer * 2 <= readSide)
        gray = gray.scaled(gray.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    recogniser.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    recogniser.SetSourceResolution(144);
    if (recogniser.Recognize(nullptr) != 0) {
        recogniser.End();
        return std::nullopt;
    }
    QList<FoundWord> words;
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
            words.append({ text,
                           QRectF(double(left) / gray.width(), double(top) / gray.height(),
                                  double(right - left) / gray.width(), double(bottom - top) / gray.height()),
                           std::max(line, 0) });
        } while (at->Next(tesseract::RIL_WORD));
    }
    recogniser.End();
    return words;
}

QJsonObject recognisedWords(const QImage &picture)
{
    const std::optional<QList<FoundWord>> found = recognise(picture);
    if (!found)
        return {};
    QJsonArray words;
    for (const FoundWord &word : *found)
        words.append(QJsonObject {
            { QStringLiteral("text"), word.text },
            { QStringLiteral("x"), word.box.x() },
            { QStringLiteral("y"), word.box.y() },
            { QStringLiteral("width"), word.box.width() },
            { QStringLiteral("height"), word.box.height() },
            { QStringLiteral("line"), word.line },
        });
    return { { QStringLiteral("words"), words } };
}

std::optional<QString> pictureText(const QImage &picture)
{
    const std::optional<QList<FoundWord>> found = recognise(picture);
    if (!found)
        return std::nullopt;
    QList<imageText::Piece> pieces;
    // The reading order works from the bottom left corner.
    for (const FoundWord &word : *found)
        pieces.append({ word.text,
                        QRectF(word.box.x(), 1.0 - word.box.bottom(), word.box.width(), word.box.height()) });
    return imageText::lines(pieces);
}

} // namespace orvane::design::helperText
