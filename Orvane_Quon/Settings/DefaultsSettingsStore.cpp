/*
 * Serves typed settings from one JSON object per file, held in memory and shared by the stores in
 * the process that name the same absolute path. sharedFile finds the DefaultsFile of a path or
 * loads it; the getters read its object and answer none for a value of another kind, while a
 * setter changes the object and then saves it whole. Lists and dates are checked before they reach
 * the object, so a refused value leaves both memory and file as they were.
 */
#include "Orvane_Quon/Settings/DefaultsSettingsStore.h"

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/DamagedFile.h"
#include "OrvaneSpec/Json/JsonFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace orvane::quon {

// The values of one settings file, loaded once per process.
class DefaultsFile {
public:
    explicit DefaultsFile(QString file)
        : m_file(std::move(file))
    {
        // The callback parses the bytes and reports whether the root is an object. For any other
        // root, such as a list, object() is empty, so m_values stays empty too.
        json::SettingsFileStart start
            = json::startSettingsFile(m_file, 16 * 1024 * 1024, [this](const QByteArray &bytes) {
                  const QJsonDocument document = QJsonDocument::fromJson(bytes);
                  m_values = document.object();
                  return document.isObject();
              });
        // While this is false, save() returns at once and changes live in memory only.
        m_writable = start.writable;
        m_unread = start.unread;
        m_notice = std::move(start.notice);
    }

    QString file() const { return m_file; }
    std::optional<QString> notice() const { return m_notice; }
    bool isUnread() const { return m_unread; }
    QJsonValue value(const QString &key) const { return m_values.value(key); }

    void set(const QString &key, const QJsonValue &value)
    {
        m_values.insert(key, value);
        save();
    }

    void remove(const QString &key)
    {
        if (!m_values.contains(key))
            return;
        m_values.remove(key);
        save();
    }

private:
    // The writable flag is tested first, so for a file that may not be written not even the folder
    // is made.
    void save() const
    {
        // Failures are silent: the value stays in memory and the next successful write stores it.
        if (!m_writable || !json::makeFolder(QFileInfo(m_file).absolutePath()))
            return;
        (void)json::writeFileWhole(m_file, json::writeDocument(m_values, json::Layout::pretty));
    }

    QString m_file;
    QJsonObject m_values;
    bool m_writable = true;
    bool m_unread = false;
    std::optional<QString> m_notice;
};

namespace {

std::shared_ptr<DefaultsFile> sharedFile(const QString &file)
{
    // Weak pointers let a file's values go with the last store that uses them; the next store for
    // that path reads the file again.
    static Mutex<QHash<QString, std::weak_ptr<DefaultsFile>>> files;
    // A relative path and the absolute path of the same file must give one key, or two stores
    // would hold separate values and overwrite each other's changes.
    const QString key = QFileInfo(file).absoluteFilePath();
    // The lock is held while a file loads, so two callers cannot both load it and end up with
    // separate copies.
    return files.withLock([&](QHash<QString, std::weak_ptr<DefaultsFile>> &open) {
        // An unknown key gives an empty weak pointer, which locks to null just as an expired one
        // does; insert then replaces the expired entry.
        if (auto existing = open.value(key).lock())
            return existing;
        auto made = std::make_shared<DefaultsFile>(key);
        open.insert(key, made);
        return made;
    });
}

} // namespace

DefaultsSettingsStore::DefaultsSettingsStore()
    : DefaultsSettingsStore(userFile())
{
}

DefaultsSettingsStore::DefaultsSettingsStore(const QString &file)
    : m_shared(sharedFile(file))
{
}

DefaultsSettingsStore::~DefaultsSettingsStore() = default;

QString DefaultsSettingsStore::userFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Orvane Quon/settings.json"));
}

QString DefaultsSettingsStore::file() const
{
    return m_shared->file();
}

std::optional<bool> DefaultsSettingsStore::boolValue(const QString &key) const
{
    // An absent key reads as an undefined value, which fails the kind check like any wrong kind.
    const QJsonValue value = m_shared->value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

void DefaultsSettingsStore::setBool(bool value, const QString &key)
{
    m_shared->set(key, value);
}

std::optional<QStringList> DefaultsSettingsStore::strings(const QString &key) const
{
    const QJsonValue value = m_shared->value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array) {
        // One item of another kind voids the whole list: ["a", 1] gives none, not ["a"].
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

bool DefaultsSettingsStore::setStrings(const QStringList &value, const QString &key)
{
    // JSON carries every character but a lone surrogate, which UTF-8 cannot encode.
    for (const QString &text : value) {
        // Encoding puts a replacement in place of a lone surrogate, so the text that comes back
        // differs from the original. All texts are checked before anything is set.
        if (QString::fromUtf8(text.toUtf8()) != text)
            return false;
    }
    m_shared->set(key, QJsonArray::fromStringList(value));
    return true;
}

std::optional<QDateTime> DefaultsSettingsStore::date(const QString &key) const
{
    const QJsonValue value = m_shared->value(key);
    if (!value.isString())
        return std::nullopt;
    // "2026-12-18T02:57:55.120Z" is accepted, and the same time with "+01:00" is returned as
    // 01:57:55.120 UTC. Without either ending Qt reads it as local time, which the next check
    // turns down.
    const QDateTime moment = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // Only text that names its moment exactly: without its offset from UTC it is no stored date.
    if (!moment.isValid() || moment.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return moment.toUTC();
}

bool DefaultsSettingsStore::setDate(const QDateTime &value, const QString &key)
{
    json::Context writing(true);
    const QJsonValue text = json::Iso8601Millis::encode(value, writing);
    // The encoder reports failure through the context, so this must be asked before the text is
    // stored.
    if (writing.failed())
        return false;
    m_shared->set(key, text);
    return true;
}

void DefaultsSettingsStore::remove(const QString &key)
{
    m_shared->remove(key);
}

std::optional<QString> DefaultsSettingsStore::notice() const
{
    return m_shared->notice();
}

bool DefaultsSettingsStore::isUnread() const
{
    return m_shared->isUnread();
}

} // namespace orvane::quon
