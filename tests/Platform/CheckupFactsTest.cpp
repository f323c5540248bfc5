/*
 * Checks what LinuxCheckupFacts reports about a computer by building small /proc, /sys, /etc and
 * /usr trees in a temporary root and reading them through SystemRoot. Questions that files cannot
 * answer, such as whether a service is active or which device a path is, go to functions handed to
 * the constructor, and the tests replace these with fixed answers. The free functions that parse
 * text or combine states are also called directly with tables of cases. Throughout, an empty
 * optional means "not known" and must not be mixed up with false.
 */
#include "Platform/CheckupFacts.h"

#include "tests/Support/HomeBuilder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// In each line the third field is the device number, the fifth the mount point, and the type and
// source follow the dash. The kernel writes a space in a path as \040. The btrfs line carries
// 0:31, a number that belongs to no real block device, so its partition has to be found through
// the source.
const QByteArray mountinfo = "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
                             "30 22 253:2 / /home rw shared:5 - ext4 /dev/mapper/vg-home rw\n"
                             "31 22 0:31 /@data /data rw shared:6 - btrfs /dev/nvme0n1p3 rw,space_cache\n"
                             "32 22 0:40 / /srv/my\\040box rw - overlay overlay rw\n"
                             "33 22 0:41 / /secret rw - ecryptfs /secret/.private rw\n"
                             "34 22 253:5 / /broken rw - ext4 /dev/mapper/broken rw\n";

// A machine whose /home is LVM on LUKS, /data an unencrypted btrfs partition.
struct Fixture {
    HomeBuilder tree;
    Fixture()
    {
        // For /home the way down is 253:2, an LVM volume, to its slave dm-0, whose uuid starts
        // with CRYPT-LUKS2. Device 259:3 exists and has no slaves, so it is a plain partition.
        // Device 253:5 names a slave "gone" that has no entry under sys/class/block, and the
        // root's 259:2 has no entry at all.
        tree.file(s("proc/self/mountinfo"), mountinfo)
            .file(s("sys/dev/block/253:2/dm/uuid"), QByteArray("LVM-abc\n"))
            .folder(s("sys/dev/block/253:2/slaves/dm-0"))
            .file(s("sys/class/block/dm-0/dm/uuid"), QByteArray("CRYPT-LUKS2-0123-luks\n"))
            .folder(s("sys/class/block/dm-0/slaves/nvme0n1p4"))
            .folder(s("sys/class/block/nvme0n1p4"))
            .folder(s("sys/dev/block/259:3"))
            .folder(s("sys/dev/block/253:5/slaves/gone"))
            .file(s("etc/os-release"),
                  QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                             "VERSION_ID=\"12\"\n"))
            .file(s("etc/debian_version"), QByteArray("12.8\n"))
            .file(s("proc/cpuinfo"),
                  QByteArray("processor\t: 0\nmodel name\t: AMD Ryzen 7 7840U\nprocessor\t: 1\n"
                             "model name\t: other\n"))
            .file(s("sys/class/dmi/id/product_name"), QByteArray("ThinkPad T14 Gen 4\n"))
            .file(s("sys/class/dmi/id/sys_vendor"), QByteArray("LENOVO\n"))
            .file(s("usr/sbin/ufw"), QByteArray("#!/bin/sh\n"))
            .mode(s("usr/sbin/ufw"), 0755);
    }
    // `home` is the path as the machine would see it, without the temporary root. The service
    // question is left unanswered, the device lookup knows only the btrfs source, and `fscrypt` is
    // the fixed answer about the folder itself.
    LinuxCheckupFacts facts(const char *home, std::optional<bool> fscrypt = false) const
    {
        const QString root = tree.root();
        return LinuxCheckupFacts(
            SystemRoot(root), s(home), [](const QString &) { return std::optional<bool>(); },
            [root](const QByteArray &path) -> std::optional<std::pair<int, int>> {
                // The btrfs source is a real partition; LVM's is a link the fixture does not have.
                if (path == root.toUtf8() + "/dev/nvme0n1p3")
                    return std::pair(259, 3);
                return std::nullopt;
            },
            [fscrypt](const QString &) { return fscrypt; });
    }
};

} // namespace

