#include "OrvaneDesign/Thumbnailer/PngRows.h"

#include <QColorSpace>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <png.h>
#include <utility>
#include <vector>

namespace orvane::design::helperPictures {

namespace {

// With this bound the sums of a row stay within 32 bits (255 × the width), whatever libpng allows.
constexpr png_uint_32 widestPng = 1'000'000;

// The bytes libpng reads: the head, then what `more` gives, through a buffer of its own.
struct PngSource {
    const QByteArray *head = nullptr;
    qsizetype at = 0;
    const MoreBytes *more = nullptr;
    std::vector<char> buffer;
    size_t filled = 0;
    size_t taken = 0;

    // False at the end of the bytes or on a failure to read them.
    bool fill()
    {
        if (at < head->size()) {
            const qsizetype length = std::min<qsizetype>(head->size() - at, qsizetype(buffer.size()));
            std::memcpy(buffer.data(), head->constData() + at, size_t(length));
            at += length;
            filled = size_t(length);
            taken = 0;
            return true;
        }
        if (!*more)
            return false;
        const qint64 got = (*more)(buffer.data(), qint64(buffer.size()));
        if (got <= 0 || got > qint64(buffer.size()))
            return false;
        filled = size_t(got);
        taken = 0;
        return true;
    }
};

void pngRead(png_structp png, png_bytep out, size_t length)
{
    auto *source = static_cast<PngSource *>(png_get_io_ptr(png));
    while (length > 0) {
        if (source->taken == source->filled && !source->fill())
            png_error(png, "cut short");
        const size_t part = std::min(length, source->filled - source->taken);
        std::memcpy(out, source->buffer.data() + source->taken, part);
        source->taken += part;
        out += part;
        length -= part;
    }
}

[[noreturn]] void pngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) { }

// How the pixels along one side fall into the output's: source pixel i covers [i·out, (i+1)·out) and
// output pixel j covers [j·in, (j+1)·in), so every output pixel gathers a weight of `in` in all. As
// the output is never larger, a source pixel falls into one output pixel or two neighbours.
struct Spans {
    std::vector<uint32_t> first; // the output pixel a source pixel starts in
    std::vector<uint32_t> share; // the weight it gives that one; the rest of `out` goes to the next

    void make(uint32_t in, uint32_t out)
    {
        first.resize(in);
        share.resize(in);
        for (uint32_t i = 0; i < in; ++i) {
            const uint64_t start = uint64_t(i) * out;
            const uint64_t into = start / in;
            const uint64_t end = (into + 1) * in;
            first[i] = uint32_t(into);
            share[i] = uint32_t(start + out <= end ? out : end - start);
        }
    }
};

// Averages the rows as they arrive into the output picture, two output lines at a time.
class AreaShrinker {
public:
    bool begin(png_uint_32 width, png_uint_32 height, int channels, size_t rowBytes, QSize size) noexcept
    {
        if (width == 0 || height == 0 || width > widestPng || (channels != 3 && channels != 4)
            || rowBytes != size_t(width) * size_t(channels) || size.width() < 1 || size.height() < 1
            || png_uint_32(size.width()) > width || png_uint_32(size.height()) > height)
            return false;
        try {
            // Four channels: the PNG has an alpha channel or a transparent colour.
            m_image
                = QImage(size, channels == 4 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            if (m_image.isNull())
                return false;
            m_row.resize(rowBytes);
            m_columns.make(width, uint32_t(size.width()));
            m_rows.make(height, uint32_t(size.height()));
            m_rowSums.assign((size_t(size.width()) + 1) * 4, 0);
            m_lines[0].assign(size_t(size.width()) * 4, 0);
            m_lines[1].assign(size_t(size.width()) * 4, 0);
        } catch (const std::bad_alloc &) {
            return false;
        }
        m_width = width;
        m_height = height;
        m_channels = channels;
        m_total = double(width) * double(height);
        return true;
    }

    png_bytep row() { return m_row.data(); }

    // The row just decoded into `row()`.
    void add()
    {
        std::fill(m_rowSums.begin(), m_rowSums.end(), 0);
        if (m_channels == 4)
            sumRow<4>();
        else
            sumRow<3>();
        const uint32_t into = m_rows.first[m_y];
        const uint64_t share = m_rows.share[m_y];
        const uint64_t rest = uint64_t(m_image.height()) - share;
        while (m_line < into)
            nextLine();
        uint64_t *current = m_lines[0].data();
        uint64_t *next = m_lines[1].data();
        const size_t values = m_lines[0].size();
        for (size_t at = 0; at < values; ++at) {
            current[at] += m_rowSums[at] * share;
            next[at] += m_rowSums[at] * rest;
        }
        ++m_y;
    }

    QImage finish()
    {
        while (m_line < uint32_t(m_image.height()))
            nextLine();
        return std::exchange(m_image, QImage());
    }

    void setColorSpace(const QColorSpace &space) { m_image.setColorSpace(space); }

private:
    template <int channels> void sumRow()
    {
        const png_byte *pixel = m_row.data();
        const uint32_t out = uint32_t(m_image.width());
        for (png_uint_32 x = 0; x < m_width; ++x, pixel += channels) {
            uint32_t red = pixel[0];
            uint32_t green = pixel[1];
            uint32_t blue = pixel[2];
            uint32_t alpha = 255;
            if constexpr (channels == 4) {
                // Averaged premultiplied, so that the colour of a transparent pixel weighs nothing. An
                // opaque PNG leaves the alpha sums empty: its lines are written opaque.
                alpha = pixel[3];
                if (alpha != 255) {
                    red = (red * alpha + 127) / 255;
                    green = (green * alpha + 127) / 255;
                    blue = (blue * alpha + 127) / 255;
                }
            }
            const uint32_t share = m_columns.share[x];
            uint32_t *sums = m_rowSums.data() + size_t(m_columns.first[x]) * 4;
            sums[0] += red * share;
            sums[1] += green * share;
            sums[2] += blue * share;
            if constexpr (channels == 4)
                sums[3] += alpha * share;
            if (const uint32_t rest = out - share; rest != 0) {
                sums[4] += red * rest;
                sums[5] += green * rest;
                sums[6] += blue * rest;
                if constexpr (channels == 4)
                    sums[7] += alpha * rest;
            }
        }
    }

    // Writes the finished output line and starts the next one.
    void nextLine()
    {
        const uint64_t *sums = m_lines[0].data();
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(int(m_line)));
        const auto value = [this](uint64_t sum) { return int(double(sum) / m_total + 0.5); };
        const bool transparent = m_image.hasAlphaChannel();
        for (int x = 0; x < m_image.width(); ++x, sums += 4)
            line[x] = transparent ? qRgba(value(sums[0]), value(sums[1]), value(sums[2]), value(sums[3]))
                                  : qRgb(value(sums[0]), value(sums[1]), value(sums[2]));
        std::swap(m_lines[0], m_lines[1]);
        std::fill(m_lines[1].begin(), m_lines[1].end(), 0);
        ++m_line;
    }

