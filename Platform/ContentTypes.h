// Stands in for macOS's catalogue of content types (UniformTypeIdentifiers). The records keep
// the identifiers macOS uses ("public.jpeg", "com.adobe.pdf"); on Linux the type of a file comes
// from shared-mime-info, matched by the file's name alone and never by reading it, and one table turns
// MIME types into those identifiers and says which types conform to which ("public.image",
// "public.movie", "public.archive", ...). It also adds what shared-mime-info does not say but the
// kind rules need: source files and shell scripts are source code, log files are logs, Java archives
// have their own types, and desktop entries and AppImages are application bundles.
//
// Three sorts of type come out of it:
//   - declared types of the table, with macOS's identifiers;
//   - types shared-mime-info knows that the table does not name, as "org.freedesktop.mime.<media>.<sub>",
//     conforming to what their MIME ancestors conform to;
//   - dynamic types, made up for a file-name extension nobody declares, as "dyn.ext.<extension>".
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane::platform {

namespace detail {
struct ContentTypeInfo;
}

class ContentType {
public:
    // A type the catalogue knows by this identifier; none for any other text.
    static std::optional<ContentType> withIdentifier(const QString &identifier);

    // The type a file-name extension names (without its dot, any letter case), among the types of data;
    // a dynamic type when nothing declares the extension; none for an empty extension.
    static std::optional<ContentType> forExtension(const QString &extension);

    // The type of an item by its name alone: "public.folder" for a folder, and for a file the type its
    // name names, else a dynamic type for its extension, else "public.data". Answers are kept for the
    // life of the process, by the part of the name that decides them.
    static ContentType forFileName(const QString &name, bool isFolder = false);
    // The same answer for a file, asked of shared-mime-info every time: what the kept answers must equal.
    static ContentType lookedUpFileName(const QString &name);
    // The part of a file's name that decides its type, by which its answer is kept: names with the same
    // part have the same type.
    static QString decidingPart(const QString &name);

    // The same by the item's path, where the folder decides: a desktop entry (a ".desktop" file) is an
    // application only inside a folder named "applications"; elsewhere it is a desktop-entry text file.
    static ContentType forPath(const QString &path, bool isFolder = false);
    // The identifier of forPath's type, as a text of the calling thread's own: threads that ask for the
    // same few types item after item (a walk's) then share no counts of a text or of a type.
    static QString identifierForPath(const QString &path, bool isFolder = false);

    // Builds the catalogue and the name rules of shared-mime-info on a worker thread, so that a caller on
    // the main thread does not pay for them at its first look-up. Optional: without it the first look-up
    // builds them.
    static void prepare();

    // How many MIME types' suffix lists the catalogue has read in this process (each from the type's own
    // description file): one for each MIME type of a type whose `extensions()` were asked, the first time.
    static int suffixListsRead();

    QString identifier() const;

    // False for a dynamic type, made up for an extension that no type declares.
    bool isDeclared() const;
    bool isDynamic() const { return !isDeclared(); }

    // Every type conforms to itself and to each of its supertypes.
    bool conformsTo(const QString &identifier) const;
    bool conformsTo(const ContentType &other) const { return conformsTo(other.identifier()); }

    // Every type this one conforms to, itself left out, in no particular order.
    QStringList supertypes() const;

    // The file-name extensions of the type, lower case, the preferred one first; empty for types
    // without any (folders, abstract types). Read from shared-mime-info at the type's first ask.
    QStringList extensions() const;

    // The description shown for the type ("JPEG image", "PDF document"), in English as the interface
    // is written; none for a dynamic type.
    std::optional<QString> localizedDescription() const;

    // The MIME type it was made from; empty for types that have none.
    QString mimeType() const;

    bool operator==(const ContentType &other) const { return identifier() == other.identifier(); }

private:
    explicit ContentType(std::shared_ptr<const detail::ContentTypeInfo> info)
        : m_info(std::move(info))
    {
    }

    std::shared_ptr<const detail::ContentTypeInfo> m_info;
};

} // namespace orvane::platform
