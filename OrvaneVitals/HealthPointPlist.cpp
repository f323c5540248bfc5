/*
 * Turns a health point into a binary property list and back. Writing builds one dictionary, with a
 * nested dictionary per app, and hands it to the platform writer. Reading goes through a Reader,
 * one for the root and one for each app entry, which fills the fields in turn and remembers only
 * its first failure. The key names are spelled out separately in both directions and have to
 * match. A point that was only partly filled is not returned.
 */
#include "OrvaneVitals/HealthPointPlist.h"

#include "Platform/PropertyList.h"

#include <optional>

namespace orvane::vitals {

namespace {

using platform::PlistValue;

// An absent value leaves the key out rather than storing a zero, so that "no reading" and "a
// reading of 0" stay apart when the point comes back.
void putOptionalReal(PlistValue &dictionary, const QString &key, const std::optional<double> &value)
{
    if (value)
        dictionary.put(key, PlistValue::real(*value));
}

PlistValue appDictionary(const HealthPoint::App &app)
{
    PlistValue dictionary = PlistValue::dictionary();
    dictionary.put(QStringLiteral("name"), PlistValue::string(app.name));
    dictionary.put(QStringLiteral("cpu"), PlistValue::real(app.cpu));
    // The cast keeps the bits, and unsignedInteger casts them back: a count of 2^64 - 1 goes in as
    // -1 and is read as 2^64 - 1 again.
    dictionary.put(QStringLiteral("memoryBytes"), PlistValue::integer(qint64(app.memoryBytes)));
    putOptionalReal(dictionary, QStringLiteral("watts"), app.watts);
    return dictionary;
}

// Reading: each getter reports the first failure and leaves the value alone.
class Reader {
public:
    // Keeps a reference to the dictionary, which must outlive the reader. The prefix stands before
    // the key in messages: with "apps[2]." a bad "cpu" is reported as "apps[2].cpu".
    explicit Reader(const PlistValue &dictionary, QString where = {})
        : m_dictionary(dictionary)
        , m_where(std::move(where))
    {
    }

    bool failed() const { return !m_failure.isEmpty(); }
    const QString &failure() const { return m_failure; }

    // Null means the key is absent. For a required key the failure is then already noted, so
    // callers simply return; for an optional key the null pointer is the whole answer.
    const PlistValue *item(const char *key, bool required)
    {
        const PlistValue *value = m_dictionary.find(QString::fromLatin1(key));
        if (!value && required)
            fail(key, QStringLiteral("is missing"));
        return value;
    }

    void real(const char *key, double &out) { readReal(item(key, true), key, out); }

    void optionalReal(const char *key, std::optional<double> &out)
    {
        // Only absence is allowed: a key that is present but holds no number still fails the read.
        // The local variable keeps the optional empty in that case.
        if (const PlistValue *value = item(key, false)) {
            double number = 0;
            if (readReal(value, key, number))
                out = number;
        }
    }

    void unsignedInteger(const char *key, quint64 &out)
    {
        const PlistValue *value = item(key, true);
        if (!value)
            return;
        // The binary form keeps 64 bits without a sign; a count past the signed range reads back
        // as its two's complement, and is taken as that same count again.
        const std::optional<qint64> whole = value->wholeNumber();
        if (!whole) {
            fail(key, QStringLiteral("is not an integer"));
            return;
        }
        out = quint64(*whole);
    }

    void text(const char *key, QString &out)
    {
        const PlistValue *value = item(key, true);
        if (!value)
            return;
        if (value->kind != PlistValue::Kind::string) {
            fail(key, QStringLiteral("is not a string"));
            return;
        }
        out = value->text;
    }

    void date(const char *key, QDateTime &out)
    {
        const PlistValue *value = item(key, true);
        if (!value)
            return;
        const std::optional<QDateTime> moment = value->moment();
        if (!moment) {
            fail(key, QStringLiteral("is not a date"));
            return;
        }
        out = *moment;
    }

    template <typename E> void caseName(const char *key, E &out)
    {
        QString name;
        text(key, name);
        // text returns nothing, so failed() tells whether the name was filled. It is also true
        // after a failure on an earlier key, which loses nothing, since that first failure already
        // decides the outcome.
        if (failed())
            return;
        if (const std::optional<E> value = fromString<E>(name))
            out = *value;
        else
            fail(key,
                 QStringLiteral("holds \"%1\", which is no case of %2").arg(name, enumTable<E>().typeName()));
    }