TEST(CheckupFacts, HomeEncryption)
{
    Fixture machine;
    ASSERT_TRUE(machine.tree.ok()) << machine.tree.errorText().toStdString();
    // The two /root rows differ only in the fscrypt answer. True settles the matter although the
    // device is unknown; with no answer, and no entry for 259:2, the result stays unknown.
    const struct {
        const char *home;
        std::optional<bool> fscrypt;
        std::optional<bool> encrypted;
    } rows[] = {
        { "/home/me", false, true }, // LUKS under LVM
        { "/data/me", false, false }, // btrfs: its anonymous device is passed over for the partition's
        { "/srv/my box/me", false, std::nullopt }, // overlay: no device below it
        { "/secret/me", false, true }, // ecryptfs
        { "/broken/me", false, std::nullopt }, // a slave that cannot be read
        { "/root", true, true }, // fscrypt on the folder itself
        { "/root", std::nullopt, std::nullopt }, // ext4 partition without a sysfs entry in the fixture
    };
    for (const auto &row : rows)
        EXPECT_EQ(machine.facts(row.home, row.fscrypt).homeEncrypted(), row.encrypted) << row.home;
    // The mount point comes back with a real space, so the \040 must be decoded before it is
    // compared with the path.
    EXPECT_EQ(mountHolding(mountinfo, s("/srv/my box/x"))->mountPoint, s("/srv/my box"));
    // "/homework" begins with the text "/home" but does not lie below it. A match has to end at a
    // slash or at the end of the path, which leaves the root mount.
    EXPECT_EQ(mountHolding(mountinfo, s("/homework"))->mountPoint, s("/"));
}

TEST(CheckupFacts, Firewall)
{
    EXPECT_EQ(ufwEnabled("# comment\nENABLED=yes\nLOGLEVEL=low\n"), true);
    EXPECT_EQ(ufwEnabled("ENABLED=\"no\"\n"), false);
    // A file without the ENABLED line gives "not known", not "off".
    EXPECT_EQ(ufwEnabled("LOGLEVEL=low\n"), std::nullopt);
    // One source known to be on is enough for true. False needs more: both services known to be
    // inactive, and ufw installed with a configuration that says no. The last row has no ufw to
    // give that no, so the answer stays open.
    const struct {
        std::optional<bool> firewalld, nftables;
        bool ufw;
        std::optional<bool> conf, on;
    } rows[] = {
        { true, std::nullopt, false, std::nullopt, true },
        { false, false, true, true, true },
        { false, false, true, false, false },
        { false, true, true, false, std::nullopt }, // nftables rules need CAP_NET_ADMIN to read
        { std::nullopt, false, true, false, std::nullopt }, // systemd could not be asked
        { false, false, false, std::nullopt, std::nullopt },
    };
    for (const auto &row : rows)
        EXPECT_EQ(firewallState(row.firewalld, row.nftables, row.ufw, row.conf), row.on);

    Fixture machine;
    // The fixture already has an executable ufw, and this adds its configuration. With both
    // services reported inactive the facts match the third row above, so the result is a definite
    // false.
    machine.tree.file(s("etc/ufw/ufw.conf"), QByteArray("ENABLED=no\n"));
    const LinuxCheckupFacts facts(SystemRoot(machine.tree.root()), s("/home/me"),
                                  [](const QString &) { return std::optional(false); }); // nothing active
    EXPECT_EQ(facts.firewallOn(), false);
}

TEST(CheckupFacts, NamesAndRelease)
{
    Fixture machine;
    const LinuxCheckupFacts facts = machine.facts("/home/me");
    EXPECT_EQ(facts.productName(), s("ThinkPad T14 Gen 4"));
    EXPECT_EQ(facts.makerName(), s("LENOVO"));
    // The fixture lists two processors with different model names, and the first one is taken.
    EXPECT_EQ(facts.processorName(), s("AMD Ryzen 7 7840U"));
    // The name comes from NAME, not PRETTY_NAME, and the version is the 12.8 of
    // etc/debian_version, which is more exact than the VERSION_ID of 12.
    EXPECT_EQ(facts.release(), (SystemRelease { s("Debian GNU/Linux"), s("12.8") }));
    EXPECT_TRUE(facts.hasProgram(s("/usr/sbin/ufw")));
    EXPECT_FALSE(facts.hasProgram(s("/usr/bin/unattended-upgrade")));
    EXPECT_FALSE(facts.packageListsRefreshed());
    // Single quotes are removed just like double ones.
    EXPECT_EQ(osReleaseValue("VERSION_ID=12\nNAME='Other'\n", "NAME"), s("Other"));
}

