// Draws the application's icon at the sizes a window hands the window manager, when the program is built:
// the window's icon is then ready pixels, and a start loads no SVG renderer before its window shows.
// The pixels are kept as they are in memory (premultiplied ARGB, 32 bits a pixel in this machine's byte
// order, row after row; the resource compiler compresses them), not as PNG: reading an image file has
// Qt load every image format plug-in it has, to ask each whether it reads that format first.
//
//     orvane-quon-icon-sizes ICON.svg FOLDER SIZE...   writes FOLDER/SIZE.argb for each SIZE
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    QSvgRenderer icon(arguments.at(1));
    if (!icon.isValid()) {
        std::fprintf(stderr, "%s: not a drawable SVG\n", qPrintable(arguments.at(1)));
        return 1;
    }
    const QDir folder(arguments.at(2));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (const QString &each : arguments.mid(3)) {
        bool isNumber = false;
        const int size = each.toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "%s: not a size\n", qPrintable(each));
            return 2;
        }
        QImage pixels(size, size, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QPainter painter(&pixels);
        icon.render(&painter);
        painter.end();
        QFile file(folder.filePath(each + QStringLiteral(".argb")));
        const qsizetype bytes = pixels.sizeInBytes();
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(pixels.constBits()), bytes) != bytes) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
