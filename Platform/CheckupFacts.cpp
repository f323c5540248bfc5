/*
 * Answers the checkup's questions from small system files under a given root and, where files do
 * not suffice, by asking systemd, the kernel or another program. The free functions parse text and
 * weigh findings without touching the machine; LinuxCheckupFacts collects the input and passes it
 * to them. What cannot be read under the root comes through the functions given to its
 * constructor. In the yes-or-no answers held in an optional, empty means "cannot be told" and is
 * kept apart from false all the way up.
 */
#include "Platform/CheckupFacts.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Paths.h"
#include "Platform/ProgramRunner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <linux/fscrypt.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

// mountinfo writes space, tab, newline and backslash in a path as octal escapes ("\040").
QString unescapeMountPath(QByteArrayView view)
{
    const QByteArray text = view.toByteArray();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Decoding works on bytes, before the UTF-8 conversion. In "a\040b" the digits give 0*64 +
        // 4*8 + 0 = 32, a space, and `i` moves past them. A decoded backslash is not looked at
        // again, and one without three octal digits behind it stays as it is.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const QByteArray digits = text.mid(i + 1, 3);
            bool octal = digits.size() == 3;
            for (char c : digits)
                octal = octal && c >= '0' && c <= '7';
            if (octal) {
                out.append(char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.append(text[i]);
    }
    return QString::fromUtf8(out);
}

bool holds(const QString &mountPoint, const QString &path)
{
    return mountPoint == u"/" || isSameOrInside(path, mountPoint);
}

} // namespace

std::optional<MountEntry> mountHolding(QByteArrayView mountinfo, const QString &path)
{
    std::optional<MountEntry> best;
    for (const QByteArray &line : mountinfo.toByteArray().split('\n')) {
        const QList<QByteArrayView> fields = procfs::words(line);
        qsizetype dash = -1;
        // A varying number of optional fields stands between field 5 and the lone "-", so the type
        // and source can only be found from the dash. In "29 1 254:0 / / rw shared:1 - ext4
        // /dev/dm-0 rw" it is field 7, the type field 8 and the source field 9.
        for (qsizetype i = 6; i < fields.size(); ++i)
            if (fields[i] == "-") {
                dash = i;
                break;
            }
        if (dash < 0 || dash + 2 >= fields.size())
            continue;
        const QByteArray numbers = fields[2].toByteArray();
        const qsizetype colon = numbers.indexOf(':');
        const auto major = procfs::parseUnsigned(numbers.left(colon));
        const auto minor = procfs::parseUnsigned(numbers.mid(colon + 1));
        if (colon <= 0 || !major || !minor)
            continue;
        MountEntry entry { int(*major), int(*minor), unescapeMountPath(fields[4]),
                           QString::fromUtf8(fields[dash + 1]), unescapeMountPath(fields[dash + 2]) };
        if (!holds(entry.mountPoint, path))
            continue;
        // Both mount points hold `path`, so the longer is the nearer: for /home/ann, /home beats
        // /. Equal lengths mean the same mount point, where >= lets the later line win.
        if (!best || entry.mountPoint.size() >= best->mountPoint.size())
            best = entry;
    }
    return best;
}

