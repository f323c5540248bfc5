/*
 * Picks the kind of link file from its name alone, then takes the address out of its bytes with
 * the parser for that kind. The bytes never change the kind: a shortcut's text under another
 * extension is not looked at.
 */
#include "Platform/LinkFiles.h"

#include "OrvaneCore/NameParts.h"
#include "Platform/DesktopApps.h"
#include "Platform/PropertyList.h"

namespace orvane::platform {

LinkFile linkFileOf(QStringView name)
{
    const QString extension = extensionOf(name).toLower();
    if (extension == u"url")
        return LinkFile::internetShortcut;
    if (extension == u"webloc")
        return LinkFile::webLocation;
    if (extension == u"desktop")
        return LinkFile::desktopEntry;
    return LinkFile::none;
}

LinkContents linkContents(LinkFile kind, QByteArrayView bytes)
{
    switch (kind) {
    case LinkFile::none:
        return {};
    case LinkFile::internetShortcut: {
        const auto keys = keyFileGroup(bytes, QStringLiteral("InternetShortcut"));
        return { true, keys ? keys->value(QStringLiteral("URL")) : QString() };
    }
    case LinkFile::webLocation: {
        const std::optional<PlistValue> root = readPropertyList(bytes.toByteArray());
        // A root that is no dictionary, or a URL that is no string, gives an empty address, yet
        // the file still counts as a link.
        const PlistValue *address = root && root->kind == PlistValue::Kind::dictionary
            ? root->find(QStringLiteral("URL"))
            : nullptr;
        return { true, address && address->kind == PlistValue::Kind::string ? address->text : QString() };
    }
    case LinkFile::desktopEntry: {
        const auto keys = desktopEntryKeys(bytes);
        // Unlike the two kinds above, an entry that cannot be parsed is no link at all, just as
        // one of another type.
        if (!keys || unescapeDesktopValue(keys->value(QStringLiteral("Type"))) != u"Link")
            return {};
        return { true, unescapeDesktopValue(keys->value(QStringLiteral("URL"))) };
    }
    }
    return {};
}

} // namespace orvane::platform
