#include "OrvaneSpec/Tools/RichResult.h"

#include <algorithm>

namespace orvane {

FilesFound FilesFound::listWithTotal(QList<File> files, std::optional<qint64> count,
                                     std::optional<QString> leftOut)
{
    const qint64 listed = files.size();
    return FilesFound { std::move(files), std::max(count.value_or(listed), listed), std::move(leftOut) };
}

QString RichResult::kindName() const
{
    return std::visit(
        [](const auto &card) { return QString::fromLatin1(std::decay_t<decltype(card)>::caseName); }, m_case);
}

} // namespace orvane
