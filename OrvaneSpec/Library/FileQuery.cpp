/*
 * Gives the library's search records their JSON form. A form lists keys beside pointers to
 * members, and the macros at the end tie it to its record as that type's coder. The records nest:
 * a search result holds a parsed search, which holds the query.
 */
#include "OrvaneSpec/Library/FileQuery.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/LibraryForms.h"

namespace orvane {
namespace {

struct FileQueryForm : json::FieldsForm<FileQueryForm, FileQuery> {
    static auto fields()
    {
        // The keys are separate strings, so renaming a member leaves the JSON alone, while
        // changing a string changes the format. The two dates name one explicit form and the two
        // sizes another; keep each pair alike, so that both ends of a range are written the same
        // way.
        return std::tuple {
            json::field("kinds", &FileQuery::kinds),
            json::field("extensions", &FileQuery::extensions),
            json::field("terms", &FileQuery::terms),
            json::field("screenshotsOnly", &FileQuery::screenshotsOnly),
            json::field<json::Since2001>("after", &FileQuery::after),
            json::field<json::Since2001>("before", &FileQuery::before),
            json::field("dateField", &FileQuery::dateField),
            json::field<json::Unsigned>("minSize", &FileQuery::minSize),
            json::field<json::Unsigned>("maxSize", &FileQuery::maxSize),
            json::field("folder", &FileQuery::folder),
            json::field("source", &FileQuery::source),
            json::field("camera", &FileQuery::camera),
            json::field("sort", &FileQuery::sort),
            json::field("limit", &FileQuery::limit),
        };
    }
};

struct ParsedSearchForm : json::FieldsForm<ParsedSearchForm, ParsedSearch> {
    static auto fields()
    {
        return std::tuple {
            json::field("query", &ParsedSearch::query),
            json::field("chips", &ParsedSearch::chips),
            json::field("source", &ParsedSearch::source),
            json::field("milliseconds", &ParsedSearch::milliseconds),
        };
    }
};

struct SearchResultForm : json::FieldsForm<SearchResultForm, SearchResult> {
    static auto fields()
    {
        return std::tuple {
            json::field("parsed", &SearchResult::parsed),
            json::field("items", &SearchResult::items),
            json::field("total", &SearchResult::total),
            json::field("note", &SearchResult::note),
        };
    }
};

} // namespace
} // namespace orvane

// Placed at global scope with full names. The forms sit in an unnamed namespace, so these names
// can be reached only from this source file.
ORVANE_DEFINE_CODER(orvane::FileQuery, orvane::FileQueryForm)
ORVANE_DEFINE_CODER(orvane::ParsedSearch, orvane::ParsedSearchForm)
ORVANE_DEFINE_CODER(orvane::SearchResult, orvane::SearchResultForm)