    QImage m_image;
    std::vector<png_byte> m_row;
    Spans m_columns;
    Spans m_rows;
    std::vector<uint32_t> m_rowSums; // one output line more than the output is wide, for the last rest
    std::vector<uint64_t> m_lines[2]; // the output line being gathered, then the next
    png_uint_32 m_width = 0;
    png_uint_32 m_height = 0;
    int m_channels = 0;
    double m_total = 1; // the weight every output pixel gathers
    uint32_t m_y = 0;
    uint32_t m_line = 0;
};

// The colour space the PNG names, as Qt's reader takes it.
QColorSpace pngColorSpace(png_structp png, png_infop info)
{
    if (png_get_valid(png, info, PNG_INFO_sRGB))
        return QColorSpace(QColorSpace::SRgb);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) != 0 && profile && length > 0)
        return QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char *>(profile), length));
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma) != 0 && gamma > 0)
        return QColorSpace(QColorSpace::Primaries::SRgb, float(1.0 / gamma));
    return {};
}

// libpng leaves this function by a long jump on any failure, so only plain values live in its frame;
// what needs freeing lives in `shrinker`.
bool readRows(PngSource &source, QSize size, AreaShrinker &shrinker)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (depth == 16)
        png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    if (!shrinker.begin(width, height, png_get_channels(png, info), png_get_rowbytes(png, info), size)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    shrinker.setColorSpace(pngColorSpace(png, info));
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, shrinker.row(), nullptr);
        shrinker.add();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<PngHeader> pngHeader(const QByteArray &head)
{
    // The signature, then the first chunk: its length (13), "IHDR", width, height, depth, colour type,
    // compression, filter and interlacing.
    if (head.size() < 29 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto number = [&head](qsizetype at) {
        return (uint32_t(uchar(head[at])) << 24) | (uint32_t(uchar(head[at + 1])) << 16)
            | (uint32_t(uchar(head[at + 2])) << 8) | uint32_t(uchar(head[at + 3]));
    };
    const uint32_t width = number(16);
    const uint32_t height = number(20);
    if (width == 0 || height == 0 || width > uint32_t(INT_MAX) || height > uint32_t(INT_MAX))
        return std::nullopt;
    return PngHeader { QSize(int(width), int(height)), head[28] != 0 };
}

QImage shrinkPngRows(const QByteArray &head, const MoreBytes &more, QSize size)
{
    PngSource source;
    source.head = &head;
    source.more = &more;
    AreaShrinker shrinker;
    try {
        source.buffer.resize(256 * 1024);
    } catch (const std::bad_alloc &) {
        return {};
    }
    if (!readRows(source, size, shrinker))
        return {};
    return shrinker.finish();
}

} // namespace orvane::design::helperPictures
