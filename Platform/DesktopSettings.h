// Stands in for the desktop's preference domains (the defaults of the Dock, the Finder, the screen saver,
// the desktop picture): GNOME keeps them in GSettings, read and written here through GIO where the
// schema is installed. A schema or key that is not installed is "not here": reads give nothing and
// writes are refused, so a caller never writes a setting that nothing reads. Where GIO has no store of
// its own for the user (no dconf, so it would fall back to memory) every setting is not here.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::platform {

class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;

    // The text (or enumeration nick) of `key`; none where the schema or key is not here, or the key
    // holds no text.
    virtual std::optional<QByteArray> text(const char *schema, const char *key) const = 0;
    // A whole number held as a 32-bit or unsigned 32-bit value; none as above.
    virtual std::optional<qint64> number(const char *schema, const char *key) const = 0;
    // A Boolean key; none as above.
    virtual std::optional<bool> flag(const char *schema, const char *key) const = 0;
    // A list of texts ("as"); none as above.
    virtual std::optional<QList<QByteArray>> texts(const char *schema, const char *key) const = 0;
    // Stores a text; false where the schema or key is not here, the key holds no text, or GSettings
    // refused the value.
    virtual bool setText(const char *schema, const char *key, const QByteArray &value) = 0;
    // Stores a Boolean or a whole number the same way (a number into a 32-bit or unsigned 32-bit key,
    // refused outside the key's range).
    virtual bool setFlag(const char *schema, const char *key, bool value) = 0;
    virtual bool setNumber(const char *schema, const char *key, qint64 value) = 0;
};

// GIO's GSettings. With `schemaFolder` given (a test's compiled schemas) the values live in memory
// only, starting from the schemas' defaults; otherwise the user's own settings are read and written.
class GioDesktopSettings final : public DesktopSettings {
public:
    explicit GioDesktopSettings(std::optional<QString> schemaFolder = std::nullopt);
    ~GioDesktopSettings() override;
    GioDesktopSettings(const GioDesktopSettings &) = delete;
    GioDesktopSettings &operator=(const GioDesktopSettings &) = delete;

    std::optional<QByteArray> text(const char *schema, const char *key) const override;
    std::optional<qint64> number(const char *schema, const char *key) const override;
    std::optional<bool> flag(const char *schema, const char *key) const override;
    std::optional<QList<QByteArray>> texts(const char *schema, const char *key) const override;
    bool setText(const char *schema, const char *key, const QByteArray &value) override;
    bool setFlag(const char *schema, const char *key, bool value) override;
    bool setNumber(const char *schema, const char *key, qint64 value) override;

private:
    struct Source;
    std::unique_ptr<Source> m_source;
};

// GNOME's emptying of the Trash by itself (the privacy settings' "Automatically Delete Trash Content"):
// whether files that lie in the Trash longer than `days` are deleted.
struct TrashEmptying {
    bool on = false;
    qint64 days = 0;
    bool operator==(const TrashEmptying &) const = default;
};
// None where the desktop's privacy schema or its keys are not installed.
std::optional<TrashEmptying> trashEmptying(const DesktopSettings &settings);

} // namespace orvane::platform
