/*
 * Gives each setting its fixed words and turns a SettingValue into text, JSON or a hash. The value
 * is a variant of flag, level and text, and the functions that read it mostly try the three in
 * that order. Showing a value depends on the setting as well; comparing, hashing and coding look
 * at the value alone. The only shared state is a constant table of words.
 */
#include "OrvaneSpec/Health/MacSetting.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/JsonText.h"

#include <QDir>

#include <cmath>

namespace orvane {

namespace {

struct Words {
    const char *title;
    const char *symbol;
    const char *whereToChange;
};

const Words &wordsOf(MacSetting setting)
{
    // Rows are picked by position, so they must stand in the order of the MacSetting cases:
    // volume, the second case, needs the second row. Swapping two rows still compiles but gives
    // both settings the other's words.
    static const Words words[] = {
        { "Appearance", "circle.lefthalf.filled", "in Settings \u25B8 Appearance" },
        { "Volume", "speaker.wave.2", "in Settings \u25B8 Sound, or with the volume keys" },
        { "Sound", "speaker.slash", "in Settings \u25B8 Sound, or with the volume keys" },
        { "Wi-Fi", "wifi", "in Settings \u25B8 Wi-Fi, or the system menu" },
        { "Wallpaper", "photo.on.rectangle", "in Settings \u25B8 Appearance" },
        { "Dock", "dock.rectangle", "in the Dock's own settings" },
        { "Dock size", "dock.rectangle", "in the Dock's own settings" },
        { "Dock magnification", "dock.rectangle", "in the Dock's own settings" },
        { "Dock position", "dock.rectangle", "in the Dock's own settings" },
        { "Hidden files", "eye", "in the file manager, with Ctrl+H" },
        { "File extensions", "doc.text", "in the file manager \u25B8 Settings \u25B8 Advanced" },
        { "Path bar", "arrow.right.circle", "in the file manager's View menu" },
        { "Status bar", "rectangle.bottomthird.inset.filled", "in the file manager's View menu" },
        { "Screenshots", "folder", "in your screenshot tool's settings" },
        { "Screenshot format", "camera.viewfinder", "in your screenshot tool's settings" },
        { "Default browser", "safari", "in Settings \u25B8 Default Applications" },
    };
    // Catches a row added or dropped, not a wrong order.
    static_assert(std::size(words) == 16);
    return words[qsizetype(setting)];
}

// A whole number as its integer digits; anything that has no integer form in its plain text.
QString wholeNumberText(double whole)
{
    // qint64 ends near 9.22e18 and casting a larger double is undefined, so the limit stays below
    // that. The cast also turns -0.0, which rounding -0.4 gives, into a plain 0.
    if (std::isfinite(whole) && std::fabs(whole) < 9.0e18)
        return QString::number(qint64(whole));
    return QString::number(whole, 'g', 17);
}

// The last component of a path, a trailing separator ignored ("/a/Shots/" gives "Shots").
QString lastComponent(const QString &path)
{
    QString trimmed = path;
    // Stops at one character so that "/" survives; "///" also ends as "/".
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

QString firstLetterUpper(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two UTF-16 units, and cutting between them would
    // hand toUpper half a character.
    const qsizetype first = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

} // namespace

QString title(MacSetting setting)
{
    return QString::fromUtf8(wordsOf(setting).title);
}

QString symbol(MacSetting setting)
{
    return QString::fromUtf8(wordsOf(setting).symbol);
}

qsizetype settingValueKind(MacSetting setting)
{
    switch (setting) {
    case MacSetting::volume:
    case MacSetting::dockSize:
        return 1;
    case MacSetting::appearance:
    case MacSetting::wallpaper:
    case MacSetting::dockPosition:
    case MacSetting::screenshotFolder:
    case MacSetting::screenshotFormat:
    case MacSetting::defaultBrowser:
        return 2;
    // The on/off settings, such as muted and pathBar, land here. So would a new case, so a new
    // level or text setting needs its own label above.
    default:
        return 0;
    }
}

QString whereToChange(MacSetting setting)
{
    return QString::fromUtf8(wordsOf(setting).whereToChange);
}

std::optional<bool> SettingValue::asFlag() const
{
    if (const bool *on = std::get_if<bool>(&m_value))
        return *on;
    return std::nullopt;
}

std::optional<double> SettingValue::asLevel() const
{
    if (const double *level = std::get_if<double>(&m_value))
        return *level;
    return std::nullopt;
}

std::optional<QString> SettingValue::asText() const
{
    if (const QString *text = std::get_if<QString>(&m_value))
        return *text;
    return std::nullopt;
}

QString SettingValue::description() const
{
    if (const bool *on = std::get_if<bool>(&m_value))
        return *on ? QStringLiteral("true") : QStringLiteral("false");
    if (const double *level = std::get_if<double>(&m_value)) {
        if (std::isnan(*level))
            return QStringLiteral("nan");
        if (std::isinf(*level))
            return *level < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
        if (*level == std::trunc(*level) && std::fabs(*level) < 9.0e18)
            return QString::number(qint64(*level));
        return QString::fromLatin1(json::formatNumber(*level));
    }
    return std::get<QString>(m_value);
}

bool SettingValue::matches(const SettingValue &other) const
{
    // The kinds must agree first, so the flag true does not match the level 1. This also lets the
    // std::get calls below read the other value without throwing.
    if (m_value.index() != other.m_value.index())
        return false;
    if (const bool *on = std::get_if<bool>(&m_value))
        return *on == std::get<bool>(other.m_value);
    // With 50 wanted, 50.5 read back matches and 51 does not. Matching does not carry over: 50.5
    // matches both 50 and 51, yet those two differ. NaN matches nothing, itself included.
    if (const double *level = std::get_if<double>(&m_value))
        return std::fabs(*level - std::get<double>(other.m_value)) < 0.75;
    const QString &a = std::get<QString>(m_value);
    const QString &b = std::get<QString>(other.m_value);
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // cleanPath works on the text alone; it does not visit the disk or follow links.
    if (a.startsWith(u'/') && b.startsWith(u'/'))
        return QDir::cleanPath(a) == QDir::cleanPath(b);
    return false;
}

// The kind of the value decides before the setting does and is not checked against
// settingValueKind: a flag given for volume shows as "On" or "Off".
QString displayValue(MacSetting setting, const SettingValue &value)
{
    if (const std::optional<bool> on = value.asFlag()) {
        switch (setting) {
        // The flag says whether sound is off, so false reads "On" here.
        case MacSetting::muted:
            return *on ? QStringLiteral("Muted") : QStringLiteral("On");
        case MacSetting::dockHides:
            return *on ? QStringLiteral("Hides automatically") : QStringLiteral("Always shown");
        default:
            return *on ? QStringLiteral("On") : QStringLiteral("Off");
        }
    }
    if (const std::optional<double> level = value.asLevel()) {
        // Halves away from zero: 49.5 shows 50, -0.5 shows -1.
        const QString number = wholeNumberText(std::round(*level));
        const bool percent = setting == MacSetting::volume || setting == MacSetting::dockSize;
        return percent ? number + u'%' : number;
    }
    const QString text = *value.asText();
    switch (setting) {
    case MacSetting::appearance:
    case MacSetting::dockPosition:
        return firstLetterUpper(text);
    case MacSetting::wallpaper:
    case MacSetting::screenshotFolder:
        return lastComponent(text);
    case MacSetting::screenshotFormat:
        return text == QLatin1String("jpg") ? QStringLiteral("JPEG") : text.toUpper();
    default:
        return text;
    }
}

// Goes with operator==, not with matches: 50 and 50.5 match but are separate keys.
size_t qHash(const SettingValue &v, size_t seed)
{
    const size_t kind = size_t(v.caseIndex());
    if (const std::optional<bool> on = v.asFlag())
        return hashFields(seed, kind, *on);
    if (const std::optional<double> level = v.asLevel())
        return hashFields(seed, kind, *level);
    return hashFields(seed, kind, *v.asText());
}

} // namespace orvane

namespace orvane::json {

QJsonValue Coder<SettingValue, void>::encode(const SettingValue &value, Context &c)
{
    if (const std::optional<bool> on = value.asFlag())
        return *on;
    if (const std::optional<double> level = value.asLevel())
        return Coder<double>::encode(*level, c);
    return *value.asText();
}

// When the text coder refuses the JSON, out keeps its earlier value.
bool Coder<SettingValue, void>::decode(const QJsonValue &json, SettingValue &out, Context &c)
{
    // A Boolean, then a number, then a text: the first that fits.
    if (json.isBool()) {
        out = SettingValue::flag(json.toBool());
        return true;
    }
    if (json.isDouble()) {
        out = SettingValue::level(json.toDouble());
        return true;
    }
    QString text;
    if (!Coder<QString>::decode(json, text, c))
        return false;
    out = SettingValue::text(std::move(text));
    return true;
}

} // namespace orvane::json
