/*
 * Builds the ready-made answers of a follow-up question and the offers shown under a reply, and
 * maps these records to JSON. A list of candidates becomes at most four options, each made on its
 * own from the candidate's text and the words it is to replace. The offer builders start from an
 * empty offer, give it one text as both title and request, and set a single optional field that
 * says what choosing it does. The forms list the JSON fields that the coder definitions at the end
 * use.
 */
#include "OrvaneSpec/Agent/FollowUp.h"

#include "OrvaneCore/ComputerWords.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/RequestWords.h"

namespace orvane {
namespace {

// The strings in these forms are the JSON keys and stand apart from the member names, so a member
// can be renamed freely, while changing a key changes the format.
struct FollowUpJoinForm : json::FieldsForm<FollowUpJoinForm, FollowUp::Join> {
    static auto fields()
    {
        using J = FollowUp::Join;
        return std::tuple {
            json::field("slot", &J::slot),
            json::field("glue", &J::glue),
            json::field("cues", &J::cues),
            json::field("replacing", &J::replacing),
        };
    }
};

struct FollowUpOptionForm : json::FieldsForm<FollowUpOptionForm, FollowUp::Option> {
    static auto fields()
    {
        using O = FollowUp::Option;
        return std::tuple {
            json::field("label", &O::label),
            json::field("words", &O::words),
            json::field("replacing", &O::replacing),
            json::field("with", &O::with),
        };
    }
};

struct FollowUpForm : json::FieldsForm<FollowUpForm, FollowUp> {
    static auto fields()
    {
        return std::tuple {
            json::field("question", &FollowUp::question),
            json::field("request", &FollowUp::request),
            json::field("joins", &FollowUp::joins),
            json::field("options", &FollowUp::options),
        };
    }
};

struct ReplyOfferForm : json::FieldsForm<ReplyOfferForm, ReplyOffer> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &ReplyOffer::title),       json::field("request", &ReplyOffer::request),
            json::field("connects", &ReplyOffer::connects), json::field("opens", &ReplyOffer::opens),
            json::field("searches", &ReplyOffer::searches), json::field("shows", &ReplyOffer::shows),
        };
    }
};

} // namespace

FollowUp::Option FollowUp::Option::fromCandidate(const QString &candidate, const QString &replacing)
{
    // Blank pieces are dropped, so "Acme Ltd,, Berlin" gives the same two parts as "Acme Ltd,
    // Berlin".
    QStringList parts;
    for (const QString &part : candidate.split(u','))
        if (const QString trimmed = RequestWords::trimmedInLine(part); !trimmed.isEmpty())
            parts.append(trimmed);

    // A candidate with nothing but commas and blanks leaves no parts, and first() must not be
    // called on an empty list, so the candidate itself then serves as the head.
    const QString head = parts.isEmpty() ? candidate : parts.first();
    QString label = head;
    if (parts.size() > 1)
        label += QStringLiteral(" (") + parts.mid(1).join(QStringLiteral(", ")) + u')';

    // The whole head comes first, in lower case, so "acme ltd" picks the option as a phrase,
    // besides the single words added below.
    QStringList words { head.toLower() };
    const QString replaced = replacing.toLower();
    static const QStringList stopWords { QStringLiteral("ltd"), QStringLiteral("inc"), QStringLiteral("the"),
                                         QStringLiteral("and") };
    // The length test drops words of one or two letters; the stop list is for three-letter ones
    // that would pass it. The word being replaced already stands in the request, so it is left out
    // too.
    for (const QString &word : RequestWords::words(candidate))
        if (word.size() > 2 && word != replaced && !stopWords.contains(word))
            words.append(word);

    return Option { label, words, replacing, head };
}

QList<FollowUp::Option> FollowUp::Option::fromCandidates(const QStringList &candidates,
                                                         const QString &replacing)
{
    QList<Option> options;
    // mid() stops at the end of a shorter list, so fewer than four candidates, or none, need no
    // check.
    for (const QString &candidate : candidates.mid(0, 4))
        options.append(fromCandidate(candidate, replacing));
    return options;
}

ReplyOffer ReplyOffer::connect(Connection connection)
{
    ReplyOffer offer;
    offer.title = offer.request = connection::connectTitle(connection);
    offer.connects = connection;
    return offer;
}

ReplyOffer ReplyOffer::openSettings(Connection connection)
{
    ReplyOffer offer;
    offer.title = offer.request = QStringLiteral("Open Settings");
    offer.opens = connection::privacySettingsAddress(connection);
    return offer;
}

const ReplyOffer &ReplyOffer::openCleanUp()
{
    // Built on the first call and kept for the life of the process, which is what makes returning
    // a reference valid.
    static const ReplyOffer offer = [] {
        ReplyOffer made;
        made.title = made.request = QStringLiteral("Open Clean Up");
        made.shows = cleanUpCommand();
        return made;
    }();
    return offer;
}

QString OpenWeb::title()
{
    return words::searchInWebBrowser.toString();
}

QString OpenWeb::sentence()
{
    // The label is taken from title(), so the sentence and the button always name the same thing.
    return QStringLiteral("Orvane doesn't search the web itself. ") + title()
        + QStringLiteral(" looks it up with your own search engine. Nothing was sent.");
}

ReplyOffer OpenWeb::offer(const QString &words)
{
    ReplyOffer offer;
    offer.title = offer.request = title();
    // The words to look up travel only here; title and request both keep the fixed label.
    offer.searches = words;
    return offer;
}

} // namespace orvane

// These stand outside the namespace, hence the full names, but must stay in this file, because the
// forms are in an unnamed namespace.
ORVANE_DEFINE_CODER(orvane::FollowUp::Join, orvane::FollowUpJoinForm)
ORVANE_DEFINE_CODER(orvane::FollowUp::Option, orvane::FollowUpOptionForm)
ORVANE_DEFINE_CODER(orvane::FollowUp, orvane::FollowUpForm)
ORVANE_DEFINE_CODER(orvane::ReplyOffer, orvane::ReplyOfferForm)
