#include "OrvaneDesign/Thumbnailer/TextReading.h"

#include "OrvaneDesign/Media/TextLines.h"
#include "OrvaneDesign/Thumbnailer/Recogniser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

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

// The recogniser module's entry, loaded from the helper's own folder the first time a picture is
// recognised; null when the module or its entry is missing, the reason written to standard error once.
OrvaneRecognise recogniserEntry()
{
    static const OrvaneRecognise entry = []() -> OrvaneRecognise {
        const QString path
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ORVANE_RECOGNISER_MODULE));
        void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "orvane-thumbnailer: the recogniser cannot be loaded: %s\n", ::dlerror());
            return nullptr;
        }
        const auto found = reinterpret_cast<OrvaneRecognise>(::dlsym(module, ORVANE_RECOGNISER_ENTRY));
        if (!found)
            std::fprintf(stderr, "orvane-thumbnailer: %s has no entry %s\n", qPrintable(path),
                         ORVANE_RECOGNISER_ENTRY);
        return found;
    }();
    return entry;
}

// A word as the module hands it out, before any is left out.
struct RawWord {
    QString text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    float confidence = 0.0F;
    bool beginsLine = false;
};

void takeWord(void *context, const OrvaneRecognisedWord *word)
{
    static_cast<QList<RawWord> *>(context)->append({ QString::fromUtf8(word->text).trimmed(), word->left,
                                                     word->top, word->right, word->bottom, word->confidence,
                                                     word->beginsLine != 0 });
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
    const OrvaneRecognise recogniser = recogniserEntry();
    if (!recogniser)
        return std::nullopt;
    QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const int longer = std::max(gray.width(), gray.height());
    if (longer * 2 <= readSide)
        gray = gray.scaled(gray.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QList<RawWord> found;
    if (recogniser(gray.constBits(), gray.width(), gray.height(), int(gray.bytesPerLine()), 144,
                   recogniserLanguages().toLatin1().constData(), &takeWord, &found)
        != 0)
        return std::nullopt;
    QList<FoundWord> words;
    int line = -1;
    for (const RawWord &word : found) {
        if (word.beginsLine)
            ++line;
        if (word.text.isEmpty() || word.confidence < leastConfidence || word.right <= word.left
            || word.bottom <= word.top)
            continue;
        words.append({ word.text,
                       QRectF(double(word.left) / gray.width(), double(word.top) / gray.height(),
                              double(word.right - word.left) / gray.width(),
                              double(word.bottom - word.top) / gray.height()),
                       std::max(line, 0) });
    }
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
