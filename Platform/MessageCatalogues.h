// Stands in for the localized strings macOS apps carry in their bundles, where this system needs another
// program's own words in the person's language (the desktop's screenshot tool names its files and its
// folder in that language). On Linux a program's translations are GNU gettext's compiled message
// catalogues, "<folder>/<language>/LC_MESSAGES/<domain>.mo" under the data folders' "locale" folders,
// chosen by the languages the person's environment asks for. Only what a catalogue holds is read, and
// nothing here knows a language. Pure but for `read` and the readers of the environment; any thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::platform {

// One compiled catalogue: the translation of each message it holds.
class MessageCatalogue {
public:
    // The catalogue in `bytes` (GNU's binary form, in either byte order, revision 0 or 1); none when they
    // are not one, or when its header names a character set other than UTF-8 (or ASCII), which is the
    // only one read. Messages with a context are kept apart from those without, as gettext keeps them.
    static std::optional<MessageCatalogue> fromBytes(QByteArrayView bytes);
    // The catalogue at `path` (a regular file of at most 16 MiB, opened without waiting); none when it
    // cannot be read or is not one.
    static std::optional<MessageCatalogue> read(const QString &path);

    // The translation of the message `id` (no context; the singular form of a message with plurals);
    // none when the catalogue has none for it or an empty one, which gettext treats as untranslated.
    std::optional<QString> translation(const QString &id) const;

private:
    QHash<QByteArray, QByteArray> m_translations; // message id to its first (singular) translation
};

// The names of the catalogues the person's messages are looked up in, most wanted first, as gettext
// chooses them from the environment: the locale of messages is LC_ALL, else LC_MESSAGES, else LANG (the
// first that is set and not empty); in the C or POSIX locale (or a C locale with a character set) no
// message is translated; otherwise LANGUAGE's colon-separated list, when set, else that locale. Each
// name stands for its more general forms after it, in gettext's order ("de_DE.UTF-8" for
// "de_DE.UTF-8", "de_DE.utf8", "de_DE", "de.UTF-8", "de.utf8", "de"), each once. `variable` gives an
// environment variable's value, empty when it is not set.
QStringList messageLanguages(const std::function<QString(const char *)> &variable);
// The same from this process's environment.
QStringList messageLanguages();

// The folders the desktop's programs keep their catalogues in: "locale" in each of $XDG_DATA_DIRS
// (by default /usr/local/share and /usr/share), in that order.
QStringList catalogueFolders();

// The first catalogue of `domain` for `languages` (in their order) in `folders` (in theirs) that is
// read; none where there is none.
std::optional<MessageCatalogue> findCatalogue(const QString &domain, const QStringList &languages,
                                              const QStringList &folders);

} // namespace orvane::platform
