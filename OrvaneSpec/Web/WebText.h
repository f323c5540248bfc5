// Text read from the web and the quotes drawn from it, as a run's steps hand them on: tool records of
// kind "web text" and "evidence", carried as generic JSON values between the steps.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Records.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

inline const QString webTextKind = QStringLiteral("web text");
inline const QString evidenceKind = QStringLiteral("evidence");

// When a text was read: UTC to whole seconds with a trailing "Z" (2025-03-07T14:05:09Z).
QString readStamp(const QDateTime &when);

struct WebText {
    ORVANE_MEMBER_ENUM(Part,
                       opening, // the opening section of an encyclopedia article
                       entry, // a knowledge-base entry
                       page) // a whole web page

    QString title;
    QString address;
    QString publisher; // "Wikipedia", "Wikidata" or the page's host
    Part part = Part::page;
    QString text;
    QString read; // a readStamp, never parsed back
    QString description; // one line about the subject; empty for pages

    // The record as a JSON object of its seven keys; null when it cannot be written.
    JSONValue jsonValue() const;
    // Nothing when the value is not such an object.
    static std::optional<WebText> fromJsonValue(const JSONValue &value);
    // Every text the earlier steps of a run recorded, in their order; damaged items are skipped.
    static QList<WebText> collected(const QList<EarlierResult> &earlier);

    bool operator==(const WebText &) const = default;
};

// One quote drawn from a web text, with the topic it bears on.
struct Evidence {
    QString quote;
    QString topic;
    QString title;
    QString address;
    QString publisher;
    WebText::Part part = WebText::Part::page;
    QString read;
    qint64 position = 0; // places the quote; carried as it is

    JSONValue jsonValue() const;
    static std::optional<Evidence> fromJsonValue(const JSONValue &value);
    static QList<Evidence> collected(const QList<EarlierResult> &earlier);

    bool operator==(const Evidence &) const = default;
};

inline size_t qHash(const WebText &t, size_t seed = 0)
{
    return hashFields(seed, t.title, t.address, t.publisher, toString(t.part), t.text, t.read, t.description);
}

inline size_t qHash(const Evidence &e, size_t seed = 0)
{
    return hashFields(seed, e.quote, e.topic, e.title, e.address, e.publisher, toString(e.part), e.read,
                      e.position);
}

} // namespace orvane

// Every key always written and required; "part" as its case name.
ORVANE_DECLARE_CODER(orvane::WebText)
ORVANE_DECLARE_CODER(orvane::Evidence)
