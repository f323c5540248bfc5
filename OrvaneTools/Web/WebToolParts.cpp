/*
 * Turns a tool call's one text argument into a tidy query, words the failure of an outside call
 * and builds the ToolSpec of a one-parameter web tool. readWebQuery goes through Arguments,
 * collapses white space and only then applies the length limit, so callers get either a query
 * ready to send or a ToolFailure to hand on. The functions keep no state between calls.
 */
#include "OrvaneTools/Web/WebToolParts.h"

#include "OrvaneSpec/Tools/ShownNames.h"
#include "OrvaneTools/Wording/Arguments.h"

#include <QStringList>

namespace orvane::tools {

QString collapsedWhiteSpace(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // std::exchange hands over the finished word and leaves an empty one, so a run of
            // white space ends a word once: " old \n town" becomes "old town".
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words.join(u' ');
}

Expected<QString, ToolFailure> readWebQuery(const ToolCall &call, const ToolSpec &spec,
                                            const QString &parameter, const QString &word)
{
    const auto arguments = Arguments::make(call, spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto text = arguments->text(parameter);
    if (!text)
        return unexpected(text.error());
    // Two layers are unwrapped: the check above is for an argument of the wrong type, this one for
    // an argument that is absent or blank.
    if (!*text)
        return unexpected(arguments->missing(parameter));
    const QString query = collapsedWhiteSpace(**text);
    if (query.isEmpty())
        return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                        spec.name + u" needs " + word + u", in the user's own words." });
    // Measured after collapsing, so extra blanks never count against the user; exactly 200
    // characters pass and 201 are refused.
    const qint64 length = textCharacters(query).size();
    if (length > webQueryLimit)
        return unexpected(ToolFailure {
            ToolFailure::Kind::invalid,
            QStringLiteral(
                "The %1 is %2 characters long. It is a few words from the user's request, at most %3 "
                "characters. Shorten it.")
                .arg(word)
                .arg(length)
                .arg(webQueryLimit) });
    return query;
}

ToolError outsideFailure(const OutsideFailure &failure, const QString &what)
{
    // Asked first, so a stopped run ends as cancelled and not as a refusal the agent would report
    // to the user.
    if (failure.isCancelled())
        return ToolError::cancelled();
    if (const ToolFailure *tool = failure.toolFailure())
        return *tool;
    return ToolFailure { ToolFailure::Kind::refused,
                         what + u" was not carried out: " + failure.asProblem()->sentence
                             + u" Tell the user; do not retry with different words." };
}

ToolSpec webToolSpec(const QString &name, const QString &phrase, const QString &title,
                     const QString &parameter, const QString &parameterPhrase, ParameterRole role,
                     std::optional<WebSource> source)
{
    // The domain, effects, risk tier and provenance are fixed here, so a change to them reaches
    // each tool built through this function.
    return ToolSpec(name, QStringLiteral("web"), phrase, title,
                    { ToolParameter { parameter, parameterPhrase, role, false, false, true, {} } },
                    { Effect::reads, Effect::network }, RiskTier::read, Provenance::web, false, {}, {}, {},
                    source);
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace orvane::tools
