/*
 * Gives a ledger entry its JSON form through one list of keys and members, used for both writing
 * and reading. The time alone departs from the default coding: LedgerTime writes it as fixed-width
 * UTC text and accepts nothing else back.
 */
#include "OrvaneSpec/Tools/LedgerEntry.h"

#include "OrvaneSpec/Json/Coding.h"

#include <QRegularExpression>

namespace orvane {
namespace {

// UTC to the millisecond with a "Z"; reading refuses any other offset or precision.
struct LedgerTime {
    // Converts to UTC before formatting, so 10:30:00.250 at +01:00 is written as 09:30:00.250Z. An
    // invalid time would format as empty text, and a year outside 0 to 9999 would not fit the four
    // digits that decode demands.
    static QJsonValue encode(const QDateTime &at, json::Context &)
    {
        // A time that cannot be written is written as the start of 1970, as the ledger file does.
        const QDateTime utc = at.isValid() && at.date().year() >= 0 && at.date().year() <= 9999
            ? at.toUTC()
            : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
    }
    static bool decode(const QJsonValue &j, QDateTime &out, json::Context &c)
    {
        // The pattern is checked first because Qt's ISO parser also takes other offsets and
        // precisions, such as "09:30:00Z" without milliseconds.
        static const QRegularExpression form(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$"));
        if (!j.isString())
            return json::typeMismatch(c, "a date text", j);
        const QString text = j.toString();
        QDateTime at
            = form.match(text).hasMatch() ? QDateTime::fromString(text, Qt::ISODateWithMs) : QDateTime();
        // Catches both a text that misses the pattern and one that fits it but names no real date,
        // such as 30 February.
        if (!at.isValid())
            return c.fail(QStringLiteral("\"%1\" is not a ledger time.").arg(text));
        out = at.toUTC();
        return true;
    }
};

struct LedgerEntryForm : json::FieldsForm<LedgerEntryForm, LedgerEntry> {
    static auto fields()
    {
        using E = LedgerEntry;
        return std::tuple {
            json::field("id", &E::id),
            json::field<LedgerTime>("at", &E::at),
            json::field("purpose", &E::purpose),
            json::field("host", &E::host),
            json::field("url", &E::url),
            json::field("method", &E::method),
            json::field("query", &E::query),
            json::field("bytesSent", &E::bytesSent),
            json::field("bytesReceived", &E::bytesReceived),
            json::field("status", &E::status),
            json::field("run", &E::run),
            json::field("failure", &E::failure),
            json::field("redirectedFrom", &E::redirectedFrom),
            json::field("framework", &E::framework),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::LedgerEntry, orvane::LedgerEntryForm)
