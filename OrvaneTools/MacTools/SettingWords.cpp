/*
 * Checks the text asked for a setting, turns it into a typed value, and words such values for each
 * moment: asked for or done, in force now, already so, and put back. requestedSettingValue fetches
 * the browsers when they are needed and leaves the decision to a plain function that does not
 * wait. The sentence functions share one pattern: a value of the wrong kind gets a general wording
 * from the setting's title and displayed value, and only a fitting one reaches the wording of its
 * own setting. Nothing here changes a setting; the functions only return values, words and rows.
 */
#include "OrvaneTools/MacTools/SettingWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvane::tools {

namespace {

ToolFailure wordsRefusal(ToolFailure::Kind kind, const QString &message)
{
    return ToolFailure { kind, message };
}

// A level as a whole percent, halves away from zero: "50".
QString wordsPercent(double level)
{
    return QString::number(qint64(std::round(level)));
}

// The path is cleaned first so that a trailing slash does not yield an empty name: "/a/Pictures/"
// gives "Pictures". The root "/" is returned as it is, and so is a text without a slash.
QString wordsLastComponent(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || clean.size() == 1 ? clean : clean.mid(slash + 1);
}

// "Dark" for exactly "dark", "Light" for any other text.
QString wordsMode(const QString &text)
{
    return text == QLatin1String("dark") ? QStringLiteral("Dark") : QStringLiteral("Light");
}

// A plain decimal number (digits with an optional sign and point) and nothing else.
std::optional<double> wordsPlainDecimal(const QString &text)
{
    // Stricter than a general number parser: "5.", ".5" and "-12.5" pass, while "1e3", "1,000" and
    // " 5" do not. It is static so that the pattern is built once.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    // Only a plus sign is taken off before parsing; a minus stays, so "+10" is parsed as "10" and
    // "-10" as it stands.
    const QString unsigned_ = text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    return parseDecimal(QStringView(unsigned_));
}

// Compares by the index of the alternative held, so settingValueKind has to number the kinds in
// the order SettingValue holds them. Passing this test is what allows the sentence functions to
// take a level or flag out without checking again.
bool wordsIsKind(MacSetting setting, const SettingValue &value)
{
    return value.caseIndex() == settingValueKind(setting);
}

// "Show " or "Hide " (request), "Showed " or "Hid " (done).
QString wordsShowHide(bool show, bool done)
{
    if (done)
        return show ? QStringLiteral("Showed ") : QStringLiteral("Hid ");
    return show ? QStringLiteral("Show ") : QStringLiteral("Hide ");
}

} // namespace

