#include "OrvaneSpec/Health/HealthPointPlist.h"

#include "OrvaneSpec/Core/ReferenceDate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace orvane {

namespace {

// The epoch of property-list dates, in Unix milliseconds.
constexpr qint64 referenceEpochMs = referenceDateUnixSeconds * 1000;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

plist_t newDate(const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch() - referenceEpochMs;
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const qint64 usec = (ms - seconds * 1000) * 1000;
    return plist_new_date(int32_t(std::clamp<qint64>(seconds, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max())),
                          int32_t(usec));
}

void setReal(plist_t dict, const char *key, double value)
{
    plist_dict_set_item(dict, key, plist_new_real(value));
}

void setOptionalReal(plist_t dict, const char *key, const std::optional<double> &value)
{
    if (value)
        setReal(dict, key, *value);
}

plist_t appDict(const HealthPoint::App &app)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "name", plist_new_string(app.name.toUtf8().constData()));
    setReal(dict, "cpu", app.cpu);
    plist_dict_set_item(dict, "memoryBytes", plist_new_uint(app.memoryBytes));
    setOptionalReal(dict, "watts", app.watts);
    return dict;
}

// Reading: each getter reports the first failure and leaves the value alone.
class Reader {
public:
    explicit Reader(plist_t dict, QString where = {})
        : m_dict(dict)
        , m_where(std::move(where))
    {
    }

    bool failed() const { return !m_failure.isEmpty(); }
    const QString &failure() const { return m_failure; }

    plist_t item(const char *key, bool required)
    {
        plist_t node = plist_dict_get_item(m_dict, key);
        if (!node && required)
            fail(key, QStringLiteral("is missing"));
        return node;
    }

    void real(const char *key, double &out) { readReal(item(key, true), key, out); }

    void optionalReal(const char *key, std::optional<double> &out)
    {
        if (plist_t node = item(key, false)) {
            double value = 0;
            if (readReal(node, key, value))
                out = value;
        }
    }

    void unsignedInteger(const char *key, quint64 &out)
    {
        plist_t node = item(key, true);
        if (!node)
            return;
        if (plist_get_node_type(node) != PLIST_UINT) {
            fail(key, QStringLiteral("is not an integer"));
            return;
        }
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        out = value;
    }

    void text(const char *key, QString &out)
    {
        plist_t node = item(key, true);
        if (!node)
            return;
        if (plist_get_node_type(node) != PLIST_STRING) {
            fail(key, QStringLiteral("is not a string"));
            return;
        }
        uint64_t length = 0;
        const char *utf8 = plist_get_string_ptr(node, &length);
        out = QString::fromUtf8(utf8, qsizetype(length));
    }

    void date(const char *key, QDateTime &out)
    {
        plist_t node = item(key, true);
        if (!node)
            return;
        if (plist_get_node_type(node) != PLIST_DATE) {
            fail(key, QStringLiteral("is not a date"));
            return;
        }
        int32_t seconds = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &seconds, &usec);
        const qint64 ms = qint64(seconds) * 1000 + std::llround(double(usec) / 1000.0);
        out = QDateTime::fromMSecsSinceEpoch(referenceEpochMs + ms, Qt::UTC);
    }

    template <typename E> void caseName(const char *key, E &out)
    {
        QString name;
        text(key, name);
        if (failed())
            return;
        if (const std::optional<E> value = fromString<E>(name))
            out = *value;
        else
            fail(key,
                 QStringLiteral("holds \"%1\", which is no case of %2").arg(name, enumTable<E>().typeName()));
    }

    void fail(const char *key, const QString &what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("The stored health point could not be read: \"%1%2\" %3.")
                            .arg(m_where, QString::fromLatin1(key), what);
    }

private:
    bool readReal(plist_t node, const char *key, double &out)
    {
        if (!node)
            return false;
        switch (plist_get_node_type(node)) {
        case PLIST_REAL:
            plist_get_real_val(node, &out);
            return true;
        case PLIST_UINT: {
            // A whole number written as an integer still reads as that number.
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            out = double(value);
            return true;
        }
        default:
            fail(key, QStringLiteral("is not a number"));
            return false;
        }
    }

    plist_t m_dict;
    QString m_where;
    QString m_failure;
};

} // namespace

