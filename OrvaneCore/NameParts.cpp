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
    const QStringView extension = extensionViewOf(name);
    return extension.isNull() ? QString() : extension.toString();
}

QStringView extensionViewOf(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

QString withoutExtension(QStringView name)
{
    const qsizetype dot = extensionDot(name);
    return (dot < 0 ? name : name.left(dot)).toString();
}

} // namespace orvane