// Accepts "~", "~/Pictures", an absolute path, or a relative one, which is taken from the home
// folder and not from the working directory. A form such as "~name" is not expanded to another
// user's home: it counts as a relative name.
QString pathFromHome(const QString &text, const QString &home)
{
    QString path = text;
    if (path == QLatin1String("~"))
        path = home;
    else if (path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    // absoluteFilePath leaves an absolute path alone. cleanPath then resolves "." and ".." by text
    // only, without looking at the disk, so "~/a/../b" becomes "b" in the home folder.
    return QDir::cleanPath(QDir(home).absoluteFilePath(path));
}

// For titles used in the middle of a sentence. Empty text stays empty, since taking parts of an
// empty string is harmless.
QString lowerFirst(const QString &text)
{
    return text.left(1).toLower() + text.mid(1);
}

namespace {

// The check itself; `browsers` are the names of the browsers (asked only for the default browser).
Expected<SettingValue, ToolFailure> wordsCheckedValue(MacSetting setting, const QString &text,
                                                      const std::optional<SettingValue> &current,
                                                      const QStringList &browsers, const QString &home)
{
    using RefusalKind = ToolFailure::Kind;
    // Used for comparing and for the stored words; the refusals quote the text as it was typed.
    const QString lower = text.toLower();
    switch (setting) {
    // The lowercase word is what gets stored, and wordsMode depends on that: it compares with
    // "dark" exactly.
    case MacSetting::appearance:
        if (lower == QLatin1String("dark") || lower == QLatin1String("light"))
            return SettingValue::text(lower);
        return unexpected(wordsRefusal(RefusalKind::invalid,
                                       QStringLiteral("Orvane sets the appearance to Dark or Light, not ")
                                           + text + QLatin1Char('.')));
    // Both settings are levels from 0 to 100 and differ only in the name used in the refusals.
    case MacSetting::volume:
    case MacSetting::dockSize: {
        const QString name = title(setting).toLower();
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
            // A plain signed number is a step from the current level: at 40, "+15" asks for 55.
            if (const auto by = wordsPlainDecimal(text)) {
                // A step needs a starting point. When the current value is missing or is not a
                // level, the request is refused instead of counting from zero.
                const auto level = current ? current->asLevel() : std::nullopt;
                if (!level)
                    return unexpected(wordsRefusal(
                        RefusalKind::precondition,
                        QStringLiteral("The ") + name
                            + QStringLiteral(
                                " can't be read, so it can't be turned up or down from where it is.")));
                // A step that overshoots stops at the end of the range: 90 with "+20" gives 100.
                // That differs from a direct request for 120, which is refused below. Steps always
                // end on a whole percent.
                return SettingValue::level(std::clamp(std::round(*level + *by), 0.0, 100.0));
            }
        }
        // The percent sign is optional, so "50%" and "50" mean the same. A fraction is kept in the
        // value and rounded only in the sentences: 12.5 is stored as such and worded as 13%.
        QString bare = text;
        bare.remove(QLatin1Char('%'));
        if (const auto level = wordsPlainDecimal(bare); level && *level >= 0 && *level <= 100)
            return SettingValue::level(*level);
        return unexpected(wordsRefusal(RefusalKind::invalid,
                                       QStringLiteral("The ") + name
                                           + QStringLiteral(" is a level from 0 to 100, not ") + text
                                           + QLatin1Char('.')));
    }
    case MacSetting::wallpaper: {
        const QString path = pathFromHome(text, home);
        const QFileInfo info(path);
        const QString name = wordsLastComponent(path);
        // A folder is refused in the same words as a missing file, because neither can serve as
        // the picture.
        if (!info.exists() || info.isDir())
            return unexpected(
                wordsRefusal(RefusalKind::notFound,
                             name + QStringLiteral(" isn't there anymore, so it can't be the wallpaper.")));
        // The type is looked up by the file name's extension; the file itself is not opened.
        // Asking whether the type conforms to public.image accepts the various picture formats
        // without listing them.
        const auto type = platform::ContentType::forExtension(platform::extensionOf(info.fileName()));
        if (!type || !type->conformsTo(QStringLiteral("public.image")))
            return unexpected(
                wordsRefusal(RefusalKind::invalid,
                             name + QStringLiteral(" isn't a picture, so it can't be the wallpaper.")));
        // The full path is stored, not the typed text, so the value no longer depends on which
        // home folder it was given for.
        return SettingValue::text(path);
    }
    case MacSetting::dockPosition:
        // The lowercase word is kept because the sentences place it as it is: "Move the Dock to
        // the left".
        if (lower == QLatin1String("left") || lower == QLatin1String("bottom")
            || lower == QLatin1String("right"))
            return SettingValue::text(lower);
        return unexpected(
            wordsRefusal(RefusalKind::invalid,
                         QStringLiteral("The Dock sits on the left, the bottom or the right, not ") + text
                             + QLatin1Char('.')));
    case MacSetting::screenshotFolder: {
        const QString path = pathFromHome(text, home);
        // A link to a folder passes, since isDir follows links. A missing path and an ordinary
        // file are both refused with the same message.
        if (QFileInfo(path).isDir())
            return SettingValue::text(path);
        return unexpected(wordsRefusal(RefusalKind::notFound,
                                       QStringLiteral("There's no folder at ") + path
                                           + QStringLiteral(", so screenshots can't be saved there.")));
    }
    case MacSetting::screenshotFormat: {
        static const QStringList formats { QStringLiteral("png"),  QStringLiteral("jpg"),
                                           QStringLiteral("heic"), QStringLiteral("pdf"),
                                           QStringLiteral("tiff"), QStringLiteral("gif") };
        // The list above holds "jpg" only, so without this line "JPEG", which the refusal itself
        // offers, would be refused. Folding the two also gives the format a single stored value.
        if (lower == QLatin1String("jpeg"))
            return SettingValue::text(QStringLiteral("jpg"));
        if (formats.contains(lower))
            return SettingValue::text(lower);
        return unexpected(
            wordsRefusal(RefusalKind::invalid,
                         QStringLiteral("Screenshots can be saved as PNG, JPEG, HEIC, PDF, TIFF or GIF, not ")
                             + text + QLatin1Char('.')));
    }
    case MacSetting::defaultBrowser: {
        // Case is ignored in the comparison, but the listed name is returned: a request for
        // "safari" yields "Safari" if that is how the list spells it. An empty list matches
        // nothing.
        for (const QString &name : browsers)
            if (name.compare(text, Qt::CaseInsensitive) == 0)
                return SettingValue::text(name);
        return unexpected(
            wordsRefusal(RefusalKind::notFound,
                         text + QStringLiteral(" isn't a browser on this computer. The browsers here are ")
                             + nameList(browsers) + QLatin1Char('.')));
    }
    // Every setting without a case above is treated as on or off. A new setting of another kind
    // needs its own case, or its texts will be refused here.
    default:
        if (lower == QLatin1String("true") || lower == QLatin1String("on") || lower == QLatin1String("yes"))
            return SettingValue::flag(true);
        if (lower == QLatin1String("false") || lower == QLatin1String("off") || lower == QLatin1String("no"))
            return SettingValue::flag(false);
        return unexpected(
            wordsRefusal(RefusalKind::invalid,
                         title(setting) + QStringLiteral(" is on or off, not ") + text + QLatin1Char('.')));
    }
}

} // namespace

