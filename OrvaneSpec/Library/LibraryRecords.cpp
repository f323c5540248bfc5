/*
 * Defines the JSON forms of the records that are stored: each form pairs a key with the member it
 * stands for, and the macros at the end bind the form to its record. Byte figures pass through
 * Unsigned, so a negative one fails in both directions, while the counts use the plain coder.
 * DuplicateLook has no form here because it stays in memory.
 */
#include "OrvaneSpec/Library/LibraryRecords.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/LibraryForms.h"

namespace orvane {

namespace {

struct CategorySummaryForm : json::FieldsForm<CategorySummaryForm, CategorySummary> {
    static auto fields()
    {
        // The keys are literals of their own: renaming a member leaves the stored form alone, but
        // a changed key no longer matches JSON already written.
        return std::tuple {
            json::field("kind", &CategorySummary::kind),
            json::field("count", &CategorySummary::count),
            json::field<json::Unsigned>("bytes", &CategorySummary::bytes),
            json::field("samples", &CategorySummary::samples),
        };
    }
};

struct LibrarySummaryForm : json::FieldsForm<LibrarySummaryForm, LibrarySummary> {
    static auto fields()
    {
        return std::tuple {
            json::field("totalFiles", &LibrarySummary::totalFiles),
            json::field<json::Unsigned>("totalBytes", &LibrarySummary::totalBytes),
            json::field("categories", &LibrarySummary::categories),
            json::field<json::Since2001>("readAt", &LibrarySummary::readAt),
            json::field("isPartial", &LibrarySummary::isPartial),
            json::field("note", &LibrarySummary::note),
        };
    }
};

struct CleanUpCardForm : json::FieldsForm<CleanUpCardForm, CleanUpCard> {
    static auto fields()
    {
        // A card stored without its last two keys reads as complete and without a note, so
        // isComparing() is false for it even when its count is 0.
        return std::tuple {
            json::field("list", &CleanUpCard::list),
            json::field("count", &CleanUpCard::count),
            json::field<json::Unsigned>("bytes", &CleanUpCard::bytes),
            json::field("samples", &CleanUpCard::samples),
            json::field("detail", &CleanUpCard::detail),
            json::field("isPartial", &CleanUpCard::isPartial).orDefault(false),
            json::field("figureNote", &CleanUpCard::figureNote),
        };
    }
};

struct SourceGroupForm : json::FieldsForm<SourceGroupForm, SourceGroup> {
    static auto fields()
    {
        return std::tuple {
            json::field("key", &SourceGroup::key),
            json::field("name", &SourceGroup::name),
            json::field("count", &SourceGroup::count),
            json::field<json::Unsigned>("bytes", &SourceGroup::bytes),
            json::field("samples", &SourceGroup::samples),
        };
    }
};

struct DuplicateGroupForm : json::FieldsForm<DuplicateGroupForm, DuplicateGroup> {
    static auto fields()
    {
        // Only the size of one copy is stored; extraBytes() works out the rest from it and the
        // number of items.
        return std::tuple {
            json::field("fingerprint", &DuplicateGroup::fingerprint),
            json::field<json::Unsigned>("size", &DuplicateGroup::size),
            json::field("items", &DuplicateGroup::items),
        };
    }
};

} // namespace
} // namespace orvane

// These lines stand outside the namespace, hence the full names; the forms in the unnamed
// namespace can be reached this way only within this file.
ORVANE_DEFINE_CODER(orvane::CategorySummary, orvane::CategorySummaryForm)
ORVANE_DEFINE_CODER(orvane::LibrarySummary, orvane::LibrarySummaryForm)
ORVANE_DEFINE_CODER(orvane::CleanUpCard, orvane::CleanUpCardForm)
ORVANE_DEFINE_CODER(orvane::SourceGroup, orvane::SourceGroupForm)
ORVANE_DEFINE_CODER(orvane::DuplicateGroup, orvane::DuplicateGroupForm)
