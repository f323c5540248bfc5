// What a file's name alone says: its text, its extension, and whether it is named as screenshots are.
// Linux allows any bytes but '/' and NUL in a name; a name that is not UTF-8 has no text form that leads
// back to the same item (decoding puts U+FFFD in place of the bad bytes, and that text names a different
// file, or one that does not exist). Pure rules, the same on every thread.
#pragma once

#include "OrvaneCore/NameParts.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace orvane::platform {

// The name as text when it is UTF-8, so that the text encodes back to exactly these bytes; none
// otherwise. Such a name is carried as bytes or refused with a sentence, never shown as another item.
std::optional<QString> fileNameText(QByteArrayView name);

// A name's extension and the name without it, for the platform's callers.
using orvane::extensionOf;
using orvane::withoutExtension;

// The two screenshot rules, which differ on purpose.
//
// The library's: a picture or recording (`isScreenshotFileName`) whose name begins with "Screenshot ",
// "Screen Shot ", "Screen Recording " (letter case counts) or, as GNOME names them, "Screenshot_".
bool isLibraryScreenshotName(const QString &name);
// A name whose extension is a picture's or a recording's as screenshots are saved: "png", "jpg", "jpeg",
// "heic", "mov", any case.
bool isScreenshotFileName(const QString &name);

// One form of the names a screenshot tool gives, around the moment it writes into them: the text before
// it and the text after it ("Bildschirmfoto vom " and ""), as a translation of "Screenshot from %s"
// reads. A name has the form when, without its extension, it begins with `before` and ends with
// `after` (or with `after`, "-" and digits, as the tool numbers a name already taken), with something
// between them; a form with neither text names nothing.
struct ScreenshotNameForm {
    QString before;
    QString after;

    // The form of a translation that holds "%s" once; none for any other.
    static std::optional<ScreenshotNameForm> of(const QString &translation);
    bool names(const QString &name) const;
    bool operator==(const ScreenshotNameForm &) const = default;
};
// The file tools': a name, already folded for matching (lower case, every kind of space a plain
// space), that begins with "screenshot ", "screen shot " or "screen recording "; the tools check the
// type themselves.
bool isToolScreenshotName(const QString &foldedName);

} // namespace orvane::platform
