/*
 * Reads and writes single GSettings values by type. Each call opens the schema afresh, fetches the
 * key's current value and checks the type it holds, so a key of another type gives none or a
 * refused write. The constructor decides once where values come from; if it leaves the schema
 * source null, every later call finds nothing. A setter waits for pending writes before it reports
 * success.
 */
#include "Platform/DesktopSettings.h"

#include "OrvaneCore/Mutex.h"

#include <QByteArrayView>
#include <QFile>

// GLib names a structure member "signals", which Qt's keywords would turn into an access specifier.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
// The memory backend of a made-up desktop is declared only for those who ask for it.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

namespace orvane::platform {

namespace {

// The settings of one schema with the schema itself, or nothing where it is not installed.
struct Opened {
    // Each pointer owns one reference. The schema can be set while `settings` is null, so
    // `settings` decides whether keys can be used.
    GSettingsSchema *schema = nullptr;
    GSettings *settings = nullptr;

    Opened() = default;
    // A copy would release both references a second time.
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;
    ~Opened()
    {
        if (settings)
            g_object_unref(settings);
        if (schema)
            g_settings_schema_unref(schema);
    }
    // GIO ends the process when asked for a key the schema lacks, so this test has to come before
    // any access.
    bool has(const char *key) const { return settings && g_settings_schema_has_key(schema, key); }
    // The key's value; the caller unrefs it.
    GVariant *value(const char *key) const
    {
        return has(key) ? g_settings_get_value(settings, key) : nullptr;
    }
};

} // namespace

// Owns a reference to each non-null pointer, released by the destructor of GioDesktopSettings. A
// null `source` makes every setting absent.
struct GioDesktopSettings::Source {
    GSettingsSchemaSource *source = nullptr;
    GSettingsBackend *backend = nullptr; // a test's memory backend; null for the user's own

    // The result is never a null pointer; a missing source or schema shows as null `settings`,
    // which callers meet as a key without a value.
    std::unique_ptr<Opened> open(const char *id) const
    {
        auto result = std::make_unique<Opened>();
        if (!source)
            return result;
        // TRUE searches parent sources as well. A source made from a test's folder has no parent,
        // so only that folder's schemas are found.
        result->schema = g_settings_schema_source_lookup(source, id, TRUE);
        // A relocatable schema has no settings of its own.
        if (result->schema && g_settings_schema_get_path(result->schema))
            result->settings = g_settings_new_full(result->schema, backend, nullptr);
        return result;
    }
};

GioDesktopSettings::GioDesktopSettings(std::optional<QString> schemaFolder)
    : m_source(std::make_unique<Source>())
{
    if (schemaFolder) {
        GError *error = nullptr;
        // A folder that cannot be loaded leaves `source` null and is not reported: the object
        // works, but every setting is absent.
        m_source->source = g_settings_schema_source_new_from_directory(
            QFile::encodeName(*schemaFolder).constData(), nullptr, FALSE, &error);
        if (error)
            g_error_free(error);
        m_source->backend = g_memory_settings_backend_new();
    } else if (GSettingsSchemaSource *source = g_settings_schema_source_get_default()) {
        // Without dconf GIO keeps values in memory: a change would be lost and read by nobody.
        GSettingsBackend *backend = g_settings_backend_get_default();
        const bool inMemory = backend
            && QByteArrayView(G_OBJECT_TYPE_NAME(backend)) == QByteArrayView("GMemorySettingsBackend");
        // The default backend came with a reference of its own, released once its type name has
        // been compared.
        if (backend)
            g_object_unref(backend);
        // The default source is only borrowed, so a reference is taken to balance the destructor's
        // release.
        if (!inMemory)
            m_source->source = g_settings_schema_source_ref(source);
    }
}

GioDesktopSettings::~GioDesktopSettings()
{
    if (m_source->source)
        g_settings_schema_source_unref(m_source->source);
    if (m_source->backend)
        g_object_unref(m_source->backend);
}

std::optional<QByteArray> GioDesktopSettings::text(const char *schema, const char *key) const
{
    const auto opened = m_source->open(schema);
    GVariant *value = opened->value(key);
    if (!value)
        return std::nullopt;
    // Enumerations are stored as their nicks, so they read as texts too.
    std::optional<QByteArray> result;
    // The bytes are copied because the string belongs to the variant, which is released next.
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        result = QByteArray(g_variant_get_string(value, nullptr));
    g_variant_unref(value);
    return result;
}

std::optional<qint64> GioDesktopSettings::number(const char *schema, const char *key) const
{
    const auto opened = m_source->open(schema);
    GVariant *value = opened->value(key);
    if (!value)
        return std::nullopt;
    std::optional<qint64> result;
    // Both kinds fit in 64 bits, so an unsigned 4294967295 stays that number and does not turn
    // into -1.
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32))
        result = g_variant_get_int32(value);
    else if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
        result = g_variant_get_uint32(value);
    g_variant_unref(value);
    return result;
}

