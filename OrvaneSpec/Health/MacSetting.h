// The sixteen settings of the computer that the application reads and changes, and the value such a
// setting holds. Each setting carries its words (title, symbol, where the user changes it by hand)
// and the rule that turns a value into the short text shown on cards and confirmations; a value
// carries its plain text and the rule by which a wanted value and a value read back count as the same.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>

#include <optional>
#include <variant>

namespace orvane {

// Written as its case name; a text that names no case gives no setting.
ORVANE_ENUM(MacSetting, appearance, volume, muted, wifi, wallpaper, dockHides, dockSize, dockMagnifies,
            dockPosition, hiddenFiles, fileExtensions, pathBar, statusBar, screenshotFolder, screenshotFormat,
            defaultBrowser)

// "Appearance", "Volume", "Sound", ...
QString title(MacSetting setting);
// The symbol name ("speaker.wave.2").
QString symbol(MacSetting setting);
// Where the user changes it by hand: "in System Settings ▸ Sound, or with the volume keys".
QString whereToChange(MacSetting setting);

// A flag (on or off), a level (volume and Dock size: a percentage from 0 to 100) or a text (a word,
// a path, an app's name). JSON: the bare value (true, 50, "dark"); a JSON number always reads as a
// level, so 1 is the level 1 and never the flag true.
class SettingValue {
public:
    static SettingValue flag(bool on) { return SettingValue(Value(std::in_place_index<0>, on)); }
    static SettingValue level(double level) { return SettingValue(Value(std::in_place_index<1>, level)); }
    static SettingValue text(QString text)
    {
        return SettingValue(Value(std::in_place_index<2>, std::move(text)));
    }

    // The payload of the matching case; nothing for the other two.
    std::optional<bool> asFlag() const;
    std::optional<double> asLevel() const;
    std::optional<QString> asText() const;

    // The plain text: "true"/"false", a whole level as an integer ("50"), another level in its
    // shortest form that reads back the same ("0.5"), a text as itself.
    QString description() const;
    // Whether two values count as the same setting state: flags equal; levels less than 0.75 apart;
    // texts equal ignoring case, or two absolute paths equal once tidied ("/a/b/" and "/a//b").
    bool matches(const SettingValue &other) const;

    // 0 flag, 1 level, 2 text.
    qsizetype caseIndex() const { return qsizetype(m_value.index()); }
    bool operator==(const SettingValue &) const = default;

    SettingValue() = default; // the flag false; for containers and decoding

private:
    using Value = std::variant<bool, double, QString>;
    explicit SettingValue(Value value)
        : m_value(std::move(value))
    {
    }
    Value m_value { std::in_place_index<0>, false };
};

// The kind of value the setting takes, as SettingValue::caseIndex numbers it: 0 a flag, 1 a level
// (volume, Dock size), 2 a text (appearance, wallpaper, Dock position, screenshots, default browser).
qsizetype settingValueKind(MacSetting setting);

// The short text of a value as shown for this setting: "Muted", "Always shown", "50%", "Dark",
// "IMG_0042.heic", "JPEG" and so on.
QString displayValue(MacSetting setting, const SettingValue &value);

size_t qHash(const SettingValue &v, size_t seed = 0);

} // namespace orvane

// A value is written bare wherever it is coded, so its coder is declared next to the type.
ORVANE_DECLARE_CODER(orvane::SettingValue)
