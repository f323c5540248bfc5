/*
 * Gives QML the texts, looks and file facts that its file blocks show. Most methods make a value
 * from QML fit for use and pass it to a shared formatter or lookup, so the wording rules live
 * there and not here. The methods keep no state between calls; locale and time zone are taken from
 * the system at each call. Values that cannot be used give an empty text, an empty map or a
 * default, because bindings may run before their data is there.
 */
#include "OrvaneDesign/Files/FileBlocks.h"

#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/Files/FilePreviewing.h"
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Files/LocalMedia.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Agent/TidyRule.h"
#include "OrvaneSpec/Library/LibraryKind.h"
#include "OrvaneSpec/Library/SmartList.h"
#include "OrvaneSpec/Library/WhenWords.h"
#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace orvane::design {

namespace {

// QML hands its figures over as numbers, and a binding can run before its figure is there (undefined:
// not a number). Converting such a value, or one beyond the integers' range, to an integer is undefined
// behaviour; a count that is no number shows nothing, and one beyond the range is held at its end.
std::optional<qint64> wholeCount(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The bounds lie just inside the range of qint64, which ends near 9.223e18. Its exact maximum
    // has no double of its own and would round up to 2^63, which no longer fits.
    return qint64(std::clamp(value, -9.2e18, 9.2e18));
}

quint64 wholeBytes(double bytes)
{
    // Any comparison with not a number is false, so it ends as 0 along with negatives. Infinity
    // passes the test and is held at 1.8e19, below the 2^64 limit of about 1.845e19.
    return bytes > 0 ? quint64(std::min(bytes, 1.8e19)) : 0; // not a number: none
}

} // namespace

FileBlocks *FileBlocks::create(QQmlEngine *, QJSEngine *)
{
    auto *blocks = new FileBlocks;
    // The object has no parent, so this leaves it to the engine to free it.
    QQmlEngine::setObjectOwnership(blocks, QQmlEngine::JavaScriptOwnership);
    return blocks;
}

QString FileBlocks::count(double value)
{
    const std::optional<qint64> count = wholeCount(value);
    return count ? OrvaneFormat::count(*count, QLocale()) : QString();
}

QString FileBlocks::countAndBytes(double count, double bytes, const QString &singular, const QString &plural)
{
    const std::optional<qint64> whole = wholeCount(count);
    // A count that is no number empties the whole text, while a missing size only counts as 0
    // bytes.
    return whole ? OrvaneFormat::countAndSize(*whole, wholeBytes(bytes), singular, plural, QLocale())
                 : QString();
}

QVariantMap FileBlocks::byteParts(double bytes)
{
    const ByteParts parts = OrvaneFormat::byteParts(wholeBytes(bytes), QLocale());
    return { { QStringLiteral("figure"), parts.figure }, { QStringLiteral("unit"), parts.unit } };
}

QString FileBlocks::percent(double share)
{
    // A share outside the range is held at its end: 1.2 shows as 100 percent and -0.1 as 0.
    const double clamped = std::clamp(share, 0.0, 1.0);
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes the share itself and multiplies by 100, so 0.426 becomes 43 percent, with the sign
    // placed as the language wants it.
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createPercentInstance(icu::Locale(QLocale().name().toUtf8().constData()), status));
    // Without a usable ICU format the figure is rounded here and the sign simply follows it.
    if (U_FAILURE(status) || !format)
        return QLocale().toString(qRound(clamped * 100)) + QLatin1Char('%');
    format->setMaximumFractionDigits(0);
    icu::UnicodeString text;
    format->format(clamped, text);
    // Both strings hold UTF-16, so the units are copied as they are. The length is passed because
    // the buffer need not end in a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QVariantMap FileBlocks::kindLook(const QString &kind, bool dark)
{
    const std::optional<LibraryKind> known = fromString<LibraryKind>(kind);
    // An unknown kind gives an empty map, whose entries QML reads as undefined.
    if (!known)
        return {};
    return { { QStringLiteral("title"), title(*known) },
             { QStringLiteral("symbol"), symbol(*known) },
             { QStringLiteral("tint"), StyleValues::tint(*known).in(dark) } };
}

QString firstSentence(const QString &sentence)
{
    // Looks for a full stop followed by a space, so "Over 1.5 GB. Oldest first." gives "Over 1.5
    // GB." and the point in the figure does not cut. The search drops the full stop, hence the one
    // added back; a lone sentence is returned whole.
    const qsizetype end = sentence.indexOf(QLatin1String(". "));
    return end < 0 ? sentence : sentence.left(end) + QLatin1Char('.');
}

