#include "Platform/MessageCatalogues.h"

#include "OrvaneCore/FileReading.h"
#include "Platform/BaseFolders.h"
#include "Platform/UserFolders.h"

#include <QDir>
#include <QSet>
#include <QStringDecoder>

namespace orvane::platform {

namespace {

constexpr quint32 magic = 0x950412de;
constexpr quint32 swappedMagic = 0xde120495;
// gettext's marks inside a message id: the end of a context, and the end of the singular form.
constexpr char contextEnd = '\x04';
constexpr qint64 catalogueLimit = 16 << 20;

// A 32-bit number of the catalogue at `at`, in its byte order; none past the end.
std::optional<quint32> numberAt(QByteArrayView bytes, quint64 at, bool swapped)
{
    if (at + 4 > quint64(bytes.size()))
        return std::nullopt;
    const auto byte = [&](quint64 n) { return quint32(quint8(bytes[qsizetype(at + n)])); };
    const quint32 little = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    const quint32 big = byte(3) | byte(2) << 8 | byte(1) << 16 | byte(0) << 24;
    // The magic number tells the order: read as little-endian it is either itself or swapped.
    return swapped ? big : little;
}

// The `index`th string of the table at `table`: its bytes up to its first NUL (a message's singular
// form); none when the entry points outside the catalogue.
std::optional<QByteArrayView> stringAt(QByteArrayView bytes, quint64 table, quint64 index, bool swapped)
{
    const std::optional<quint32> length = numberAt(bytes, table + index * 8, swapped);
    const std::optional<quint32> offset = numberAt(bytes, table + index * 8 + 4, swapped);
    if (!length || !offset || quint64(*offset) + *length > quint64(bytes.size()))
        return std::nullopt;
    QByteArrayView text = bytes.sliced(qsizetype(*offset), qsizetype(*length));
    if (const qsizetype end = text.indexOf('\0'); end >= 0)
        text = text.first(end);
    return text;
}

// The character set the catalogue's header (the translation of the empty id) names, lower case; empty
// when it names none.
QByteArray headerCharset(QByteArrayView header)
{
    const QByteArray text = header.toByteArray().toLower();
    const qsizetype at = text.indexOf("charset=");
    if (at < 0)
        return {};
    qsizetype end = at + 8;
    while (end < text.size() && text[end] != '\n' && text[end] != ';' && text[end] != ' ')
        ++end;
    return text.mid(at + 8, end - at - 8);
}

// A name's parts as gettext reads them: language, then "_territory", ".codeset" and "@modifier", each
// empty when absent.
struct LocaleName {
    QString language;
    QString territory;
    QString codeset;
    QString modifier;
};

LocaleName partsOf(const QString &name)
{
    LocaleName parts;
    QString rest = name;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        parts.modifier = rest.mid(at);
        rest.truncate(at);
    }
    if (const qsizetype at = rest.indexOf(u'.'); at >= 0) {
        parts.codeset = rest.mid(at);
        rest.truncate(at);
    }
    if (const qsizetype at = rest.indexOf(u'_'); at >= 0) {
        parts.territory = rest.mid(at);
        rest.truncate(at);
    }
    parts.language = rest;
    return parts;
}

// A character set's name as gettext normalizes it: letters in lower case and digits, nothing else
// ("UTF-8" gives "utf8"); a name of digits alone gets "iso" before it.
QString normalizedCodeset(const QString &codeset)
{
    QString kept;
    bool letters = false;
    for (const QChar c : codeset) {
        if (c.isLetter()) {
            kept.append(c.toLower());
            letters = true;
        } else if (c.isDigit()) {
            kept.append(c);
        }
    }
    return letters || kept.isEmpty() ? kept : QStringLiteral("iso") + kept;
}

// `name` and its more general forms, most particular first, as gettext tries them.
QStringList formsOf(const QString &name)
{
    const LocaleName parts = partsOf(name);
    QStringList codesets { parts.codeset };
    if (!parts.codeset.isEmpty()) {
        const QString normal = u'.' + normalizedCodeset(parts.codeset.mid(1));
        if (normal != parts.codeset)
            codesets.append(normal);
        codesets.append(QString());
    }
    QStringList forms;
    for (const QString &modifier : { parts.modifier, QString() }) {
        for (const QString &territory : { parts.territory, QString() }) {
            for (const QString &codeset : std::as_const(codesets)) {
                const QString form = parts.language + territory + codeset + modifier;
                if (!forms.contains(form))
                    forms.append(form);
            }
            if (parts.territory.isEmpty())
                break;
        }
        if (parts.modifier.isEmpty())
            break;
    }
    return forms;
}

bool isUntranslatedLocale(const QString &locale)
{
    return locale == u"C" || locale == u"POSIX" || locale.startsWith(QLatin1String("C."));
}

} // namespace

