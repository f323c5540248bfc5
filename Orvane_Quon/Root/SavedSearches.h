// The searches the user saved from the home window's search, in the order they were saved, kept in
// the settings store under "savedSearches" as one compact JSON text per search: {"id","name","words"}
// with the id as an upper-case canonical UUID.
#pragma once

#include "Orvane_Quon/Settings/SettingsStore.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <QVariantList>

#include <optional>

namespace orvane::quon {

class SavedSearches : public QObject {
    Q_OBJECT
    // Each entry a map with "id", "name" and "words", for the sidebar.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY allChanged)

public:
    struct Saved {
        QUuid id;
        QString name; // the words with their first character in upper case
        QString words; // the typed sentence, trimmed

        bool operator==(const Saved &) const = default;

        // The stored JSON text.
        QString storedText() const;
        // None when the text is not JSON, a key is missing, a value has the wrong kind, or the id is
        // not a UUID. Keys it does not know are ignored.
        static std::optional<Saved> fromStoredText(const QString &text);
    };

    // Reads the stored list, leaving out entries that cannot be read; the store is not rewritten here.
    // The store must outlive this object.
    explicit SavedSearches(SettingsStore &store, QObject *parent = nullptr);

    const QList<Saved> &all() const { return m_all; }
    // False, changing nothing, when the store refuses a search's text.
    bool setAll(const QList<Saved> &all);
    QVariantList entries() const;

    // The first saved search whose words mean the same search as the sentence.
    std::optional<Saved> matching(const QString &sentence) const;
    // The saved search for the sentence (the existing one, or a new one); none for an empty sentence or
    // one the store cannot keep as it is.
    std::optional<Saved> save(const QString &sentence);
    void remove(const QUuid &id);

    // Lower case, words split at any white space and joined with single spaces.
    static QString matchForm(const QString &sentence);

signals:
    void allChanged();

private:
    bool write();

    SettingsStore &m_store;
    QList<Saved> m_all;
};

size_t qHash(const SavedSearches::Saved &saved, size_t seed = 0);

} // namespace orvane::quon
