// Stands in for the settings and facts the checkup asks macOS for (fdesetup, the application
// firewall, sysctl's model and processor names, the system's version, when updates were last looked
// for), each read from its Linux home without root:
// - home encryption: the mount holding the home folder (/proc/self/mountinfo) and its source device
//   (stat of the source, as btrfs shows an anonymous device in mountinfo), followed through
//   /sys/dev/block/MAJ:MIN and its slaves: a dm-crypt layer ("CRYPT-" uuid) anywhere below means
//   encrypted, as does an ecryptfs home or an fscrypt policy on the home folder. No device below the
//   mount (overlay, network, FUSE) means it cannot be told;
// - the firewall: firewalld's unit active, or ufw installed and enabled in /etc/ufw/ufw.conf, is on;
//   ufw installed and disabled with neither firewalld nor nftables active is off; anything else needs
//   the ruleset, which only CAP_NET_ADMIN may read, so it cannot be told. Unit states come from
//   systemd over D-Bus;
// - the maker and product names (/sys/class/dmi/id/sys_vendor, product_name: a container has no DMI,
//   and a board maker's placeholders such as "To Be Filled By O.E.M." name nothing), the hypervisor of a
//   virtual machine (`systemd-detect-virt --vm`, which leaves containers out), the processor's name
//   (/proc/cpuinfo), the system's name and version (/etc/os-release, /etc/debian_version), and the time apt's
//   daily job last refreshed the package lists (/var/lib/apt/periodic/update-stamp);
// - Secure Boot: the firmware's SecureBoot variable (/sys/firmware/efi/efivars, its byte after the four
//   bytes of attributes); a computer started without EFI cannot say, and an EFI firmware without the
//   variable has no Secure Boot on;
// - a kernel security module that confines programs: AppArmor's "enabled" parameter
//   (/sys/module/apparmor/parameters/enabled, "Y") or SELinux enforcing (/sys/fs/selinux/enforce, "1");
//   neither readable means it cannot be told.
#pragma once

#include "Platform/ProcFs.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace orvane::platform {

// One mount of /proc/self/mountinfo.
struct MountEntry {
    int major = 0;
    int minor = 0;
    QString mountPoint;
    QString fileSystem;
    QString source;
    bool operator==(const MountEntry &) const = default;
};

// The mount whose mount point holds `path` most closely (the last such line wins, as later mounts
// cover earlier ones); none when no line parses.
std::optional<MountEntry> mountHolding(QByteArrayView mountinfo, const QString &path);

// ufw.conf's ENABLED: yes or no; none when the file does not say.
std::optional<bool> ufwEnabled(QByteArrayView conf);

// The firewall from what can be read: the states of firewalld.service and nftables.service (none when
// unknown), whether ufw is installed and what its configuration says.
std::optional<bool> firewallState(std::optional<bool> firewalldActive, std::optional<bool> nftablesActive,
                                  bool ufwInstalled, std::optional<bool> ufwConfEnabled);

// A DMI name as the firmware wrote it, or none when it is empty or one of the placeholders boards ship
// with ("To Be Filled By O.E.M.", "System manufacturer", "Default string").
std::optional<QString> dmiName(QByteArrayView line);

// The value of a KEY=value line of an os-release style file, quotes removed.
std::optional<QString> osReleaseValue(QByteArrayView text, QByteArrayView key);

struct SystemRelease {
    QString name; // "Debian GNU/Linux"
    std::optional<QString> version; // "12.8"
    bool operator==(const SystemRelease &) const = default;
};

class CheckupFacts {
public:
    virtual ~CheckupFacts() = default;

    // Whether the home folder's storage is encrypted; none when it cannot be told.
    virtual std::optional<bool> homeEncrypted() const = 0;
    // Whether a firewall filters incoming connections; none when it cannot be told.
    virtual std::optional<bool> firewallOn() const = 0;
    virtual std::optional<QString> productName() const = 0;
    virtual std::optional<QString> makerName() const = 0;
    // The hypervisor when this is a virtual machine ("kvm"); none on real hardware or when not told.
    virtual std::optional<QString> virtualMachine() const = 0;
    virtual std::optional<QString> processorName() const = 0;
    virtual SystemRelease release() const = 0;
    // When the package lists were last refreshed by apt's daily job.
    virtual std::optional<QDateTime> packageListsRefreshed() const = 0;
    // Whether an executable program is installed at the absolute path.
    virtual bool hasProgram(const QString &path) const = 0;
    // Whether the firmware started the system with Secure Boot on; none when it cannot be told.
    virtual std::optional<bool> secureBootOn() const = 0;
    // Whether AppArmor or SELinux confines programs; none when neither can be read.
    virtual std::optional<bool> securityModuleOn() const = 0;
};

class LinuxCheckupFacts final : public CheckupFacts {
public:
    // A unit's name to whether it is active; none when systemd cannot be asked.
    using UnitActive = std::function<std::optional<bool>(const QString &unit)>;
    // A device file's path to its device numbers; none when it is not a block device.
    using BlockDevice = std::function<std::optional<std::pair<int, int>>(const QByteArray &path)>;
    // A folder to whether it has an fscrypt policy; none when that cannot be asked.
    using FolderEncrypted = std::function<std::optional<bool>(const QString &folder)>;
    // The hypervisor's name a virtual machine runs under; none when there is none or it cannot be asked.
    using DetectVirtualMachine = std::function<std::optional<QString>()>;

    // Reads under `root`; the home folder is `home` as the processes see it.
    LinuxCheckupFacts(SystemRoot root, QString home, UnitActive unitActive = systemdUnitActive,
                      BlockDevice blockDevice = blockDeviceOf,
                      FolderEncrypted folderEncrypted = fscryptPolicy,
                      DetectVirtualMachine detectVirtualMachine = systemdDetectVirtualMachine);

    std::optional<bool> homeEncrypted() const override;
    std::optional<bool> firewallOn() const override;
    std::optional<QString> productName() const override;
    std::optional<QString> makerName() const override;
    std::optional<QString> virtualMachine() const override;
    std::optional<QString> processorName() const override;
    SystemRelease release() const override;
    std::optional<QDateTime> packageListsRefreshed() const override;
    bool hasProgram(const QString &path) const override;
    std::optional<bool> secureBootOn() const override;
    std::optional<bool> securityModuleOn() const override;

    static std::optional<bool> systemdUnitActive(const QString &unit);
    static std::optional<std::pair<int, int>> blockDeviceOf(const QByteArray &path);
    static std::optional<bool> fscryptPolicy(const QString &folder);
    // `systemd-detect-virt --vm`: its answer when it says a virtual machine runs (exit status 0).
    static std::optional<QString> systemdDetectVirtualMachine();

    // Whether the block device MAJ:MIN or anything below it is a dm-crypt layer; none when the chain
    // cannot be read whole.
    std::optional<bool> deviceEncrypted(int major, int minor) const;

private:
    std::optional<bool> chainEncrypted(const QByteArray &deviceFolder, int depth) const;

    SystemRoot m_root;
    QString m_home;
    UnitActive m_unitActive;
    BlockDevice m_blockDevice;
    FolderEncrypted m_folderEncrypted;
    DetectVirtualMachine m_detectVirtualMachine;
};

} // namespace orvane::platform
