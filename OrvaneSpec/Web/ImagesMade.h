// Pictures made on the computer from a typed request: the styles, the record of the images made (the
// payload of the images card) and the reasons none was made.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

ORVANE_ENUM(ImageStyle, animation, illustration, sketch)

struct ImagesMade {
    QString words; // what the images were made from
    ImageStyle style = ImageStyle::illustration;
    QStringList files; // paths of the images made
    std::optional<QString> picture; // the picture started from
    bool fromSheet = false; // made in the generator's own sheet in the window

    bool operator==(const ImagesMade &) const = default;
};

inline size_t qHash(const ImagesMade &m, size_t seed = 0)
{
    return hashFields(seed, m.words, m.style, m.files, m.picture, m.fromSheet);
}

// Why no image was made.
ORVANE_ENUM(ImageMakingProblem, unavailable, notSupported, unsupportedLanguage, notInFront,
            unsupportedPicture, faceTooSmall, needsAPerson, closed, alreadyOpen, windowOnly, cancelled,
            failed)

// The sentence shown for a problem.
QString sentence(ImageMakingProblem problem);

} // namespace orvane

// "picture" left out when there is none; a missing "fromSheet" reads as false.
ORVANE_DECLARE_CODER(orvane::ImagesMade)
