#include "OrvaneSpec/PersonalData/MailCard.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/OneCaseUnion.h"

namespace orvane::json {

using orvane::MailCard;

struct MailPersonForm : FieldsForm<MailPersonForm, MailCard::Person> {
    static auto fields()
    {
        return std::tuple { field("name", &MailCard::Person::name),
                            field("address", &MailCard::Person::address) };
    }
};

struct MailMessageForm : FieldsForm<MailMessageForm, MailCard::Message> {
    static auto fields()
    {
        using M = MailCard::Message;
        return std::tuple {
            field("from", &M::from),       field("to", &M::to),     field<Since2001>("date", &M::date),
            field("excerpt", &M::excerpt), field("asks", &M::asks), field("attachments", &M::attachments),
            field("isBulk", &M::isBulk),
        };
    }
};

struct MailThreadForm : FieldsForm<MailThreadForm, MailCard::Thread> {
    static auto fields()
    {
        using T = MailCard::Thread;
        return std::tuple { field("subject", &T::subject), field("messages", &T::messages),
                            field("count", &T::count) };
    }
};

struct MailAttachmentForm : FieldsForm<MailAttachmentForm, MailCard::Attachment> {
    static auto fields()
    {
        return std::tuple { field("name", &MailCard::Attachment::name),
                            field("bytes", &MailCard::Attachment::bytes) };
    }
};

template <> struct Coder<MailCard::Place::File> : RecordCoder<MailCard::Place::File> {
    static auto fields() { return std::tuple { field("_0", &MailCard::Place::File::name) }; }
};

template <> struct Coder<MailCard::Place::Sent> : RecordCoder<MailCard::Place::Sent> {
    static auto fields() { return std::tuple { field<Since2001>("_0", &MailCard::Place::Sent::at) }; }
};

struct MailDraftForm : FieldsForm<MailDraftForm, MailCard::Draft> {
    static auto fields()
    {
        using D = MailCard::Draft;
        return std::tuple {
            field("to", &D::to),
            field("cc", &D::cc),
            field("subject", &D::subject),
            field("body", &D::body),
            field("attachments", &D::attachments),
            field("inReplyTo", &D::inReplyTo),
            field("place", &D::place),
        };
    }
};

struct MailNoteForm : FieldsForm<MailNoteForm, MailCard::Note> {
    static auto fields()
    {
        using N = MailCard::Note;
        return std::tuple {
            field("title", &N::title),
            field("folder", &N::folder),
            field("lines", &N::lines),
            field("added", &N::added),
            field("mark", &N::mark),
            field("isShared", &N::isShared),
            field<Since2001>("modified", &N::modified),
        };
    }
};

template <> struct Coder<MailCard::Threads> : RecordCoder<MailCard::Threads> {
    static auto fields() { return std::tuple { field("_0", &MailCard::Threads::threads) }; }
};
template <> struct Coder<MailCard::OneThread> : RecordCoder<MailCard::OneThread> {
    static auto fields() { return std::tuple { field("_0", &MailCard::OneThread::thread) }; }
};
template <> struct Coder<MailCard::Drafted> : RecordCoder<MailCard::Drafted> {
    static auto fields() { return std::tuple { field("_0", &MailCard::Drafted::draft) }; }
};
template <> struct Coder<MailCard::Sent> : RecordCoder<MailCard::Sent> {
    static auto fields() { return std::tuple { field("_0", &MailCard::Sent::draft) }; }
};
template <> struct Coder<MailCard::OneNote> : RecordCoder<MailCard::OneNote> {
    static auto fields() { return std::tuple { field("_0", &MailCard::OneNote::note) }; }
};

} // namespace orvane::json

namespace orvane {

namespace {

// Both unions skip keys that are no case name, but need exactly one case name.
struct MailPlaceForm {
    using Inner = json::OneCaseUnion<MailCard::Place::Value>;
    static QJsonValue encode(const MailCard::Place &place, json::Context &c)
    {
        return Inner::encode(place.value, c);
    }
    static bool decode(const QJsonValue &j, MailCard::Place &out, json::Context &c)
    {
        return Inner::decode(j, out.value, c);
    }
};

struct MailCardForm {
    using Inner = json::OneCaseUnion<MailCard::Value>;
    static QJsonValue encode(const MailCard &card, json::Context &c) { return Inner::encode(card.value, c); }
    static bool decode(const QJsonValue &j, MailCard &out, json::Context &c)
    {
        return Inner::decode(j, out.value, c);
    }
};

} // namespace

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::MailCard::Place, orvane::MailPlaceForm)
ORVANE_DEFINE_CODER(orvane::MailCard, orvane::MailCardForm)
ORVANE_DEFINE_CODER(orvane::MailCard::Person, orvane::json::MailPersonForm)
ORVANE_DEFINE_CODER(orvane::MailCard::Message, orvane::json::MailMessageForm)
ORVANE_DEFINE_CODER(orvane::MailCard::Thread, orvane::json::MailThreadForm)
ORVANE_DEFINE_CODER(orvane::MailCard::Attachment, orvane::json::MailAttachmentForm)
ORVANE_DEFINE_CODER(orvane::MailCard::Draft, orvane::json::MailDraftForm)
ORVANE_DEFINE_CODER(orvane::MailCard::Note, orvane::json::MailNoteForm)
