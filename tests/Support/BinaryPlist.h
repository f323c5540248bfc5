// The binary form of a property list given as XML, written by libplist as the platform's own tools
// write it. Empty when libplist cannot read the XML.
#pragma once

#include <QByteArray>

#include <plist/plist.h>

namespace orvane::testing {

inline QByteArray binaryPlistOf(const QByteArray &xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    if (!root)
        return {};
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    QByteArray binary(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
}

} // namespace orvane::testing