std::optional<bool> GioDesktopSettings::flag(const char *schema, const char *key) const
{
    const auto opened = m_source->open(schema);
    GVariant *value = opened->value(key);
    if (!value)
        return std::nullopt;
    std::optional<bool> result;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
        result = g_variant_get_boolean(value) != FALSE;
    g_variant_unref(value);
    return result;
}

std::optional<QList<QByteArray>> GioDesktopSettings::texts(const char *schema, const char *key) const
{
    const auto opened = m_source->open(schema);
    GVariant *value = opened->value(key);
    if (!value)
        return std::nullopt;
    // A key holding an empty list gives an empty list; none is kept for a missing key or another
    // type.
    std::optional<QList<QByteArray>> result;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        result.emplace();
        gsize count = 0;
        // The array is new but its strings still belong to the variant. They are copied before the
        // variant goes, and only the array itself is freed.
        const gchar **strings = g_variant_get_strv(value, &count);
        for (gsize i = 0; i < count; ++i)
            result->append(QByteArray(strings[i]));
        g_free(strings);
    }
    g_variant_unref(value);
    return result;
}

bool GioDesktopSettings::setFlag(const char *schema, const char *key, bool value)
{
    const auto opened = m_source->open(schema);
    GVariant *current = opened->value(key);
    if (!current)
        return false;
    const bool isFlag = g_variant_is_of_type(current, G_VARIANT_TYPE_BOOLEAN);
    g_variant_unref(current);
    if (!isFlag || !g_settings_set_boolean(opened->settings, key, value))
        return false;
    // GSettings writes asynchronously. Without this wait, a process that ends soon afterwards
    // could lose the change.
    g_settings_sync();
    return true;
}

bool GioDesktopSettings::setNumber(const char *schema, const char *key, qint64 value)
{
    const auto opened = m_source->open(schema);
    GVariant *current = opened->value(key);
    if (!current)
        return false;
    GVariant *next = nullptr;
    // The key's present type picks the new variant's type, and the range is tested before the
    // narrowing cast. For a signed key 3000000000 is refused, for an unsigned one -1; a key of
    // another type leaves `next` null.
    if (g_variant_is_of_type(current, G_VARIANT_TYPE_INT32) && value >= G_MININT32 && value <= G_MAXINT32)
        next = g_variant_new_int32(gint32(value));
    else if (g_variant_is_of_type(current, G_VARIANT_TYPE_UINT32) && value >= 0 && value <= G_MAXUINT32)
        next = g_variant_new_uint32(guint32(value));
    g_variant_unref(current);
    // The settings take the floating value, also when they refuse it (a value outside the key's range).
    if (!next || !g_settings_set_value(opened->settings, key, next))
        return false;
    g_settings_sync();
    return true;
}

bool GioDesktopSettings::setText(const char *schema, const char *key, const QByteArray &value)
{
    const auto opened = m_source->open(schema);
    GVariant *current = opened->value(key);
    if (!current)
        return false;
    // An enumeration key passes as text too, so a nick can be stored; GSettings refuses one the
    // enumeration does not have.
    const bool isText = g_variant_is_of_type(current, G_VARIANT_TYPE_STRING);
    g_variant_unref(current);
    if (!isText || !g_settings_set_string(opened->settings, key, value.constData()))
        return false;
    g_settings_sync();
    return true;
}

std::optional<TrashEmptying> trashEmptying(const DesktopSettings &settings)
{
    constexpr const char *privacy = "org.gnome.desktop.privacy";
    const std::optional<bool> on = settings.flag(privacy, "remove-old-trash-files");
    const std::optional<qint64> days = settings.number(privacy, "old-files-age");
    // Both answers are needed: if either key is missing or holds another type, the result is none
    // and not a half-filled value.
    if (!on || !days)
        return std::nullopt;
    return TrashEmptying { *on, *days };
}

} // namespace orvane::platform
