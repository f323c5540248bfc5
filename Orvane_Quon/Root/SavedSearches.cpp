/*
 * Keeps a list of searches in memory and stores it as one string list in the settings store. The
 * constructor fills the list from the store; after that setAll, save and remove change the list
 * first, write it back whole through write() and then emit allChanged. When the store refuses the
 * texts, setAll and save put the old list back and emit nothing. Sentences are compared by their
 * matchForm, which is how save finds a search it already has.
 */
#include "Orvane_Quon/Root/SavedSearches.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace orvane::quon {

namespace {

bool isCanonicalUuid(const QString &text)
{
    // QUuid::fromString also takes braces and answers unreadable text with a null UUID rather than
    // an error, so the shape is checked before the text gets there. The pattern is static so that
    // it is built once.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

QString SavedSearches::Saved::storedText() const
{
    // QUuid writes its digits in lower case, hence toUpper; reading accepts both cases.
    const QJsonObject object { { QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper() },
                               { QStringLiteral("name"), name },
                               { QStringLiteral("words"), words } };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<SavedSearches::Saved> SavedSearches::Saved::fromStoredText(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue words = object.value(QStringLiteral("words"));
    // A missing key gives an undefined value, so isString covers absent keys as well as wrong
    // kinds.
    if (!id.isString() || !name.isString() || !words.isString() || !isCanonicalUuid(id.toString()))
        return std::nullopt;
    return Saved { QUuid::fromString(id.toString()), name.toString(), words.toString() };
}

SavedSearches::SavedSearches(SettingsStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    for (const QString &text : store.strings(settingsKey::savedSearches).value_or(QStringList())) {
        if (const auto saved = Saved::fromStoredText(text))
            m_all.append(*saved);
    }
}

bool SavedSearches::setAll(const QList<Saved> &all)
{
    // write() takes its texts from m_all, so the new list must be in place before the store can
    // judge it.
    const QList<Saved> before = std::exchange(m_all, all);
    if (!write()) {
        m_all = before;
        return false;
    }
    emit allChanged();
    return true;
}

QVariantList SavedSearches::entries() const
{
    QVariantList list;
    for (const Saved &saved : m_all)
        list.append(QVariantMap { { QStringLiteral("id"), saved.id.toString(QUuid::WithoutBraces) },
                                  { QStringLiteral("name"), saved.name },
                                  { QStringLiteral("words"), saved.words } });
    return list;
}

QString SavedSearches::matchForm(const QString &sentence)
{
    // "  Big   PDF files " becomes "big pdf files".
    return sentence.toLower().simplified();
}

std::optional<SavedSearches::Saved> SavedSearches::matching(const QString &sentence) const
{
    const QString form = matchForm(sentence);
    for (const Saved &saved : m_all) {
        if (matchForm(saved.words) == form)
            return saved;
    }
    return std::nullopt;
}

std::optional<SavedSearches::Saved> SavedSearches::save(const QString &sentence)
{
    const QString words = sentence.trimmed();
    if (words.isEmpty())
        return std::nullopt;
    // With "Large videos" saved, "large  VIDEOS" returns that entry with its first wording;
    // nothing is written or announced.
    if (const auto existing = matching(words))
        return existing;
    // "photos from may" is named "Photos from may", while the words keep their case.
    const Saved saved { QUuid::createUuid(), words.left(1).toUpper() + words.mid(1), words };
    m_all.append(saved);
    if (!write()) {
        m_all.removeLast();
        return std::nullopt;
    }
    emit allChanged();
    return saved;
}

void SavedSearches::remove(const QUuid &id)
{
    m_all.removeIf([&id](const Saved &saved) { return saved.id == id; });
    (void)write(); // what is left of a stored list is storable
    emit allChanged();
}

bool SavedSearches::write()
{
    QStringList texts;
    for (const Saved &saved : m_all)
        texts.append(saved.storedText());
    return m_store.setStrings(texts, settingsKey::savedSearches);
}

size_t qHash(const SavedSearches::Saved &saved, size_t seed)
{
    // Hashes the same three fields that the equality operator compares, so equal searches have
    // equal hashes.
    return qHashMulti(seed, saved.id, saved.name, saved.words);
}

} // namespace orvane::quon
