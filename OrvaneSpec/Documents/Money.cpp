/*
 * Reads amounts of money as exact decimals and writes them out again. Text enters through
 * Money::coded, which accepts a currency code and commas, or through Money::decimalPlain, which
 * accepts neither; both end in Decimal::read, which builds the normal form that equality and
 * hashing rely on. On the way out Decimal::plain gives the bare digits, Money::digits adds zeros
 * and commas, and plain and text build on that. The coder at the end writes plain() and reads it
 * back through decimalPlain.
 */
#include "OrvaneSpec/Documents/Money.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/IcuSupport.h"
#include "OrvaneSpec/Library/RequestWords.h"

#include <unicode/numberformatter.h>

namespace orvane {

namespace {

// The exponents the platform's decimal type can hold; beyond them an amount is refused, not rounded.
constexpr int moneyLeastExponent = -128;
constexpr int moneyMostExponent = 127;

} // namespace

// Collects the digits without the point and remembers where it stood: "1.50" becomes digits 150
// with exponent -2 and, once the last zero is dropped, 15 with exponent -1.
std::optional<Decimal> Decimal::read(QStringView text)
{
    Decimal value;
    qsizetype at = 0;
    if (at < text.size() && text[at] == u'-') {
        value.m_negative = true;
        ++at;
    }
    QByteArray digits;
    qsizetype point = -1;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'.' && point < 0)
            point = digits.size();
        else if (c >= u'0' && c <= u'9')
            digits.append(char(c.unicode()));
        else
            return std::nullopt;
    }
    if (digits.isEmpty())
        return std::nullopt; // "-", ".", "-." and the empty text are no number
    qint64 exponent = point < 0 ? 0 : -(digits.size() - point);
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    digits = digits.mid(first);
    while (!digits.isEmpty() && digits.back() == '0') {
        digits.chop(1);
        ++exponent;
    }
    if (digits.isEmpty())
        return Decimal(); // zero, whatever its sign or places
    // Checked only after the zeros are trimmed: 1 followed by forty zeros is one digit with
    // exponent 40 and passes, while 1 followed by 128 zeros is refused for its exponent.
    if (digits.size() > mostDigits || exponent < moneyLeastExponent || exponent > moneyMostExponent)
        return std::nullopt;
    value.m_digits = digits;
    value.m_exponent = int(exponent);
    return value;
}

QString Decimal::plain() const
{
    if (m_digits.isEmpty())
        return QStringLiteral("0");
    QString text = QString::fromLatin1(m_digits);
    if (m_exponent >= 0) {
        text.append(QString(m_exponent, u'0'));
    } else {
        // The number of digits before the point. Digits 12345 with exponent -2 give 3, so 123.45;
        // digit 5 with exponent -2 gives -1, so one zero goes in between and the result is 0.05.
        const qsizetype whole = text.size() + m_exponent;
        if (whole <= 0)
            text = QStringLiteral("0.") + QString(-whole, u'0') + text;
        else
            text.insert(whole, u'.');
    }
    return m_negative ? u'-' + text : text;
}

Money::Money(Decimal value, const QString &code)
    : amount(std::move(value))
    , currency(code.toUpper())
{
}

// A code written in the text wins over given. Only a code in front is taken: "1,234.50 USD" keeps
// its letters in the amount and is refused.
std::optional<Money> Money::coded(const QString &text, const QString &given)
{
    const QString trimmed = RequestWords::trimmedOfBlanks(text);
    const qsizetype blank = trimmed.indexOf(u' ');
    QString amountText = trimmed;
    QString code = given;
    if (blank >= 0) {
        const QString first = trimmed.left(blank);
        if (first.size() == 3
            && std::all_of(first.begin(), first.end(), [](QChar c) { return c.isLetter(); })) {
            code = first;
            amountText = trimmed.mid(blank + 1);
        }
    }
    // Commas go wherever they stand, since decimalPlain would refuse them.
    amountText.remove(u',');
    const std::optional<Decimal> read = decimalPlain(amountText);
    if (!read)
        return std::nullopt;
    return Money(*read, code);
}

