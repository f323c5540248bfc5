/*
 * Checks a tool call against its ToolSpec and reads its arguments as text, number, flag or list.
 * make is the only way in: it refuses a call for another tool or with an unlisted argument, so the
 * readers work on names the ToolSpec knows. The readers fetch through present, which treats null
 * as absent, and keep three outcomes apart: a value, nothing given, and a ToolFailure for a wrong
 * type. Absence is an error only in requiredText and textList; other callers turn it into one with
 * missing.
 */
#include "OrvaneTools/Wording/Arguments.h"

#include "OrvaneCore/Wording.h"

#include <QSet>

#include <cmath>

namespace orvane::tools {

namespace {

// A number typed as text, with a point whatever the locale; a leading "+" is allowed.
std::optional<double> typedNumber(QStringView text)
{
    // The plus is dropped only before something other than a second sign: "+5" is read as "5",
    // while "+-5", "++5" and a lone "+" reach parseDecimal unchanged.
    if (text.startsWith(u'+') && text.size() > 1 && text[1] != u'-' && text[1] != u'+')
        text = text.sliced(1);
    return parseDecimal(text);
}

} // namespace

// Stops at the first problem found, so the agent gets one sentence at a time. Types and required
// arguments are not checked here but when an argument is read.
Arguments::Result<Arguments> Arguments::make(const ToolCall &call, const ToolSpec &spec)
{
    if (call.tool != spec.name) {
        return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                        QStringLiteral("This call is for ") + call.tool
                                            + QStringLiteral(", not ") + spec.name + u'.' });
    }
    QSet<QString> known;
    // The set answers whether a name is known; the list keeps the ToolSpec's order for the
    // sentence that names the arguments.
    QStringList order;
    for (const ToolParameter &parameter : spec.parameters) {
        known.insert(parameter.name);
        order.append(parameter.name);
    }
    // The object's keys come sorted, so the first unlisted name is the one that sorts first.
    for (const auto &[name, value] : call.arguments) {
        if (known.contains(name))
            continue;
        QString message
            = spec.name + QStringLiteral(" has no argument named \"") + name + QStringLiteral("\". ");
        if (order.isEmpty())
            message += QStringLiteral("It takes no arguments.");
        else
            message += QStringLiteral("Its arguments are: ") + order.join(QStringLiteral(", ")) + u'.';
        return unexpected(ToolFailure { ToolFailure::Kind::invalid, message });
    }
    // The constructor takes both by value, so the Arguments stay usable after the call and the
    // ToolSpec they were made from are gone.
    return Arguments(spec, call.arguments);
}

// An explicit null counts as not given, so the readers need no null case of their own for a
// top-level value.
std::optional<JSONValue> Arguments::present(const QString &name) const
{
    const auto found = m_values.find(name);
    if (found == m_values.end() || found->second.isNull())
        return std::nullopt;
    return found->second;
}

// For the url of read_page the sentence reads: read_page: url must be one piece of text. url: The
// web address of the page, copied exactly.
ToolFailure Arguments::invalid(const QString &name, const char *expected) const
{
    return ToolFailure { ToolFailure::Kind::invalid,
                         m_spec.name + QStringLiteral(": ") + name + u' ' + QString::fromLatin1(expected)
                             + u' ' + parameterHint(name) };
}

Arguments::Result<std::optional<QString>> Arguments::text(const QString &name) const
{
    std::optional<JSONValue> value = present(name);
    if (!value)
        return std::optional<QString>();
    if (const JSONValue::Array *array = value->asArray()) {
        // ["tea"] is read as "tea". An empty array is a wrong value here, not an absent one, and
        // an array inside the array is refused below, since only one level is unwrapped.
        if (array->size() != 1)
            return unexpected(invalid(name, "must be one piece of text."));
        value = array->first();
    }
    switch (value->kind()) {
    // Reached only for an array holding a single null, as present has already filtered a plain
    // null.
    case JSONValue::Kind::null:
        return std::optional<QString>();
    case JSONValue::Kind::string: {
        const QString trimmed = value->stringValue()->trimmed();
        return trimmed.isEmpty() ? std::optional<QString>() : std::optional<QString>(trimmed);
    }
    case JSONValue::Kind::number: {
        const double number = *value->numberValue();
        // Below 1e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow.
        // 2024 becomes "2024", while 2.5 falls through to the refusal.
        if (std::isfinite(number) && number == std::round(number) && std::fabs(number) < 1e15)
            return std::optional<QString>(QString::number(qint64(number)));
        break;
    }
    default:
        break;
    }
    return unexpected(invalid(name, "must be one piece of text."));
}

