// The settings card: one line per changed setting with its new and old value, a small picture where one
// helps (the appearance as two small windows, a level as a bar, the new wallpaper), and at the end what
// keeps the computer awake, or that it sleeps as usual again.
#pragma once

#include "OrvaneSpec/Health/AwakeState.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

struct SettingLine {
    QString symbol;
    QString title;
    std::optional<QString> line; // under the title
    QString value; // at the right

    bool operator==(const SettingLine &) const = default;
};

struct SettingsCardWords {
    SettingsCardWords() = delete;

    enum class Picture { none, appearance, level, wallpaper };

    static SettingLine line(const SettingsChanged::Row &row);
    // Appearance first, then a level, then a wallpaper file.
    static Picture picture(const SettingsChanged::Row &row);
    static bool picturesDark(const SettingsChanged::Row &row) { return row.now.toLower() == u"dark"; }
    static QString levelSymbol(const SettingsChanged::Row &row);
    // The bar's filled width over a width: the level kept within 0…1, never narrower than 6 points.
    static double levelWidth(double level, double width);
    // The keep-awake line at a moment.
    static SettingLine awake(const AwakeState &state, const QDateTime &at, const QLocale &locale);
    static SettingLine sleepsAgain();

    // { empty, rows: [{ symbol, title, line, value, picture, dark, level, levelSymbol, file,
    // wallpaperLabel }], last: "awake" | "sleep" | "", sleep: { … } } for QML.
    static QVariantMap card(const SettingsChanged &changed);
    static QVariantMap toVariant(const SettingLine &line);
};

} // namespace orvane::design
