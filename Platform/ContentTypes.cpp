#include "Platform/ContentTypes.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneCore/WorkerPools.h"
#include "Platform/FileNames.h"

#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace orvane::platform {

namespace detail {

struct ContentTypeInfo {
    QString identifier;
    bool declared = true;
    QString mime; // the MIME type it stands for; the first of several for a declared type
    QStringList mimeTypes; // every MIME type it stands for, in the table's order
    QSet<QString> supertypes; // every type it conforms to, itself left out
    QStringList ownExtensions; // the table's, before those of its MIME types
    QString fixedDescription; // for types that no MIME type describes

    // The whole list of extensions, made at the first ask: a MIME type's suffixes are read from its own
    // description file, one file a type, and nothing a start shows asks for them.
    mutable std::once_flag extensionsMade;
    mutable QStringList extensions;
};

} // namespace detail

namespace {

// A MIME type's description or a glob list; shared-mime-info's largest are some hundred kilobytes.
constexpr qint64 mimeFileLimit = 16 << 20;

using Info = detail::ContentTypeInfo;
using InfoPointer = std::shared_ptr<const Info>;

// MIME types whose suffixes the catalogue asked shared-mime-info for, in this process.
std::atomic<int> suffixListReads { 0 };

const QString mimePrefix = QStringLiteral("org.freedesktop.mime.");
const QString dynamicPrefix = QStringLiteral("dyn.ext.");

// One declared type. Lists are separated by spaces. A type's extensions are claimed before
// shared-mime-info is asked, for names whose MIME type says something else or nothing.
struct Declaration {
    const char *identifier;
    const char *parents;
    const char *mimeTypes = "";
    const char *extensions = "";
    const char *description = ""; // when no MIME type describes it
};

// macOS's type tree, as far as the records and the kind rules look into it. Application
// bundles are files on Linux (desktop entries, AppImages), so they are bundles but not packages
// here: nothing may try to walk into one or add up its contents. A desktop entry is an application
// by its ".desktop" ending only (ContentType::forPath narrows that to an applications folder); the
// other names shared-mime-info gives desktop entries ("index.theme", ".kdelnk") stay the text files
// they are.
const Declaration declarations[] = {
    { "public.item", "", "", "", "item" },
    { "public.content", "", "", "", "content" },
    { "public.data", "public.item", "application/octet-stream", "", "data" },
    { "public.directory", "public.item", "", "", "directory" },
    { "public.folder", "public.directory", "inode/directory", "", "Folder" },
    { "public.volume", "public.folder", "", "", "Volume" },
    { "com.apple.package", "public.directory", "", "", "package" },
    { "com.apple.bundle", "public.directory", "", "bundle", "bundle" },
    { "public.executable", "public.item", "", "", "executable" },
    { "public.unix-executable", "public.data public.executable",
      "application/x-executable application/x-sharedlib" },
    { "com.microsoft.windows-executable", "public.data public.executable",
      "application/x-ms-dos-executable" },
    { "com.apple.application", "public.executable", "", "", "application" },
    { "com.apple.application-bundle", "com.apple.application com.apple.bundle",
      "application/vnd.appimage application/x-iso9660-appimage", "app desktop", "Application" },
    { "com.apple.framework", "com.apple.bundle", "", "framework", "framework" },
    { "com.apple.plugin", "com.apple.bundle", "", "plugin", "plug-in" },

    { "public.text", "public.data public.content" },
    { "public.plain-text", "public.text", "text/plain" },
    { "public.utf8-plain-text", "public.plain-text", "", "", "Unicode (UTF-8) text" },
    { "public.source-code", "public.plain-text", "", "", "source code" },
    { "public.script", "public.source-code", "", "", "script" },
    { "public.shell-script", "public.script", "application/x-shellscript application/x-csh", "sh zsh bash" },
    { "public.python-script", "public.script", "text/x-python text/x-python3" },
    { "public.ruby-script", "public.script", "application/x-ruby" },
    { "public.perl-script", "public.script", "application/x-perl" },
    { "public.php-script", "public.script", "application/x-php" },
    { "com.netscape.javascript-source", "public.source-code public.executable", "application/javascript" },
    { "public.c-source", "public.source-code", "text/x-csrc" },
    { "public.c-header", "public.source-code", "text/x-chdr" },
    { "public.c-plus-plus-source", "public.source-code", "text/x-c++src" },
    { "public.c-plus-plus-header", "public.source-code", "text/x-c++hdr" },
    { "public.objective-c-source", "public.source-code", "text/x-objcsrc" },
    { "com.sun.java-source", "public.source-code", "text/x-java" },
    { "public.swift-source", "public.source-code", "", "swift", "Swift source code" },
    { "public.assembly-source", "public.source-code", "", "s asm", "assembly source code" },
    { "public.html", "public.text", "text/html" },
    { "public.xml", "public.text", "application/xml" },
    { "public.json", "public.text", "application/json" },
    { "public.yaml", "public.text", "application/x-yaml" },
    { "public.rtf", "public.text", "application/rtf" },
    { "com.apple.rtfd", "com.apple.package public.composite-content", "", "rtfd", "RTF with attachments" },
    { "net.daringfireball.markdown", "public.plain-text", "text/markdown" },
    { "public.delimited-values-text", "public.text", "", "", "delimited values text" },
    { "public.comma-separated-values-text", "public.delimited-values-text", "text/csv" },
    { "public.tab-separated-values-text", "public.delimited-values-text", "text/tab-separated-values" },
    { "public.log", "public.plain-text", "", "", "log file" },
    { "com.apple.log", "public.log", "text/x-log", "log" },
    { "com.apple.crashreport", "public.log", "", "crash", "crash report" },
    { "com.apple.ips", "public.log", "", "ips", "crash report" },
    { "com.apple.xcode.configsettings", "public.plain-text", "", "xcconfig", "build configuration file" },
    { "public.vcard", "public.text", "text/vcard" },

    { "public.image", "public.data public.content" },
    { "public.jpeg", "public.image", "image/jpeg" },
    { "public.png", "public.image", "image/png" },
    { "com.compuserve.gif", "public.image", "image/gif" },
    { "public.tiff", "public.image", "image/tiff" },
    { "public.heic", "public.image", "image/heif" },
    { "org.webmproject.webp", "public.image", "image/webp" },
    { "public.avif", "public.image", "image/avif" },
    { "com.microsoft.bmp", "public.image", "image/bmp" },
    { "com.microsoft.ico", "public.image", "image/vnd.microsoft.icon" },
    { "public.svg-image", "public.image", "image/svg+xml" },
    { "com.adobe.photoshop-image", "public.image", "image/vnd.adobe.photoshop" },
    { "public.camera-raw-image", "public.image", "image/x-dcraw" },
    { "com.adobe.raw-image", "public.camera-raw-image", "image/x-adobe-dng" },

    { "public.audiovisual-content", "public.data public.content" },
    { "public.movie", "public.audiovisual-content" },
    { "public.video", "public.movie" },
    { "public.mpeg-4", "public.movie", "video/mp4" },
    { "com.apple.quicktime-movie", "public.movie", "video/quicktime" },
    { "public.avi", "public.movie", "video/x-msvideo" },
    { "org.matroska.mkv", "public.movie", "video/x-matroska" },
    { "org.webmproject.webm", "public.movie", "video/webm" },
    { "public.mpeg", "public.movie", "video/mpeg" },
    { "public.3gpp", "public.movie", "video/3gpp" },
    { "public.mpeg-2-transport-stream", "public.movie", "video/mp2t" },
    { "com.microsoft.windows-media-wmv", "public.movie", "video/x-ms-wmv" },
    { "com.adobe.flash.video", "public.movie", "video/x-flv" },
    { "public.audio", "public.audiovisual-content" },
    { "public.playlist", "public.data public.content", "audio/x-scpls application/xspf+xml", "", "playlist" },
    { "public.m3u-playlist", "public.playlist public.text",
      "audio/x-mpegurl application/vnd.apple.mpegurl audio/mpegurl", "", "M3U playlist" },
    { "public.mp3", "public.audio", "audio/mpeg" },
    { "com.apple.m4a-audio", "public.audio", "audio/mp4" },
    { "com.microsoft.waveform-audio", "public.audio", "audio/x-wav" },
    { "public.aiff-audio", "public.audio", "audio/x-aiff" },
    { "org.xiph.flac", "public.audio", "audio/flac" },
    { "public.aac-audio", "public.audio", "audio/aac" },
    { "public.midi-audio", "public.audio", "audio/midi" },
    { "com.microsoft.windows-media-wma", "public.audio", "audio/x-ms-wma" },

    { "public.composite-content", "public.content" },
    { "public.spreadsheet", "public.content" },
    { "public.presentation", "public.composite-content" },
    { "com.adobe.pdf", "public.data public.composite-content", "application/pdf" },
    { "com.microsoft.word.doc", "public.data public.composite-content", "application/msword" },
    { "org.openxmlformats.wordprocessingml.document", "public.data public.composite-content",
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
    { "com.microsoft.excel.xls", "public.data public.spreadsheet", "application/vnd.ms-excel" },
    { "org.openxmlformats.spreadsheetml.sheet", "public.data public.spreadsheet",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" },
    { "com.microsoft.powerpoint.ppt", "public.data public.presentation", "application/vnd.ms-powerpoint" },
    { "org.openxmlformats.presentationml.presentation", "public.data public.presentation",
      "application/vnd.openxmlformats-officedocument.presentationml.presentation" },
    { "org.oasis-open.opendocument.text", "public.data public.composite-content",
      "application/vnd.oasis.opendocument.text" },
    { "org.oasis-open.opendocument.spreadsheet", "public.data public.spreadsheet",
      "application/vnd.oasis.opendocument.spreadsheet" },
    { "org.oasis-open.opendocument.presentation", "public.data public.presentation",
      "application/vnd.oasis.opendocument.presentation" },
    { "com.apple.iwork.pages.sffpages", "public.data public.composite-content",
      "application/vnd.apple.pages" },
    { "com.apple.iwork.numbers.sffnumbers", "public.data public.spreadsheet",
      "application/vnd.apple.numbers" },
    { "com.apple.iwork.keynote.sffkey", "public.data public.presentation", "application/vnd.apple.keynote" },
    { "org.idpf.epub-container", "public.data public.composite-content", "application/epub+zip" },

    { "public.archive", "public.data", "", "", "archive" },
    { "public.zip-archive", "public.archive", "application/zip" },
    { "public.tar-archive", "public.archive", "application/x-tar" },
    { "org.gnu.gnu-zip-archive", "public.archive", "application/gzip" },
    { "org.gnu.gnu-zip-tar-archive", "public.archive", "application/x-compressed-tar" },
    { "public.bzip2-archive", "public.archive", "application/x-bzip" },
    { "org.tukaani.xz-archive", "public.archive", "application/x-xz" },
    { "org.7-zip.7-zip-archive", "public.archive", "application/x-7z-compressed" },
    { "com.rarlab.rar-archive", "public.archive", "application/vnd.rar" },
    { "com.apple.xar-archive", "public.archive", "application/x-xar", "xar" },
    { "com.apple.installer-package-archive", "public.archive", "", "pkg mpkg", "installer package" },
    { "com.sun.java-archive", "public.zip-archive", "application/x-java-archive" },
    { "com.sun.web-application-archive", "com.sun.java-archive", "", "war", "web application archive" },
    { "com.sun.enterprise-archive", "com.sun.java-archive", "", "ear", "enterprise application archive" },
    { "public.disk-image", "public.archive", "application/x-raw-disk-image" },
    { "com.apple.disk-image-udif", "public.disk-image", "application/x-apple-diskimage" },
    { "public.iso-image", "public.disk-image", "application/x-cd-image" },
};

// Source files that shared-mime-info describes only as text. (Descendants of C source, and text
// types that are also executable, count as source without being listed.)
const char *const sourceMimeTypes[] = {
    "text/x-go",          "text/rust",       "text/x-kotlin", "text/x-scala",    "text/x-haskell",
    "text/x-matlab",      "text/x-makefile", "text/x-cmake",  "text/tcl",        "text/x-pascal",
    "text/x-fortran",     "text/x-erlang",   "text/x-elixir", "text/x-dart",     "text/x-ocaml",
    "text/x-common-lisp", "text/x-scheme",   "text/x-sql",    "application/sql", "text/x-groovy",
    "text/x-vala",        "text/x-nim",      "text/x-zig",    "text/x-meson",
};

// Scripts that shared-mime-info, or a package beside it, describes without any type that runs: they
// are scripts, and so is every type that is a sub-class of one. (libfm names "*.vbs"
// application/x-vbscript, where shared-mime-info says text/vbscript.)
const char *const scriptMimeTypes[] = { "text/vbscript", "application/x-vbscript" };

QStringList words(const char *list)
{
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}

// The untranslated comment of a MIME type: QMimeType::comment() follows the process's language,
// while the interface is written in English.
QString englishComment(const QMimeType &type)
{
    const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("mime/%1.xml").arg(type.name()));
    // The user's own MIME folder is among those looked in: a FIFO put there never holds the reader.
    const Expected<QByteArray, FileReadFailure> xml = readWholeFile(file, { .sizeLimit = mimeFileLimit });
    if (!file.isEmpty() && xml) {
        QXmlStreamReader reader(*xml);
        while (!reader.atEnd() && !reader.hasError()) {
            reader.readNext();
            if (!reader.isStartElement() || reader.name() != u"comment")
                continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            const bool translated
                = std::any_of(attributes.cbegin(), attributes.cend(),
                              [](const QXmlStreamAttribute &a) { return a.name() == u"lang"; });
            if (translated)
                continue;
            const QString text = reader.readElementText().trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    const QString comment = type.comment();
    return comment == type.name() ? QString() : comment;
}

class Catalog {
public:
    static Catalog &instance()
    {
        static Catalog catalog;
        return catalog;
    }

    InfoPointer declared(const QString &identifier) const { return m_byIdentifier.value(identifier); }
    InfoPointer claimed(const QString &extension) const { return m_byExtension.value(extension); }

    // The type of a MIME type: the table's, else one made from it and kept.
    InfoPointer forMime(const QMimeType &type)
    {
        if (const InfoPointer mapped = m_byMime.value(type.name()))
            return mapped;
        const QString identifier
            = mimePrefix + QString(type.name()).replace(type.name().indexOf(u'/'), 1, u'.');
        return remembered(identifier, [&] { return derived(identifier, type); });
    }

    InfoPointer dynamic(const QString &extension)
    {
        const QString identifier = dynamicPrefix + extension;
        return remembered(identifier, [&] {
            auto info = std::make_shared<Info>();
            info->identifier = identifier;
            info->declared = false;
            info->supertypes = { QStringLiteral("public.data"), QStringLiteral("public.item") };
            info->ownExtensions = { extension };
            return info;
        });
    }

    // Candidates shared-mime-info gives a file name: the first the table maps, else the first.
    std::optional<QMimeType> mimeForName(const QString &name) const
    {
        const QList<QMimeType> candidates = m_database.mimeTypesForFileName(name);
        for (const QMimeType &candidate : candidates)
            if (m_byMime.contains(candidate.name()))
                return candidate;
        if (candidates.isEmpty())
            return std::nullopt;
        return candidates.first();
    }

    QMimeType mimeNamed(const QString &name) const { return m_database.mimeTypeForName(name); }

    // The type's own extensions, then its MIME types' suffixes, each once, in lower case.
    const QStringList &extensions(const Info &info) const
    {
        std::call_once(info.extensionsMade, [&] {
            QStringList all = info.ownExtensions;
            for (const QString &name : info.mimeTypes) {
                suffixListReads.fetch_add(1, std::memory_order_relaxed);
                for (const QString &suffix : m_database.mimeTypeForName(name).suffixes())
                    if (!all.contains(suffix.toLower()))
                        all.append(suffix.toLower());
            }
            info.extensions = std::move(all);
        });
        return info.extensions;
    }

    QString description(const Info &info)
    {
        if (!info.fixedDescription.isEmpty() || info.mime.isEmpty())
            return info.fixedDescription;
        return m_comments.withLock([&](QHash<QString, QString> &comments) {
            auto found = comments.constFind(info.mime);
            if (found == comments.constEnd())
                found = comments.insert(info.mime, englishComment(m_database.mimeTypeForName(info.mime)));
            return *found;
        });
    }

private:
    Catalog()
    {
        for (const Declaration &d : declarations) {
            auto info = std::make_shared<Info>();
            info->identifier = QString::fromLatin1(d.identifier);
            info->fixedDescription = QString::fromLatin1(d.description);
            info->ownExtensions = words(d.extensions);
            for (const QString &name : words(d.mimeTypes)) {
                const QMimeType type = m_database.mimeTypeForName(name);
                if (!type.isValid())
                    continue; // not in this shared-mime-info
                if (info->mime.isEmpty())
                    info->mime = type.name();
                info->mimeTypes.append(type.name());
                m_byMime.insert(type.name(), info);
            }
            for (const QString &extension : words(d.extensions))
                m_byExtension.insert(extension, info);
            m_parents.insert(info->identifier, words(d.parents));
            m_byIdentifier.insert(info->identifier, info);
        }
        for (const auto &info : std::as_const(m_byIdentifier))
            info->supertypes = closure(m_parents.value(info->identifier));
        for (const char *name : sourceMimeTypes) {
            const QMimeType type = m_database.mimeTypeForName(QString::fromLatin1(name));
            if (type.isValid())
                m_sources.insert(type.name());
        }
        for (const char *name : scriptMimeTypes) {
            const QMimeType type = m_database.mimeTypeForName(QString::fromLatin1(name));
            if (type.isValid())
                m_scripts.insert(type.name());
        }
    }

    QSet<QString> closure(const QStringList &parents) const
    {
        QSet<QString> all;
        QStringList pending = parents;
        while (!pending.isEmpty()) {
            const QString next = pending.takeLast();
            if (all.contains(next))
                continue;
            all.insert(next);
            pending.append(m_parents.value(next));
        }
        return all;
    }

    // A type shared-mime-info knows and the table does not: it conforms to the nearest ancestors
    // the table maps, to what its media type says, and to source code where its family says so.
    InfoPointer derived(const QString &identifier, const QMimeType &type) const
    {
        QStringList parents { QStringLiteral("public.data") };
        const QString name = type.name();
        if (name.startsWith(u"image/"))
            parents.append(QStringLiteral("public.image"));
        else if (name.startsWith(u"video/"))
            parents.append(QStringLiteral("public.movie"));
        else if (name.startsWith(u"audio/"))
            parents.append(QStringLiteral("public.audio"));
        else if (name.startsWith(u"text/"))
            parents.append(QStringLiteral("public.text"));

        // A package may name a parent by one of its aliases ("text/vbs" for text/vbscript): each is
        // followed as the type it names. The climb stops at the types the table maps, whose place in
        // the table says what they and their sub-classes are (JSON is JavaScript to shared-mime-info,
        // but data here).
        QSet<QString> seen;
        std::function<void(const QMimeType &)> climb = [&](const QMimeType &from) {
            if (m_sources.contains(from.name()))
                parents.append(QStringLiteral("public.source-code"));
            if (m_scripts.contains(from.name()))
                parents.append(QStringLiteral("public.script"));
            for (const QString &parentName : from.parentMimeTypes()) {
                const QMimeType parent = m_database.mimeTypeForName(parentName);
                const QString canonical = parent.isValid() ? parent.name() : parentName;
                if (seen.contains(canonical))
                    continue;
                seen.insert(canonical);
                if (const InfoPointer mapped = m_byMime.value(canonical))
                    parents.append(mapped->identifier);
                else if (parent.isValid())
                    climb(parent);
            }
        };
        climb(type);
        QSet<QString> supertypes = closure(parents);
        if (supertypes.contains(QStringLiteral("public.executable"))
            && supertypes.contains(QStringLiteral("public.text")))
            supertypes = closure(parents << QStringLiteral("public.script")); // a text that runs is a script

        auto info = std::make_shared<Info>();
        info->identifier = identifier;
        info->mime = name;
        info->mimeTypes = { name };
        info->supertypes = supertypes;
        return info;
    }

    template <typename Make> InfoPointer remembered(const QString &identifier, Make make)
    {
        const InfoPointer known = m_made.withLock([&](const auto &made) { return made.value(identifier); });
        if (known)
            return known;
        // Made outside the lock: two threads may make the same type, and both keep the first.
        const InfoPointer fresh = make();
        return m_made.withLock([&](QHash<QString, InfoPointer> &made) {
            return *made.insert(identifier, made.value(identifier, fresh));
        });
    }

    QMimeDatabase m_database;
    QHash<QString, std::shared_ptr<Info>> m_byIdentifier;
    QHash<QString, InfoPointer> m_byMime;
    QHash<QString, InfoPointer> m_byExtension;
    QHash<QString, QStringList> m_parents;
    QSet<QString> m_sources;
    QSet<QString> m_scripts;
    Mutex<QHash<QString, InfoPointer>> m_made;
    Mutex<QHash<QString, QString>> m_comments;
};

// Hashing and comparing by a view of the text, so that a table keyed by texts is asked with a part of a
// name or a reused buffer, without making a text of its own for each question.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept { return qHash(text); }
};
struct ViewEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};
template <typename Value> using ViewMap = std::unordered_map<QString, Value, ViewHash, ViewEqual>;

// One of shared-mime-info's globs with a wildcard ("*.anim[1-9j]", "[0-9][0-9][0-9].vdr"), matched as
// fnmatch matches it, without letter case: "*" any run of characters, "?" any one, "[...]" one of a set
// with ranges ("[!...]" or "[^...]" one outside it). Pattern and text are both in lower case.
class Glob {
public:
    explicit Glob(QString lowerPattern)
        : m_pattern(std::move(lowerPattern))
    {
    }

    bool matches(QStringView lowerText) const
    {
        const QStringView p = m_pattern;
        qsizetype pi = 0;
        qsizetype ti = 0;
        qsizetype starAt = -1; // the last star met, and the text it was tried from
        qsizetype starText = 0;
        while (ti < lowerText.size()) {
            if (pi < p.size() && p[pi] == u'*') {
                starAt = pi++;
                starText = ti;
                continue;
            }
            if (pi < p.size()) {
                qsizetype next = pi;
                if (matchesOne(p, next, lowerText[ti])) {
                    pi = next;
                    ++ti;
                    continue;
                }
            }
            if (starAt < 0)
                return false;
            pi = starAt + 1; // the star takes one more character
            ti = ++starText;
        }
        while (pi < p.size() && p[pi] == u'*')
            ++pi;
        return pi == p.size();
    }

    // Whether a text the glob matches may begin with `c`.
    bool couldBeginWith(QChar c) const
    {
        qsizetype at = 0;
        return m_pattern.isEmpty() || m_pattern.front() == u'*' || matchesOne(m_pattern, at, c);
    }

private:
    // Whether the pattern's element at `at` takes `c`; `at` moves past the element.
    static bool matchesOne(QStringView p, qsizetype &at, QChar c)
    {
        const QChar head = p[at];
        if (head == u'?') {
            ++at;
            return true;
        }
        if (head == u'[') {
            qsizetype i = at + 1;
            const bool outside = i < p.size() && (p[i] == u'!' || p[i] == u'^');
            if (outside)
                ++i;
            const qsizetype first = i;
            qsizetype close = -1;
            for (qsizetype k = first; k < p.size(); ++k)
                if (p[k] == u']' && k > first) {
                    close = k;
                    break;
                }
            if (close >= 0) {
                bool inSet = false;
                for (qsizetype k = first; k < close; ++k) {
                    if (k + 2 < close && p[k + 1] == u'-') {
                        inSet = inSet || (c >= p[k] && c <= p[k + 2]);
                        k += 2;
                    } else {
                        inSet = inSet || c == p[k];
                    }
                }
                at = close + 1;
                return inSet != outside;
            }
            // An unclosed "[" stands for itself.
        }
        ++at;
        return head == c;
    }

    QString m_pattern;
};

// `name` in lower case, into `lower`, whose room is used again: a name of ASCII letters (nearly every
// name) is lowered letter by letter without making a text.
void lowerInto(QStringView name, QString &lower)
{
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        lower = name.toString().toLower();
        return;
    }
    lower.resize(name.size());
    QChar *out = lower.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
}

// Where the first of a glob's wildcards ("*", "?", "[") stands; -1 for a plain text.
qsizetype firstWildcard(QStringView pattern)
{
    const auto found = std::find_if(pattern.cbegin(), pattern.cend(),
                                    [](QChar c) { return c == u'*' || c == u'?' || c == u'['; });
    return found == pattern.cend() ? -1 : found - pattern.cbegin();
}

// One line of a glob list, trimmed, into `line`, whose room is used again: an ASCII line (every line of
// shared-mime-info's own lists) is copied byte by byte, without making a text for each of a thousand.
void lineInto(QByteArrayView read, QString &line)
{
    if (std::any_of(read.cbegin(), read.cend(), [](char c) { return static_cast<uchar>(c) >= 0x80; })) {
        line = QString::fromUtf8(read).trimmed();
        return;
    }
    const QByteArrayView trimmed = read.trimmed();
    line.resize(trimmed.size());
    std::transform(trimmed.cbegin(), trimmed.cend(), line.begin(), [](char c) { return QLatin1Char(c); });
}

// Glob patterns of shared-mime-info that look at more than a name's ending ("Makefile", "README*",
// "[0-9][0-9][0-9].vdr"); every other pattern is "*" followed by an ending. Built once from the glob
// lists; a name is then tested with hash look-ups, prefixes and a few globs, never a regular expression.
class WholeNamePatterns {
public:
    WholeNamePatterns()
    {
        // Read from shared-mime-info's glob lists ("weight:type:pattern[:flags]") rather than through
        // every MIME type of the database, which would load each type's whole description.
        for (const QString &list :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"))) {
            const Expected<QByteArray, FileReadFailure> text
                = readWholeFile(list, { .sizeLimit = mimeFileLimit });
            if (!text)
                continue;
            const QByteArrayView all(*text);
            QString line;
            for (qsizetype start = 0; start <= all.size();) {
                const qsizetype newline = all.indexOf('\n', start);
                const qsizetype end = newline < 0 ? all.size() : newline;
                lineInto(all.sliced(start, end - start), line);
                start = end + 1;
                if (line.startsWith(u'#'))
                    continue;
                // The third field and what follows it, cut at the colons.
                const qsizetype weightEnd = line.indexOf(u':');
                const qsizetype typeEnd = weightEnd < 0 ? -1 : line.indexOf(u':', weightEnd + 1);
                if (typeEnd < 0)
                    continue;
                const qsizetype patternEnd = line.indexOf(u':', typeEnd + 1);
                const QStringView pattern
                    = QStringView(line)
                          .sliced(typeEnd + 1)
                          .first((patternEnd < 0 ? line.size() : patternEnd) - typeEnd - 1);
                if (pattern.isEmpty())
                    continue;
                if (pattern.startsWith(u'*')) {
                    bool caseSensitive = false;
                    if (patternEnd >= 0)
                        for (const QStringView flag : QStringView(line).sliced(patternEnd + 1).tokenize(u','))
                            caseSensitive = caseSensitive || flag == u"cs";
                    noteEnding(pattern.sliced(1).toString(), caseSensitive);
                    continue;
                }
                const QString lower = pattern.toString().toLower();
                const qsizetype wildcard = firstWildcard(lower);
                if (wildcard < 0)
                    m_literals.insert(lower);
                else if (wildcard == lower.size() - 1 && lower.endsWith(u'*'))
                    m_prefixes.append(lower.chopped(1));
                else
                    m_others.append(Glob(lower));
            }
        }
        m_innerStarFragments.removeDuplicates();
        for (const QString &fragment : std::as_const(m_innerStarFragments)) {
            if (fragment.isEmpty())
                m_everyNameCouldMatch = true;
            else if (fragment.front().unicode() < m_fragmentHeads.size())
                m_fragmentHeads[fragment.front().unicode()] = true;
            else
                m_headsOnlyAscii = false;
        }
        for (const QString &literal : std::as_const(m_literals))
            if (!literal.isEmpty() && literal.front().unicode() < m_literalLengths.size())
                m_literalLengths[literal.front().unicode()] |= quint64(1) << lengthBit(literal.size());
        m_wholeNameLengths = m_literalLengths;
        for (const QString &prefix : std::as_const(m_prefixes)) {
            if (prefix.isEmpty())
                m_wholeNameLengths.fill(~quint64(0));
            else if (prefix.front().unicode() < m_wholeNameLengths.size())
                m_wholeNameLengths[prefix.front().unicode()] |= ~quint64(0) << lengthBit(prefix.size());
        }
        for (const Glob &pattern : std::as_const(m_others))
            for (char16_t c = 0; c < m_wholeNameLengths.size(); ++c)
                if (pattern.couldBeginWith(QChar(c))) {
                    m_globHeads[c] = true;
                    m_wholeNameLengths[c] = ~quint64(0);
                }
    }

