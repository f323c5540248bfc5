// What the knowledge page says: its heading line, the storage and erase lines, the erase confirmation,
// the words of each source and how a source's row judges its access. Pure functions of their inputs.
#pragma once

#include "OrvaneSpec/Agent/Knowledge.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane {
class WhenWords;
}

namespace orvane::agentui {

// How a source's row judges whether the index may read it.
enum class SourceAccess { available, notAsked, turnedOff, unavailable };

struct KnowledgeWords {
    KnowledgeWords() = delete;

    static QString headingLine(const std::optional<KnowledgeSummary> &summary, const QLocale &locale);
    static QString storageLine(const std::optional<KnowledgeSummary> &summary, const QLocale &locale);
    // "Your calendar, reminders, contacts and files": what erasing leaves alone.
    static QString untouchedList(const std::optional<KnowledgeSummary> &summary);
    static QString eraseLine(const std::optional<KnowledgeSummary> &summary, bool erasesHealthRecord);
    static QString eraseTitle(const std::optional<KnowledgeSummary> &summary, const QLocale &locale);
    static QString eraseMessage(const std::optional<KnowledgeSummary> &summary, bool erasesHealthRecord);
    static QString erased(qint64 bytes, const QLocale &locale);
    static QString eraseFailed(const QString &reason);
    // Whether "Erase…" can be pressed: a summary that keeps something.
    static bool canErase(const std::optional<KnowledgeSummary> &summary);

    // The summary's sources as they are, or the standard five, off and available, without one.
    static QList<KnowledgeSourceState> sourceRows(const std::optional<KnowledgeSummary> &summary);

    static QString title(KnowledgeSource source); // "Text in pictures"
    static QString symbol(KnowledgeSource source);
    static QString description(KnowledgeSource source);
    static QString countWord(KnowledgeSource source, qint64 count); // "file" for 1, else "files"

    // `connections`: the connections' states as last read, none when the page has no connections model.
    static SourceAccess access(const KnowledgeSourceState &state,
                               const std::optional<QHash<Connection, ConnectionState>> &connections);
    static QString sourceDetail(const KnowledgeSourceState &state, bool notAsked, const QLocale &locale,
                                const WhenWords &words);
};

} // namespace orvane::agentui
