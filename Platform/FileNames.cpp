#include "Platform/FileNames.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace orvane::platform {

std::optional<QString> fileNameText(QByteArrayView name)
{
    // A leading byte-order mark is part of the name, not a mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(name);
    if (decoder.hasError() || text.toUtf8() != name)
        return std::nullopt;
    return text;
}

bool isScreenshotFileName(const QString &name)
{
    static const QStringList extensions { "png", "jpg", "jpeg", "heic", "mov" };
    return extensions.contains(extensionOf(name).toLower());
}

bool isLibraryScreenshotName(const QString &name)
{
    static const QStringList prefixes { "Screenshot ", "Screen Shot ", "Screen Recording ", "Screenshot_" };
    // The start every prefix shares ("Screen").
    static const QStringView shared = [] {
        const QStringView first = prefixes.front();
        qsizetype length = first.size();
        for (const QString &prefix : prefixes)
            length = std::mismatch(first.begin(), first.begin() + std::min(length, prefix.size()),
                                   prefix.begin())
                         .first
                - first.begin();
        return first.first(length);
    }();
    // The prefix first: a walk asks this of every item, most have none, and it makes no text; a name
    // without the shared start costs that one comparison and no more.
    if (!name.startsWith(shared) || std::none_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &p) {
            return name.startsWith(p);
        }))
        return false;
    return isScreenshotFileName(name);
}

bool isToolScreenshotName(const QString &foldedName)
{
    static const QStringList prefixes { "screenshot ", "screen shot ", "screen recording " };
    for (const QString &prefix : prefixes)
        if (foldedName.startsWith(prefix))
            return true;
    return false;
}

std::optional<ScreenshotNameForm> ScreenshotNameForm::of(const QString &translation)
{
    const qsizetype at = translation.indexOf(QStringLiteral("%s"));
    if (at < 0 || translation.indexOf(QStringLiteral("%s"), at + 2) >= 0)
        return std::nullopt;
    ScreenshotNameForm form { translation.left(at), translation.mid(at + 2) };
    if (form.before.isEmpty() && form.after.isEmpty())
        return std::nullopt;
    return form;
}

bool ScreenshotNameForm::names(const QString &name) const
{
    if (before.isEmpty() && after.isEmpty())
        return false;
    const QString base = withoutExtension(name);
    if (!base.startsWith(before))
        return false;
    QStringView rest = QStringView(base).sliced(before.size());
    // A name already taken gets "-1", "-2" … after the whole name.
    qsizetype digits = 0;
    while (digits < rest.size() && rest[rest.size() - 1 - digits].isDigit())
        ++digits;
    if (digits > 0 && digits < rest.size() && rest[rest.size() - 1 - digits] == u'-') {
        const QStringView numbered = rest.first(rest.size() - 1 - digits);
        if (numbered.endsWith(after) && numbered.size() > after.size())
            return true;
    }
    return rest.endsWith(after) && rest.size() > after.size();
}

} // namespace orvane::platform