    static const WholeNamePatterns &instance()
    {
        static const WholeNamePatterns patterns;
        return patterns;
    }

    // Whether the type of a name that ends in "." and `extension` (lower case) follows from its endings
    // of several parts that patterns name (`partedEnding`) and the extension, given that no whole-name
    // pattern matches and no pattern with a star inside does: no wildcard ending can match such a name,
    // and no ending pattern of the extension tells letter cases apart.
    bool endingDecides(QStringView extension) const
    {
        if (extension.isEmpty() || m_undecided.contains(extension.toString()))
            return false;
        for (const QChar c : extension)
            if (c.unicode() > 0x7f || !c.isLetterOrNumber())
                return false;
        const QString ending = u'.' + extension.toString();
        for (const Glob &pattern : m_wildEndings)
            if (pattern.matches(ending))
                return false;
        return true;
    }

    // The longest ending of several parts that a pattern names ("*.tar.gz", "*.geo.json") and the name
    // (lower case, ending in "." and `extension`) ends in; empty when it ends in none. The patterns that
    // match such a name are this ending's and those of its own endings, so it decides with the extension.
    QStringView partedEnding(QStringView lowerName, QStringView extension) const
    {
        QStringView longest;
        const auto endings = m_partedEndings.find(extension);
        if (endings == m_partedEndings.end())
            return longest;
        for (const QString &ending : endings->second)
            if (ending.size() > longest.size() && lowerName.endsWith(ending))
                longest = ending;
        return longest;
    }

