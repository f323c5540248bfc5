// The tiles of files, folders, apps and symbols that reply cards show, their grid of equal columns, and
// the files card's words. `TileGrid` is a QML layout item; `ReplyTiles` gives QML the tiles' values.
#pragma once

#include "OrvaneDesign/Layout/ChildrenLayoutItem.h"
#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/RichResult.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

// What a tile shows on top: a file's thumbnail, a folder's or an app's icon, or a symbol.
struct TilePicture {
    enum class Kind { file, folder, app, symbol };

    Kind kind = Kind::symbol;
    QString value; // the path, or the symbol's name
    std::optional<QDateTime> modified; // files only

    static TilePicture file(QString path, std::optional<QDateTime> modified = std::nullopt)
    {
        return { Kind::file, std::move(path), std::move(modified) };
    }
    static TilePicture folder(QString path) { return { Kind::folder, std::move(path), std::nullopt }; }
    static TilePicture app(QString path) { return { Kind::app, std::move(path), std::nullopt }; }
    static TilePicture symbol(QString name) { return { Kind::symbol, std::move(name), std::nullopt }; }

    // The picture of one change at a path: an app for a path ending in ".app" or naming a desktop entry
    // or an AppImage, a folder or a file for other full paths, the kind's symbol for the rest.
    static TilePicture forChange(const Change &change, const QString &path);

    // The name or path without its app ending (".app", ".desktop", ".AppImage"); none when it names no app.
    static std::optional<QString> appName(const QString &name);
    // Whether a file is drawn filled, with rounded corners and a shadow: pictures and films.
    static bool drawsFilled(const QString &path);
    // The path of a file, folder or app; none for a symbol.
    std::optional<QString> path() const;

    // { kind, path, symbol, modified, filled } for QML.
    QVariantMap toVariant() const;

    bool operator==(const TilePicture &) const = default;
};

size_t qHash(const TilePicture &picture, size_t seed = 0);

// The file addresses of the pictures whose item exists on this computer, in order (items on FUSE or
// network file systems count as absent). Reads the disk: call it off the main thread.
QList<QUrl> existingFileURLs(const QList<TilePicture> &pictures);

// Equal columns whose count follows the width.
struct TileGrid {
    double minimum = 92;
    double spacing = 8;
    double rowSpacing = 12;

    // At least 1; 1 for a width that is not finite.
    int columns(double width) const;
    // 0 when the spacing alone is wider than the width.
    double columnWidth(double width) const;
    // The width measured without a proposal: room for six columns.
    double unspecifiedWidth() const { return 6 * minimum + 5 * spacing; }
    // The height of rows of children of the given heights, `rowSpacing` between rows.
    double height(const QList<double> &heights, int columns) const;
};

// `TileGrid` for QML: lays its visible children out in rows of equal columns; each child gets the
// column's width, and the height of the tallest child of its row.
class TileGridItem : public orvane::design::ChildrenLayoutItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TileGrid)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY layoutChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double rowSpacing READ rowSpacing WRITE setRowSpacing NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)

public:
    explicit TileGridItem(QQuickItem *parent = nullptr);

    double minimum() const { return m_grid.minimum; }
    void setMinimum(double minimum);
    double spacing() const { return m_grid.spacing; }
    void setSpacing(double spacing);
    double rowSpacing() const { return m_grid.rowSpacing; }
    void setRowSpacing(double spacing);
    int columns() const { return m_columns; }

signals:
    void layoutChanged();
    void columnsChanged();

protected:
    void updatePolish() override;

private:
    TileGrid m_grid;
    int m_columns = 1;
};

// The files card: which files show and the words under them.
struct FilesCardWords {
    FilesCardWords() = delete;

    // "Folder" for a folder, none without a size, else the size.
    static std::optional<QString> caption(const FilesFound::File &file, const QLocale &locale);
    // How many files show: all when shown whole, else the limit (a negative limit counts as 0).
    static qsizetype shownCount(const FilesFound &found, int limit, bool showsAll);
    static bool hasToggle(const FilesFound &found, int limit)
    {
        return qsizetype(std::max(limit, 0)) < found.files.size();
    }
    // "35 more not listed" when the result found more than it lists; none otherwise.
    static std::optional<QString> moreLine(const FilesFound &found, const QLocale &locale);
};

// The tiles' and files card's values for QML.
class ReplyTiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ReplyTiles *create(QQmlEngine *, QJSEngine *);

    // The tiles of a files result (a `RichResult` held in the value): each { picture, title, caption,
    // sentence, path }, all of them; with { total, listed, more } beside.
    Q_INVOKABLE static QVariantMap filesCard(const QVariant &result);
    // Whether a file is drawn filled (pictures and films).
    Q_INVOKABLE static bool drawsFilled(const QString &path);
    Q_INVOKABLE static QString fileName(const QString &path);
    Q_INVOKABLE static QUrl fileUrl(const QString &path) { return QUrl::fromLocalFile(path); }
};

} // namespace orvane::design