// The text, the current value and the home path are taken by value because a coroutine can outlive
// its caller's temporaries. `control` is a reference, so it has to stay alive until the task has
// finished.
QCoro::Task<Expected<SettingValue, ToolFailure>> requestedSettingValue(MacSetting setting, QString text,
                                                                       std::optional<SettingValue> current,
                                                                       MacControl &control, QString home)
{
    QStringList browsers;
    // Only this setting needs the list, so for the others `control` is not asked at all.
    if (setting == MacSetting::defaultBrowser)
        browsers = co_await control.browsers();
    const Expected<SettingValue, ToolFailure> checked
        = wordsCheckedValue(setting, text, current, browsers, home);
    co_return checked;
}

// Also words the on and off settings in settingChangeSentence: "Turn on Wi-Fi" as a request,
// "Turned on Wi-Fi" once done.
QString turnSentence(bool on, const QString &name, bool done)
{
    return (done ? QStringLiteral("Turned ") : QStringLiteral("Turn "))
        + (on ? QStringLiteral("on") : QStringLiteral("off")) + QLatin1Char(' ') + name;
}

// Gives the same change as a request or, with `done`, as a finished act. There is no full stop, so
// the text can serve as a title or be joined into a longer sentence.
QString settingChangeSentence(MacSetting setting, const SettingValue &value, bool done)
{
    // "Set" is the same word in the present and the past, so this general form needs no look at
    // `done`.
    if (!wordsIsKind(setting, value))
        return QStringLiteral("Set ") + lowerFirst(title(setting)) + QStringLiteral(" to ")
            + displayValue(setting, value);
    // A value holds one kind at a time, so the other two come out as their defaults. Each case
    // below uses only the one that belongs to its setting.
    const bool flag = value.asFlag().value_or(false);
    const double level = value.asLevel().value_or(0);
    const QString text = value.asText().value_or(QString());
    switch (setting) {
    case MacSetting::appearance:
        return (done ? QStringLiteral("Switched") : QStringLiteral("Switch")) + QStringLiteral(" to ")
            + wordsMode(text) + QStringLiteral(" Mode");
    case MacSetting::volume:
        return QStringLiteral("Set the volume to ") + wordsPercent(level) + QLatin1Char('%');
    // The flag means muted, so false stands for sound that can be heard, and the sentence speaks
    // of the sound instead of naming the setting.
    case MacSetting::muted:
        if (flag)
            return done ? QStringLiteral("Muted the sound") : QStringLiteral("Mute the sound");
        return done ? QStringLiteral("Turned the sound back on") : QStringLiteral("Turn the sound back on");
    case MacSetting::wifi:
        return turnSentence(flag, QStringLiteral("Wi-Fi"), done);
    case MacSetting::wallpaper:
        return QStringLiteral("Set ") + wordsLastComponent(text) + QStringLiteral(" as the wallpaper");
    // The two tenses differ in more than the verb here: "Hide the Dock automatically" as a request
    // becomes "Set the Dock to hide automatically" once done.
    case MacSetting::dockHides:
        if (flag)
            return done ? QStringLiteral("Set the Dock to hide automatically")
                        : QStringLiteral("Hide the Dock automatically");
        return done ? QStringLiteral("Set the Dock to always show") : QStringLiteral("Always show the Dock");
    case MacSetting::dockSize:
        return QStringLiteral("Set the Dock's size to ") + wordsPercent(level) + QLatin1Char('%');
    case MacSetting::dockMagnifies:
        return turnSentence(flag, QStringLiteral("Dock magnification"), done);
    case MacSetting::dockPosition:
        return (done ? QStringLiteral("Moved") : QStringLiteral("Move")) + QStringLiteral(" the Dock to the ")
            + text;
    case MacSetting::hiddenFiles:
        return wordsShowHide(flag, done) + QStringLiteral("hidden files in the file manager");
    case MacSetting::fileExtensions:
        return wordsShowHide(flag, done) + QStringLiteral("every file name's extension in the file manager");
    case MacSetting::pathBar:
        return wordsShowHide(flag, done) + QStringLiteral("the path bar in the file manager");
    case MacSetting::statusBar:
        return wordsShowHide(flag, done) + QStringLiteral("the status bar in the file manager");
    case MacSetting::screenshotFolder:
        return (done ? QStringLiteral("Saved") : QStringLiteral("Save")) + QStringLiteral(" screenshots to ")
            + wordsLastComponent(text);
    // Worded through displayValue because the stored text is a lowercase code such as "jpg", not a
    // name to show.
    case MacSetting::screenshotFormat:
        return (done ? QStringLiteral("Saved") : QStringLiteral("Save")) + QStringLiteral(" screenshots as ")
            + displayValue(setting, value);
    case MacSetting::defaultBrowser:
        return (done ? QStringLiteral("Made ") : QStringLiteral("Make ")) + text
            + QStringLiteral(" the default browser");
    }
    // The switch has no default, so a compiler can warn about a setting left out of it. Such a
    // setting would get an empty sentence.
    return {};
}

