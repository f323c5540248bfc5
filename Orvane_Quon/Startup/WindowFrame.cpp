#include "Orvane_Quon/Startup/WindowFrame.h"

namespace orvane::quon {

QStringList frameWords(QRect frame)
{
    return { QString::number(frame.x()), QString::number(frame.y()), QString::number(frame.width()),
             QString::number(frame.height()) };
}

std::optional<QRect> frameFromWords(const QStringList &words)
{
    if (words.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = words[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace orvane::quon
