/*
 * Turns a fact result into the flat map its QML card reads, choosing the picture's layout from the
 * recorded width and height and tidying the texts.
 */
#include "OrvaneDesign/Reply/FactCard.h"

#include "OrvaneDesign/Reply/ReplyImages.h"

namespace orvane::design {

bool FactCardWords::isWidePicture(qint64 width, qint64 height)
{
    // The division is done in doubles, so 1000 by 800 gives exactly 1.25 and counts as wide, while
    // 1000 by 801 does not.
    return double(width) / double(std::max<qint64>(height, 1)) >= 1.25;
}

QSizeF FactCardWords::thumbnailSize(qint64 width, qint64 height)
{
    return QSizeF(140, height >= width ? 180 : 140);
}

QString FactCardWords::descriptionLine(const QString &description)
{
    // Has to come first, because at(0) below needs at least one character.
    if (description.isEmpty())
        return description;
    // A letter outside the basic plane is two code units: upper-case the whole first character.
    const qsizetype first = description.at(0).isHighSurrogate() && description.size() > 1 ? 2 : 1;
    return description.left(first).toUpper() + description.mid(first);
}

QString FactCardWords::chipDetail(const FactResult &fact)
{
    return fact.title == fact.source ? QString() : fact.title;
}

QVariantMap FactCardWords::card(const FactResult &fact)
{
    QString picture;
    bool wide = false;
    // A default QSizeF is -1 by -1, so without an image QML receives negative thumbnail sizes and
    // should look at `picture` first.
    QSizeF thumbnail;
    if (fact.image) {
        picture = ReplyImages::shared().source(fact.image->data);
        wide = isWidePicture(fact.image->width, fact.image->height);
        thumbnail = thumbnailSize(fact.image->width, fact.image->height);
    }
    // `wide` also needs a picture source, so image data that does not decode leaves no banner,
    // whatever its recorded size.
    return {
        { QStringLiteral("title"), fact.title },
        { QStringLiteral("description"), descriptionLine(fact.description) },
        { QStringLiteral("url"), fact.url },
        { QStringLiteral("source"), fact.source },
        { QStringLiteral("detail"), chipDetail(fact) },
        { QStringLiteral("picture"), picture },
        { QStringLiteral("wide"), !picture.isEmpty() && wide },
        { QStringLiteral("thumbnailWidth"), thumbnail.width() },
        { QStringLiteral("thumbnailHeight"), thumbnail.height() },
    };
}

} // namespace orvane::design