Arguments::Result<std::optional<double>> Arguments::number(const QString &name) const
{
    const std::optional<JSONValue> value = present(name);
    if (!value)
        return std::optional<double>();
    if (const std::optional<double> number = value->numberValue(); number && std::isfinite(*number))
        return std::optional<double>(*number);
    if (const std::optional<QString> text = value->stringValue()) {
        const QString trimmed = text->trimmed();
        // Blank text means nothing was given, the same as in text and flag, and not a malformed
        // number.
        if (trimmed.isEmpty())
            return std::optional<double>();
        if (const std::optional<double> read = typedNumber(trimmed); read && std::isfinite(*read))
            return read;
    }
    return unexpected(invalid(name, "must be a number."));
}

Arguments::Result<std::optional<bool>> Arguments::flag(const QString &name) const
{
    const std::optional<JSONValue> value = present(name);
    if (!value)
        return std::optional<bool>();
    if (const std::optional<bool> flag = value->boolValue())
        return std::optional<bool>(*flag);
    if (const std::optional<QString> text = value->stringValue()) {
        // Trimmed and lowered first, so " Yes " counts as true; a word outside the four, such as
        // "on", is refused rather than guessed.
        const QString word = text->trimmed().toLower();
        if (word.isEmpty())
            return std::optional<bool>();
        if (word == u"true" || word == u"yes")
            return std::optional<bool>(true);
        if (word == u"false" || word == u"no")
            return std::optional<bool>(false);
    }
    return unexpected(invalid(name, "must be true or false."));
}

// Unlike the optional readers, an absent value is a failure here, so a success holds at least one
// text.
Arguments::Result<QStringList> Arguments::textList(const QString &name) const
{
    const std::optional<JSONValue> value = present(name);
    if (!value)
        return unexpected(missing(name));
    // A value that is not an array is wrapped as a list of one, so the loop has a single case to
    // handle.
    const JSONValue::Array entries = value->arrayValue().value_or(JSONValue::Array { *value });
    QStringList texts;
    for (const JSONValue &entry : entries) {
        const std::optional<QString> text = entry.stringValue();
        // One entry that is not text fails the whole list, whereas a blank entry is merely
        // dropped: ["a", " ", "b"] gives a and b.
        if (!text) {
            return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                            m_spec.name + QStringLiteral(": every entry of ") + name
                                                + QStringLiteral(" must be text. ") + parameterHint(name) });
        }
        if (const QString trimmed = text->trimmed(); !trimmed.isEmpty())
            texts.append(trimmed);
    }
    // Tested after the loop, so an empty array and a list of blanks are both answered as missing.
    if (texts.isEmpty())
        return unexpected(missing(name));
    return texts;
}

QString Arguments::parameterHint(const QString &name) const
{
    for (const ToolParameter &parameter : m_spec.parameters)
        if (parameter.name == name)
            return name + QStringLiteral(": ") + parameter.phrase + u'.';
    return {};
}

// Folds the two layers of text into one: a wrong type keeps its own failure, and nothing given
// becomes the one from missing.
Arguments::Result<QString> Arguments::requiredText(const QString &name) const
{
    Result<std::optional<QString>> given = text(name);
    if (!given)
        return unexpected(given.error());
    if (!*given)
        return unexpected(missing(name));
    return **given;
}

ToolFailure Arguments::missing(const QString &name) const
{
    return ToolFailure { ToolFailure::Kind::invalid,
                         m_spec.name + QStringLiteral(" needs ") + name + QStringLiteral(". ")
                             + parameterHint(name) };
}

} // namespace orvane::tools