// Describes the state after a change as a full sentence. The earlier value is mentioned only for
// the two levels, where the new figure alone does not show which way it moved.
QString settingNowSentence(MacSetting setting, const SettingValue &now,
                           const std::optional<SettingValue> &before)
{
    if (!wordsIsKind(setting, now))
        return title(setting) + QStringLiteral(" is ") + displayValue(setting, now) + QStringLiteral(" now.");
    const bool flag = now.asFlag().value_or(false);
    const QString text = now.asText().value_or(QString());
    // Starts with a space because it is appended to a finished sentence; without an earlier value
    // it is empty and adds nothing.
    const QString wasBefore
        = before ? QStringLiteral(" It was ") + displayValue(setting, *before) + QLatin1Char('.') : QString();
    switch (setting) {
    case MacSetting::appearance:
        return QStringLiteral("Your computer is in ") + wordsMode(text) + QStringLiteral(" Mode now.");
    // Reading the level without a fallback relies on the kind check at the top; the same holds for
    // the Dock's size.
    case MacSetting::volume:
        return QStringLiteral("The volume is at ") + wordsPercent(*now.asLevel()) + QStringLiteral("% now.")
            + wasBefore;
    case MacSetting::muted:
        return flag ? QStringLiteral("Your computer is muted now.") : QStringLiteral("The sound is back on.");
    case MacSetting::wifi:
        return flag ? QStringLiteral("Wi-Fi is on now.")
                    : QStringLiteral("Wi-Fi is off now. Say \u201Cturn on Wi-Fi\u201D to turn it back on.");
    case MacSetting::wallpaper:
        return wordsLastComponent(text) + QStringLiteral(" is your wallpaper now.");
    case MacSetting::dockHides:
        return flag ? QStringLiteral(
                   "The Dock hides by itself now: move the pointer to the edge of the screen to show it.")
                    : QStringLiteral("The Dock shows all the time now.");
    case MacSetting::dockSize:
        return QStringLiteral("The Dock's size is ") + wordsPercent(*now.asLevel()) + QStringLiteral("% now.")
            + wasBefore;
    case MacSetting::dockMagnifies:
        return flag ? QStringLiteral("Dock magnification is on now.")
                    : QStringLiteral("Dock magnification is off now.");
    case MacSetting::dockPosition:
        return QStringLiteral("The Dock is on the ") + text + QStringLiteral(" now.");
    case MacSetting::hiddenFiles:
        return flag ? QStringLiteral("The file manager shows hidden files now.")
                    : QStringLiteral("The file manager hides hidden files again.");
    case MacSetting::fileExtensions:
        return flag ? QStringLiteral("The file manager shows every file name's extension now.")
                    : QStringLiteral("The file manager hides the extensions it usually hides again.");
    case MacSetting::pathBar:
        return flag ? QStringLiteral("The file manager's windows show the path bar now.")
                    : QStringLiteral("The file manager's windows hide the path bar now.");
    case MacSetting::statusBar:
        return flag ? QStringLiteral("The file manager's windows show the status bar now.")
                    : QStringLiteral("The file manager's windows hide the status bar now.");
    case MacSetting::screenshotFolder:
        return QStringLiteral("Screenshots are saved to ") + wordsLastComponent(text)
            + QStringLiteral(" now.");
    case MacSetting::screenshotFormat:
        return QStringLiteral("Screenshots are saved as ") + displayValue(setting, now)
            + QStringLiteral(" now.");
    case MacSetting::defaultBrowser:
        return text + QStringLiteral(" is your default browser now.");
    }
    return {};
}

