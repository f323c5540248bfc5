// What the agent says when a request cannot be carried out as typed: one follow-up question, with the ways
// an answer is joined back into the request and ready-made answers to pick, or one offer under its reply.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Connection.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct FollowUp {
    // How a typed answer is joined into the request.
    struct Join {
        QString slot; // the part of the request the answer fills
        QString glue; // the words put between the request and the answer
        QStringList cues; // words that mark an answer as meant for this slot
        std::optional<QString> replacing; // the words of the request the answer takes the place of

        bool operator==(const Join &) const = default;
    };

    // A ready-made answer.
    struct Option {
        QString label; // what the answer button shows
        QStringList words; // lower-case words by which a typed answer picks it
        QString replacing; // the words of the request to replace
        QString with; // the words put in their place

        // The option for one candidate such as "Acme Ltd, Berlin": labelled "Acme Ltd (Berlin)", putting
        // "Acme Ltd" in place of `replacing`, picked by the head and the candidate's longer words.
        static Option fromCandidate(const QString &candidate, const QString &replacing);
        // The options of the first four candidates, in order.
        static QList<Option> fromCandidates(const QStringList &candidates, const QString &replacing);

        bool operator==(const Option &) const = default;
    };

    QString question;
    QString request; // the request as it stood when the question was asked
    QList<Join> joins;
    QList<Option> options;

    bool operator==(const FollowUp &) const = default;
};

inline size_t qHash(const FollowUp::Join &join, size_t seed = 0)
{
    return hashFields(seed, join.slot, join.glue, join.cues, join.replacing);
}

inline size_t qHash(const FollowUp::Option &option, size_t seed = 0)
{
    return hashFields(seed, option.label, option.words, option.replacing, option.with);
}

inline size_t qHash(const FollowUp &followUp, size_t seed = 0)
{
    return hashFields(seed, followUp.question, followUp.request, followUp.joins, followUp.options);
}

// The page of the application that clean-up offers show, by the name the quick bar uses too.
inline QString cleanUpCommand()
{
    return QStringLiteral("cleanUp");
}

// One button under a reply: it connects an app, opens an address, searches the web in the browser, shows a
// page of the application, or else sends its request.
struct ReplyOffer {
    QString title;
    QString request; // what choosing the offer sends or records
    std::optional<Connection> connects;
    std::optional<QString> opens; // an address
    std::optional<QString> searches; // words to search the web for
    std::optional<QString> shows; // a page of the application

    static ReplyOffer connect(Connection connection);
    static ReplyOffer openSettings(Connection connection);
    static const ReplyOffer &openCleanUp();

    bool operator==(const ReplyOffer &) const = default;
};

inline size_t qHash(const ReplyOffer &offer, size_t seed = 0)
{
    return hashFields(seed, offer.title, offer.request, offer.connects, offer.opens, offer.searches,
                      offer.shows);
}

// The offer to search the web in the person's own browser, for a request that asks the agent to search the
// web itself. The label names the browser of the system the wording was made for; the offer opens the
// default browser.
struct OpenWeb {
    OpenWeb() = delete;

    static QString title(); // "Search in the Web Browser"
    static QString sentence(); // the reply that goes with the offer, naming its label
    static ReplyOffer offer(const QString &words);
};

} // namespace orvane

// "question", "request", "joins" and "options", all required.
ORVANE_DECLARE_CODER(orvane::FollowUp)
// "slot", "glue" and "cues" required; "replacing" left out when absent.
ORVANE_DECLARE_CODER(orvane::FollowUp::Join)
// "label", "words", "replacing" and "with", all required.
ORVANE_DECLARE_CODER(orvane::FollowUp::Option)
// "title" and "request" required; "connects", "opens", "searches" and "shows" left out when absent.
ORVANE_DECLARE_CODER(orvane::ReplyOffer)