std::optional<QString> osReleaseValue(QByteArrayView text, QByteArrayView key)
{
    for (const QByteArray &raw : text.toByteArray().split('\n')) {
        const QByteArray line = raw.trimmed();
        // The "=" must follow the key at once, so that "VERSION" does not match "VERSION_ID=12".
        // The first matching line decides.
        if (!line.startsWith(key) || line.size() <= key.size() || line[key.size()] != '=')
            continue;
        QByteArray value = line.mid(key.size() + 1).trimmed();
        // The size test keeps a value that is a single quote mark from counting as both its
        // opening and its closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return std::nullopt;
}

std::optional<bool> ufwEnabled(QByteArrayView conf)
{
    // ufw.conf has the same KEY=value form, so the os-release reader serves here too.
    const auto value = osReleaseValue(conf, "ENABLED");
    if (!value)
        return std::nullopt;
    if (value->compare(u"yes", Qt::CaseInsensitive) == 0)
        return true;
    if (value->compare(u"no", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<bool> firewallState(std::optional<bool> firewalldActive, std::optional<bool> nftablesActive,
                                  bool ufwInstalled, std::optional<bool> ufwConfEnabled)
{
    // An empty optional equals neither true nor false, so an unknown state can never satisfy a
    // comparison here or below.
    if (firewalldActive == true || (ufwInstalled && ufwConfEnabled == true))
        return true;
    // Off needs every one of these answers to be certain. An active nftables proves neither on nor
    // off, as its rules are not known; without ufw, two inactive units still give none.
    if (ufwInstalled && ufwConfEnabled == false && firewalldActive == false && nftablesActive == false)
        return false;
    // Rules loaded by other means can only be read with CAP_NET_ADMIN.
    return std::nullopt;
}

LinuxCheckupFacts::LinuxCheckupFacts(SystemRoot root, QString home, UnitActive unitActive,
                                     BlockDevice blockDevice, FolderEncrypted folderEncrypted,
                                     DetectVirtualMachine detectVirtualMachine)
    : m_root(std::move(root))
    , m_home(std::move(home))
    , m_unitActive(std::move(unitActive))
    , m_blockDevice(std::move(blockDevice))
    , m_folderEncrypted(std::move(folderEncrypted))
    , m_detectVirtualMachine(std::move(detectVirtualMachine))
{
}

std::optional<bool> LinuxCheckupFacts::homeEncrypted() const
{
    const auto mountinfo = procfs::readFile(m_root.path("proc/self/mountinfo"));
    if (!mountinfo)
        return std::nullopt;
    const auto mount = mountHolding(*mountinfo, m_home);
    if (!mount)
        return std::nullopt;
    // Only a certain yes ends the search here. A policy that is absent or cannot be asked about
    // says nothing of the layers below, so the device is still looked at.
    if (mount->fileSystem == u"ecryptfs" || m_folderEncrypted(m_home) == true)
        return true;
    // btrfs shows an anonymous device (major 0) in mountinfo: the source's own device tells the truth.
    std::optional<std::pair<int, int>> device;
    // A source such as /dev/nvme0n1p3 is looked up under the root; "tmpfs" or "overlay" has no
    // leading slash and names no file. When the lookup gives nothing, the numbers from mountinfo
    // serve, unless the major is 0.
    if (mount->source.startsWith(u'/'))
        device = m_blockDevice(m_root.path(mount->source.mid(1).toUtf8()));
    if (!device && mount->major != 0)
        device = std::pair(mount->major, mount->minor);
    if (!device)
        return std::nullopt; // overlay, network and FUSE mounts have no device below them
    return deviceEncrypted(device->first, device->second);
}

std::optional<bool> LinuxCheckupFacts::deviceEncrypted(int major, int minor) const
{
    return chainEncrypted(
        m_root.path("sys/dev/block/") + QByteArray::number(major) + ':' + QByteArray::number(minor), 0);
}

// Walks down from a device to those it is built on. A logical volume dm-1 on an encrypted dm-0 on
// sda3 has no CRYPT- uuid itself, but its slave dm-0 has, so the answer is true. A plain partition
// without slaves gives false.
std::optional<bool> LinuxCheckupFacts::chainEncrypted(const QByteArray &deviceFolder, int depth) const
{
    // The depth limit ends a chain that does not come to a bottom; it then counts as unknown, not
    // as unencrypted.
    if (depth > 16 || !procfs::exists(deviceFolder))
        return std::nullopt;
    if (const auto uuid = procfs::readLine(deviceFolder + "/dm/uuid"); uuid && uuid->startsWith("CRYPT-"))
        return true;
    bool unknown = false;
    for (const QByteArray &name : procfs::folderEntries(deviceFolder + "/slaves")) {
        const auto below = chainEncrypted(m_root.path("sys/class/block/") + name, depth + 1);
        if (below == true)
            return true;
        // A branch that cannot be read rules out a no but not a yes, so the loop goes on: a later
        // slave may still prove encrypted.
        unknown = unknown || !below;
    }
    return unknown ? std::nullopt : std::optional(false);
}

std::optional<bool> LinuxCheckupFacts::firewallOn() const
{
    const bool ufwInstalled = hasProgram(QStringLiteral("/usr/sbin/ufw"));
    std::optional<bool> conf;
    // `conf` stays empty when the file cannot be read. A configuration left behind without the
    // program has no effect, since firewallState heeds it only together with `ufwInstalled`.
    if (const auto text = procfs::readFile(m_root.path("etc/ufw/ufw.conf")))
        conf = ufwEnabled(*text);
    return firewallState(m_unitActive(QStringLiteral("firewalld.service")),
                         m_unitActive(QStringLiteral("nftables.service")), ufwInstalled, conf);
}

std::optional<QString> dmiName(QByteArrayView line)
{
    const QString name = QString::fromUtf8(line).trimmed();
    static const QStringList placeholders { "To Be Filled By O.E.M.",
                                            "To be filled by O.E.M.",
                                            "System manufacturer",
                                            "System Product Name",
                                            "Default string",
                                            "Not Applicable",
                                            "Not Specified",
                                            "None",
                                            "O.E.M.",
                                            "OEM" };
    // The whole name is compared, in any case: "none" is dropped, while a longer name that merely
    // contains a placeholder is kept.
    if (name.isEmpty() || placeholders.contains(name, Qt::CaseInsensitive))
        return std::nullopt;
    return name;
}

std::optional<QString> LinuxCheckupFacts::productName() const
{
    const auto name = procfs::readLine(m_root.path("sys/class/dmi/id/product_name"));
    return name ? dmiName(*name) : std::nullopt;
}

std::optional<QString> LinuxCheckupFacts::makerName() const
{
    const auto name = procfs::readLine(m_root.path("sys/class/dmi/id/sys_vendor"));
    return name ? dmiName(*name) : std::nullopt;
}

std::optional<QString> LinuxCheckupFacts::virtualMachine() const
{
    // This function alone may be empty. The other three are called without a test, and an empty
    // std::function would throw.
    return m_detectVirtualMachine ? m_detectVirtualMachine() : std::nullopt;
}

std::optional<QString> LinuxCheckupFacts::systemdDetectVirtualMachine()
{
    for (const char *path : { "/usr/bin/systemd-detect-virt", "/bin/systemd-detect-virt" }) {
        const QString program = QString::fromLatin1(path);
        // The second path is tried only when the first holds no executable. Once a program has
        // run, its result is final, even if that is none.
        if (!QFileInfo(program).isExecutable())
            continue;
        using namespace std::chrono_literals;
        const ProgramRun run
            = runProgram(program, { QStringLiteral("--vm") }, 3s, ProgramOutput::standardOutput);
        if (run.ending != ProgramRun::Ending::exited || run.exitStatus != 0)
            return std::nullopt;
        const QString name = QString::fromUtf8(run.output).trimmed();
        if (name.isEmpty() || name == u"none")
            return std::nullopt;
        return name;
    }
    return std::nullopt;
}

std::optional<QString> LinuxCheckupFacts::processorName() const
{
    const auto cpuinfo = procfs::readFile(m_root.path("proc/cpuinfo"));
    if (!cpuinfo)
        return std::nullopt;
    for (const QByteArray &line : cpuinfo->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The key is trimmed because cpuinfo puts a tab before the colon, and compared whole so
        // that "model" does not match. Each logical processor repeats the line; the first one
        // found speaks for all.
        if (colon > 0 && line.left(colon).trimmed() == "model name") {
            const QByteArray value = line.mid(colon + 1).trimmed();
            return value.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(value));
        }
    }
    return std::nullopt;
}

SystemRelease LinuxCheckupFacts::release() const
{
    auto text = procfs::readFile(m_root.path("etc/os-release"));
    if (!text)
        text = procfs::readFile(m_root.path("usr/lib/os-release"));
    SystemRelease release;
    release.name
        = text ? osReleaseValue(*text, "NAME").value_or(QStringLiteral("Linux")) : QStringLiteral("Linux");
    // debian_version comes first because it carries the point release, "12.8", where VERSION_ID
    // says only "12". If it is missing or empty, VERSION_ID is used; without either, the version
    // stays empty.
    if (const auto debian = procfs::readLine(m_root.path("etc/debian_version")); debian && !debian->isEmpty())
        release.version = QString::fromUtf8(*debian);
    else if (text)
        release.version = osReleaseValue(*text, "VERSION_ID");
    return release;
}

std::optional<QDateTime> LinuxCheckupFacts::packageListsRefreshed() const
{
    const QFileInfo stamp(QString::fromUtf8(m_root.path("var/lib/apt/periodic/update-stamp")));
    if (!stamp.exists())
        return std::nullopt;
    // The stamp's modification time is the answer; its content is not read. In UTC it does not
    // depend on the local time zone.
    return stamp.lastModified().toUTC();
}

std::optional<bool> LinuxCheckupFacts::secureBootOn() const
{
    const QByteArray variables = m_root.path("sys/firmware/efi/efivars");
    const QDir folder(QString::fromUtf8(variables));
    if (!folder.exists())
        return std::nullopt; // started without EFI, or its variables are not mounted
    const QStringList found
        = folder.entryList({ QStringLiteral("SecureBoot-*") }, QDir::Files | QDir::System);
    // An unreadable folder lists nothing, just like one without the variable; only a readable one
    // proves that the variable is absent.
    if (found.isEmpty())
        return folder.isReadable() ? std::optional(false) : std::nullopt;
    const auto value = procfs::readFile(variables + '/' + found.constFirst().toUtf8());
    // Four bytes of attributes, then the value: 1 when Secure Boot is on.
    if (!value || value->size() < 5)
        return std::nullopt;
    return value->at(4) == 1;
}

std::optional<bool> LinuxCheckupFacts::securityModuleOn() const
{
    std::optional<bool> on;
    if (const auto enabled = procfs::readLine(m_root.path("sys/module/apparmor/parameters/enabled")))
        on = enabled->trimmed() == "Y";
    // Either module is enough: AppArmor on and SELinux at "0" stays true. If only one file can be
    // read, it decides alone, and false needs at least one of them readable.
    if (const auto enforce = procfs::readLine(m_root.path("sys/fs/selinux/enforce")))
        on = on.value_or(false) || enforce->trimmed() == "1";
    return on;
}

bool LinuxCheckupFacts::hasProgram(const QString &path) const
{
    // The leading slash goes, so that /usr/sbin/ufw becomes usr/sbin/ufw below the root.
    const QByteArray file = m_root.path(path.mid(path.startsWith(u'/') ? 1 : 0).toUtf8());
    struct stat status { };
    // The test for a regular file is needed because a folder usually has execute permission too
    // and would pass access().
    return ::stat(file.constData(), &status) == 0 && S_ISREG(status.st_mode)
        && ::access(file.constData(), X_OK) == 0;
}

std::optional<bool> LinuxCheckupFacts::systemdUnitActive(const QString &unit)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QString service = QStringLiteral("org.freedesktop.systemd1");
    QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/systemd1"),
                                                      QStringLiteral("org.freedesktop.systemd1.Manager"),
                                                      QStringLiteral("GetUnit"));
    get << unit;
    // Both calls block for up to a second each, so one unit can take two seconds and firewallOn,
    // which asks about two units, four.
    const QDBusMessage found = bus.call(get, QDBus::Block, 1000);
    // GetUnit knows only loaded units, and a unit that is not loaded is not running: that error is
    // a certain no. Other errors, a time-out among them, leave the state unknown.
    if (found.type() == QDBusMessage::ErrorMessage)
        return found.errorName() == u"org.freedesktop.systemd1.NoSuchUnit" ? std::optional(false)
                                                                           : std::nullopt;
    if (found.arguments().isEmpty())
        return std::nullopt;
    const QString path = found.arguments().constFirst().value<QDBusObjectPath>().path();
    QDBusMessage state = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    state << QStringLiteral("org.freedesktop.systemd1.Unit") << QStringLiteral("ActiveState");
    const QDBusMessage reply = bus.call(state, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Only "active" counts; states such as "activating", "reloading" or "failed" give false.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString() == u"active";
}

std::optional<std::pair<int, int>> LinuxCheckupFacts::blockDeviceOf(const QByteArray &path)
{
    struct stat status { };
    if (::stat(path.constData(), &status) != 0 || !S_ISBLK(status.st_mode))
        return std::nullopt;
    // st_rdev is the device the file stands for; st_dev would be the one its folder is stored on.
    // As stat follows links, a /dev/mapper name gives the numbers of its target.
    return std::pair(int(major(status.st_rdev)), int(minor(status.st_rdev)));
}

std::optional<bool> LinuxCheckupFacts::fscryptPolicy(const QString &folder)
{
    const FileDescriptor fd(::open(folder.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    fscrypt_get_policy_ex_arg argument {};
    // Tells the kernel how much room the policy has. Left at 0, an encrypted folder would fail
    // with EOVERFLOW and end as unknown.
    argument.policy_size = sizeof(argument.policy);
    const int result = ::ioctl(fd.get(), FS_IOC_GET_ENCRYPTION_POLICY_EX, &argument);
    // Kept at once, before another call can change errno; it has meaning only when the ioctl
    // failed.
    const int error = errno;
    if (result == 0)
        return true;
    // No policy, or a file system without fscrypt.
    if (error == ENODATA || error == ENOTTY || error == EOPNOTSUPP || error == EINVAL)
        return false;
    return std::nullopt;
}

} // namespace orvane::platform
