#include "Orvane_Quon/Settings/FileSettingsStore.h"

#include "OrvaneSpec/Json/JsonFile.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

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
    const auto bytes = json::readFileWhole(m_file, largestSettingsFile);
    if (!bytes)
        return;
    std::optional<PlistValue> root = readPropertyList(*bytes);
    if (root && root->kind == PlistValue::Kind::dictionary)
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
    m_values.put(key, PlistValue::boolean(value));
    save();
}

std::optional<QStringList> FileSettingsStore::strings(const QString &key) const
{
    const PlistValue *value = m_values.find(key);
    if (!value || value->kind != PlistValue::Kind::array)
        return std::nullopt;
    QStringList list;
    list.reserve(qsizetype(value->items.size()));
    for (const PlistValue &item : value->items) {
        if (item.kind != PlistValue::Kind::string)
            return std::nullopt;
        list.append(item.text);
    }
    return list;
}

void FileSettingsStore::setStrings(const QStringList &value, const QString &key)
{
    std::vector<PlistValue> items;
    items.reserve(size_t(value.size()));
    for (const QString &text : value)
        items.push_back(PlistValue::string(text));
    m_values.put(key, PlistValue::array(std::move(items)));
    save();
}

void FileSettingsStore::save() const
{
    if (!QDir().mkpath(QFileInfo(m_file).absolutePath()))
        return;
    (void)json::writeFileWhole(m_file, writePropertyList(m_values));
}

} // namespace orvane
