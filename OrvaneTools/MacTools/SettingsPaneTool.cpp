/*
 * Turns a typed pane name into a settings link and opens it, leaving the change itself to the
 * user. The table made in makeSettingsPanes is the one source of names, identifiers and anchors;
 * SettingsPane::match searches it and SettingsPane::link forms the URL. Both planCall and runCall
 * go through resolve, which checks the arguments, the pane and the link before it asks the
 * workspace about this desktop. Planning stops there and describes the change, while running goes
 * on to open the link.
 */
#include "OrvaneTools/MacTools/SettingsPaneTool.h"

#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QUuid>

namespace orvane::tools {

namespace {

const QString paneParameter = QStringLiteral("pane");

// The order of the rows matters twice: match returns the first row that fits, and the not-found
// sentence lists the titles in this order. A new alias must not compact to the same letters as an
// earlier title or alias, or it will find that earlier row instead.
QList<SettingsPane> makeSettingsPanes()
{
    // A row without an anchor gets std::nullopt rather than an empty text, so link adds no "?" to
    // it.
    const auto pane = [](const char *title, const char *identifier, QStringList aliases = {},
                         const char *anchor = nullptr) {
        return SettingsPane { QString::fromUtf8(title), QString::fromLatin1(identifier),
                              anchor ? std::optional(QString::fromLatin1(anchor)) : std::nullopt,
                              std::move(aliases) };
    };
    // Five rows share this identifier. Four of them differ from Privacy & Security in the link
    // just by their anchor, so resolve's check of the desktop's known identifiers gives the same
    // answer for all five.
    const char *privacy = "com.apple.settings.PrivacySecurity.extension";
    return {
        pane("Wi-Fi", "com.apple.wifi-settings-extension", { "wifi", "wireless" }),
        pane("Bluetooth", "com.apple.BluetoothSettings"),
        pane("Network", "com.apple.Network-Settings.extension", { "ethernet", "internet" }),
        pane("VPN", "com.apple.NetworkExtensionSettingsUI.NESettingsUIExtension"),
        pane("Battery", "com.apple.Battery-Settings.extension", { "energy", "energy saver", "power" }),
        pane("General", "com.apple.systempreferences.GeneralSettings"),
        pane("About", "com.apple.SystemProfiler.AboutExtension", { "about this mac" }),
        pane("Software Update", "com.apple.Software-Update-Settings.extension", { "update", "updates" }),
        pane("Storage", "com.apple.settings.Storage", { "disk space" }),
        pane("Accessibility", "com.apple.Accessibility-Settings.extension"),
        pane("Appearance", "com.apple.Appearance-Settings.extension", { "dark mode", "light mode", "theme" }),
        pane("Control Center", "com.apple.ControlCenter-Settings.extension", { "control centre" }),
        pane("Desktop & Dock", "com.apple.Desktop-Settings.extension",
             { "dock", "desktop", "stage manager" }),
        pane("Displays", "com.apple.Displays-Settings.extension",
             { "display", "screen", "monitor", "brightness", "resolution" }),
        pane("Wallpaper", "com.apple.Wallpaper-Settings.extension"),
        pane("Siri", "com.apple.Siri-Settings.extension",
             { "apple intelligence", "apple intelligence and siri" }),
        pane("Spotlight", "com.apple.Spotlight-Settings.extension"),
        pane("Notifications", "com.apple.Notifications-Settings.extension"),
        pane("Sound", "com.apple.Sound-Settings.extension", { "volume", "audio", "speakers" }),
        pane("Focus", "com.apple.Focus-Settings.extension", { "do not disturb" }),
        pane("Screen Time", "com.apple.Screen-Time-Settings.extension"),
        pane("Lock Screen", "com.apple.Lock-Screen-Settings.extension"),
        pane("Privacy & Security", privacy, { "privacy", "security" }),
        pane("Accessibility access", privacy, { "accessibility permission", "privacy accessibility" },
             "Privacy_Accessibility"),
        pane("Screen Recording access", privacy, { "screen recording", "screen recording permission" },
             "Privacy_ScreenCapture"),
        pane("Automation access", privacy, { "automation", "automation permission" }, "Privacy_Automation"),
        pane("Full Disk Access", privacy, { "full disk access permission", "disk access" },
             "Privacy_AllFiles"),
        pane("Touch ID & Password", "com.apple.Touch-ID-Settings.extension",
             { "touch id", "password", "login password" }),
        pane("Users & Groups", "com.apple.Users-Groups-Settings.extension", { "users", "accounts" }),
        pane("Internet Accounts", "com.apple.Internet-Accounts-Settings.extension"),
        pane("Apple Account", "com.apple.systempreferences.AppleIDSettings", { "apple id", "icloud" }),
        pane("Keyboard", "com.apple.Keyboard-Settings.extension"),
        pane("Mouse", "com.apple.Mouse-Settings.extension"),
        pane("Trackpad", "com.apple.Trackpad-Settings.extension"),
        pane("Printers & Scanners", "com.apple.Print-Scan-Settings.extension",
             { "printers", "printer", "scanners" }),
        pane("Sharing", "com.apple.Sharing-Settings.extension"),
        pane("AirDrop & Handoff", "com.apple.AirDrop-Handoff-Settings.extension", { "airdrop", "handoff" }),
        pane("Date & Time", "com.apple.Date-Time-Settings.extension", { "time", "clock", "time zone" }),
        pane("Language & Region", "com.apple.Localization-Settings.extension", { "language", "region" }),
        pane("Login Items", "com.apple.LoginItems-Settings.extension",
             { "login items and extensions", "startup items" }),
        pane("Time Machine", "com.apple.Time-Machine-Settings.extension", { "backup", "backups" }),
        pane("Startup Disk", "com.apple.Startup-Disk-Settings.extension"),
    };
}

// Folded for matching, with "&" read as "and".
QString paneKey(const QString &text)
{
    // This must come before paneCompact, which drops "&" as neither letter nor digit: "Date &
    // Time" would shrink to "datetime" and miss a typed "date and time", which gives
    // "dateandtime".
    return foldForMatching(text).replace(QLatin1Char('&'), QStringLiteral("and"));
}

// Letters and digits only, of any script.
QString paneCompact(const QString &text)
{
    QString compact;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            compact += c;
    return compact;
}

} // namespace

const QList<SettingsPane> &SettingsPane::all()
{
    static const QList<SettingsPane> panes
        = makeSettingsPanes(); // made once, safe on first use from any thread
    return panes;
}

// Whole names are compared, never parts: "screen" finds Displays through an alias, not Screen
// Time. Titles and aliases are folded and compacted like the typed name, so the table can hold
// them in their natural spelling. A name with no letters or digits compacts to an empty text,
// which equals no row, and gives none.
std::optional<SettingsPane> SettingsPane::match(const QString &name)
{
    QString key = paneKey(name);
    // Blanks at the ends go first, as a trailing one would hide a suffix from endsWith: "sound
    // settings " has to lose its last space before " settings" can be cut.
    qsizetype start = 0;
    qsizetype end = key.size();
    while (start < end && (key[start] == u' ' || key[start] == u'\t'))
        ++start;
    while (end > start && (key[end - 1] == u' ' || key[end - 1] == u'\t'))
        --end;
    key = key.mid(start, end - start);
    // Each suffix begins with a space, so the bare word "settings" is not cut to nothing. One pass
    // in this order turns "sound pane settings" into "sound", whereas "sound settings pane" loses
    // just " pane" and then matches no row.
    for (const QLatin1String suffix :
         { QLatin1String(" settings"), QLatin1String(" pane"), QLatin1String(" preferences") })
        if (key.endsWith(suffix))
            key.chop(suffix.size());
    const QString compact = paneCompact(key);
    for (const SettingsPane &pane : all()) {
        if (paneCompact(paneKey(pane.title)) == compact)
            return pane;
        for (const QString &alias : pane.aliases)
            if (paneCompact(paneKey(alias)) == compact)
                return pane;
    }
    return std::nullopt;
}

std::optional<QUrl> SettingsPane::link(const SettingsPane &pane)
{
    // This desktop answers as the newest system does: no pane stands in for another.
    QString text = QStringLiteral("x-apple.systempreferences:") + pane.identifier;
    if (pane.anchor)
        text += QLatin1Char('?') + *pane.anchor;
    // Strict parsing refuses malformed text where QUrl's default mode would try to repair it, so a
    // malformed link comes out as none and resolve reports it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

OpenSettingsPaneTool::OpenSettingsPaneTool(std::shared_ptr<MacWorkspace> workspace)
    : m_spec(
        QStringLiteral("open_settings_pane"), QStringLiteral("system"),
        QStringLiteral("Open the desktop's Settings at one pane, for the user to change the setting there."),
        QStringLiteral("Open Settings"),
        { ToolParameter {
            paneParameter,
            QStringLiteral("The pane's name, e.g. Wi-Fi, Bluetooth, Displays, Sound, Battery or Privacy"),
            ParameterRole::text,
            false,
            false,
            false,
            {} } },
        { Effect::controls }, RiskTier::reversibleWrite, Provenance::personal, false, {}, {}, {},
        std::nullopt)
    , m_workspace(std::move(workspace))
{
}

// The call is taken by value so that it lives in the coroutine's own frame across the awaits. The
// checks that need no more than the call and the table come first, so an unknown name is refused
// without asking the desktop. As runCall resolves afresh, a page or opener that has gone since the
// plan is noticed before the link is opened.
QCoro::Task<Expected<OpenSettingsPaneTool::Resolved, ToolFailure>>
OpenSettingsPaneTool::resolve(ToolCall call)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    const auto name = arguments->requiredText(paneParameter);
    if (!name)
        co_return unexpected(name.error());
    const auto pane = SettingsPane::match(*name);
    if (!pane) {
        QStringList titles;
        for (const SettingsPane &known : SettingsPane::all())
            titles << known.title;
        co_return unexpected(ToolFailure { ToolFailure::Kind::notFound,
                                           QLatin1Char('"') + *name
                                               + QStringLiteral("\" is not a Settings pane Orvane knows. The "
                                                                "panes are: ")
                                               + titles.join(QStringLiteral(", ")) + QLatin1Char('.') });
    }
    const auto link = SettingsPane::link(*pane);
    if (!link)
        co_return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                           QStringLiteral("The link for ") + pane->title
                                               + QStringLiteral(" could not be formed.") });
    // No set at all means the pages are not known, and the check is skipped; an empty set, by
    // contrast, refuses every pane.
    const std::optional<QSet<QString>> known = co_await m_workspace->settingsExtensions();
    if (known && !known->contains(pane->identifier))
        co_return unexpected(ToolFailure { ToolFailure::Kind::precondition,
                                           QStringLiteral("This desktop's settings have no ") + pane->title
                                               + QStringLiteral(" page. Tell the user to open the desktop's "
                                                                "settings and look for it there.") });
    const std::optional<QUrl> opener = co_await m_workspace->defaultAppForLink(*link);
    if (!opener)
        co_return unexpected(ToolFailure {
            ToolFailure::Kind::precondition,
            QStringLiteral("Nothing on this computer opens the desktop's settings, so ") + pane->title
                + QStringLiteral(" cannot be opened. Tell the user to open the "
                                 "desktop's settings.") });
    co_return Resolved { *pane, *link };
}

