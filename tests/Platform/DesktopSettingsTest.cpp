// The Trash's emptying of old files read through GSettings from a private compiled schema whose values
// live in memory, and a folder without it.
#include "Platform/DesktopSettings.h"

#include "tests/Support/CompiledSchemas.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

TEST(DesktopSettingsTest, TheTrashEmptyingIsReadWhereThePrivacySchemaIsInstalled)
{
    testing::HomeBuilder tree;
    tree.file(QStringLiteral("schemas/privacy.gschema.xml"),
              QByteArray("<schemalist>\n"
                         " <schema id='org.gnome.desktop.privacy' path='/org/gnome/desktop/privacy/'>\n"
                         "  <key name='remove-old-trash-files' type='b'><default>false</default></key>\n"
                         "  <key name='old-files-age' type='u'><default>30</default></key>\n"
                         " </schema>\n"
                         "</schemalist>\n"))
        .folder(QStringLiteral("no-schemas"));
    ASSERT_TRUE(tree.ok()) << tree.errorText().toStdString();
    // The result has three outcomes: empty means no compiler is installed and the test is skipped,
    // false means the compiler ran and refused the schema, which fails the test, and true lets it
    // go on. Compiling comes before the settings are opened because GSettings reads the compiled
    // file, not the XML.
    const std::optional<bool> compiled
        = orvane::testing::compileSchemas(tree.path(QStringLiteral("schemas")));
    if (!compiled)
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    ASSERT_TRUE(*compiled);

    GioDesktopSettings settings(tree.path(QStringLiteral("schemas")));
    EXPECT_EQ(trashEmptying(settings), (TrashEmptying { false, 30 })) << "the schema's defaults";
    // Both values move away from their defaults, so the next read can only match if it sees what
    // was written: { false, 30 } becomes { true, 7 }.
    ASSERT_TRUE(settings.setFlag("org.gnome.desktop.privacy", "remove-old-trash-files", true));
    ASSERT_TRUE(settings.setNumber("org.gnome.desktop.privacy", "old-files-age", 7));
    EXPECT_EQ(trashEmptying(settings), (TrashEmptying { true, 7 }));

    // The folder exists but holds no schema. The answer must be empty rather than { false, 30 },
    // and must come without creating GSettings for a missing schema, which would abort the
    // process.
    const GioDesktopSettings bare(tree.path(QStringLiteral("no-schemas")));
    EXPECT_EQ(trashEmptying(bare), std::nullopt) << "no privacy schema";
}

} // namespace
} // namespace orvane::platform