    // Whether a pattern with a star inside its ending ("*.so.[0-9]*") could match the name, by the text
    // before that star: such a name is answered by its whole ending.
    bool innerStarCouldMatch(QStringView lowerName) const
    {
        if (m_everyNameCouldMatch)
            return true;
        if (!m_headsOnlyAscii) {
            for (const QString &fragment : m_innerStarFragments)
                if (lowerName.contains(fragment))
                    return true;
            return false;
        }
        // Asked of every name a walk meets: one pass over the name, a fragment tried only where a
        // character it begins with stands, instead of a search of the whole name for each fragment.
        const char16_t *text = lowerName.utf16();
        for (qsizetype at = 0; at < lowerName.size(); ++at) {
            const char16_t c = text[at];
            if (c >= m_fragmentHeads.size() || !m_fragmentHeads[c])
                continue;
            for (const QString &fragment : m_innerStarFragments) {
                const char16_t *begins = QStringView(fragment).utf16();
                if (begins[0] == c && fragment.size() <= lowerName.size() - at
                    && std::equal(begins + 1, begins + fragment.size(), text + at + 1))
                    return true;
            }
        }
        return false;
    }

    // Whether a whole-name pattern matches the name, given in lower case.
    bool match(const QString &lower) const
    {
        // Most names begin with a character and have a length no pattern has: they cost no hash. A
        // pattern is tried only where the name's first character and length allow it.
        const char16_t head = lower.isEmpty() ? u'\0' : lower.front().unicode();
        const bool ascii = !lower.isEmpty() && head < m_wholeNameLengths.size();
        const quint64 length = quint64(1) << lengthBit(lower.size());
        if (ascii && (m_wholeNameLengths[head] & length) == 0)
            return false;
        if ((!ascii || (m_literalLengths[head] & length) != 0) && m_literals.contains(lower))
            return true;
        for (const QString &prefix : m_prefixes)
            if ((prefix.isEmpty() || (!lower.isEmpty() && prefix.front() == lower.front()))
                && lower.startsWith(prefix))
                return true;
        if (ascii && !m_globHeads[head])
            return false;
        for (const Glob &pattern : m_others)
            if (pattern.matches(lower))
                return true;
        return false;
    }

