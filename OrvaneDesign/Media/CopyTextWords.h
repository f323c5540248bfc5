// The sentence that reports what copying the text of some files gave.
#pragma once

#include "OrvaneDesign/Media/ImageText.h"

namespace orvane::design::copyTextWords {

struct Noun {
    QString singular;
    QString plural;

    bool operator==(const Noun &) const = default;
};

// "image" when every file is a picture (SVG too), else "PDF" when every file is one, else "file"; an
// empty list speaks of images. A URL of no known type is neither.
Noun noun(const QList<QUrl> &urls);
// "Copied the text of 2 of 3 images", "No text found in this PDF", and the like.
QString sentence(const imageText::Reading &reading, const Noun &noun);

} // namespace orvane::design::copyTextWords
