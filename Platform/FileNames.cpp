#include "Platform/FileNames.h"

#include <QStringDecoder>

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

} // namespace orvane::platform