// For a request that would change nothing. The settings whose current-state sentence would read
// badly with one word swapped have their own wording here, and the rest borrow from
// settingNowSentence.
QString settingAlreadySentence(MacSetting setting, const SettingValue &value)
{
    if (wordsIsKind(setting, value)) {
        const QString text = value.asText().value_or(QString());
        switch (setting) {
        case MacSetting::appearance:
            return QStringLiteral("Your computer is already in ") + wordsMode(text)
                + QStringLiteral(" Mode.");
        case MacSetting::volume:
            return QStringLiteral("The volume is already at ") + wordsPercent(*value.asLevel())
                + QStringLiteral("%.");
        case MacSetting::muted:
            return *value.asFlag() ? QStringLiteral("Your computer is already muted.")
                                   : QStringLiteral("The sound is already on.");
        case MacSetting::wallpaper:
            return wordsLastComponent(text) + QStringLiteral(" is already your wallpaper.");
        case MacSetting::dockPosition:
            return QStringLiteral("The Dock is already on the ") + text + QLatin1Char('.');
        case MacSetting::screenshotFolder:
            return QStringLiteral("Screenshots are already saved to ") + wordsLastComponent(text)
                + QLatin1Char('.');
        case MacSetting::defaultBrowser:
            return text + QStringLiteral(" is already your default browser.");
        // Leaves the switch for the borrowed wording below, which a value of the wrong kind
        // reaches as well.
        default:
            break;
        }
    }
    // "Wi-Fi is on now." becomes "Wi-Fi is on already." The swap looks for the exact text " now.",
    // so rewording settingNowSentence also affects this function. No earlier value is passed,
    // which keeps "It was" out.
    return settingNowSentence(setting, value, std::nullopt)
        .replace(QStringLiteral(" now."), QStringLiteral(" already."));
}

