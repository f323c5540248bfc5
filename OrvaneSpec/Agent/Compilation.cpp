/*
 * Builds the replies that have no steps. Each function starts from a default Compilation and sets
 * only what its ending needs, so approach, steps, records and memo keep their defaults.
 */
#include "OrvaneSpec/Agent/Compilation.h"

namespace orvane {

Compilation Compilation::answer(const QString &sentence, QList<Chip> chips, std::optional<ReplyOffer> offer)
{
    Compilation made;
    made.said = sentence;
    made.ending = Ending::answered;
    made.chips = std::move(chips);
    made.offer = std::move(offer);
    return made;
}

Compilation Compilation::reply(const QString &sentence, Ending ending, QList<Chip> chips)
{
    Compilation made;
    made.said = sentence;
    made.ending = ending;
    made.chips = std::move(chips);
    return made;
}

Compilation Compilation::asking(const FollowUp &followUp, QList<Chip> chips)
{
    Compilation made;
    // The question stands both here and inside followUp, so code that shows only said still asks
    // it.
    made.said = followUp.question;
    made.ending = Ending::asking;
    made.chips = std::move(chips);
    made.followUp = followUp;
    return made;
}

Compilation Compilation::notMineReply()
{
    // Leaves said unset, so notMine is what tells this reply from another that ends as unable.
    Compilation made;
    made.ending = Ending::unable;
    made.notMine = true;
    return made;
}

Compilation Compilation::refused(Connection connection, std::optional<QString> sentence, QList<Chip> chips)
{
    Compilation made;
    // Only an absent sentence brings in the connection's own text; an empty one counts as given.
    made.said = sentence.value_or(connection::refusedText(connection));
    made.ending = Ending::answered;
    made.chips = std::move(chips);
    made.offer = ReplyOffer::openSettings(connection);
    return made;
}

} // namespace orvane