std::optional<Decimal> Money::decimalPlain(const QString &text)
{
    const QString trimmed = RequestWords::trimmedOfBlanks(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Decimal::read takes only ASCII digits, one "." and a leading "-", which is the whole rule.
    return Decimal::read(trimmed);
}

// An empty or unlisted code counts as two places.
int Money::places(const QString &code)
{
    static const QStringList none { "JPY", "KRW", "VND", "CLP", "ISK", "UGX", "PYG", "XAF", "XOF" };
    static const QStringList three { "BHD", "KWD", "OMR", "JOD", "TND", "LYD", "IQD" };
    const QString upper = code.toUpper();
    if (none.contains(upper))
        return 0;
    if (three.contains(upper))
        return 3;
    return 2;
}

QString Money::digits(const Decimal &value, int places, bool grouped)
{
    QString text = value.plain();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Only pads: 1.5 at two places becomes 1.50, while 1.234 keeps its third digit.
    if (fraction.size() < places)
        fraction.append(QString(places - fraction.size(), u'0'));
    if (grouped && whole.size() > 3) {
        // Works from the right so that an inserted comma does not shift the positions still to
        // come: 1234567 takes one at 4, then one at 1, giving 1,234,567.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
    }
    return (negative ? QStringLiteral("-") : QString()) + whole
        + (fraction.isEmpty() ? QString() : u'.' + fraction);
}

QString Money::notPlainSentence(const QString &text)
{
    return text + QStringLiteral(" is not an amount written plainly");
}

QString Money::plain() const
{
    return digits(amount, places(currency), false);
}

QString Money::text() const
{
    const QString figure = digits(amount, places(currency), true);
    return currency.isEmpty() ? figure : currency + u' ' + figure;
}

QString Money::formatted(const QLocale &locale) const
{
    // The larger count keeps ICU from rounding: 1.234 in USD is shown with three places.
    const int shown = std::max(places(currency), amount.fractionDigits());
    // Handed over as decimal text, so no binary floating-point value comes in between. The bytes
    // need a name because the StringPiece below only points at them.
    const QByteArray number = amount.plain().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    icu::number::LocalizedNumberFormatter formatter
        = icu::number::NumberFormatter::withLocale(icu_support::locale(locale.name()))
              .precision(icu::number::Precision::fixedFraction(shown));
    // A code that ICU refuses leaves status failed, and ICU calls given a failed status do no
    // work, so the check at the end returns text() instead.
    if (!currency.isEmpty()) {
        const icu::CurrencyUnit unit(icu_support::toIcu(currency).getTerminatedBuffer(), status);
        if (U_SUCCESS(status))
            formatter = formatter.unit(unit);
    }
    const icu::number::FormattedNumber result
        = formatter.formatDecimal(icu::StringPiece(number.constData(), int32_t(number.size())), status);
    const icu::UnicodeString written = result.toString(status);
    if (U_FAILURE(status))
        return text();
    return icu_support::toQString(written);
}

namespace {

// The two texts of a money object, before the amount is read.
struct MoneyTexts {
    QString amount;
    QString currency;
};

struct MoneyTextsForm : json::FieldsForm<MoneyTextsForm, MoneyTexts> {
    static auto fields()
    {
        return std::tuple { json::field("amount", &MoneyTexts::amount),
                            json::field("currency", &MoneyTexts::currency) };
    }
};

struct MoneyForm {
    static QJsonValue encode(const Money &money, json::Context &c)
    {
        return MoneyTextsForm::encode(MoneyTexts { money.plain(), money.currency }, c);
    }
    // out is assigned only once both texts and the amount have been read, so a failed decode
    // leaves it as it was. "1,234.50" fails here, though coded would take it.
    static bool decode(const QJsonValue &j, Money &out, json::Context &c)
    {
        MoneyTexts texts;
        if (!MoneyTextsForm::decode(j, texts, c))
            return false;
        const std::optional<Decimal> amount = Money::decimalPlain(texts.amount);
        if (!amount) {
            const auto step = c.key(QStringLiteral("amount"));
            return c.fail(Money::notPlainSentence(texts.amount));
        }
        out = Money(*amount, texts.currency);
        return true;
    }
};

} // namespace

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::Money, orvane::MoneyForm)
