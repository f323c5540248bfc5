/*
 * Keeps settings as a property list dictionary that belongs to this one store, and rewrites the
 * file from it after a change. The constructor takes over a file's content only when its root is a
 * dictionary that can also be written back; otherwise it starts with an empty one. Setters go
 * through put, and put and remove both end in saveAll, which turns the whole dictionary into a
 * document and hands it to save.
 */
#include "Orvane_Quon/Settings/FileSettingsStore.h"

#include "OrvaneSpec/Json/DamagedFile.h"
#include "OrvaneSpec/Json/JsonFile.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::quon {

using platform::PlistValue;

namespace {

// The root must be a dictionary even with no entries: the constructor would not accept a file
// saved with any other kind of root.
PlistValue emptyDictionary()
{
    PlistValue values;
    values.kind = PlistValue::Kind::dictionary;
    return values;
}

// The settings file is a handful of keys; anything far larger is not ours to load.
constexpr qint64 largestSettingsFile = 16 * 1024 * 1024;

} // namespace

FileSettingsStore::FileSettingsStore(QString file)
    : m_file(std::move(file))
    , m_values(emptyDictionary())
{
    // Declared outside the callback so that the value parsed for the check can be kept without
    // parsing again.
    std::optional<PlistValue> root;
    json::SettingsFileStart start
        = json::startSettingsFile(m_file, largestSettingsFile, [&root](const QByteArray &bytes) {
              // A binary file may hold text that XML cannot carry; the store could never save it again
              // unchanged, so it counts as damaged too.
              root = platform::readPropertyList(bytes);
              // The trial write only shows whether a document can be made; its result is dropped.
              return root && root->kind == PlistValue::Kind::dictionary && platform::writePropertyList(*root);
          });
    m_writable = start.writable;
    m_unread = start.unread;
    m_notice = std::move(start.notice);
    // With no usable file, root may be empty and must not be dereferenced; m_values then keeps the
    // empty dictionary it was initialised with.
    if (start.usable)
        m_values = std::move(*root);
}

QString FileSettingsStore::fileIn(const QString &supportFolder)
{
    return QDir(supportFolder).filePath(QStringLiteral("settings.plist"));
}

std::optional<bool> FileSettingsStore::boolValue(const QString &key) const
{
    const PlistValue *value = m_values.find(key);
    if (!value || value->kind != PlistValue::Kind::boolean)
        return std::nullopt;
    return value->flag;
}

void FileSettingsStore::setBool(bool value, const QString &key)
{
    put(key, PlistValue::boolean(value));
}

std::optional<QStringList> FileSettingsStore::strings(const QString &key) const
{
    const PlistValue *value = m_values.find(key);
    if (!value || value->kind != PlistValue::Kind::array)
        return std::nullopt;
    QStringList list;
    list.reserve(qsizetype(value->items.size()));
    // A single item that is not a string makes the whole list none, rather than a shortened list.
    for (const PlistValue &item : value->items) {
        if (item.kind != PlistValue::Kind::string)
            return std::nullopt;
        list.append(item.text);
    }
    return list;
}

bool FileSettingsStore::setStrings(const QStringList &value, const QString &key)
{
    std::vector<PlistValue> items;
    items.reserve(size_t(value.size()));
    for (const QString &text : value) {
        // Refusing here, before put, leaves the earlier value in memory and in the file.
        if (!platform::fitsXml(text))
            return false;
        items.push_back(PlistValue::string(text));
    }
    put(key, PlistValue::array(std::move(items)));
    return true;
}

std::optional<QDateTime> FileSettingsStore::date(const QString &key) const
{
    return m_values.dateAt(key);
}

bool FileSettingsStore::setDate(const QDateTime &value, const QString &key)
{
    if (!value.isValid())
        return false;
    put(key, PlistValue::date(value));
    return true;
}

void FileSettingsStore::remove(const QString &key)
{
    // The file is rewritten only if an entry was really taken out.
    if (m_values.remove(key))
        saveAll();
}

void FileSettingsStore::put(const QString &key, PlistValue value)
{
    m_values.put(key, std::move(value));
    saveAll();
}

void FileSettingsStore::saveAll() const
{
    // If no document can be made from the values, nothing is written and the file keeps its last
    // saved content.
    if (const std::optional<QByteArray> document = platform::writePropertyList(m_values))
        save(*document);
}

void FileSettingsStore::save(const QByteArray &document) const
{
    // mkpath also succeeds when the folder already exists, so it can run before each write.
    if (!m_writable || !QDir().mkpath(QFileInfo(m_file).absolutePath()))
        return;
    (void)json::writeFileWhole(m_file, document);
}

} // namespace orvane::quon