    // Whether some pattern of several parts ends in "." and `extension` (lower case): only then can the
    // name's other parts bear on its type once its extension decides.
    bool hasPartedEndings(QStringView extension) const
    {
        return m_partedEndings.find(extension) != m_partedEndings.end();
    }

private:
    // The bit of `m_wholeNameLengths` for a name's length; the last stands for every longer name too.
    static int lengthBit(qsizetype length) { return int(std::min<qsizetype>(length, 63)); }

    // An ending pattern ("*.jpg", "*.tar.gz", "*.[1-9]", "*~") as far as it bears on answering a name by
    // its last extension: an ending whose letter case counts leaves its last extension undecided, one of
    // more than one part is kept with its last extension; a wildcard ending is tried on each extension.
    void noteEnding(const QString &ending, bool caseSensitive)
    {
        const QString lower = ending.toLower();
        const qsizetype star = lower.indexOf(u'*');
        if (star >= 0) {
            const qsizetype next = firstWildcard(lower);
            m_innerStarFragments.append(lower.left(next));
            return;
        }
        if (const qsizetype wildcard = firstWildcard(lower); wildcard >= 0) {
            // Tried on "." and the extension. An ending with a dot past its start ("*.so.[0-9]") could
            // match across extensions, and a "?" could match a dot: such an ending is kept as a star
            // inside one, by its text before the wildcard, which every name it matches holds.
            if (lower.lastIndexOf(u'.') > 0 || lower.contains(u'?'))
                m_innerStarFragments.append(lower.left(wildcard));
            else
                m_wildEndings.append(Glob(u'*' + lower));
            return;
        }
        const qsizetype lastDot = lower.lastIndexOf(u'.');
        if (lastDot < 0) {
            m_innerStarFragments.append(lower); // "*~": any name ending so
            return;
        }
        if (caseSensitive)
            m_undecided.insert(lower.mid(lastDot + 1));
        else if (lastDot > 0)
            m_partedEndings[lower.mid(lastDot + 1)].append(lower);
    }

