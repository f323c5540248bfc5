// Serves symbols to QML as images: "image://symbol/<name>?color=<#rrggbb>" draws the Adwaita icon
// that stands for the symbol name, in the given colour, at the asked size.
#pragma once

#include <QColor>
#include <QQuickImageProvider>
#include <QQuickPaintedItem>

namespace orvane::design {

class SymbolImages : public QQuickImageProvider {
public:
    SymbolImages();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// The image of a symbol in one colour at a size: the table's Adwaita icon, or the fall-back glyph. The
// icon's shape is drawn once for each stamp of its file and size and kept in `IconPictures::shared()`
// (for the run, and in its folder for a later start); each colour is laid over it. Main thread only,
// or while it waits (a painted item paints during the scene graph's sync).
QImage symbolImage(const QString &symbol, const QColor &colour, const QSize &size);
// The same for a symbolic SVG file; null when it cannot be read or drawn.
QImage symbolFileImage(const QString &file, const QColor &colour, const QSize &size);
// How many symbolic SVG files this process parsed: a start that finds every shape kept parses none.
int symbolFilesParsed();

// A symbol by its macOS symbol name, drawn in one colour (QML `SymbolImage`).
class SymbolItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SymbolImage)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double pointSize READ pointSize WRITE setPointSize NOTIFY changed)

public:
    explicit SymbolItem(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_colour; }
    void setColor(const QColor &colour);
    double pointSize() const { return m_pointSize; }
    void setPointSize(double size);

    void paint(QPainter *painter) override;

    // What draws a symbol's picture (`symbolImage`); a test counts the pictures drawn through it.
    using Drawing = QImage (*)(const QString &symbol, const QColor &colour, const QSize &size);
    static void setDrawing(Drawing drawing);

signals:
    void changed();

private:
    QString m_name;
    QColor m_colour { 128, 128, 128 };
    double m_pointSize = 16;
    // The picture last drawn, for its name, colour and side: a paint of an unchanged symbol (the scene
    // graph paints an item again whenever its texture is made anew) reads no file.
    QImage m_picture;
    QString m_pictureName;
    QColor m_pictureColour;
    int m_pictureSide = 0;
};

} // namespace orvane::design
