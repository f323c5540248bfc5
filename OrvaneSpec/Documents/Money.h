// Amounts of money read from receipts and invoices. An amount is an exact decimal, never a binary
// floating-point number, and travels as plain text ("1234.50"): reading that text back is strict, so an
// amount that went through a language model or a person is refused rather than guessed at.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane {

// An exact base-ten number of at most 38 significant digits: sign × digits × 10^exponent. Kept in one
// normal form (no leading or trailing zeros in the digits, zero without a sign), so that 1.5 and 1.50
// are the same value and hash alike.
class Decimal {
public:
    static constexpr int mostDigits = 38;

    Decimal() = default; // zero
    // Reads digits with at most one "." and an optional leading "-" (nothing else, no blanks); none
    // for any other text and for more than 38 significant digits, which are never rounded away.
    static std::optional<Decimal> read(QStringView text);

    // Digits, a "." before any fraction, a leading "-" when negative, no exponent: "1234.5", "-0.05".
    QString plain() const;
    // The number of digits after the point in plain().
    int fractionDigits() const { return m_exponent < 0 ? -m_exponent : 0; }

    bool operator==(const Decimal &) const = default;

private:
    bool m_negative = false;
    QByteArray m_digits; // ASCII digits, neither leading nor trailing zeros; empty for zero
    int m_exponent = 0;

    friend size_t qHash(const Decimal &value, size_t seed)
    {
        return hashFields(seed, value.m_negative, value.m_digits, value.m_exponent);
    }
};

struct Money {
    Decimal amount;
    QString currency; // ISO 4217 code in upper case; empty when not known

    Money() = default;
    // The currency is kept in upper case.
    Money(Decimal amount, const QString &currency);

    // Money written by a person or a model: "USD 1,234.50", or an amount alone in `currency`. Commas
    // count only as thousands separators; none when the text is no amount.
    static std::optional<Money> coded(const QString &text, const QString &currency);
    // An amount written plainly: digits, at most one ".", an optional leading "-", blanks and tabs
    // around it; none for anything else.
    static std::optional<Decimal> decimalPlain(const QString &text);
    // The decimal places a currency counts in: 0 (JPY, ...), 3 (BHD, ...) or 2.
    static int places(const QString &currency);
    // The decimal written plainly with at least `places` fraction digits (never rounded or cut), its
    // whole part grouped by "," when asked.
    static QString digits(const Decimal &value, int places, bool grouped);
    // The sentence of an amount text that is not written plainly.
    static QString notPlainSentence(const QString &text);

    // "1234.50": the form JSON carries.
    QString plain() const;
    // "USD 1,234.50"; the amount alone when the currency is empty.
    QString text() const;
    // The amount as the locale writes money, with the currency's places or the amount's own, whichever
    // are more.
    QString formatted(const QLocale &locale) const;
    QString formatted() const { return formatted(QLocale::system()); }

    bool operator==(const Money &) const = default;
};

inline size_t qHash(const Money &money, size_t seed = 0)
{
    return hashFields(seed, money.amount, money.currency);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::Money)