    QSet<QString> m_literals;
    QStringList m_prefixes;
    QList<Glob> m_others;
    QSet<QString> m_undecided;
    ViewMap<QStringList> m_partedEndings; // by their last extension
    QList<Glob> m_wildEndings;
    QStringList m_innerStarFragments;
    // The characters the fragments begin with, when all are ASCII; a fragment that is empty is in
    // every name.
    std::array<bool, 128> m_fragmentHeads {};
    // For each ASCII character, the lengths (a bit each, see lengthBit) of the names beginning with it
    // that some whole-name pattern may match, and that some literal one may; and whether a glob may.
    std::array<quint64, 128> m_wholeNameLengths {};
    std::array<quint64, 128> m_literalLengths {};
    std::array<bool, 128> m_globHeads {};
    bool m_headsOnlyAscii = true;
    bool m_everyNameCouldMatch = false;
};

// The ending from the first dot on (every "*.…" pattern sees only that, since the stem before it holds
// no dot), unless a whole-name pattern could match; into `key`, whose room is used again (`lower` is
// another such buffer).
//
// Most names end in an extension that decides on its own ("IMG 2024.05.01.JPG" and "a.jpg" are both
// "*.jpg"), or with the ending of several parts a pattern names ("x.2024.tar.gz" is "*.tar.gz",
// "data.1.json" "*.json"): those are kept by that lower-cased ending, so that a walk asks once per
// ending and not once per dotted name or letter case. Names without a dot that no pattern can match
// ("thing17") all have the same answer, kept under the empty key.
//
// `rule`, when given, tells what the name's lower-cased extension alone says for the names that have it,
// a dot past their start and no whole-name or inner-star pattern that could match: that their key is
// "*." and the extension unless an ending of several parts is theirs, that it is not, or nothing.
enum class ExtensionRule { unknown, decides, doesNotDecide };

void decidingPartInto(QStringView name, QString &lower, QString &key, ExtensionRule *rule = nullptr)
{
    if (rule != nullptr)
        *rule = ExtensionRule::unknown;
    const WholeNamePatterns &patterns = WholeNamePatterns::instance();
    lowerInto(name, lower);
    key.resize(0);
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0) {
        if (patterns.match(lower) || patterns.innerStarCouldMatch(lower))
            key.append(name);
        return;
    }
    if (dot == 0 || patterns.match(lower)) {
        key.append(name);
        return;
    }
    const QStringView extension = QStringView(lower).mid(lower.lastIndexOf(u'.') + 1);
    if (!patterns.innerStarCouldMatch(lower)) {
        thread_local ViewMap<bool> decides;
        auto found = decides.find(extension);
        if (found == decides.end()) {
            if (decides.size() > 20'000)
                decides.clear();
            found = decides.emplace(extension.toString(), patterns.endingDecides(extension)).first;
        }
        if (found->second) {
            const QStringView parted = patterns.partedEnding(lower, extension);
            key.append(u'*');
            if (parted.isEmpty()) {
                if (rule != nullptr)
                    *rule = ExtensionRule::decides;
                key.append(u'.');
                key.append(extension);
            } else {
                key.append(parted);
            }
            return;
        }
        if (rule != nullptr)
            *rule = ExtensionRule::doesNotDecide;
    }
    key.append(u'*');
    key.append(name.mid(dot));
}

} // namespace