// Words an undo as a short summary without a full stop, where settingBackSentence gives the full
// sentence. `before` is the value that is being restored, not the one being given up.
QString settingPutBackSummary(MacSetting setting, const SettingValue &before)
{
    const QString plain = QStringLiteral("Put the ") + lowerFirst(title(setting))
        + QStringLiteral(" back to ") + displayValue(setting, before);
    // Stands ahead of the kind check because it uses only the displayed value, so it needs no
    // particular kind.
    if (setting == MacSetting::screenshotFormat)
        return QStringLiteral("Screenshots are saved as ") + displayValue(setting, before)
            + QStringLiteral(" again");
    if (!wordsIsKind(setting, before))
        return plain;
    const bool flag = before.asFlag().value_or(false);
    const QString text = before.asText().value_or(QString());
    switch (setting) {
    // The flag is the restored state: true means the sound was muted earlier and is muted again.
    case MacSetting::muted:
        return flag ? QStringLiteral("Muted the sound again") : QStringLiteral("Turned the sound back on");
    case MacSetting::wifi:
        return flag ? QStringLiteral("Turned Wi-Fi back on") : QStringLiteral("Turned Wi-Fi back off");
    case MacSetting::dockHides:
        return flag ? QStringLiteral("Set the Dock to hide by itself again")
                    : QStringLiteral("Set the Dock to show all the time again");
    case MacSetting::dockMagnifies:
        return flag ? QStringLiteral("Turned Dock magnification back on")
                    : QStringLiteral("Turned Dock magnification back off");
    case MacSetting::dockPosition:
        return QStringLiteral("Put the Dock back on the ") + text;
    case MacSetting::hiddenFiles:
        return flag ? QStringLiteral("The file manager shows hidden files again")
                    : QStringLiteral("The file manager hides hidden files again");
    case MacSetting::fileExtensions:
        return flag ? QStringLiteral("The file manager shows every extension again")
                    : QStringLiteral("The file manager hides the extensions it usually hides again");
    case MacSetting::pathBar:
        return flag ? QStringLiteral("The file manager's windows show the path bar again")
                    : QStringLiteral("The file manager's windows hide the path bar again");
    case MacSetting::statusBar:
        return flag ? QStringLiteral("The file manager's windows show the status bar again")
                    : QStringLiteral("The file manager's windows hide the status bar again");
    case MacSetting::screenshotFolder:
        return QStringLiteral("Screenshots are saved to ") + wordsLastComponent(text)
            + QStringLiteral(" again");
    case MacSetting::defaultBrowser:
        return QStringLiteral("Made ") + text + QStringLiteral(" the default browser again");
    default:
        return plain; // appearance, volume, wallpaper, Dock size
    }
}

