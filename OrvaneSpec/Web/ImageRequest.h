// A typed request to make pictures ("draw me a cat", "make 2 pictures of a fox, as a pencil sketch") read
// into what to draw, the style, how many and the picture to start from; the word tables behind it; and
// the interface of the image maker, which nothing provides on this computer.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Web/ImagesMade.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

struct ImageRequest {
    QString subject; // in the user's own letter case, never empty
    std::optional<ImageStyle> style;
    qint64 count = 1; // 1 to 4
    std::optional<QString> picture; // a picture's file name, as typed

    // None when the text is not a request to make pictures.
    static std::optional<ImageRequest> read(const QString &text);

    bool operator==(const ImageRequest &) const = default;
};

inline size_t qHash(const ImageRequest &r, size_t seed = 0)
{
    return hashFields(seed, r.subject, r.style, r.count, r.picture);
}

namespace imageWords {
// A count word's number ("a couple of" 2, "some" 4), or decimal digits that fit 64 bits.
std::optional<qint64> count(const QString &word);
// The speaker's words turned to the listener's: "Draw me and my dog" gives "Draw you and your dog".
QString inSecondPerson(const QString &text);
// Whether the subject only points at the given picture ("this photo", or the picture's own name).
bool onlyNamesThePicture(const QString &subject, const std::optional<QString> &picture);
} // namespace imageWords

// The maker of images. Its one operation: make images of a request, or say why none was made.
class ImageMaking {
public:
    virtual ~ImageMaking() = default;
    virtual QCoro::Task<Expected<ImagesMade, ImageMakingProblem>> makeImage(ImageRequest request) = 0;
};

} // namespace orvane
