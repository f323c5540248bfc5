/*
 * Gets the words of a picture by running the thumbnail helper with `--text` and parsing the JSON
 * it prints. Setting a file starts a reading: the reader runs on a pool thread, and its answer is
 * handed to the application object's thread, where it replaces the words and the state together. A
 * cancellation flag stops older work, and a number that grows with each new file decides whether
 * an answer still counts. The reader is one function shared by all readings and copied into each
 * job as it starts.
 */
#include "OrvaneDesign/Files/PictureText.h"

#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/OnThisMachine.h"
#include "Platform/Paths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

// Recognising text takes longer than making a thumbnail; the helper's own processor limit still holds.
constexpr std::chrono::milliseconds pictureTextTimeLimit { 30'000 };

PictureTextReading::Reader pictureTextHelperReader()
{
    return
        [](const QString &path, const CancellationFlag &cancel) { return PictureText::read(path, cancel); };
}

PictureTextReading::Reader &pictureTextReader()
{
    static PictureTextReading::Reader reader = pictureTextHelperReader();
    return reader;
}

bool pictureTextFraction(const QJsonValue &value, double &out)
{
    // `out` is written before its range is tested, so it means something only when the result is
    // true.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return false;
    out = value.toDouble();
    return out >= 0.0 && out <= 1.0;
}

} // namespace

bool PictureText::isReadFor(const QString &typeIdentifier)
{
    const auto type = platform::ContentType::withIdentifier(typeIdentifier);
    return type && type->conformsTo(QStringLiteral("public.image"))
        && !type->conformsTo(QStringLiteral("public.svg-image"));
}

std::optional<PictureText> PictureText::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // An empty "words" array is still an answer, a picture without text; only a missing or
    // malformed one gives none.
    if (!document.isObject() || !document.object().value(QLatin1String("words")).isArray())
        return std::nullopt;
    PictureText text;
    int lastLine = 0;
    for (const QJsonValue &value : document.object().value(QLatin1String("words")).toArray()) {
        const QJsonObject word = value.toObject();
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        const QJsonValue line = word.value(QLatin1String("line"));
        const QString found = word.value(QLatin1String("text")).toString().trimmed();
        if (found.isEmpty() || !pictureTextFraction(word.value(QLatin1String("x")), x)
            || !pictureTextFraction(word.value(QLatin1String("y")), y)
            || !pictureTextFraction(word.value(QLatin1String("width")), width)
            || !pictureTextFraction(word.value(QLatin1String("height")), height) || width <= 0 || height <= 0
            || x + width > 1.0 + 1e-9 || y + height > 1.0 + 1e-9 || !line.isDouble()
            || line.toDouble() != std::trunc(line.toDouble()) || line.toDouble() < lastLine
            || line.toDouble() > 1e6)
            continue;
        lastLine = int(line.toDouble());
        text.words.append({ found, QRectF(x, y, width, height), lastLine });
    }
    return text;
}

std::optional<PictureText> PictureText::read(const QString &path, const CancellationFlag &cancel)
{
    return read(path, ThumbnailMaker::Options::forHome().helper, pictureTextTimeLimit, cancel);
}

std::optional<PictureText> PictureText::read(const QString &path, const QString &helper,
                                             std::chrono::milliseconds timeLimit,
                                             const CancellationFlag &cancel)
{
    // Any refusal here comes before a helper process is started.
    if (path.isEmpty() || appLibraries::isInsideLibrary(path) || !platform::itemExists(path)
        || !platform::isOnThisMachine(path) || platform::isFolder(path) || platform::isSpecialFile(path)
        || !isReadFor(platform::ContentType::forPath(path).identifier()))
        return std::nullopt;
    ThumbnailMaker::Options options;
    options.helper = helper;
    options.timeLimit = timeLimit;
    const ThumbnailMaker::HelperRun run
        = ThumbnailMaker::runProgram(options, { QStringLiteral("--text"), path }, QByteArray(), cancel);
    if (run.end != ThumbnailMaker::HelperRun::End::finished)
        return std::nullopt;
    return fromJson(run.output);
}

QString PictureText::textOf(const QList<PictureWord> &words, int first, int last)
{
    if (words.isEmpty())
        return {};
    // The ends are put in order, then clamped: with 5 words, first 7 and last 2 give the words 2
    // to 4. The list must not be empty, or the upper bound would be -1, below the lower one.
    const int from = std::clamp(std::min(first, last), 0, int(words.size()) - 1);
    const int to = std::clamp(std::max(first, last), 0, int(words.size()) - 1);
    QString text = words.at(from).text;
    for (int at = from + 1; at <= to; ++at) {
        text += words.at(at).line == words.at(at - 1).line ? QStringLiteral(" ") : QStringLiteral("\n");
        text += words.at(at).text;
    }
    return text;
}

PictureTextReading::PictureTextReading(QObject *parent)
    : QObject(parent)
{
}

PictureTextReading::~PictureTextReading()
{
    m_cancel.cancel();
}

void PictureTextReading::setReader(Reader reader)
{
    // An empty reader brings the helper back. Readings already started keep the copy they took.
    pictureTextReader() = reader ? std::move(reader) : pictureTextHelperReader();
}

void PictureTextReading::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    m_words.clear();
    m_state = file.isLocalFile() ? QStringLiteral("reading") : QStringLiteral("none");
    // The older reading's helper is stopped and its answer, should it still come, dropped.
    m_cancel.cancel();
    // The older job holds the fired flag, so the new reading needs one that has not fired.
    m_cancel = CancellationFlag();
    // Counted for a URL that is not a local file too, so that an older answer is dropped even
    // though no new job starts.
    const int reading = ++m_reading;
    emit fileChanged();
    emit stateChanged();
    if (!file.isLocalFile())
        return;
    // The reading may be destroyed while the pool works, so the job carries a guarded pointer and
    // looks at it only in the call handed back to the application's thread.
    QPointer<PictureTextReading> self(this);
    poolFor(Quality::userInitiated)
        .start(
            [self, reader = pictureTextReader(), path = platform::urlPath(file), cancel = m_cancel, reading] {
                std::optional<PictureText> found = reader(path, cancel);
                QMetaObject::invokeMethod(qApp, [self, found = std::move(found), reading] {
                    if (!self || self->m_reading != reading)
                        return;
                    self->m_words = found ? found->words : QList<PictureWord> {};
                    // A failed reading and a picture without words end in the same state.
                    self->m_state
                        = found && !found->words.isEmpty() ? QStringLiteral("shown") : QStringLiteral("none");
                    emit self->stateChanged();
                });
            });
}

QVariantList PictureTextReading::words() const
{
    QVariantList values;
    for (const PictureWord &word : m_words)
        values.append(QVariantMap { { QStringLiteral("text"), word.text },
                                    { QStringLiteral("x"), word.box.x() },
                                    { QStringLiteral("y"), word.box.y() },
                                    { QStringLiteral("width"), word.box.width() },
                                    { QStringLiteral("height"), word.box.height() },
                                    { QStringLiteral("line"), word.line } });
    return values;
}

} // namespace orvane::design
