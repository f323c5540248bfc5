#include "OrvaneSpec/Health/HealthPoint.h"

#include "HealthFixtures.h"
#include "OrvaneSpec/Health/HealthPointPlist.h"

#include <functional>
#include <plist/plist.h>

using namespace healthtest;
using orvane::HealthPoint;

namespace {

HealthPoint minutePoint()
{
    HealthPoint p;
    p.start = at(60).addMSecs(0);
    p.seconds = 58.5;
    p.cpu = 0.42;
    p.cpuPeak = 0.97;
    p.memory = 0.61;
    p.memoryPeak = 0.64;
    p.pressure = VitalsSnapshot::Pressure::warning;
    p.pressureShare = 0.25;
    p.swapBytes = 3ULL << 31;
    p.networkIn = 1200.5;
    p.networkOut = 88;
    p.diskRead = 4096;
    p.diskWritten = 0;
    p.thermal = VitalsSnapshot::Thermal::fair;
    p.charge = 0.8;
    p.apps = { { QStringLiteral("Xcode"), 180.25, 2ULL << 30, 0.5 },
               { QStringLiteral("Mail"), 1.5, 300000000, std::nullopt } };
    return p;
}

// Rewrites the stored form of a point through libplist, to make damaged records.
QByteArray edited(const HealthPoint &point, const std::function<void(plist_t)> &edit)
{
    const QByteArray bytes = orvane::healthPointPlist(point);
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    edit(root);
    char *out = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &out, &length);
    QByteArray result(out, qsizetype(length));
    plist_to_bin_free(out);
    plist_free(root);
    return result;
}

plist_type typeOf(const QByteArray &bytes, const char *key, int app = -1)
{
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    plist_t dict = app < 0 ? root : plist_array_get_item(plist_dict_get_item(root, "apps"), uint32_t(app));
    plist_t node = plist_dict_get_item(dict, key);
    const plist_type type = node ? plist_get_node_type(node) : PLIST_NONE;
    plist_free(root);
    return type;
}

} // namespace

TEST(HealthPoint, StoredFormRoundTrips)
{
    const QList<HealthPoint> points = [] {
        HealthPoint full = minutePoint();
        full.start = full.start.addMSecs(250); // dates keep their milliseconds
        HealthPoint sparse = minutePoint();
        sparse.diskRead.reset();
        sparse.diskWritten.reset();
        sparse.charge.reset();
        sparse.apps.clear();
        return QList<HealthPoint> { full, sparse };
    }();
    for (const HealthPoint &p : points) {
        const QByteArray bytes = orvane::healthPointPlist(p);
        EXPECT_TRUE(bytes.startsWith("bplist00"));
        const auto back = orvane::healthPointFromPlist(bytes);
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
    const QByteArray bytes = orvane::healthPointPlist(p);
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
              plist_dict_remove_item(plist_array_get_item(plist_dict_get_item(d, "apps"), 1), "name");
          },
          "\"apps[1].name\" is missing" },
        { "app that is no dictionary",
          [](plist_t d) { plist_array_append_item(plist_dict_get_item(d, "apps"), plist_new_bool(1)); },
          "\"apps[2]\" is not a dictionary" },
    };
    for (const auto &c : cases) {
        const auto read = orvane::healthPointFromPlist(edited(p, c.edit));
        ASSERT_FALSE(read.hasValue()) << c.name;
        EXPECT_TRUE(read.error().contains(QString::fromUtf8(c.failure)))
            << c.name << ": " << qPrintable(read.error());
    }
    const auto extraKey = orvane::healthPointFromPlist(
        edited(p, [](plist_t d) { plist_dict_set_item(d, "note", plist_new_string("ignored")); }));
    ASSERT_TRUE(extraKey.hasValue());
    EXPECT_EQ(*extraKey, p);
    for (const QByteArray &junk : { QByteArray(), QByteArray("bplist00"), QByteArray("{\"cpu\":1}"),
                                    orvane::healthPointPlist(p).left(40) })
        EXPECT_FALSE(orvane::healthPointFromPlist(junk).hasValue()) << junk.toHex().constData();
}

TEST(HealthPoint, EqualityKeepsTheOrderOfApps)
{
    HealthPoint p = minutePoint();
    HealthPoint swapped = p;
    std::swap(swapped.apps[0], swapped.apps[1]);
    EXPECT_NE(p, swapped);
    EXPECT_EQ(qHash(p), qHash(minutePoint()));
}

TEST(HealthPoint, StandoutAppsKeepTheBusiestLargestAndHungriest)
{
    using App = HealthPoint::App;
    const auto app = [](const char *name, double cpu, quint64 memory, std::optional<double> watts = {}) {
        return App { QString::fromLatin1(name), cpu, memory, watts };
    };
    // Eight busy apps, two of them also large; three large idle ones; watts on a few.
    const QList<App> all = {
        app("c1", 90, 1),     app("c2", 80, 1),      app("c3", 70, 9000),  app("c4", 60, 1),
        app("c5", 50, 1),     app("c6", 40, 1, 9.0), app("c7", 30, 1),     app("c8", 20, 1),
        app("m1", 0, 8000),   app("m2", 0, 7000),    app("m3", 0, 6000),   app("w0", 0, 1, 0.0),
        app("w1", 0, 1, 2.0), app("w2", 0, 1, 1.0),  app("w3", 0, 1, 0.5),
    };
    QStringList names;
    for (const App &a : HealthPoint::standoutApps(all))
        names.append(a.name);
    // Top cpu c1..c5; memory c3 (already kept), m1, m2; watts c6, w1, w2. Listed by cpu, then name.
    EXPECT_EQ(names, QStringList({ "c1", "c2", "c3", "c4", "c5", "c6", "m1", "m2", "w1", "w2" }));
    EXPECT_LE(HealthPoint::standoutApps(all).size(), 11);
}
