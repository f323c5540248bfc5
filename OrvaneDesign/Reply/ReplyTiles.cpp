/*
 * Decides what a tile pictures, lays tiles out in equal columns and words the files card. A path
 * or change becomes a `TilePicture`, which is flattened into a map for QML. `TileGrid` holds the
 * arithmetic alone, and `TileGridItem` applies it to its visible children on each polish, so a
 * changed measure only has to schedule one. The card is built from the result held in a QML value,
 * with one locale for all its captions.
 */
#include "OrvaneDesign/Reply/ReplyTiles.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace orvane::design {

// Only .AppImage is matched in any letter case. Works on a bare name or a whole path, taking off
// just the ending: "Mail.app" gives "Mail".
std::optional<QString> TilePicture::appName(const QString &name)
{
    for (const QString &ending : { QStringLiteral(".app"), QStringLiteral(".desktop") })
        if (name.endsWith(ending))
            return name.chopped(ending.size());
    if (name.endsWith(u".AppImage", Qt::CaseInsensitive))
        return name.chopped(9);
    return std::nullopt;
}

TilePicture TilePicture::forChange(const Change &change, const QString &path)
{
    // Without an absolute path there is no file to picture, so the kind of change gives a symbol.
    if (!path.startsWith(u'/'))
        return symbol(StyleValues::symbol(change.kind));
    // Tested before the folder flag, because an .app bundle is itself a folder and would otherwise
    // be drawn as one.
    if (appName(path))
        return app(path);
    if (change.isFolder.value_or(false))
        return folder(path);
    return file(path);
}

bool TilePicture::drawsFilled(const QString &path)
{
    // Judged by the name alone; the file is not opened and need not exist.
    const platform::ContentType type = platform::ContentType::forFileName(platform::itemName(path));
    return type.conformsTo(QStringLiteral("public.image")) || type.conformsTo(QStringLiteral("public.movie"));
}

std::optional<QString> TilePicture::path() const
{
    // For a symbol, `value` holds the symbol's name, which must not be taken for a path.
    if (kind == Kind::symbol)
        return std::nullopt;
    return value;
}

QVariantMap TilePicture::toVariant() const
{
    // Indexed by the enum's number, so the order here must match that of `Kind`.
    static const char *const kinds[] = { "file", "folder", "app", "symbol" };
    QVariantMap map { { QStringLiteral("kind"), QString::fromLatin1(kinds[int(kind)]) },
                      { QStringLiteral("path"), kind == Kind::symbol ? QString() : value },
                      { QStringLiteral("symbol"), kind == Kind::symbol ? value : QString() },
                      { QStringLiteral("filled"), kind == Kind::file && drawsFilled(value) } };
    // Every key is present whatever the kind, with an empty string for what does not apply, so QML
    // needs no check for missing ones.
    map.insert(QStringLiteral("modified"),
               modified ? modified->toUTC().toString(Qt::ISODateWithMs) : QString());
    return map;
}

size_t qHash(const TilePicture &picture, size_t seed)
{
    return hashFields(seed, int(picture.kind), picture.value, picture.modified);
}

// Keeps the order of the pictures and leaves out symbols, paths where nothing exists and files on
// a file system not of this machine.
QList<QUrl> existingFileURLs(const QList<TilePicture> &pictures)
{
    QList<QUrl> files;
    for (const TilePicture &picture : pictures) {
        const std::optional<QString> path = picture.path();
        if (!path || !QFileInfo::exists(*path))
            continue;
        if (!platform::isOnThisMachine(platform::fileSystemKind(*path)))
            continue;
        files.append(QUrl::fromLocalFile(*path));
    }
    return files;
}

int TileGrid::columns(double width) const
{
    // Written as a negated comparison so that NaN is caught along with a zero or negative sum,
    // before it becomes a divisor.
    if (!std::isfinite(width) || !(minimum + spacing > 0))
        return 1;
    // n columns need n minimums and n - 1 gaps, so adding one gap to the width lets whole steps be
    // counted: width 340, minimum 100 and spacing 10 give 350 / 110, so 3 columns.
    const double fitting = std::floor((width + spacing) / (minimum + spacing));
    if (!(fitting >= 2))
        return 1;
    // Capped while still a double, as a huge quotient would not fit an int.
    return int(std::min(fitting, 10000.0));
}

double TileGrid::columnWidth(double width) const
{
    if (!std::isfinite(width))
        return 0;
    const int count = columns(width);
    // What the gaps leave is shared equally: 340 with 3 columns and spacing 10 gives 320 / 3,
    // about 106.67 each.
    return std::max(0.0, (width - spacing * (count - 1)) / count);
}

double TileGrid::height(const QList<double> &heights, int columns) const
{
    double total = 0;
    // At least 1, or the loop would never advance.
    const int step = std::max(columns, 1);
    for (qsizetype row = 0; row < heights.size(); row += step) {
        const auto begin = heights.begin() + row;
        const auto end = heights.begin() + std::min(row + step, heights.size());
        // A row is as tall as its tallest tile: heights 40, 60, 50 in 2 columns with row spacing 8
        // give 60 + 8 + 50 = 118.
        total += *std::max_element(begin, end);
        if (row > 0)
            total += rowSpacing;
    }
    return total;
}

