/*
 * Builds the files card, names a card's kind and defines the JSON forms of the result cards. The
 * payload records come first, each as a list of keys and members; every card then wraps its
 * payload under "_0", and RichResultForm puts the card under its kind's key. Reading takes the
 * same path inward, and a failure at any level leaves the caller's RichResult unchanged.
 */
#include "OrvaneSpec/Tools/RichResult.h"

#include "OrvaneSpec/Health/AwakeStateJson.h"
#include "OrvaneSpec/Health/BalanceResultsJson.h"
#include "OrvaneSpec/Health/VitalsSnapshotJson.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/OneCaseUnion.h"
#include "OrvaneSpec/Storage/StorageOverviewJson.h"

#include <algorithm>

namespace orvane {

FilesFound FilesFound::listWithTotal(QList<File> files, std::optional<qint64> count,
                                     std::optional<QString> leftOut)
{
    // The count is taken before files is moved into the result, since a moved-from list no longer
    // tells its length. With 3 files, a count of 10 stays 10, while a count of 2 or none gives 3.
    const qint64 listed = files.size();
    return FilesFound { std::move(files), std::max(count.value_or(listed), listed), std::move(leftOut) };
}

QString RichResult::kindName() const
{
    // Takes the name from the held card's own caseName, so a new card type must declare one or
    // this does not compile. decay_t strips the const reference, through which the static member
    // could not be named.
    return std::visit(
        [](const auto &card) { return QString::fromLatin1(std::decay_t<decltype(card)>::caseName); }, m_case);
}

namespace {

struct PinForm : json::FieldsForm<PinForm, MapPicture::Pin> {
    static auto fields()
    {
        return std::tuple { json::field("x", &MapPicture::Pin::x), json::field("y", &MapPicture::Pin::y) };
    }
};

struct MapPictureForm : json::FieldsForm<MapPictureForm, MapPicture> {
    static auto fields()
    {
        return std::tuple {
            json::field("light", &MapPicture::light), json::field("dark", &MapPicture::dark),
            json::field("width", &MapPicture::width), json::field("height", &MapPicture::height),
            json::field("pins", &MapPicture::pins),
        };
    }
};

struct PlacesFoundForm : json::FieldsForm<PlacesFoundForm, PlacesFound> {
    static auto fields()
    {
        return std::tuple {
            json::field("query", &PlacesFound::query),
            json::field("area", &PlacesFound::area),
            json::field("places", &PlacesFound::places),
            json::field("map", &PlacesFound::map),
        };
    }
};

// "modified" goes through Since2001, so it is a number here, unlike the text time of the network
// ledger. It is optional, as is "bytes".
struct FileForm : json::FieldsForm<FileForm, FilesFound::File> {
    using File = FilesFound::File;
    static auto fields()
    {
        return std::tuple {
            json::field("path", &File::path),
            json::field("bytes", &File::bytes),
            json::field<json::Since2001>("modified", &File::modified),
            json::field("isFolder", &File::isFolder),
        };
    }
};

struct FilesFoundForm : json::FieldsForm<FilesFoundForm, FilesFound> {
    static auto fields()
    {
        return std::tuple {
            json::field("files", &FilesFound::files),
            json::field("total", &FilesFound::total),
            json::field("leftOut", &FilesFound::leftOut),
        };
    }
};

// The sample type is declared in a Health header, but its JSON form is defined here;
// MacReadingForm relies on it for each entry of "history".
struct VitalsSampleForm : json::FieldsForm<VitalsSampleForm, VitalsSample> {
    static auto fields()
    {
        return std::tuple {
            json::field<json::Since2001>("at", &VitalsSample::at),
            json::field("cpu", &VitalsSample::cpu),
            json::field("memory", &VitalsSample::memory),
            json::field("performance", &VitalsSample::performance),
            json::field("pressure", &VitalsSample::pressure),
            json::field("thermal", &VitalsSample::thermal),
        };
    }
};

struct MacReadingForm : json::FieldsForm<MacReadingForm, MacReading> {
    static auto fields()
    {
        return std::tuple {
            json::field("now", &MacReading::now),
            json::field("history", &MacReading::history),
        };
    }
};

} // namespace
} // namespace orvane

// The forms live in an unnamed namespace, which can be named through orvane but only within this
// source file, so these definitions have to stay beside them.
ORVANE_DEFINE_CODER(orvane::MapPicture::Pin, orvane::PinForm)
ORVANE_DEFINE_CODER(orvane::MapPicture, orvane::MapPictureForm)
ORVANE_DEFINE_CODER(orvane::PlacesFound, orvane::PlacesFoundForm)
ORVANE_DEFINE_CODER(orvane::FilesFound::File, orvane::FileForm)
ORVANE_DEFINE_CODER(orvane::FilesFound, orvane::FilesFoundForm)
ORVANE_DEFINE_CODER(orvane::VitalsSample, orvane::VitalsSampleForm)
ORVANE_DEFINE_CODER(orvane::MacReading, orvane::MacReadingForm)

// Each card's payload sits under "_0".
namespace orvane::json {
// Specialises Coder for one card as a record with a single field. The member's name differs from
// card to card, but the key stays "_0", so renaming a member does not alter the JSON. A places
// card comes out as {"places": {"_0": {...}}}.
#define ORVANE_CARD_CODER(Case, member)                                                                      \
    template <> struct Coder<RichResult::Case> : RecordCoder<RichResult::Case> {                             \
        static auto fields() { return std::tuple { field("_0", &RichResult::Case::member) }; }               \
    };
// Each alternative of RichResult::Case has a line here, and a new card needs one too. Unlike in
// the variant, the order has no effect. The lines must come before RichResultForm, because a
// specialisation has to be declared before its first use.
ORVANE_CARD_CODER(Places, found)
ORVANE_CARD_CODER(Fact, fact)
ORVANE_CARD_CODER(Files, found)
ORVANE_CARD_CODER(Storage, overview)
ORVANE_CARD_CODER(Mac, reading)
ORVANE_CARD_CODER(Weather, report)
ORVANE_CARD_CODER(Agenda, agenda)
ORVANE_CARD_CODER(Routine, summary)
ORVANE_CARD_CODER(Mail, card)
ORVANE_CARD_CODER(Images, made)
ORVANE_CARD_CODER(Settings, changed)
ORVANE_CARD_CODER(Photos, found)
ORVANE_CARD_CODER(Balance, balanced)
#undef ORVANE_CARD_CODER
} // namespace orvane::json

namespace orvane {
namespace {

// Codes the variant inside RichResult instead of a list of fields, because the JSON key depends on
// which card is held.
struct RichResultForm {
    using Cases = json::OneCaseUnion<RichResult::Case>;
    static QJsonValue encode(const RichResult &card, json::Context &c)
    {
        return Cases::encode(card.value(), c);
    }
    static bool decode(const QJsonValue &j, RichResult &out, json::Context &c)
    {
        // Starts as an empty places card, the variant's first alternative, and is handed to out
        // only once decoding has succeeded.
        RichResult::Case value;
        if (!Cases::decode(j, value, c))
            return false;
        out = RichResult(std::move(value));
        return true;
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::RichResult, orvane::RichResultForm)