// A container has no DMI and a board may ship placeholders: then no maker or model is claimed. A virtual
// machine is what systemd-detect-virt --vm names.
TEST(CheckupFacts, MakerModelAndVirtualMachine)
{
    HomeBuilder container;
    container.folder(s("sys/class"));
    // The last function names the virtual machine; an empty answer means that none was detected.
    const LinuxCheckupFacts bare(
        SystemRoot(container.root()), s("/home/me"), [](const QString &) { return std::optional<bool>(); },
        [](const QByteArray &) { return std::optional<std::pair<int, int>>(); },
        [](const QString &) { return std::optional<bool>(); }, [] { return std::optional<QString>(); });
    EXPECT_EQ(bare.productName(), std::nullopt);
    EXPECT_EQ(bare.makerName(), std::nullopt);
    EXPECT_EQ(bare.virtualMachine(), std::nullopt);

    HomeBuilder board;
    // Maker and model are judged separately: the placeholder maker is dropped while the model
    // beside it is kept.
    board.file(s("sys/class/dmi/id/sys_vendor"), QByteArray("To Be Filled By O.E.M.\n"))
        .file(s("sys/class/dmi/id/product_name"), QByteArray("QEMU Standard PC (Q35 + ICH9, 2009)\n"));
    const LinuxCheckupFacts guest(
        SystemRoot(board.root()), s("/home/me"), [](const QString &) { return std::optional<bool>(); },
        [](const QByteArray &) { return std::optional<std::pair<int, int>>(); },
        [](const QString &) { return std::optional<bool>(); },
        [] { return std::optional<QString>(s("kvm")); });
    EXPECT_EQ(guest.makerName(), std::nullopt);
    EXPECT_EQ(guest.productName(), s("QEMU Standard PC (Q35 + ICH9, 2009)"));
    EXPECT_EQ(guest.virtualMachine(), s("kvm"));

    // Surrounding blanks and line ends are trimmed, and placeholders are recognised whatever their
    // case, as the last row shows. An empty text counts as no name.
    const struct {
        const char *line;
        std::optional<QString> name;
    } names[] = {
        { "Dell Inc.\n", s("Dell Inc.") },
        { "  Framework  ", s("Framework") },
        { "System manufacturer", std::nullopt },
        { "Default string\n", std::nullopt },
        { "", std::nullopt },
        { "to be filled by o.e.m.", std::nullopt },
    };
    for (const auto &row : names)
        EXPECT_EQ(dmiName(row.line), row.name) << row.line;
}

// The two protections of this computer, each from its own file under /sys: "not known" where the
// computer cannot say (started without EFI, no security module's files).
TEST(CheckupFacts, SecureBootAndTheSecurityModule)
{
    // efivarfs puts four bytes of attributes before a variable's data, so the state of Secure Boot
    // is the fifth byte.
    const QString variable = s("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e0284f18f3db");
    const struct {
        const char *name;
        // Each row fills its own tree. std::function is needed because the lambdas are of
        // different types, and `variable` outlives the rows that capture it by reference.
        std::function<void(HomeBuilder &)> make;
        std::optional<bool> secureBoot;
        std::optional<bool> module;
    } rows[] = {
        { "no EFI, no module", [](HomeBuilder &) {}, std::nullopt, std::nullopt },
        { "Secure Boot on, AppArmor on",
          [&](HomeBuilder &t) {
              // The length is given because the data contains zero bytes. Without it QByteArray
              // would stop at the first one and keep a single byte.
              t.file(variable, QByteArray("\x06\x00\x00\x00\x01", 5))
                  .file(s("sys/module/apparmor/parameters/enabled"), QByteArray("Y\n"));
          },
          true, true },
        { "Secure Boot off, AppArmor off",
          [&](HomeBuilder &t) {
              t.file(variable, QByteArray("\x06\x00\x00\x00\x00", 5))
                  .file(s("sys/module/apparmor/parameters/enabled"), QByteArray("N\n"));
          },
          false, false },
        { "EFI without the variable, SELinux enforcing",
          [](HomeBuilder &t) {
              // The EFI folder is there but the variable is not: that reads as off, whereas no EFI
              // at all reads as not known.
              t.folder(s("sys/firmware/efi/efivars")).file(s("sys/fs/selinux/enforce"), QByteArray("1"));
          },
          false, true },
        { "a variable cut short, SELinux permissive",
          [&](HomeBuilder &t) {
              // Two bytes end before the value is reached, so the state is not known rather than
              // off. Permissive SELinux, written as 0, counts as not on.
              t.file(variable, QByteArray("\x06\x00", 2)).file(s("sys/fs/selinux/enforce"), QByteArray("0"));
          },
          std::nullopt, false },
    };
    for (const auto &row : rows) {
        // A new tree for each row, so a file written for one case cannot answer for the next.
        HomeBuilder tree;
        row.make(tree);
        ASSERT_TRUE(tree.ok()) << row.name;
        const LinuxCheckupFacts facts(SystemRoot(tree.root()), s("/home/me"),
                                      [](const QString &) { return std::optional<bool>(); });
        EXPECT_EQ(facts.secureBootOn(), row.secureBoot) << row.name;
        EXPECT_EQ(facts.securityModuleOn(), row.module) << row.name;
    }
}
