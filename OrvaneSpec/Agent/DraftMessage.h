// A mail message read from a file (an Internet message in MIME form, extension "eml"), as the draft
// preview shows it: who it goes to, its subject, its plain text and the names of its attachments. The
// reader lives beside the other document readers (OrvaneTools/Documents/MailDraft.h).
#pragma once

#include "OrvaneCore/Hashing.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace orvane {

struct DraftMessage {
    QString to; // the "to" header with its encoded words decoded; empty when missing
    QString subject; // empty when missing
    QString body; // the first plain-text part, decoded and trimmed; empty when there is none
    QStringList attachments; // the attachments' names in message order; duplicates stay

    bool operator==(const DraftMessage &) const = default;

    // The largest file the preview reads: 25,000,000 bytes.
    static constexpr qint64 fileLimit = 25'000'000;

    // The outcome of reading a message file.
    struct NotAFile {
        bool operator==(const NotAFile &) const = default;
    };
    struct TooLarge {
        bool operator==(const TooLarge &) const = default;
    };
    struct Unreadable {
        bool operator==(const Unreadable &) const = default;
    };
    using FileReading = std::variant<DraftMessage, NotAFile, TooLarge, Unreadable>;
};

inline size_t qHash(const DraftMessage &draft, size_t seed = 0)
{
    return hashFields(seed, draft.to, draft.subject, draft.body, draft.attachments);
}

} // namespace orvane
