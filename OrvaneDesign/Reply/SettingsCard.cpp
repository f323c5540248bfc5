/*
 * Turns the result of a settings change into values QML can show. `card` walks the changed rows:
 * `line` gives the texts, `picture` chooses the drawing, and the drawing's values are added to the
 * same map. What stands at the end of the card is only named in `last`; the keep-awake line needs
 * a moment and a locale, which `card` does not have, so `awake` builds it apart.
 */
#include "OrvaneDesign/Reply/SettingsCard.h"

#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <algorithm>

namespace orvane::design {

SettingLine SettingsCardWords::line(const SettingsChanged::Row &row)
{
    return { row.symbol(), title(row.setting),
             row.before ? std::optional<QString>(QStringLiteral("Was ") + *row.before) : std::nullopt,
             row.now };
}

SettingsCardWords::Picture SettingsCardWords::picture(const SettingsChanged::Row &row)
{
    // The setting decides before the row's fields do, so an appearance row keeps its own picture
    // even if it carries a level or a file.
    if (row.setting == MacSetting::appearance)
        return Picture::appearance;
    if (row.level)
        return Picture::level;
    if (row.file)
        return Picture::wallpaper;
    return Picture::none;
}

QString SettingsCardWords::levelSymbol(const SettingsChanged::Row &row)
{
    // Any setting other than volume gets the dock's symbol, so the answer only means something for
    // rows whose picture is `level`.
    return row.setting == MacSetting::volume ? QStringLiteral("speaker.wave.3.fill")
                                             : QStringLiteral("dock.rectangle");
}

double SettingsCardWords::levelWidth(double level, double width)
{
    // A level that is not a number counts as 0, and so ends at the 6 point minimum.
    const double share = std::isnan(level) ? 0 : std::clamp(level, 0.0, 1.0);
    // Over a width of 80, a level of 0.5 gives 40, 1.4 gives 80, and 0.02 gives 1.6, raised to 6.
    // A width below 6 still gives 6.
    return std::max(6.0, width * share);
}

SettingLine SettingsCardWords::awake(const AwakeState &state, const QDateTime &at, const QLocale &locale)
{
    return { SymbolName::newest(QStringLiteral("cup.and.heat.waves"), QStringLiteral("cup.and.saucer")),
             QStringLiteral("Awake"),
             OrvaneFormat::joined({ state.remainingText(at), QStringLiteral("Ends when Orvane quits") }),
             state.untilText(locale) };
}

SettingLine SettingsCardWords::sleepsAgain()
{
    return { QStringLiteral("moon.zzz"), QStringLiteral("Sleep"),
             QStringLiteral("As your computer usually does"), QStringLiteral("On") };
}

QVariantMap SettingsCardWords::toVariant(const SettingLine &line)
{
    // A missing line becomes an empty string, so QML sees no difference between the two.
    return { { QStringLiteral("symbol"), line.symbol },
             { QStringLiteral("title"), line.title },
             { QStringLiteral("line"), line.line.value_or(QString()) },
             { QStringLiteral("value"), line.value } };
}

QVariantMap SettingsCardWords::card(const SettingsChanged &changed)
{
    // Indexed by the value of `Picture`, so the names must stay in the order of that enum: `level`
    // is 2 and picks "level". A new picture needs its name here at the same position.
    static const char *const pictures[] = { "", "appearance", "level", "wallpaper" };
    QVariantList rows;
    for (const SettingsChanged::Row &row : changed.rows) {
        QVariantMap shown = toVariant(line(row));
        shown.insert(QStringLiteral("picture"), QString::fromLatin1(pictures[int(picture(row))]));
        shown.insert(QStringLiteral("dark"), picturesDark(row));
        // Rows without a level or a file send 0 or an empty string, so the maps all have the same
        // keys; `picture` tells which of them to use.
        shown.insert(QStringLiteral("level"), row.level.value_or(0));
        shown.insert(QStringLiteral("levelSymbol"), levelSymbol(row));
        shown.insert(QStringLiteral("file"), row.file.value_or(QString()));
        shown.insert(QStringLiteral("wallpaperLabel"), QString(QStringLiteral("The wallpaper, ") + row.now));
        rows.append(shown);
    }
    // Keeping awake wins if both are set.
    const QString last = changed.awake ? QStringLiteral("awake")
        : changed.sleepsAgain          ? QStringLiteral("sleep")
                                       : QString();
    return { { QStringLiteral("empty"), changed.isEmpty() },
             { QStringLiteral("rows"), rows },
             { QStringLiteral("last"), last },
             { QStringLiteral("sleep"), toVariant(sleepsAgain()) } };
}

} // namespace orvane::design