// Tells the user what holds again after an undo; `value` is the restored value. Most cases say
// "back" or "again" so that it does not sound like a new change.
QString settingBackSentence(MacSetting setting, const SettingValue &value)
{
    if (!wordsIsKind(setting, value))
        return title(setting) + QStringLiteral(" is back to ") + displayValue(setting, value)
            + QLatin1Char('.');
    const bool flag = value.asFlag().value_or(false);
    const QString text = value.asText().value_or(QString());
    switch (setting) {
    case MacSetting::appearance:
        return QStringLiteral("Your computer is back in ") + wordsMode(text) + QStringLiteral(" Mode.");
    // The direct reads of the level here and for the Dock's size are covered by the kind check
    // above.
    case MacSetting::volume:
        return QStringLiteral("The volume is back at ") + wordsPercent(*value.asLevel())
            + QStringLiteral("%.");
    case MacSetting::muted:
        return flag ? QStringLiteral("Your computer is muted again.")
                    : QStringLiteral("The sound is back on.");
    case MacSetting::wifi:
        return flag ? QStringLiteral("Wi-Fi is back on.") : QStringLiteral("Wi-Fi is off again.");
    case MacSetting::wallpaper:
        return wordsLastComponent(text) + QStringLiteral(" is your wallpaper again.");
    case MacSetting::dockHides:
        return flag ? QStringLiteral("The Dock hides by itself again.")
                    : QStringLiteral("The Dock shows all the time again.");
    case MacSetting::dockSize:
        return QStringLiteral("The Dock's size is back at ") + wordsPercent(*value.asLevel())
            + QStringLiteral("%.");
    case MacSetting::dockMagnifies:
        return flag ? QStringLiteral("Dock magnification is back on.")
                    : QStringLiteral("Dock magnification is off again.");
    case MacSetting::dockPosition:
        return QStringLiteral("The Dock is back on the ") + text + QLatin1Char('.');
    case MacSetting::hiddenFiles:
        return flag ? QStringLiteral("The file manager shows hidden files again.")
                    : QStringLiteral("The file manager hides hidden files again.");
    case MacSetting::fileExtensions:
        return flag ? QStringLiteral("The file manager shows every file name's extension again.")
                    : QStringLiteral("The file manager hides the extensions it usually hides again.");
    case MacSetting::pathBar:
        return flag ? QStringLiteral("The file manager's windows show the path bar again.")
                    : QStringLiteral("The file manager's windows hide the path bar again.");
    case MacSetting::statusBar:
        return flag ? QStringLiteral("The file manager's windows show the status bar again.")
                    : QStringLiteral("The file manager's windows hide the status bar again.");
    case MacSetting::screenshotFolder:
        return QStringLiteral("Screenshots are saved to ") + wordsLastComponent(text)
            + QStringLiteral(" again.");
    case MacSetting::screenshotFormat:
        return QStringLiteral("Screenshots are saved as ") + displayValue(setting, value)
            + QStringLiteral(" again.");
    case MacSetting::defaultBrowser:
        return text + QStringLiteral(" is your default browser again.");
    }
    // As in the other sentence functions without a default, only a setting missing from the switch
    // would get here, and its sentence would be empty.
    return {};
}

// Builds one row from the texts to show, plus a level or a file for the settings that have one.
// Unlike the sentence functions it does not check the kind first, so each optional field tests the
// value for itself and stays unset when it does not fit.
SettingsChanged::Row settingsRow(MacSetting setting, const SettingValue &now,
                                 const std::optional<SettingValue> &before)
{
    SettingsChanged::Row row;
    row.setting = setting;
    row.now = displayValue(setting, now);
    if (before)
        row.before = displayValue(setting, *before);
    // A level is handed on as a fraction of one, so 55 percent becomes 0.55, while the row's text
    // comes from displayValue.
    const bool isLevel = setting == MacSetting::volume || setting == MacSetting::dockSize;
    if (isLevel && now.asLevel())
        row.level = *now.asLevel() / 100;
    // Only the wallpaper's text is passed on as a file. The screenshot folder is a path too, but
    // it appears in the row as text alone.
    if (setting == MacSetting::wallpaper && now.asText())
        row.file = *now.asText();
    // The earlier fields are filled independently of the present ones, so a row can have a level
    // now and none before, as when the old value could not be read.
    if (before && isLevel && before->asLevel())
        row.beforeLevel = *before->asLevel() / 100;
    if (before && setting == MacSetting::wallpaper && before->asText())
        row.beforeFile = *before->asText();
    return row;
}

} // namespace orvane::tools
