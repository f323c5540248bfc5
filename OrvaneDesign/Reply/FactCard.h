// The fact card: an encyclopedia article's title, its short description, the run's answer, the
// article's picture (a banner over the card when wide, a thumbnail beside the text otherwise) and a
// chip that names and opens the article.
#pragma once

#include "OrvaneSpec/Web/WebRecords.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

namespace orvane::design {

struct FactCardWords {
    FactCardWords() = delete;

    // Width over height (a height below 1 counts as 1) at least 1.25.
    static bool isWidePicture(qint64 width, qint64 height);
    // The thumbnail's frame: 140 wide, 180 high when the picture is at least as high as wide, else 140.
    static QSizeF thumbnailSize(qint64 width, qint64 height);
    // The first character in upper case, the rest as written.
    static QString descriptionLine(const QString &description);
    // The chip's detail: the title, or none when it is the source's own name.
    static QString chipDetail(const FactResult &fact);

    // { title, description, url, source, detail, picture, wide, thumbnailWidth, thumbnailHeight } for
    // QML; `picture` is the cached picture's image source, empty when there is no picture that decodes.
    // Main thread (it reads the reply picture cache).
    static QVariantMap card(const FactResult &fact);
};

} // namespace orvane::design