namespace {

// The plan and the result share this function, so their summaries differ in the verb alone: "Open
// Sound in Settings" and "Opened Sound in Settings". The id is new on each call, so a planned and
// a finished change cannot be paired by id; the path, which is the link as text, is the same for
// the same pane.
Change paneChange(const OpenSettingsPaneTool::Resolved &resolved, bool done)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::opened;
    change.path = resolved.link.toString();
    change.summary = (done ? QStringLiteral("Opened ") : QStringLiteral("Open ")) + resolved.pane.title
        + QStringLiteral(" in Settings");
    return change;
}

} // namespace

// Nothing is opened here, yet the plan can fail for the same reasons as the run's first half,
// since it asks the desktop the same questions.
QCoro::Task<Expected<QList<Change>, ToolError>> OpenSettingsPaneTool::planCall(ToolCall call, ToolContext)
{
    const auto resolved = co_await resolve(std::move(call));
    if (!resolved)
        co_return unexpected(resolved.error());
    co_return QList<Change> { paneChange(*resolved, false) };
}

QCoro::Task<Expected<ToolResult, ToolError>> OpenSettingsPaneTool::runCall(ToolCall call, ToolContext)
{
    const auto resolved = co_await resolve(std::move(call));
    if (!resolved)
        co_return unexpected(resolved.error());
    // Passing the checks in resolve does not promise that opening works, so the outcome is tested
    // on its own, and a failure is worded around "open Sound in Settings".
    const MacWorkspace::Outcome opened = co_await m_workspace->openSettingsLink(resolved->link);
    if (!opened)
        co_return unexpected(fileFailure(
            opened.error(), QStringLiteral("open ") + resolved->pane.title + QStringLiteral(" in Settings")));
    ToolResult result;
    result.digest = QStringLiteral("Opened ") + resolved->pane.title
        + QStringLiteral(" in Settings. The user makes the change there.");
    result.changes = { paneChange(*resolved, true) };
    co_return result;
}

} // namespace orvane::tools