QByteArray healthPointPlist(const HealthPoint &point)
{
    Plist root(plist_new_dict());
    plist_t dict = root.get();
    plist_dict_set_item(dict, "start", newDate(point.start));
    setReal(dict, "seconds", point.seconds);
    setReal(dict, "cpu", point.cpu);
    setReal(dict, "cpuPeak", point.cpuPeak);
    setReal(dict, "memory", point.memory);
    setReal(dict, "memoryPeak", point.memoryPeak);
    plist_dict_set_item(dict, "pressure", plist_new_string(toString(point.pressure).toUtf8().constData()));
    setReal(dict, "pressureShare", point.pressureShare);
    plist_dict_set_item(dict, "swapBytes", plist_new_uint(point.swapBytes));
    setReal(dict, "networkIn", point.networkIn);
    setReal(dict, "networkOut", point.networkOut);
    setOptionalReal(dict, "diskRead", point.diskRead);
    setOptionalReal(dict, "diskWritten", point.diskWritten);
    plist_dict_set_item(dict, "thermal", plist_new_string(toString(point.thermal).toUtf8().constData()));
    setOptionalReal(dict, "charge", point.charge);
    plist_t apps = plist_new_array();
    for (const HealthPoint::App &app : point.apps)
        plist_array_append_item(apps, appDict(app));
    plist_dict_set_item(dict, "apps", apps);

    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    QByteArray out(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return out;
}

Expected<HealthPoint, QString> healthPointFromPlist(QByteArrayView bytes)
{
    const QString notAPlist = QStringLiteral("The stored health point is not a binary property list.");
    if (bytes.size() < 8 || bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max())
        || !bytes.startsWith("bplist00"))
        return unexpected(notAPlist);
    plist_t parsed = nullptr;
    plist_from_bin(bytes.data(), uint32_t(bytes.size()), &parsed);
    Plist root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return unexpected(notAPlist);

    HealthPoint point;
    Reader r(root.get());
    r.date("start", point.start);
    r.real("seconds", point.seconds);
    r.real("cpu", point.cpu);
    r.real("cpuPeak", point.cpuPeak);
    r.real("memory", point.memory);
    r.real("memoryPeak", point.memoryPeak);
    r.caseName("pressure", point.pressure);
    r.real("pressureShare", point.pressureShare);
    r.unsignedInteger("swapBytes", point.swapBytes);
    r.real("networkIn", point.networkIn);
    r.real("networkOut", point.networkOut);
    r.optionalReal("diskRead", point.diskRead);
    r.optionalReal("diskWritten", point.diskWritten);
    r.caseName("thermal", point.thermal);
    r.optionalReal("charge", point.charge);
    if (plist_t apps = r.item("apps", true)) {
        if (plist_get_node_type(apps) != PLIST_ARRAY) {
            r.fail("apps", QStringLiteral("is not an array"));
        } else {
            const uint32_t count = plist_array_get_size(apps);
            for (uint32_t i = 0; i < count && !r.failed(); ++i) {
                plist_t node = plist_array_get_item(apps, i);
                const QString where = QStringLiteral("apps[%1].").arg(i);
                if (plist_get_node_type(node) != PLIST_DICT) {
                    return unexpected(QStringLiteral("The stored health point could not be read: "
                                                     "\"apps[%1]\" is not a dictionary.")
                                          .arg(i));
                }
                HealthPoint::App app;
                Reader a(node, where);
                a.text("name", app.name);
                a.real("cpu", app.cpu);
                a.unsignedInteger("memoryBytes", app.memoryBytes);
                a.optionalReal("watts", app.watts);
                if (a.failed())
                    return unexpected(a.failure());
                point.apps.append(app);
            }
        }
    }
    if (r.failed())
        return unexpected(r.failure());
    return point;
}

} // namespace orvane
