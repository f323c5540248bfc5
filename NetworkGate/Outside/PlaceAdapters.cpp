#include "NetworkGate/Outside/PlaceAdapters.h"

#include <QRegularExpression>

namespace orvane::gate {

QString singleLineAddress(const QString &text)
{
    static const QRegularExpression lineBreaks(
        QStringLiteral("\\r\\n|[\\n\\v\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (const QString &piece : text.split(lineBreaks, Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        qsizetype end = piece.size();
        while (start < end && (piece[start] == u' ' || piece[start] == u'\t'))
            ++start;
        while (end > start && (piece[end - 1] == u' ' || piece[end - 1] == u'\t'))
            --end;
        if (end > start)
            lines.append(piece.mid(start, end - start));
    }
    return lines.join(u", ");
}

EgressError urlLoadingFailure(const SystemFailure &failure, const QString &service)
{
    switch (failure.code) {
    case urlCode::notConnected:
    case urlCode::connectionLost:
    case urlCode::dataNotAllowed:
        return EgressError(EgressError::Offline {});
    case urlCode::timedOut:
        return EgressError(EgressError::TimedOut {});
    default:
        return EgressError(
            EgressError::ConnectionFailed { service + u", code " + QString::number(failure.code) });
    }
}

OutsideFailure outsideFailureOf(const FrameworkFailure &failure)
{
    if (const EgressError *error = std::get_if<EgressError>(&failure))
        return OutsideFailure::problem(error->sentence());
    if (const SystemFailure *system = std::get_if<SystemFailure>(&failure))
        return OutsideFailure::problem(system->description);
    return OutsideFailure::cancelled();
}

std::optional<EgressError> mapKitFailure(const FrameworkFailure &failure)
{
    if (const EgressError *error = std::get_if<EgressError>(&failure))
        return *error;
    if (std::holds_alternative<Cancelled>(failure))
        return std::nullopt;
    const SystemFailure &system = std::get<SystemFailure>(failure);
    if (system.domain == failureDomain::urlLoading)
        return urlLoadingFailure(system, QStringLiteral("Apple Maps"));
    if (system.domain == failureDomain::maps) {
        if (system.code == mapsCode::serverFailure)
            return EgressError(EgressError::Status { 503 });
        if (system.code == mapsCode::loadingThrottled)
            return EgressError(EgressError::Status { 429 });
        return EgressError(
            EgressError::ConnectionFailed { u"Apple Maps, code " + QString::number(system.code) });
    }
    return EgressError(EgressError::ConnectionFailed { u"Apple Maps: " + system.description });
}

} // namespace orvane::gate
