// Mail and notes carried from the agent to a reply card: a list of threads, one thread, a draft written
// for the user, a mail that was sent, or a note. Plain values; the readers of mail and notes that fill
// them belong to the agent's engine.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

struct MailCard {
    struct Person {
        QString name; // may be empty: the card then shows the address
        QString address;
        bool operator==(const Person &) const = default;
    };

    struct Message {
        Person from;
        QList<Person> to;
        QDateTime date;
        QString excerpt;
        QStringList asks; // what the message asks of the reader, a sentence each
        QStringList attachments; // file names
        bool isBulk = false; // a newsletter or a notification
        bool operator==(const Message &) const = default;
    };

    struct Thread {
        QString subject;
        QList<Message> messages;
        qint64 count = 0; // as the producer gives it, not checked against messages
        bool operator==(const Thread &) const = default;
    };

    struct Attachment {
        QString name;
        qint64 bytes = 0;
        bool operator==(const Attachment &) const = default;
    };

    // Where a written mail ended up.
    struct Place {
        struct Drafts {
            static constexpr const char *caseName = "drafts";
            bool operator==(const Drafts &) const = default;
        };
        struct File {
            static constexpr const char *caseName = "file";
            QString name; // the draft file; its text is on the clipboard
            bool operator==(const File &) const = default;
        };
        struct Sent {
            static constexpr const char *caseName = "sent";
            QDateTime at;
            bool operator==(const Sent &) const = default;
        };
        using Value = std::variant<Drafts, File, Sent>;

        Value value;
        bool operator==(const Place &) const = default;
    };

    struct Draft {
        QList<Person> to;
        QList<Person> cc;
        QString subject;
        QString body;
        QList<Attachment> attachments;
        std::optional<QString> inReplyTo; // the mail this one answers, in words
        Place place;
        bool operator==(const Draft &) const = default;
    };

    struct Note {
        ORVANE_MEMBER_ENUM(Mark, made, added)

        QString title;
        QString folder; // may be empty
        QStringList lines; // the first is the heading
        qint64 added = 0; // how many of the last lines the assistant added
        std::optional<Mark> mark;
        bool isShared = false;
        std::optional<QDateTime> modified;
        bool operator==(const Note &) const = default;
    };

    struct Threads {
        static constexpr const char *caseName = "threads";
        QList<Thread> threads;
        bool operator==(const Threads &) const = default;
    };
    struct OneThread {
        static constexpr const char *caseName = "thread";
        Thread thread;
        bool operator==(const OneThread &) const = default;
    };
    struct Drafted {
        static constexpr const char *caseName = "draft";
        Draft draft;
        bool operator==(const Drafted &) const = default;
    };
    struct Sent {
        static constexpr const char *caseName = "sent";
        Draft draft;
        bool operator==(const Sent &) const = default;
    };
    struct OneNote {
        static constexpr const char *caseName = "note";
        Note note;
        bool operator==(const OneNote &) const = default;
    };
    using Value = std::variant<Threads, OneThread, Drafted, Sent, OneNote>;

    Value value;
    bool operator==(const MailCard &) const = default;
};

inline size_t qHash(const MailCard::Person &p, size_t seed = 0)
{
    return hashFields(seed, p.name, p.address);
}
inline size_t qHash(const MailCard::Message &m, size_t seed = 0)
{
    return hashFields(seed, m.from, m.to, m.date, m.excerpt, m.asks, m.attachments, m.isBulk);
}
inline size_t qHash(const MailCard::Thread &t, size_t seed = 0)
{
    return hashFields(seed, t.subject, t.messages, t.count);
}
inline size_t qHash(const MailCard::Attachment &a, size_t seed = 0)
{
    return hashFields(seed, a.name, a.bytes);
}
inline size_t qHash(const MailCard::Place::File &f, size_t seed = 0)
{
    return qHash(f.name, seed);
}
inline size_t qHash(const MailCard::Place::Sent &s, size_t seed = 0)
{
    return qHash(s.at, seed);
}
inline size_t qHash(const MailCard::Place &p, size_t seed = 0)
{
    return hashValue(p.value, seed);
}
inline size_t qHash(const MailCard::Draft &d, size_t seed = 0)
{
    return hashFields(seed, d.to, d.cc, d.subject, d.body, d.attachments, d.inReplyTo, d.place);
}
inline size_t qHash(const MailCard::Note &n, size_t seed = 0)
{
    return hashFields(seed, n.title, n.folder, n.lines, n.added, n.mark, n.isShared, n.modified);
}
inline size_t qHash(const MailCard::Threads &c, size_t seed = 0)
{
    return hashValue(c.threads, seed);
}
inline size_t qHash(const MailCard::OneThread &c, size_t seed = 0)
{
    return hashValue(c.thread, seed);
}
inline size_t qHash(const MailCard::Drafted &c, size_t seed = 0)
{
    return hashValue(c.draft, seed);
}
inline size_t qHash(const MailCard::Sent &c, size_t seed = 0)
{
    return hashValue(c.draft, seed);
}
inline size_t qHash(const MailCard::OneNote &c, size_t seed = 0)
{
    return hashValue(c.note, seed);
}
inline size_t qHash(const MailCard &card, size_t seed = 0)
{
    return hashValue(card.value, seed);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::MailCard::Person)
ORVANE_DECLARE_CODER(orvane::MailCard::Message)
ORVANE_DECLARE_CODER(orvane::MailCard::Thread)
ORVANE_DECLARE_CODER(orvane::MailCard::Attachment)
ORVANE_DECLARE_CODER(orvane::MailCard::Draft)
ORVANE_DECLARE_CODER(orvane::MailCard::Note)
ORVANE_DECLARE_CODER(orvane::MailCard)
ORVANE_DECLARE_CODER(orvane::MailCard::Place)