std::optional<MessageCatalogue> MessageCatalogue::fromBytes(QByteArrayView bytes)
{
    const std::optional<quint32> first = numberAt(bytes, 0, false);
    if (!first || (*first != magic && *first != swappedMagic))
        return std::nullopt;
    const bool swapped = *first == swappedMagic;
    const std::optional<quint32> revision = numberAt(bytes, 4, swapped);
    const std::optional<quint32> count = numberAt(bytes, 8, swapped);
    const std::optional<quint32> originals = numberAt(bytes, 12, swapped);
    const std::optional<quint32> translations = numberAt(bytes, 16, swapped);
    // Revision 1 adds strings that depend on the system after the plain ones, which are kept as in 0.
    if (!revision || (*revision >> 16) > 1 || !count || !originals || !translations)
        return std::nullopt;
    // Each entry takes 8 bytes of each table: a count past what the bytes can hold is no catalogue.
    if (quint64(*originals) + quint64(*count) * 8 > quint64(bytes.size())
        || quint64(*translations) + quint64(*count) * 8 > quint64(bytes.size()))
        return std::nullopt;
    MessageCatalogue catalogue;
    catalogue.m_translations.reserve(qsizetype(*count));
    for (quint32 n = 0; n < *count; ++n) {
        const std::optional<QByteArrayView> id = stringAt(bytes, *originals, n, swapped);
        const std::optional<QByteArrayView> text = stringAt(bytes, *translations, n, swapped);
        if (!id || !text)
            return std::nullopt;
        catalogue.m_translations.insert(id->toByteArray(), text->toByteArray());
    }
    const QByteArray charset = headerCharset(catalogue.m_translations.value(QByteArray()));
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8" && charset != "ascii"
        && charset != "us-ascii")
        return std::nullopt;
    return catalogue;
}

std::optional<MessageCatalogue> MessageCatalogue::read(const QString &path)
{
    const Expected<QByteArray, FileReadFailure> bytes = readWholeFile(path, { .sizeLimit = catalogueLimit });
    if (!bytes)
        return std::nullopt;
    return fromBytes(*bytes);
}

std::optional<QString> MessageCatalogue::translation(const QString &id) const
{
    const QByteArray key = id.toUtf8();
    // The empty id holds the header; an id with a context mark names another message.
    if (key.isEmpty() || key.contains(contextEnd))
        return std::nullopt;
    const auto found = m_translations.constFind(key);
    if (found == m_translations.cend() || found->isEmpty())
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(*found);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QStringList messageLanguages(const std::function<QString(const char *)> &variable)
{
    QString locale;
    for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    if (locale.isEmpty() || isUntranslatedLocale(locale))
        return {};
    QStringList names = variable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    if (names.isEmpty())
        names = { locale };
    QStringList languages;
    for (const QString &name : std::as_const(names))
        for (const QString &form : formsOf(name))
            if (!isUntranslatedLocale(form) && !languages.contains(form))
                languages.append(form);
    return languages;
}

QStringList messageLanguages()
{
    return messageLanguages([](const char *name) { return qEnvironmentVariable(name); });
}

QStringList catalogueFolders()
{
    QStringList folders;
    for (const QString &folder : BaseFolders::read(userHome()).dataDirs) {
        const QString locale = QDir::cleanPath(folder + QStringLiteral("/locale"));
        if (!folders.contains(locale))
            folders.append(locale);
    }
    return folders;
}

std::optional<MessageCatalogue> findCatalogue(const QString &domain, const QStringList &languages,
                                              const QStringList &folders)
{
    for (const QString &language : languages)
        for (const QString &folder : folders)
            if (auto catalogue
                = MessageCatalogue::read(folder + u'/' + language + QStringLiteral("/LC_MESSAGES/") + domain
                                         + QStringLiteral(".mo")))
                return catalogue;
    return std::nullopt;
}

} // namespace orvane::platform
