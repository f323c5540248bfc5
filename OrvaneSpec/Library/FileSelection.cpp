/*
 * Gives a file selection and its nested parts their JSON form. Most parts are plain lists of keys
 * and members. The pick is a union written as one key, the case name, so it has its own decoder
 * that filters the keys before the union coder sees them. The numbered cases share one template,
 * and their coders are set up before the pick's form uses them.
 */
#include "OrvaneSpec/Library/FileSelection.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

using Pick = FileSelection::Pick;

} // namespace orvane

namespace orvane {

// A numbered pick holds its number as its one unlabelled value, under "_0".
template <typename Case> struct NumberedPickForm : json::FieldsForm<NumberedPickForm<Case>, Case> {
    static auto fields() { return std::tuple { json::field("_0", &Case::n) }; }
};

} // namespace orvane

// These specializations have to come before PickForm, because C++ requires one to be declared
// before the first use that would instantiate the general template. The case "all" is not among
// them, as it holds no number.
template <>
struct orvane::json::Coder<orvane::Pick::Newest> : orvane::NumberedPickForm<orvane::Pick::Newest> {
};
template <>
struct orvane::json::Coder<orvane::Pick::Oldest> : orvane::NumberedPickForm<orvane::Pick::Oldest> {
};
template <>
struct orvane::json::Coder<orvane::Pick::Largest> : orvane::NumberedPickForm<orvane::Pick::Largest> {
};
template <>
struct orvane::json::Coder<orvane::Pick::Smallest> : orvane::NumberedPickForm<orvane::Pick::Smallest> {
};
template <>
struct orvane::json::Coder<orvane::Pick::AllButNewest>
    : orvane::NumberedPickForm<orvane::Pick::AllButNewest> {
};
template <>
struct orvane::json::Coder<orvane::Pick::AllButOldest>
    : orvane::NumberedPickForm<orvane::Pick::AllButOldest> {
};

namespace orvane {
namespace {

struct DateLimitForm : json::FieldsForm<DateLimitForm, FileSelection::DateLimit> {
    static auto fields()
    {
        using D = FileSelection::DateLimit;
        // Both limits use the same date form, so the inclusive start and the exclusive end stay
        // comparable after a round trip.
        return std::tuple {
            json::field<json::Since2001>("since", &D::since),
            json::field<json::Since2001>("before", &D::before),
            json::field("field", &D::field),
            json::field("phrase", &D::phrase),
        };
    }
};

// Counts only the keys that are case names: unknown keys are passed over, but two case names, or
// none, are refused.
struct PickForm {
    using Cases = json::UnionCoder<Pick::Case>;

    static QJsonValue encode(const Pick &pick, json::Context &c) { return Cases::encode(pick.value, c); }

    // Picks out the case names first, then lets the union coder read what is left. {"newest":
    // {"_0": 3}, "x": 1} leaves one key and is read as the newest 3; with "oldest" in place of "x"
    // two keys are left, and it is refused.
    static bool decode(const QJsonValue &j, Pick &out, json::Context &c)
    {
        // Without this test toObject() would turn a number or string into an empty object, and the
        // error would speak of the key count instead of the wrong type.
        if (!j.isObject())
            return json::typeMismatch(c, "an object", j);
        const QJsonObject object = j.toObject();
        QJsonObject named;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isCaseName(it.key()))
                named.insert(it.key(), it.value());
        }
        if (named.size() != 1)
            return c.fail(QStringLiteral("Invalid number of keys found, expected one."));
        // Receives the filtered object, not the original, so the union coder meets exactly one
        // key.
        return Cases::decode(named, out.value, c);
    }

private:
    static bool isCaseName(const QString &key)
    {
        // Compares the key with the caseName of each listed type. The tuple serves only to carry
        // the types; its values are not read. The list must match Pick::Case: a case missing here
        // would be dropped from the count and its JSON refused.
        return std::apply(
            [&](auto... cases) { return ((key == QLatin1String(decltype(cases)::caseName)) || ...); },
            std::tuple<Pick::All, Pick::Newest, Pick::Oldest, Pick::Largest, Pick::Smallest,
                       Pick::AllButNewest, Pick::AllButOldest> {});
    }
};

struct LeaveForm : json::FieldsForm<LeaveForm, FileSelection::Leave> {
    static auto fields()
    {
        using L = FileSelection::Leave;
        return std::tuple {
            json::field("kinds", &L::kinds),
            json::field("extensions", &L::extensions),
            json::field("names", &L::names),
            json::field("paths", &L::paths).orDefault({}),
        };
    }
};

struct FileSelectionForm : json::FieldsForm<FileSelectionForm, FileSelection> {
    static auto fields()
    {
        using S = FileSelection;
        return std::tuple {
            json::field("places", &S::places),
            json::field("deep", &S::deep),
            json::field("kinds", &S::kinds),
            json::field("extensions", &S::extensions),
            json::field("names", &S::names),
            json::field("exactNames", &S::exactNames),
            json::field("mentions", &S::mentions),
            json::field("date", &S::date),
            json::field("copiesOf", &S::copiesOf),
            json::field("leave", &S::leave),
            json::field("pick", &S::pick),
            json::field("among", &S::among),
            json::field("withFolders", &S::withFolders),
        };
    }
};

} // namespace
} // namespace orvane

// The fields "date", "leave" and "pick" of a selection hold the three nested types, so a change to
// one of these forms also changes the JSON of the whole selection.
ORVANE_DEFINE_CODER(orvane::FileSelection::DateLimit, orvane::DateLimitForm)
ORVANE_DEFINE_CODER(orvane::FileSelection::Pick, orvane::PickForm)
ORVANE_DEFINE_CODER(orvane::FileSelection::Leave, orvane::LeaveForm)
ORVANE_DEFINE_CODER(orvane::FileSelection, orvane::FileSelectionForm)
