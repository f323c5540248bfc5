/*
 * Ties FileItem to its JSON keys through one field table and sums shown sizes with saturating
 * arithmetic.
 */
#include "OrvaneSpec/Library/FileItem.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/LibraryForms.h"

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

struct FileItemForm : json::FieldsForm<FileItemForm, FileItem> {
    static auto fields()
    {
        // A member added to FileItem needs an entry here as well, or its value does not reach the
        // JSON.
        return std::tuple {
            json::field("path", &FileItem::path),
            json::field("name", &FileItem::name),
            json::field("contentType", &FileItem::contentType),
            json::field("kind", &FileItem::kind),
            json::field<json::Unsigned>("size", &FileItem::size),
            json::field<json::Since2001>("created", &FileItem::created),
            json::field<json::Since2001>("modified", &FileItem::modified),
            json::field<json::Since2001>("lastOpened", &FileItem::lastOpened),
            json::field<json::Since2001>("added", &FileItem::added),
            json::field("sources", &FileItem::sources),
            json::field("isScreenshot", &FileItem::isScreenshot),
            json::field<json::Unsigned>("length", &FileItem::length),
            json::field("title", &FileItem::title),
        };
    }
};

} // namespace

quint64 FileItem::shownTotal(const QList<FileItem> &items)
{
    constexpr quint64 top = std::numeric_limits<quint64>::max();
    quint64 total = 0;
    for (const FileItem &item : items) {
        // Clamped while still signed: -1 cast directly would become the largest quint64 and pin
        // the total at the top.
        const quint64 size = quint64(std::max<qint64>(item.shownSize(), 0));
        // Compares with the room left, since total + size could already have wrapped. With total
        // at top - 5, a size of 10 exceeds 5 and gives top.
        total = size > top - total ? top : total + size;
    }
    return total;
}

} // namespace orvane

// FileItemForm is local to this file, so the coder has to be defined here.
ORVANE_DEFINE_CODER(orvane::FileItem, orvane::FileItemForm)
