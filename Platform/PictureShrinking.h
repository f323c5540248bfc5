// Makes a picture fetched from outside small, without decoding it in this process: the thumbnail helper
// (a program of this project, run apart under limits of memory and processor time and killed past a
// time limit) reads the bytes on its standard input, refuses a picture that declares no size or more
// than 50,000,000 pixels, shrinks it to the bound and encodes it again (PNG when it has transparency,
// else JPEG). What it writes back is checked before it is believed.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace orvane::platform {

struct ShrunkPicture {
    QByteArray data; // PNG or JPEG
    int width = 0; // pixels
    int height = 0;

    bool operator==(const ShrunkPicture &) const = default;
};

class PictureShrinking {
public:
    virtual ~PictureShrinking() = default;
    // At most `longestSide` pixels on the longer side; none when the picture cannot be had. Blocking:
    // call it off the main thread.
    virtual std::optional<ShrunkPicture> shrink(const QByteArray &bytes, int longestSide) const = 0;
};

class HelperPictureShrinking final : public PictureShrinking {
public:
    explicit HelperPictureShrinking(QString helper,
                                    std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

    std::optional<ShrunkPicture> shrink(const QByteArray &bytes, int longestSide) const override;

    // The helper's output, "<width> <height>", a line feed and the PNG or JPEG bytes; none unless the
    // size is within the bound and the bytes begin as PNG or JPEG do.
    static std::optional<ShrunkPicture> readOutput(const QByteArray &output, int longestSide);

private:
    QString m_helper;
    std::chrono::milliseconds m_timeLimit;
};

} // namespace orvane::platform
