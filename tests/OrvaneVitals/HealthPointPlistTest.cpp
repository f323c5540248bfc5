/*
 * Checks the binary property list form of a health point from both sides: what the encoder writes
 * and what the decoder accepts. Whole points go through both functions and must come back equal,
 * while the stored types are read with libplist directly, so a mistake shared by encoder and
 * decoder can't hide. Damaged input is made by encoding a good point, changing one node of its
 * tree and encoding it again, which leaves the container valid and puts the fault in the content
 * alone.
 */
#include "OrvaneVitals/HealthPointPlist.h"

#include "tests/OrvaneSpec/Health/HealthFixtures.h"

#include <functional>
#include <plist/plist.h>

using namespace healthtest;
using orvane::HealthPoint;
using orvane::vitals::healthPointFromPlist;
using orvane::vitals::healthPointPlist;

namespace {

// Rewrites the stored form of a point through libplist, to make damaged records.
QByteArray edited(const HealthPoint &point, const std::function<void(plist_t)> &edit)
{
    const QByteArray bytes = healthPointPlist(point);
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    edit(root);
    char *out = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &out, &length);
    // Copies the bytes, so the result outlives the libplist buffer released on the next line.
    QByteArray result(out, qsizetype(length));
    plist_to_bin_free(out);
    plist_free(root);
    return result;
}

// Gives the node type stored under a key, or PLIST_NONE when the key is absent. A negative app
// looks in the root dictionary; 0 or more looks in that entry of "apps", so ("watts", 1) reads the
// second app's watts.
plist_type typeOf(const QByteArray &bytes, const char *key, int app = -1)
{
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    plist_t dict = app < 0 ? root : plist_array_get_item(plist_dict_get_item(root, "apps"), uint32_t(app));
    plist_t node = plist_dict_get_item(dict, key);
    const plist_type type = node ? plist_get_node_type(node) : PLIST_NONE;
    // The looked-up nodes belong to the root, so the type has to be taken before this frees them.
    plist_free(root);
    return type;
}

} // namespace

TEST(HealthPoint, StoredFormRoundTrips)
{
    const QList<HealthPoint> points = [] {
        HealthPoint full = minutePoint();
        full.start = full.start.addMSecs(250); // dates keep their milliseconds
        // With its optional readings unset and no apps, this point shows that absence survives the
        // trip too, rather than coming back as zero.
        HealthPoint sparse = minutePoint();
        sparse.thermal.reset();
        sparse.diskRead.reset();
        sparse.diskWritten.reset();
        sparse.charge.reset();
        sparse.apps.clear();
        return QList<HealthPoint> { full, sparse };
    }();
    for (const HealthPoint &p : points) {
        const QByteArray bytes = healthPointPlist(p);
        EXPECT_TRUE(bytes.startsWith("bplist00"));
        const auto back = healthPointFromPlist(bytes);
        ASSERT_TRUE(back.hasValue()) << qPrintable(back.error());
        EXPECT_EQ(*back, p);
    }
}

TEST(HealthPoint, StoredFormTypesAndAbsentKeys)
{
    HealthPoint p = minutePoint();
    p.diskRead.reset();
    p.diskWritten.reset();
    p.charge.reset();
    const QByteArray bytes = healthPointPlist(p);
    // Reset only after the first encoding: the table below still expects a "thermal" string in
    // those earlier bytes.
    p.thermal.reset();
    const QByteArray unheated = healthPointPlist(p);
    EXPECT_EQ(typeOf(unheated, "thermal"), PLIST_NONE)
        << "a minute without a heat reading leaves the key out";
    const struct {
        const char *key;
        int app;
        plist_type type;
    } cases[] = {
        { "start", -1, PLIST_DATE },      { "seconds", -1, PLIST_REAL },     { "swapBytes", -1, PLIST_UINT },
        { "pressure", -1, PLIST_STRING }, { "thermal", -1, PLIST_STRING },   { "apps", -1, PLIST_ARRAY },
        { "diskRead", -1, PLIST_NONE },   { "diskWritten", -1, PLIST_NONE }, { "charge", -1, PLIST_NONE },
        { "watts", 0, PLIST_REAL },       { "memoryBytes", 0, PLIST_UINT },  { "watts", 1, PLIST_NONE },
    };
    for (const auto &c : cases)
        EXPECT_EQ(typeOf(bytes, c.key, c.app), c.type) << c.key << " of app " << c.app;
}

TEST(HealthPoint, DamagedStoredFormsDoNotRead)
{
    const HealthPoint p = minutePoint();
    const struct {
        const char *name;
        std::function<void(plist_t)> edit;
        const char *failure;
    } cases[] = {
        { "unknown thermal", [](plist_t d) { plist_dict_set_item(d, "thermal", plist_new_string("warm")); },
          "\"thermal\" holds \"warm\", which is no case of Thermal" },
        { "pressure in capitals",
          [](plist_t d) { plist_dict_set_item(d, "pressure", plist_new_string("Warning")); },
          "\"pressure\" holds \"Warning\"" },
        { "missing cpu", [](plist_t d) { plist_dict_remove_item(d, "cpu"); }, "\"cpu\" is missing" },
        { "swap as text", [](plist_t d) { plist_dict_set_item(d, "swapBytes", plist_new_string("1")); },
          "\"swapBytes\" is not an integer" },
        { "app without name",
          [](plist_t d) {
              // The lookups return nodes inside the tree, so removing the name here changes what
              // gets encoded again.
              plist_dict_remove_item(plist_array_get_item(plist_dict_get_item(d, "apps"), 1), "name");
          },
          "\"apps[1].name\" is missing" },
        { "app that is no dictionary",
          [](plist_t d) { plist_array_append_item(plist_dict_get_item(d, "apps"), plist_new_bool(1)); },
          "\"apps[2]\" is not a dictionary" },
    };
    for (const auto &c : cases) {
        const auto read = healthPointFromPlist(edited(p, c.edit));
        ASSERT_FALSE(read.hasValue()) << c.name;
        // Matches part of the message, enough to pin the key path, such as "apps[1].name" with its
        // zero-based index.
        EXPECT_TRUE(read.error().contains(QString::fromUtf8(c.failure)))
            << c.name << ": " << qPrintable(read.error());
    }
    // An unknown key is no damage: the point reads back equal to the original.
    const auto extraKey = healthPointFromPlist(
        edited(p, [](plist_t d) { plist_dict_set_item(d, "note", plist_new_string("ignored")); }));
    ASSERT_TRUE(extraKey.hasValue());
    EXPECT_EQ(*extraKey, p);
    // Here the container itself is broken: empty, a bare header, JSON text, and a record cut to 40
    // bytes, which loses the trailer a binary property list keeps at its end.
    for (const QByteArray &junk :
         { QByteArray(), QByteArray("bplist00"), QByteArray("{\"cpu\":1}"), healthPointPlist(p).left(40) })
        EXPECT_FALSE(healthPointFromPlist(junk).hasValue()) << junk.toHex().constData();
}
