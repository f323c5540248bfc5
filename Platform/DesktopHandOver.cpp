#include "Platform/DesktopHandOver.h"

#include "Platform/FileDescriptor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace orvane::platform {

namespace {

struct Panel {
    const char *pane;
    const char *panel;
};

// The settings panes that have a page of the same meaning in GNOME's settings (gnome-control-center 43).
constexpr std::array panels {
    Panel { "com.apple.Battery-Settings.extension", "power" },
    Panel { "com.apple.wifi-settings-extension", "wifi" },
    Panel { "com.apple.Network-Settings.extension", "network" },
    Panel { "com.apple.Spotlight-Settings.extension", "search" },
    Panel { "com.apple.BluetoothSettings", "bluetooth" },
    Panel { "com.apple.NetworkExtensionSettingsUI.NESettingsUIExtension", "network" },
    Panel { "com.apple.SystemProfiler.AboutExtension", "info-overview" },
    Panel { "com.apple.Accessibility-Settings.extension", "universal-access" },
    Panel { "com.apple.Appearance-Settings.extension", "background" },
    Panel { "com.apple.Displays-Settings.extension", "display" },
    Panel { "com.apple.Wallpaper-Settings.extension", "background" },
    Panel { "com.apple.Notifications-Settings.extension", "notifications" },
    Panel { "com.apple.Focus-Settings.extension", "notifications" }, // Do Not Disturb lives there
    Panel { "com.apple.Sound-Settings.extension", "sound" },
    Panel { "com.apple.Users-Groups-Settings.extension", "user-accounts" },
    Panel { "com.apple.Internet-Accounts-Settings.extension", "online-accounts" },
    Panel { "com.apple.Keyboard-Settings.extension", "keyboard" },
    Panel { "com.apple.Mouse-Settings.extension", "mouse" },
    Panel { "com.apple.Trackpad-Settings.extension", "mouse" }, // the touchpad is set in the same panel
    Panel { "com.apple.Print-Scan-Settings.extension", "printers" },
    Panel { "com.apple.Sharing-Settings.extension", "sharing" },
    Panel { "com.apple.Date-Time-Settings.extension", "datetime" },
    Panel { "com.apple.Localization-Settings.extension", "region" },
};

// The programs that open a settings page of their own, for a pane, most wanted first: the desktop's
// software centre shows the updates and their automatic installing; the software sources' "Updates" tab
// sets the automatic security updates; the Trash's emptying of old files is the "File History & Trash"
// part of GNOME's privacy settings ("usage" in gnome-control-center 43).
struct Candidate {
    const char *pane;
    const char *entry; // the desktop file id
    const char *program;
    std::array<const char *, 2> arguments;
};
constexpr std::array candidates {
    Candidate { "com.apple.Software-Update-Settings.extension",
                "org.gnome.Software",
                "gnome-software",
                { "--mode=updates", nullptr } },
    Candidate { "com.apple.Software-Update-Settings.extension",
                "org.kde.discover",
                "plasma-discover",
                { "--mode", "update" } },
    Candidate { "com.apple.Software-Update-Settings.extension",
                "software-properties-gtk",
                "software-properties-gtk",
                { "--open-tab=2", nullptr } },
    Candidate { "com.apple.Software-Update-Settings.extension",
                "update-manager",
                "update-manager",
                { nullptr, nullptr } },
    Candidate {
        "com.apple.settings.Storage", "org.gnome.Settings", "gnome-control-center", { "usage", nullptr } },
};

constexpr int xdgOpenWaitMs = 15000;

// The environment of this process for a started program, with the activation token (when there is
// one) in place of any token this process was itself started with, which is spent.
QList<QByteArray> environmentWith(const std::optional<ActivationToken> &token)
{
    QList<QByteArray> entries;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QByteArray text(*entry);
        const QByteArray name = text.left(text.indexOf('='));
        if (name != ActivationToken::waylandVariable() && name != ActivationToken::x11Variable())
            entries.append(text);
    }
    if (token)
        entries.append(token->environmentEntry());
    return entries;
}

