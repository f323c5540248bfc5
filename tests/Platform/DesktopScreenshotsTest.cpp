// The desktop's screenshot tool in the person's language: its message catalogue read as gettext reads
// it, the languages chosen as gettext chooses them, and what the tool saved known by its words.
#include "Platform/DesktopScreenshots.h"

#include "Platform/MessageCatalogues.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <map>

using namespace orvane::platform;

namespace {

// The catalogues this test ships: a German one, and a made-up language's with a name after the moment
// and a folder name that leads elsewhere.
const QString catalogues = QStringLiteral(ORVANE_TEST_CATALOGUES);

QByteArray catalogueBytes(const char *language)
{
    QFile file(catalogues + u'/' + QLatin1String(language) + QStringLiteral("/LC_MESSAGES/gnome-shell.mo"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same catalogue in the other byte order: every 32-bit number of its header and tables swapped.
QByteArray swappedOrder(QByteArray bytes)
{
    const auto number = [&](int at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8
            | quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    const quint32 count = number(8);
    const quint32 originals = number(12);
    const quint32 translations = number(16);
    const auto swap = [&](quint32 at) {
        std::swap(bytes[at], bytes[at + 3]);
        std::swap(bytes[at + 1], bytes[at + 2]);
    };
    for (quint32 at = 0; at < 28; at += 4)
        swap(at);
    for (quint32 n = 0; n < count * 2; ++n) {
        swap(originals + n * 4);
        swap(translations + n * 4);
    }
    return bytes;
}

} // namespace

TEST(MessageCatalogues, ReadAsGettextReadsThem)
{
    const QByteArray german = catalogueBytes("de");
    ASSERT_FALSE(german.isEmpty());
    for (const QByteArray &bytes : { german, swappedOrder(german) }) {
        const std::optional<MessageCatalogue> catalogue = MessageCatalogue::fromBytes(bytes);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->translation(QStringLiteral("Screenshot from %s")),
                  QStringLiteral("Bildschirmfoto vom %s"));
        EXPECT_EQ(catalogue->translation(QStringLiteral("Screenshots")), QStringLiteral("Bildschirmfotos"));
        // A message with a context is another message; the header and what is not there are no translation.
        EXPECT_EQ(catalogue->translation(QStringLiteral("Screenshot")), std::nullopt);
        EXPECT_EQ(catalogue->translation(QStringLiteral("Untranslated")), std::nullopt);
        EXPECT_EQ(catalogue->translation(QString()), std::nullopt);
    }
    // Cut short, another file's bytes, or a character set this reader does not read: no catalogue.
    QByteArray latin = german;
    latin.replace("charset=UTF-8", "charset=ISO-8859-1");
    for (const QByteArray &bytes :
         { german.first(40), QByteArray("not a catalogue at all, not at all"), latin })
        EXPECT_EQ(MessageCatalogue::fromBytes(bytes), std::nullopt);
}

TEST(MessageCatalogues, LanguagesAreChosenAsGettextChoosesThem)
{
    const struct {
        std::map<std::string, QString> environment;
        QStringList languages;
    } cases[] = {
        { { { "LANG", "de_DE.UTF-8" } },
          { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "de.UTF-8", "de.utf8", "de" } },
        { { { "LANG", "de_AT" }, { "LC_MESSAGES", "fr_FR" } }, { "fr_FR", "fr" } },
        { { { "LANG", "de_DE" }, { "LC_MESSAGES", "fr_FR" }, { "LC_ALL", "it" } }, { "it" } },
        { { { "LANG", "sr_RS@latin" } }, { "sr_RS@latin", "sr@latin", "sr_RS", "sr" } },
        // LANGUAGE's list wins over the locale, but not in the C locale, where nothing is translated.
        { { { "LANG", "de_DE.UTF-8" }, { "LANGUAGE", "pt_BR:de" } }, { "pt_BR", "pt", "de" } },
        { { { "LANG", "C.UTF-8" }, { "LANGUAGE", "de" } }, {} },
        { { { "LANG", "POSIX" } }, {} },
        { {}, {} },
    };
    for (const auto &c : cases) {
        const QStringList languages = messageLanguages([&](const char *name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? QString() : found->second;
        });
        EXPECT_EQ(languages, c.languages) << languages.join(u' ').toStdString();
    }
}

TEST(MessageCatalogues, TheFirstLanguageWithACatalogueIsTaken)
{
    const QStringList folders { QStringLiteral("/nonexistent/locale"), catalogues };
    const auto folderWord = [&](const QStringList &languages) {
        const std::optional<MessageCatalogue> found
            = findCatalogue(QStringLiteral("gnome-shell"), languages, folders);
        return found ? found->translation(QStringLiteral("Screenshots")).value_or(QString()) : QString();
    };
    EXPECT_EQ(folderWord({ "de_DE.UTF-8", "de_DE", "de" }), QStringLiteral("Bildschirmfotos"));
    EXPECT_EQ(folderWord({ "xx", "de" }), QStringLiteral("../Elsewhere"));
    EXPECT_EQ(folderWord({ "fr_FR", "fr" }), QString());
    EXPECT_EQ(findCatalogue(QStringLiteral("another-program"), { "de" }, folders), std::nullopt);
}

TEST(DesktopScreenshots, TheToolsWordsInThePersonsLanguageNameWhatItSaved)
{
    const QString pictures = QStringLiteral("/home/anna/Bilder");
    const DesktopScreenshots german = DesktopScreenshots::read({ "de_DE", "de" }, { catalogues }, pictures);
    EXPECT_EQ(german.folder, QStringLiteral("/home/anna/Bilder/Bildschirmfotos"));
    const DesktopScreenshots english = DesktopScreenshots::read({}, { catalogues }, pictures);
    EXPECT_EQ(english.folder, QStringLiteral("/home/anna/Bilder/Screenshots"));
    EXPECT_TRUE(english.names.isEmpty());
    // A folder translation that leads out of the Pictures folder is not taken; the name after the moment is.
    const DesktopScreenshots madeUp = DesktopScreenshots::read({ "xx" }, { catalogues }, pictures);
    EXPECT_EQ(madeUp.folder, QStringLiteral("/home/anna/Bilder/Screenshots"));
    EXPECT_EQ(DesktopScreenshots::read({ "de" }, { catalogues }, QString()).folder, QString());

    const QString elsewhere = QStringLiteral("/home/anna/Schreibtisch/");
    const struct {
        const DesktopScreenshots &desktop;
        QString path;
        bool saved;
    } cases[] = {
        { german, elsewhere + "Bildschirmfoto vom 2026-01-05 10-11-12.png", true },
        { german, elsewhere + "Bildschirmfoto vom 2026-01-05 10-11-12-2.png", true }, // a name already taken
        { german, elsewhere + "Bildschirmfoto vom 2026-01-05 10-11-12.pdf", false }, // not a picture
        { german, elsewhere + "Bildschirmfoto vom .png", false }, // no moment
        { german, elsewhere + "Urlaub.png", false },
        { german, german.folder + "/Urlaub.png", true }, // in the tool's folder
        { german, german.folder + "/Alt/Urlaub.png", false }, // in a folder of its own inside it
        { german, german.folder + "/Notizen.txt", false },
        { english, german.folder + "/Urlaub.png", false }, // another language's folder
        { english, elsewhere + "Bildschirmfoto vom 2026-01-05 10-11-12.png", false },
        { madeUp, elsewhere + "Shot of 2026-01-05 10-11-12 taken.jpg", true },
        { madeUp, elsewhere + "Shot of 2026-01-05 10-11-12 taken-1.jpg", true },
        { madeUp, elsewhere + "Shot of 2026-01-05 10-11-12.jpg", false },
        { madeUp, elsewhere + "Shot of taken.jpg", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.desktop.saved(c.path, c.path.section(u'/', -1)), c.saved) << c.path.toStdString();
}
