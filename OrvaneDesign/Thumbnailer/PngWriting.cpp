/*
 * Encodes a picture as PNG in two steps: it is first converted to one of three 8-bit layouts, with
 * its colour profile gathered alongside, then handed to libpng row by row, which appends to a byte
 * array. A failure in either step gives an empty array, never part of a PNG.
 */
#include "OrvaneDesign/Thumbnailer/PngWriting.h"

#include <QColorSpace>

#include <csetjmp>
#include <png.h>

namespace orvane::design::helperPictures {

namespace {

void append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void ignoreWarning(png_structp, png_const_charp) { }

// Everything libpng needs, made before its error handling may jump out: nothing with a destructor lives
// between that point and the jump.
struct Prepared {
    QImage rows;
    // Must match the layout of `rows`: from it libpng takes 3 bytes a pixel for RGB, 4 for RGBA
    // and 1 for grey.
    int colourType = PNG_COLOR_TYPE_RGB;
    QByteArray profile;
    QByteArray profileName;
};

Prepared prepared(const QImage &image)
{
    Prepared made;
    // Alpha is asked first, so a grey picture with an alpha channel becomes RGBA and keeps its
    // transparency.
    if (image.hasAlphaChannel()) {
        made.rows = image.convertToFormat(QImage::Format_RGBA8888);
        made.colourType = PNG_COLOR_TYPE_RGBA;
    } else if (image.isGrayscale() && image.format() != QImage::Format_Mono
               && image.format() != QImage::Format_MonoLSB) {
        made.rows = image.convertToFormat(QImage::Format_Grayscale8);
        made.colourType = PNG_COLOR_TYPE_GRAY;
    } else {
        made.rows = image.convertToFormat(QImage::Format_RGB888);
    }
    const QColorSpace space = image.colorSpace();
    if (space.isValid()) {
        made.profile = space.iccProfile();
        // A PNG profile name holds 1 to 79 Latin-1 bytes, hence the cut and the fallback for an
        // empty one.
        made.profileName = space.description().toLatin1().left(79);
        if (made.profileName.isEmpty())
            made.profileName = "Custom";
    }
    return made;
}

bool write(const Prepared &made, QByteArray &into)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // A later libpng error jumps back here with a nonzero value; `png` and `info` are not
    // reassigned after this point, so both can still be freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // A profile libpng finds fault with is left out, as Qt's writer leaves it, rather than failing the
    // picture.
    png_set_benign_errors(png, 1);
    png_set_write_fn(png, &into, &append, nullptr);
    png_set_IHDR(png, info, png_uint_32(made.rows.width()), png_uint_32(made.rows.height()), 8,
                 made.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!made.profile.isEmpty())
        png_set_iCCP(png, info, made.profileName.constData(), PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(made.profile.constData()),
                     png_uint_32(made.profile.size()));
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    // Rows are fetched one by one because QImage pads them to 4 bytes: 5 RGB pixels fill 15 bytes
    // of a 16-byte line, and libpng reads just the 15.
    for (int y = 0; y < made.rows.height(); ++y)
        png_write_row(png, made.rows.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QByteArray thumbnailPng(const QImage &image)
{
    if (image.isNull())
        return {};
    const Prepared made = prepared(image);
    if (made.rows.isNull())
        return {};
    QByteArray png;
    if (!write(made, png))
        return {};
    return png;
}

} // namespace orvane::design::helperPictures
