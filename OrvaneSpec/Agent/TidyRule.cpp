/*
 * Gives the tidy rules their fixed ids and converts installer ages to days, to labels and to JSON.
 * The days function is the one table of numbers: reading JSON goes through fromDays, which
 * searches that same table, so writing and reading can't drift apart.
 */
#include "OrvaneSpec/Agent/TidyRule.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

QUuid uuid(TidyRule rule)
{
    // Any rule other than screenshotsByMonth takes the second id, so a further rule would need its
    // own branch to stay distinct.
    return QUuid::fromString(rule == TidyRule::screenshotsByMonth
                                 ? QStringLiteral("B7E11000-7D1E-4C00-8000-000000000001")
                                 : QStringLiteral("B7E11000-7D1E-4C00-8000-000000000002"));
}

namespace installerAge {

int days(InstallerAge age)
{
    switch (age) {
    case InstallerAge::oneWeek:
        return 7;
    case InstallerAge::twoWeeks:
        return 14;
    case InstallerAge::oneMonth:
        return 30;
    case InstallerAge::threeMonths:
        return 90;
    }
    // Matches the standard age of two weeks.
    return 14;
}

QString label(InstallerAge age)
{
    switch (age) {
    case InstallerAge::oneWeek:
        return QStringLiteral("1 week");
    case InstallerAge::twoWeeks:
        return QStringLiteral("2 weeks");
    case InstallerAge::oneMonth:
        return QStringLiteral("1 month");
    case InstallerAge::threeMonths:
        return QStringLiteral("3 months");
    }
    return {};
}

std::optional<InstallerAge> fromDays(qint64 count)
{
    // Needs an exact match, with no rounding: 30 gives oneMonth, 31 gives none.
    for (const InstallerAge age : allCases<InstallerAge>())
        if (days(age) == count)
            return age;
    return std::nullopt;
}

} // namespace installerAge

namespace {

struct InstallerAgeForm {
    static QJsonValue encode(InstallerAge age, json::Context &) { return installerAge::days(age); }
    static bool decode(const QJsonValue &j, InstallerAge &out, json::Context &c)
    {
        qint64 count = 0;
        // The number is read first and matched second, and the output is assigned only after both
        // succeed, so a failed read leaves it unchanged.
        if (!json::Coder<qint64>::decode(j, count, c))
            return false;
        const std::optional<InstallerAge> age = installerAge::fromDays(count);
        if (!age)
            return c.fail(QStringLiteral("%1 days is not an installer age.").arg(count));
        out = *age;
        return true;
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::InstallerAge, orvane::InstallerAgeForm)
