#include "OrvaneSpec/Library/SelectedFile.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/LibraryForms.h"

namespace orvane {

std::optional<QDateTime> SelectedFile::lastTouched() const
{
    std::optional<QDateTime> latest;
    for (const std::optional<QDateTime> &date : { changed, added, opened }) {
        if (date && (!latest || *date > *latest))
            latest = date;
    }
    return latest;
}

FilesSelected FilesSelected::make(QList<SelectedFile> files, std::optional<int> matched, bool isComplete,
                                  int unread)
{
    const int count = matched.value_or(int(files.size()));
    return FilesSelected { std::move(files), count, isComplete, unread };
}

namespace {

struct SelectedFileForm : json::FieldsForm<SelectedFileForm, SelectedFile> {
    static auto fields()
    {
        return std::tuple {
            json::field("path", &SelectedFile::path),
            json::field("name", &SelectedFile::name),
            json::field("isFolder", &SelectedFile::isFolder),
            json::field<json::Unsigned>("bytes", &SelectedFile::bytes),
            json::field<json::Since2001>("changed", &SelectedFile::changed),
            json::field<json::Since2001>("added", &SelectedFile::added),
            json::field<json::Since2001>("opened", &SelectedFile::opened),
            json::field("kind", &SelectedFile::kind),
            json::field("contents", &SelectedFile::contents),
            json::field("excerpt", &SelectedFile::excerpt),
        };
    }
};

struct FilesSelectedForm : json::FieldsForm<FilesSelectedForm, FilesSelected> {
    static auto fields()
    {
        return std::tuple {
            json::field("files", &FilesSelected::files),
            json::field("matched", &FilesSelected::matched),
            json::field("isComplete", &FilesSelected::isComplete),
            json::field("unread", &FilesSelected::unread),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::SelectedFile, orvane::SelectedFileForm)
ORVANE_DEFINE_CODER(orvane::FilesSelected, orvane::FilesSelectedForm)
