/*
 * Turns the matches of a photo search into text lines that a follow-up request can carry, and
 * reads such lines back out of a request. Writing only puts a prefix before each text, while
 * reading trims blanks and drops empty or repeated ids, so what is read can differ from what was
 * written. The two field lists at the end give the search result and its photos their JSON form.
 */
#include "OrvaneSpec/PersonalData/PhotosFound.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/RequestWords.h"

namespace orvane {

QStringList PhotosFound::references() const
{
    QStringList ids;
    for (const Photo &photo : matches)
        ids.append(photo.id);
    return PhotoReferences::lines(ids, name);
}

QStringList PhotoReferences::lines(const QStringList &ids, const QString &name)
{
    // The name line comes first even when there are no ids, so the list is never empty: ids "a"
    // and "b" under "Lisbon" give three lines, no ids give one.
    QStringList written { named() + name };
    for (const QString &id : ids)
        written.append(photo() + id);
    return written;
}

bool PhotoReferences::isReference(const QString &line)
{
    // The prefixes cannot be confused: after "photo" one goes on with ":" and the other with "s".
    return line.startsWith(photo()) || line.startsWith(named());
}

PhotoReferences::Read PhotoReferences::read(const QString &request)
{
    Read found;
    for (const QString &under : RequestWords::linesUnder(request)) {
        // The lines under come unquoted but with their blanks; a reference is read from the trimmed line.
        const QString line = RequestWords::trimmedOfBlanks(under);
        if (line.startsWith(photo())) {
            const QString id = RequestWords::trimmedOfBlanks(line.mid(photo().size()));
            // Lines "photo:a", "photo: a" and "photo:" together give the single id "a".
            if (!id.isEmpty() && !found.ids.contains(id))
                found.ids.append(id);
        } else if (line.startsWith(named())) {
            // A later name line replaces an earlier one. A bare prefix gives a name that is
            // present but empty, unlike no name line at all.
            found.name = RequestWords::trimmedOfBlanks(line.mid(named().size()));
        }
    }
    return found;
}

} // namespace orvane

namespace orvane::json {

struct PhotosFoundPhotoForm : FieldsForm<PhotosFoundPhotoForm, orvane::PhotosFound::Photo> {
    static auto fields()
    {
        using P = orvane::PhotosFound::Photo;
        return std::tuple {
            field("id", &P::id),
            field<Since2001>("created", &P::created),
            field("thumbnail", &P::thumbnail),
            field("aspect", &P::aspect),
            field("isVideo", &P::isVideo),
            field("duration", &P::duration),
            field("filename", &P::filename),
        };
    }
};

} // namespace orvane::json

namespace orvane {

namespace {

struct PhotosFoundForm : json::FieldsForm<PhotosFoundForm, PhotosFound> {
    static auto fields()
    {
        using F = PhotosFound;
        return std::tuple {
            json::field("words", &F::words),       json::field("title", &F::title),
            json::field("detail", &F::detail),     json::field("days", &F::days),
            json::field("matches", &F::matches),   json::field("others", &F::others),
            json::field("searched", &F::searched), json::field("name", &F::name),
            json::field("note", &F::note),         json::field("album", &F::album),
            json::field("exported", &F::exported),
        };
    }
};

} // namespace

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::PhotosFound, orvane::PhotosFoundForm)
ORVANE_DEFINE_CODER(orvane::PhotosFound::Photo, orvane::json::PhotosFoundPhotoForm)