    template <typename E> void optionalCaseName(const char *key, std::optional<E> &out)
    {
        // Tests presence only. caseName looks the key up again and reports a wrong type or an
        // unknown name, while the scratch value keeps the optional untouched until that has
        // succeeded.
        if (!item(key, false))
            return;
        E value {};
        caseName(key, value);
        if (!failed())
            out = value;
    }

    // The first failure wins, and a message that is not empty is itself the failed state. The
    // placeholders are filled in a single call, so a "%1" inside a stored name is not taken for
    // another placeholder.
    void fail(const char *key, const QString &what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("The stored health point could not be read: \"%1%2\" %3.")
                            .arg(m_where, QString::fromLatin1(key), what);
    }

private:
    // A whole number written as an integer still reads as that number.
    bool readReal(const PlistValue *value, const char *key, double &out)
    {
        // Null comes from item, which has already reported the key if it was required.
        if (!value)
            return false;
        const std::optional<double> number = value->number();
        if (!number) {
            fail(key, QStringLiteral("is not a number"));
            return false;
        }
        out = *number;
        return true;
    }

    const PlistValue &m_dictionary;
    QString m_where;
    QString m_failure;
};

} // namespace

QByteArray healthPointPlist(const HealthPoint &point)
{
    PlistValue root = PlistValue::dictionary();
    const auto real = [&root](const char *key, double value) {
        root.put(QString::fromLatin1(key), PlistValue::real(value));
    };
    root.put(QStringLiteral("start"), PlistValue::date(point.start));
    real("seconds", point.seconds);
    real("cpu", point.cpu);
    real("cpuPeak", point.cpuPeak);
    real("memory", point.memory);
    real("memoryPeak", point.memoryPeak);
    root.put(QStringLiteral("pressure"), PlistValue::string(toString(point.pressure)));
    real("pressureShare", point.pressureShare);
    root.put(QStringLiteral("swapBytes"), PlistValue::integer(qint64(point.swapBytes)));
    real("networkIn", point.networkIn);
    real("networkOut", point.networkOut);
    putOptionalReal(root, QStringLiteral("diskRead"), point.diskRead);
    putOptionalReal(root, QStringLiteral("diskWritten"), point.diskWritten);
    if (point.thermal)
        root.put(QStringLiteral("thermal"), PlistValue::string(toString(*point.thermal)));
    putOptionalReal(root, QStringLiteral("charge"), point.charge);
    std::vector<PlistValue> apps;
    apps.reserve(size_t(point.apps.size()));
    for (const HealthPoint::App &app : point.apps)
        apps.push_back(appDictionary(app));
    root.put(QStringLiteral("apps"), PlistValue::array(std::move(apps)));
    // Every value above was made from a number or moment, so the binary writer reads each back.
    return platform::writeBinaryPropertyList(root).value_or(QByteArray());
}

Expected<HealthPoint, QString> healthPointFromPlist(QByteArrayView bytes)
{
    const QString notAPlist = QStringLiteral("The stored health point is not a binary property list.");
    // Looked at before parsing, so that bytes without the binary signature, empty input included,
    // end here.
    if (!bytes.startsWith("bplist00"))
        return unexpected(notAPlist);
    const std::optional<PlistValue> root = platform::readPropertyList(bytes.toByteArray());
    if (!root || root->kind != PlistValue::Kind::dictionary)
        return unexpected(notAPlist);

    HealthPoint point;
    // The reads below are not checked one by one. A failed one leaves its field at the default,
    // and the check after the apps turns it into the result.
    Reader r(*root);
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
    r.optionalCaseName("thermal", point.thermal);
    r.optionalReal("charge", point.charge);
    if (const PlistValue *apps = r.item("apps", true)) {
        if (apps->kind != PlistValue::Kind::array) {
            r.fail("apps", QStringLiteral("is not an array"));
        } else {
            // No entry is read once the root reader has failed, so the returns inside the loop
            // cannot hide an earlier failure of a root key.
            for (size_t i = 0; i < apps->items.size() && !r.failed(); ++i) {
                const PlistValue &entry = apps->items[i];
                if (entry.kind != PlistValue::Kind::dictionary) {
                    return unexpected(QStringLiteral("The stored health point could not be read: "
                                                     "\"apps[%1]\" is not a dictionary.")
                                          .arg(i));
                }
                HealthPoint::App app;
                // A fresh reader per entry: it has its own failure state, and its prefix puts the
                // position in the array into the message.
                Reader a(entry, QStringLiteral("apps[%1].").arg(i));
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

} // namespace orvane::vitals
