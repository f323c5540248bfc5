// The three privacy permissions the application relies on, their statuses, and how they are read here.
// Linux has no switch for files and folders nor for reading the whole disk: a program may read what its
// user may, so both are allowed. Accessibility means the desktop's accessibility support
// (`IsEnabled` of org.a11y.Status on the session bus), through which apps share what is selected.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvane::platform {

// In the order of the Settings page's rows; the raw value is the case name.
enum class Permission { filesAndFolders, fullDiskAccess, accessibility };
inline constexpr std::array<Permission, 3> allPermissions { Permission::filesAndFolders,
                                                            Permission::fullDiskAccess,
                                                            Permission::accessibility };
QString toString(Permission permission);
std::optional<Permission> permissionFromString(const QString &text);

enum class PermissionStatus { allowed, notAllowed, askedWhenNeeded, unknown };

// The desktop's accessibility support. Blocking; any thread.
class AccessibilitySupport {
public:
    virtual ~AccessibilitySupport() = default;
    // None when the accessibility bus does not answer.
    virtual std::optional<bool> isEnabled() = 0;
    // Turns it on; whether the bus took the change.
    virtual bool enable() = 0;
};

// org.a11y.Bus on the session bus (`busAddress`: the environment's when none); each call waits at most
// `timeoutMs`.
class AccessibilityBus final : public AccessibilitySupport {
public:
    explicit AccessibilityBus(int timeoutMs = 2000, std::optional<QString> busAddress = std::nullopt);
    std::optional<bool> isEnabled() override;
    bool enable() override;

private:
    int m_timeoutMs;
    std::optional<QString> m_busAddress;
};

// How the Settings page reads a status. Never fails, never asks the user anything; blocking, so callers
// run it off the main thread.
class PermissionsReading {
public:
    virtual ~PermissionsReading() = default;
    virtual PermissionStatus status(Permission permission) = 0;
};

// The reader of this computer.
class SystemPermissions final : public PermissionsReading {
public:
    explicit SystemPermissions(AccessibilitySupport &accessibility);
    // Files and folders and the whole disk are always allowed; accessibility is allowed while the
    // support is on, and not allowed when it is off or does not answer.
    PermissionStatus status(Permission permission) override;

private:
    AccessibilitySupport &m_accessibility;
};

} // namespace orvane::platform