// Runs the program (a path) with the arguments and the user's environment (with the activation token),
// without a shell: its exit status, 0 also when it still runs after `waitMs` (then it is the program that
// took the hand-over, and a thread of its own collects its ending); -1 when it could not start or ended
// by a signal.
int runForStatus(const QString &path, const QStringList &arguments, int waitMs,
                 const std::optional<ActivationToken> &token)
{
    QList<QByteArray> words { QFile::encodeName(path) };
    for (const QString &argument : arguments)
        words.append(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    QList<QByteArray> entries = environmentWith(token);
    std::vector<char *> envp;
    for (QByteArray &entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : { 0, 1, 2 })
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    const FileDescriptor handle(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    pollfd ready { handle.get(), POLLIN, 0 };
    if (handle) {
        while (::poll(&ready, 1, waitMs) < 0 && errno == EINTR) { }
    }
    if (!handle || ready.revents == 0) {
        std::thread([pid] {
            int ignored = 0;
            ::waitpid(pid, &ignored, 0);
        }).detach();
        return 0;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program found on $PATH run as `runForStatus`; true when it ends with status 0 or still runs.
bool runToSuccess(const QString &program, const QStringList &arguments, int waitMs,
                  const std::optional<ActivationToken> &token)
{
    const QString path = QStandardPaths::findExecutable(program);
    return !path.isEmpty() && runForStatus(path, arguments, waitMs, token) == 0;
}

} // namespace

QString mailHandOverProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

MailHandOver attachToMail(const QString &program, const QStringList &paths,
                          const std::optional<ActivationToken> &token)
{
    // Only absolute paths are passed on, so that no name reads as one of the program's options.
    QStringList arguments;
    for (const QString &path : paths)
        if (path.startsWith(u'/'))
            arguments << QStringLiteral("--attach") << path;
    if (program.isEmpty() || arguments.isEmpty())
        return MailHandOver::failed;
    // xdg-email's exit statuses: 2 a file is missing, 3 no way to reach a mail program, 4 the mail
    // program (or the desktop's opener before it) refused, 5 a file cannot be read.
    switch (runForStatus(program, arguments, xdgOpenWaitMs, token)) {
    case 0:
        return MailHandOver::taken;
    case 2:
        return MailHandOver::fileMissing;
    case 3:
    case 4:
        return MailHandOver::notTaken;
    case 5:
        return MailHandOver::fileUnreadable;
    default:
        return MailHandOver::failed;
    }
}

std::optional<QString> settingsPanelFor(const QUrl &link)
{
    if (link.hasQuery() || link.hasFragment())
        return std::nullopt;
    const QString pane = link.path();
    for (const Panel &entry : panels)
        if (pane == QLatin1String(entry.pane))
            return QString::fromLatin1(entry.panel);
    return std::nullopt;
}

QSet<QString> settingsPanesWithPanel()
{
    QSet<QString> panes;
    for (const Panel &entry : panels)
        panes.insert(QString::fromLatin1(entry.pane));
    return panes;
}

std::optional<SettingsCommand> settingsCommandFor(const QUrl &link, const DesktopAppIndex &apps,
                                                  const QStringList &programFolders)
{
    if (link.hasQuery() || link.hasFragment())
        return std::nullopt;
    const QString pane = link.path();
    for (const Candidate &candidate : candidates) {
        if (pane != QLatin1String(candidate.pane))
            continue;
        QString program;
        for (const DesktopApp &app : apps.apps())
            if (app.id == QLatin1String(candidate.entry) && !app.executable.isEmpty()) {
                program = app.executable;
                break;
            }
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program), programFolders);
        if (program.isEmpty())
            continue;
        SettingsCommand command { program, {} };
        for (const char *argument : candidate.arguments)
            if (argument)
                command.arguments.append(QString::fromLatin1(argument));
        return command;
    }
    return std::nullopt;
}

QStringList programFolders()
{
    return qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
}

LinuxHandOver::LinuxHandOver(QString busAddress, ActivationTokens tokens)
    : m_busAddress(std::move(busAddress))
    , m_tokens(tokens ? std::move(tokens) : ActivationTokens([] { return x11ActivationToken(); }))
{
}

bool LinuxHandOver::openAddress(const QString &address)
{
    return runToSuccess(QStringLiteral("xdg-open"), { address }, xdgOpenWaitMs, m_tokens());
}

void LinuxHandOver::reveal(const QList<QUrl> &items)
{
    if (items.isEmpty())
        return;
    QStringList uris;
    for (const QUrl &item : items)
        uris.append(item.toString(QUrl::FullyEncoded));
    QDBusConnection bus = m_busAddress.isEmpty()
        ? QDBusConnection::sessionBus()
        : QDBusConnection::connectToBus(m_busAddress, QUuid::createUuid().toString());
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // The startup id lets the file manager's window come to the front.
        const std::optional<ActivationToken> token = m_tokens();
        call << uris << (token ? token->value : QString());
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (!m_busAddress.isEmpty())
            QDBusConnection::disconnectFromBus(bus.name());
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    // No file manager answers on the bus: open the folder of the first item.
    const QString folder = QFileInfo(items.constFirst().toLocalFile()).absolutePath();
    openAddress(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
}

std::optional<QString> LinuxHandOver::settingsProgram() const
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    if (program.isEmpty())
        return std::nullopt;
    return program;
}

bool LinuxHandOver::runSettingsCommand(const SettingsCommand &command)
{
    return QProcess::startDetached(command.program, command.arguments);
}

bool LinuxHandOver::openSettingsPanel(const QString &panel)
{
    const auto program = settingsProgram();
    return program && QProcess::startDetached(*program, { panel });
}

} // namespace orvane::platform
