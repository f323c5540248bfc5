#include "OrvaneCore/NameParts.h"

namespace orvane {

namespace {

// Where the extension's "." is, or -1 when the name has no extension.
qsizetype extensionDot(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 || dot == name.size() - 1 ? -1 : dot;
}

} // namespace

QString extensionOf(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1).toString();
}

QString withoutExtension(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    return (dot < 0 ? name : name.left(dot)).toString();
}

} // namespace orvane