QString ContentType::decidingPart(const QString &name)
{
    QString lower;
    QString key;
    decidingPartInto(name, lower, key);
    return key;
}

namespace {

InfoPointer lookUpFileName(Catalog &catalog, const QString &name)
{
    const QString extension = extensionOf(name).toLower();
    if (InfoPointer info = catalog.claimed(extension))
        return info;
    if (const std::optional<QMimeType> type = catalog.mimeForName(name))
        return catalog.forMime(*type);
    if (!extension.isEmpty())
        return catalog.dynamic(extension);
    return catalog.declared(QStringLiteral("public.data"));
}

// Answers by name key. Asking shared-mime-info is the costliest step of reading a file's facts, and
// a walk meets the same few endings over and over. Each thread keeps its own copy of the answers it
// met, so walking threads do not queue on the shared lock.
Mutex<QHash<QString, InfoPointer>> &typeCache()
{
    static Mutex<QHash<QString, InfoPointer>> cache;
    return cache;
}

// An ASCII name with no dot at its start or end that no whole-name or inner-star pattern could match:
// its type follows from its last extension (decidingPartInto's `rule`) or, without a dot, is that of
// every such name.
struct PlainName {
    bool plain = false;
    qsizetype extensionSize = 0; // after the last dot; 0 for a name without one
};

// Lowers the name into `lower` on the way.
PlainName plainNameInto(QStringView name, QString &lower)
{
    const qsizetype size = name.size();
    lower.resize(size);
    char16_t *out = reinterpret_cast<char16_t *>(lower.data());
    const char16_t *in = name.utf16();
    qsizetype lastDot = -1;
    for (qsizetype i = 0; i < size; ++i) {
        char16_t c = in[i];
        if (c >= 0x80)
            return {};
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        else if (c == u'.')
            lastDot = i;
        out[i] = c;
    }
    const WholeNamePatterns &patterns = WholeNamePatterns::instance();
    if (size == 0 || in[0] == u'.' || lastDot == size - 1 || patterns.match(lower)
        || patterns.innerStarCouldMatch(lower))
        return {};
    return { true, lastDot < 0 ? 0 : size - lastDot - 1 };
}

// What a name's lower-cased extension says for the plain names that have it: their answer, unless an
// ending of several parts that a pattern names is theirs (`parted`: there are such endings); none when
// the extension does not decide alone.
struct ExtensionAnswer {
    InfoPointer info;
    bool parted = false;
};

// The answer is the thread's own kept one: valid until its next look-up.
const InfoPointer &cachedFileName(QStringView name)
{
    // The key is made in a buffer of the thread's and looked up as it is: a name met before costs no
    // text of its own.
    thread_local QString lower;
    thread_local QString key;
    // Most names are a stem and an extension that decides alone ("IMG_0412.JPG"): those are answered
    // by the lower-cased extension, one hash of a short text, without making the key; plain names
    // without a dot ("thing17") all share one answer. The other names take the whole way.
    thread_local ViewMap<ExtensionAnswer> byExtension;
    thread_local InfoPointer withoutDot;
    const WholeNamePatterns &patterns = WholeNamePatterns::instance();
    const PlainName plain = plainNameInto(name, lower);
    if (plain.plain && plain.extensionSize == 0 && withoutDot)
        return withoutDot;
    if (plain.plain && plain.extensionSize > 0) {
        const QStringView extension = QStringView(lower).last(plain.extensionSize);
        if (const auto found = byExtension.find(extension); found != byExtension.end() && found->second.info
            && (!found->second.parted || patterns.partedEnding(lower, extension).isEmpty()))
            return found->second.info;
    }
    ExtensionRule rule = ExtensionRule::unknown;
    decidingPartInto(name, lower, key, &rule);
    const auto keep = [&](const InfoPointer &info) -> const InfoPointer & {
        if (!plain.plain)
            return info;
        if (plain.extensionSize == 0) {
            withoutDot = info;
            return info;
        }
        if (rule == ExtensionRule::unknown)
            return info;
        if (byExtension.size() > 20'000)
            byExtension.clear();
        // `lower` holds the same lower-cased name again: the extension is still its end.
        const QStringView extension = QStringView(lower).last(plain.extensionSize);
        if (byExtension.find(extension) == byExtension.end())
            byExtension.emplace(extension.toString(),
                                rule == ExtensionRule::decides
                                    ? ExtensionAnswer { info, patterns.hasPartedEndings(extension) }
                                    : ExtensionAnswer {});
        return info;
    };
    thread_local ViewMap<InfoPointer> local;
    if (const auto found = local.find(QStringView(key)); found != local.end())
        return keep(found->second);
    const QString kept(key.constData(), key.size()); // its own copy: the buffer is used again
    InfoPointer info
        = typeCache().withLock([&](const QHash<QString, InfoPointer> &cache) { return cache.value(kept); });
    if (!info) {
        info = lookUpFileName(Catalog::instance(), name.toString());
        typeCache().withLock([&](QHash<QString, InfoPointer> &cache) {
            if (cache.size() > 200'000)
                cache.clear();
            cache.insert(kept, info);
        });
    }
    if (local.size() > 20'000)
        local.clear();
    return keep(local.emplace(kept, std::move(info)).first->second);
}

} // namespace

void ContentType::prepare()
{
    // On the pool a waiting person's work uses, so that the process's end waits for it too.
    poolFor(Quality::userInitiated).start([] {
        Catalog::instance();
        WholeNamePatterns::instance();
    });
}

std::optional<ContentType> ContentType::withIdentifier(const QString &identifier)
{
    Catalog &catalog = Catalog::instance();
    if (InfoPointer info = catalog.declared(identifier))
        return ContentType(std::move(info));
    if (identifier.startsWith(dynamicPrefix) && identifier.size() > dynamicPrefix.size())
        return ContentType(catalog.dynamic(identifier.mid(dynamicPrefix.size())));
    if (identifier.startsWith(mimePrefix)) {
        QString name = identifier.mid(mimePrefix.size());
        const qsizetype dot = name.indexOf(u'.');
        if (dot > 0) {
            name[dot] = u'/';
            const QMimeType type = catalog.mimeNamed(name);
            if (type.isValid() && type.name() == name) {
                InfoPointer info = catalog.forMime(type);
                if (info->identifier == identifier)
                    return ContentType(std::move(info));
            }
        }
    }
    return std::nullopt;
}

std::optional<ContentType> ContentType::forExtension(const QString &extension)
{
    const QString lower = extension.toLower();
    if (lower.isEmpty())
        return std::nullopt;
    Catalog &catalog = Catalog::instance();
    if (InfoPointer info = catalog.claimed(lower))
        return ContentType(std::move(info));
    if (const std::optional<QMimeType> type = catalog.mimeForName(QStringLiteral("file.") + lower))
        return ContentType(catalog.forMime(*type));
    return ContentType(catalog.dynamic(lower));
}

ContentType ContentType::forFileName(const QString &name, bool isFolder)
{
    if (isFolder)
        return ContentType(Catalog::instance().declared(QStringLiteral("public.folder")));
    return ContentType(cachedFileName(name));
}

ContentType ContentType::lookedUpFileName(const QString &name)
{
    return ContentType(lookUpFileName(Catalog::instance(), name));
}

ContentType ContentType::forPath(const QString &path, bool isFolder)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).mid(slash + 1);
    if (isFolder)
        return forFileName(QString(), true);
    ContentType type(cachedFileName(name));
    if (!type.conformsTo(QStringLiteral("com.apple.application-bundle"))
        || !name.endsWith(u".desktop", Qt::CaseInsensitive))
        return type;
    // Desktop entries are installed where the desktop looks for them: a folder named "applications"
    // (~/.local/share/applications, /usr/share/applications, flatpak's exports), or the macOS-shaped
    // "Applications" of a sandbox folder. Anywhere else a desktop entry is a text file that was copied
    // there, and counts as the file it is.
    const QStringView folder = QStringView(path).left(std::max<qsizetype>(slash, 0));
    if (folder.mid(folder.lastIndexOf(u'/') + 1).compare(u"applications", Qt::CaseInsensitive) == 0)
        return type;
    Catalog &catalog = Catalog::instance();
    const QMimeType entry = catalog.mimeNamed(QStringLiteral("application/x-desktop"));
    return entry.isValid() ? ContentType(catalog.forMime(entry)) : type;
}

QString ContentType::identifierForPath(const QString &path, bool isFolder)
{
    const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    InfoPointer byPath; // a folder, or a desktop entry, whose folder decides
    constexpr QStringView entryEnding = u".desktop";
    const bool folderDecides = isFolder
        || (name.size() >= entryEnding.size() && name[name.size() - entryEnding.size()] == u'.'
            && name.endsWith(entryEnding, Qt::CaseInsensitive));
    if (folderDecides)
        byPath = forPath(path, isFolder).m_info;
    const InfoPointer &info = folderDecides ? byPath : cachedFileName(name);
    // Each type's identifier copied once per thread; the type is held with it, so that its address
    // names no other type while it is kept.
    thread_local std::unordered_map<const Info *, std::pair<InfoPointer, QString>> own;
    // Items of a folder often follow one another with one type: the last answer is tried first.
    thread_local const std::pair<const Info *const, std::pair<InfoPointer, QString>> *last = nullptr;
    if (last != nullptr && last->first == info.get())
        return last->second.second;
    auto found = own.find(info.get());
    if (found == own.end()) {
        if (own.size() > 20'000)
            own.clear();
        const QString &identifier = info->identifier;
        found = own.emplace(info.get(), std::pair(info, QString(identifier.constData(), identifier.size())))
                    .first;
    }
    last = &*found;
    return found->second.second;
}

QString ContentType::identifier() const
{
    return m_info->identifier;
}

bool ContentType::isDeclared() const
{
    return m_info->declared;
}

bool ContentType::conformsTo(const QString &identifier) const
{
    return identifier == m_info->identifier || m_info->supertypes.contains(identifier);
}

QStringList ContentType::supertypes() const
{
    return QStringList(m_info->supertypes.cbegin(), m_info->supertypes.cend());
}

QStringList ContentType::extensions() const
{
    return Catalog::instance().extensions(*m_info);
}

int ContentType::suffixListsRead()
{
    return suffixListReads.load(std::memory_order_relaxed);
}

std::optional<QString> ContentType::localizedDescription() const
{
    if (!m_info->declared)
        return std::nullopt;
    const QString text = Catalog::instance().description(*m_info);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString ContentType::mimeType() const
{
    return m_info->mime;
}

} // namespace orvane::platform