TileGridItem::TileGridItem(QQuickItem *parent)
    : ChildrenLayoutItem(parent)
{
    // Set here as well, because the setters return early when given the value already held.
    setImplicitWidth(m_grid.unspecifiedWidth());
}

void TileGridItem::setMinimum(double minimum)
{
    if (minimum == m_grid.minimum)
        return;
    m_grid.minimum = minimum;
    setImplicitWidth(m_grid.unspecifiedWidth());
    emit layoutChanged();
    polish();
}

void TileGridItem::setSpacing(double spacing)
{
    if (spacing == m_grid.spacing)
        return;
    m_grid.spacing = spacing;
    setImplicitWidth(m_grid.unspecifiedWidth());
    emit layoutChanged();
    polish();
}

void TileGridItem::setRowSpacing(double spacing)
{
    if (spacing == m_grid.rowSpacing)
        return;
    // The implicit width stays as it is, since the gap between rows only moves tiles down.
    m_grid.rowSpacing = spacing;
    emit layoutChanged();
    polish();
}

void TileGridItem::updatePolish()
{
    const double width = widthValid() || this->width() > 0 ? this->width() : m_grid.unspecifiedWidth();
    const int columns = m_grid.columns(width);
    const double column = m_grid.columnWidth(width);
    QList<QQuickItem *> children;
    // Hidden children are left out altogether, so they leave no hole in the grid.
    for (QQuickItem *child : childItems())
        if (child->isVisible())
            children.append(child);
    QList<double> heights;
    for (QQuickItem *child : std::as_const(children)) {
        // Measured at the column's width, at its own height.
        child->setWidth(column);
        // Read only after the width is set, since wrapped text changes its height with its width.
        heights.append(child->implicitHeight());
    }
    double y = 0;
    for (qsizetype row = 0; row < children.size(); row += columns) {
        const qsizetype end = std::min(row + columns, children.size());
        const double rowHeight = *std::max_element(heights.begin() + row, heights.begin() + end);
        for (qsizetype at = row; at < end; ++at) {
            QQuickItem *child = children.at(at);
            child->setPosition({ double(at - row) * (column + m_grid.spacing), y });
            // Shorter tiles are stretched to the row's height, so all tiles of a row end level.
            child->setSize({ column, rowHeight });
        }
        y += rowHeight + m_grid.rowSpacing;
    }
    // Taken from the grid rather than from `y`, which by now includes a gap after the last row.
    setImplicitHeight(m_grid.height(heights, columns));
    if (columns != m_columns) {
        m_columns = columns;
        emit columnsChanged();
    }
}

std::optional<QString> FilesCardWords::caption(const FilesFound::File &file, const QLocale &locale)
{
    // Comes before the size, so a folder reads "Folder" even if it carries a byte count.
    if (file.isFolder)
        return QStringLiteral("Folder");
    if (!file.bytes)
        return std::nullopt;
    return OrvaneFormat::bytes(*file.bytes, locale);
}

qsizetype FilesCardWords::shownCount(const FilesFound &found, int limit, bool showsAll)
{
    if (showsAll)
        return found.files.size();
    // A negative limit shows none, and a limit of 6 over 4 files shows 4.
    return std::min(qsizetype(std::max(limit, 0)), found.files.size());
}

std::optional<QString> FilesCardWords::moreLine(const FilesFound &found, const QLocale &locale)
{
    const qint64 listed = found.files.size();
    // Compares with the files the result carries, not with those on show: 200 carried of 250 gives
    // "50 more not listed", whatever the toggle says.
    if (listed >= found.total)
        return std::nullopt;
    return OrvaneFormat::count(found.total - listed, locale) + QStringLiteral(" more not listed");
}

ReplyTiles *ReplyTiles::create(QQmlEngine *, QJSEngine *)
{
    return new ReplyTiles();
}

QVariantMap ReplyTiles::filesCard(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    const FilesFound *found = rich ? rich->filesFound() : nullptr;
    if (!found)
        return {};
    const QLocale locale;
    QVariantList tiles;
    // Makes a tile for every file carried; the display limit is not applied here.
    for (const FilesFound::File &file : found->files) {
        const TilePicture picture = TilePicture::file(file.path, file.modified);
        tiles.append(QVariantMap {
            { QStringLiteral("picture"), picture.toVariant() },
            { QStringLiteral("title"), platform::itemName(file.path) },
            { QStringLiteral("caption"), FilesCardWords::caption(file, locale).value_or(QString()) },
            { QStringLiteral("sentence"), file.path },
            { QStringLiteral("path"), file.path },
        });
    }
    return { { QStringLiteral("tiles"), tiles },
             { QStringLiteral("listed"), qint64(found->files.size()) },
             { QStringLiteral("total"), found->total },
             { QStringLiteral("more"), FilesCardWords::moreLine(*found, locale).value_or(QString()) } };
}

bool ReplyTiles::drawsFilled(const QString &path)
{
    return TilePicture::drawsFilled(path);
}

QString ReplyTiles::fileName(const QString &path)
{
    return platform::itemName(path);
}

} // namespace orvane::design
