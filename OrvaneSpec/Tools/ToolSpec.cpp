/*
 * Builds a tool's description and decides whether a typed request calls for the tool. The request
 * is split into words, then cues, subjects and exclusions are tested in that order, and the first
 * test that fails settles the answer.
 */
#include "OrvaneSpec/Tools/ToolSpec.h"

#include "OrvaneSpec/Library/RequestWords.h"

#include <QSet>

namespace orvane {

// The title is made from the member phrase, as the parameter has been moved from by then. This
// relies on phrase being declared before title.
ToolSpec::ToolSpec(QString name_, QString domain_, QString phrase_, std::optional<QString> title_,
                   QList<ToolParameter> parameters_, QSet<Effect> effects_, RiskTier tier_,
                   Provenance output_, bool takesOnlyNamedItems_, QStringList cues_, QStringList subjects_,
                   QStringList exclusions_, std::optional<WebSource> source_)
    : name(std::move(name_))
    , domain(std::move(domain_))
    , phrase(std::move(phrase_))
    , title(title_ ? std::move(*title_) : titleFromPhrase(phrase))
    , parameters(std::move(parameters_))
    , effects(std::move(effects_))
    , tier(tier_)
    , output(output_)
    , takesOnlyNamedItems(takesOnlyNamedItems_)
    , cues(std::move(cues_))
    , subjects(std::move(subjects_))
    , exclusions(std::move(exclusions_))
    , source(source_)
{
}

QString ToolSpec::titleFromPhrase(const QString &phrase)
{
    QString title = phrase.trimmed();
    // Needs the space after the stop, so "Reads version 2.5 files. Slow." gives "Reads version 2.5
    // files".
    const qsizetype stop = title.indexOf(QLatin1String(". "));
    if (stop >= 0)
        title.truncate(stop);
    if (title.endsWith(u'.'))
        title.chop(1);
    return title;
}

bool ToolSpec::matches(const QString &request) const
{
    // Without cues every request matches, and subjects and exclusions are not looked at.
    if (cues.isEmpty())
        return true;
    const QStringList words = RequestWords::words(request);
    // Reading is harmless, so any mention calls for it; anything else must really be asked for.
    const bool cued = tier == RiskTier::read ? !RequestWords::matches(cues, words).isEmpty()
                                             : RequestWords::asks(request, cues);
    if (!cued)
        return false;

    // Positions of all words covered by a subject. With subject "mail folder" and exclusion
    // "folder", "mail folder" passes, but a second "folder" elsewhere rules the tool out.
    QSet<qsizetype> subjectWords;
    const QList<RequestWords::Range> subjectRanges = RequestWords::matches(subjects, words);
    if (!subjects.isEmpty() && subjectRanges.isEmpty())
        return false;
    for (const RequestWords::Range &range : subjectRanges) {
        for (qsizetype i = range.start; i < range.end; ++i)
            subjectWords.insert(i);
    }
    // An exclusion rules the tool out unless it stands wholly inside a subject's words.
    for (const RequestWords::Range &range : RequestWords::matches(exclusions, words)) {
        for (qsizetype i = range.start; i < range.end; ++i) {
            if (!subjectWords.contains(i))
                return false;
        }
    }
    return true;
}

} // namespace orvane