QVariantMap FileBlocks::listLook(const QString &list)
{
    const std::optional<SmartList> known = fromString<SmartList>(list);
    if (!known)
        return {};
    return { { QStringLiteral("title"), title(*known) },
             { QStringLiteral("symbol"), symbol(*known) },
             { QStringLiteral("sentence"), rule(*known) },
             { QStringLiteral("description"), firstSentence(rule(*known)) } };
}

QString FileBlocks::sourceSymbol(const QString &source)
{
    // The full name is needed: a bare sourceSymbol would find this method and call itself without
    // end. The design:: prefixes in shownName and tileName are there for the same reason.
    return orvane::design::sourceSymbol(source);
}

QString FileBlocks::screenshotsSentence(const QString &place)
{
    return QStringLiteral("When a screenshot lands in ") + place
        + QStringLiteral(
               ", it goes into a folder for its month, inside Screenshots. Only moves: Undo puts them back.");
}

QString FileBlocks::unusablePlaceSentence(const QString &place)
{
    return QStringLiteral("Your computer saves screenshots in ") + place
        + QStringLiteral(
               ", where Orvane doesn't work. Choose Desktop, Documents or Downloads in your screenshot "
               "tool's settings.");
}

QString FileBlocks::installersSentence(const QString &age)
{
    const WhenWords words(QTimeZone::systemTimeZone(), QLocale());
    return QStringLiteral("Every day at ") + words.time(10, 0)
        + QStringLiteral(", the disk images and installers in Downloads older than ") + ageWords(age)
        + QStringLiteral(
               " are gathered, and Orvane asks you once before moving them to the Trash. Undo puts them "
               "back.");
}

QString FileBlocks::ageWords(const QString &age)
{
    // An age that cannot be read falls back to the standard one, so the sentence never has a gap.
    return installerAge::label(fromString<InstallerAge>(age).value_or(installerAge::standard));
}

QStringList FileBlocks::installerAges()
{
    QStringList ages;
    // Shortest first. The values are case names, not words to show; ageWords turns each one into
    // its label.
    for (const InstallerAge age :
         { InstallerAge::oneWeek, InstallerAge::twoWeeks, InstallerAge::oneMonth, InstallerAge::threeMonths })
        ages << toString(age);
    return ages;
}

QString FileBlocks::typeOf(const QString &name)
{
    // Only the name is passed on, so the file need not exist.
    return platform::ContentType::forFileName(name).identifier();
}

void FileBlocks::copyText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

QString FileBlocks::previewKind(const QUrl &file)
{
    // No file is a normal state for a view, and it gets an empty kind without a lookup.
    if (file.isEmpty())
        return {};
    return previewKindName(previewKindOf(file));
}

bool FileBlocks::isPlayableAudio(const QUrl &file)
{
    return localMedia::isPlayableAudio(file);
}

QString FileBlocks::dragUriList(const QUrl &file, const QList<QUrl> &selected)
{
    return uriListText(draggedFiles(file, selected));
}

bool FileBlocks::isMailDraft(const QUrl &file)
{
    return FilePreviews::isMailDraft(file);
}

QString FileBlocks::fileName(const QUrl &file)
{
    // Empty when the URL's path ends in a slash.
    return file.fileName();
}

QString FileBlocks::filePath(const QUrl &file)
{
    return platform::urlPath(file);
}

QString FileBlocks::shownName(const QString &name)
{
    return design::shownName(name);
}

QString FileBlocks::tileName(const QString &name, const QFont &font, double width)
{
    return design::tileName(name, font, width);
}

QString FileBlocks::kindWord(const QUrl &file)
{
    const QString name = file.fileName();
    return OrvaneFormat::shortKind(name, platform::ContentType::forFileName(name).identifier());
}

QString FileBlocks::playTime(double seconds)
{
    // Not a number and negatives count as 0, and fractions are cut off, not rounded: 65.9 seconds
    // show as 1:05.
    const qint64 whole = seconds > 0 ? qint64(seconds) : 0;
    const auto twoDigits
        = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // From one hour on the minutes get two digits as well: 3725 seconds give 1:02:05, while 3599
    // give 59:59.
    if (whole >= 3600)
        return QString::number(whole / 3600) + QLatin1Char(':') + twoDigits(whole / 60 % 60)
            + QLatin1Char(':') + twoDigits(whole % 60);
    return QString::number(whole / 60) + QLatin1Char(':') + twoDigits(whole % 60);
}

} // namespace orvane::design
