/*
 * Describes the sources of the knowledge index in words and links each to the connection it reads
 * through, and gives the index's records their JSON form. The summary's phrase is built from the
 * sources it holds, or from the standard list when it holds none, with each name coming from the
 * same phrase function.
 */
#include "OrvaneSpec/Agent/Knowledge.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane::knowledgeSource {

const QList<KnowledgeSource> &standard()
{
    static const QList<KnowledgeSource> five { KnowledgeSource::files, KnowledgeSource::images,
                                               KnowledgeSource::calendar, KnowledgeSource::reminders,
                                               KnowledgeSource::contacts };
    return five;
}

std::optional<Connection> connection(KnowledgeSource source)
{
    // With no default case, a compiler that warns about unhandled enumerators can point here when
    // a source is added.
    switch (source) {
    case KnowledgeSource::files:
    case KnowledgeSource::images:
        return std::nullopt;
    case KnowledgeSource::calendar:
        return Connection::calendar;
    case KnowledgeSource::reminders:
        return Connection::reminders;
    case KnowledgeSource::contacts:
        return Connection::contacts;
    case KnowledgeSource::mail:
        return Connection::mail;
    case KnowledgeSource::notes:
        return Connection::notes;
    case KnowledgeSource::photos:
        return Connection::photos;
    }
    // Reached only by a value that is none of the enumerators; it counts as needing no connection.
    return std::nullopt;
}

QString phrase(KnowledgeSource source)
{
    // Only images are worded differently from their enumerator name, so renaming another
    // enumerator also changes the text people read.
    return source == KnowledgeSource::images ? QStringLiteral("pictures") : toString(source);
}

} // namespace orvane::knowledgeSource

namespace orvane {

// Names every source in the list, whether it is on or off, in list order.
QString KnowledgeSummary::sourcesInWords() const
{
    QStringList phrases;
    if (sources.isEmpty()) {
        for (const KnowledgeSource source : knowledgeSource::standard())
            phrases.append(knowledgeSource::phrase(source));
    } else {
        for (const KnowledgeSourceState &state : sources)
            phrases.append(knowledgeSource::phrase(state.source));
    }
    // takeLast() needs a non-empty list, which the standard sources guarantee when the summary has
    // none. Taking the last phrase out first leaves the rest to be joined by commas: one source
    // gives "your files", three give "your files, pictures and calendar".
    const QString last = phrases.takeLast();
    return QStringLiteral("your ")
        + (phrases.isEmpty() ? last : phrases.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}

namespace {

struct KnowledgeSourceStateForm : json::FieldsForm<KnowledgeSourceStateForm, KnowledgeSourceState> {
    static auto fields()
    {
        using S = KnowledgeSourceState;
        // `updated` names its own form, Since2001, instead of relying on the default for its type;
        // readers and writers of this JSON must agree on it.
        return std::tuple {
            json::field("source", &S::source),
            json::field("isOn", &S::isOn),
            json::field("isAvailable", &S::isAvailable),
            json::field("unavailable", &S::unavailable),
            json::field("items", &S::items),
            json::field("passages", &S::passages),
            json::field("waiting", &S::waiting),
            json::field("toEncode", &S::toEncode),
            json::field<json::Since2001>("updated", &S::updated),
        };
    }
};

struct KnowledgeSummaryForm : json::FieldsForm<KnowledgeSummaryForm, KnowledgeSummary> {
    static auto fields()
    {
        using S = KnowledgeSummary;
        return std::tuple {
            json::field("sources", &S::sources),
            json::field("bytes", &S::bytes),
            json::field("folder", &S::folder),
            json::field("isExcludedFromBackup", &S::isExcludedFromBackup),
            json::field("isUpdating", &S::isUpdating),
            json::field("searchesByMeaning", &S::searchesByMeaning),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::KnowledgeSourceState, orvane::KnowledgeSourceStateForm)
ORVANE_DEFINE_CODER(orvane::KnowledgeSummary, orvane::KnowledgeSummaryForm)
