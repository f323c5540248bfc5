/*
 * Turns the record of one load balancing into a nested QVariantMap of texts and bar shares for
 * QML. card() adds the score, processor, moved and quit sections only when the record has
 * something for them, and the memory and footer sections every time. The wording functions keep no
 * state and work from their arguments alone, so they can be called in any order. Two facts steer
 * much of the wording: whether the work has been put back, and whether the figures from before
 * hold a performance share.
 */
#include "OrvaneDesign/Reply/BalanceCard.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

using Pressure = VitalsSnapshot::Pressure;

// Each threshold belongs to the better grade: 90 is "Excellent", 89 "Good", 74 "Fair" and 49
// "Poor". The tests run from the highest down, so their order matters.
QString grade(qint64 score)
{
    if (score >= 90)
        return QStringLiteral("Excellent");
    if (score >= 75)
        return QStringLiteral("Good");
    if (score >= 50)
        return QStringLiteral("Fair");
    return QStringLiteral("Poor");
}

// The performance share when it was recorded, otherwise the share of the whole processor.
double sideShare(const LoadBalanced::Figures &figures)
{
    return figures.performance.value_or(figures.processor);
}

// A value that isn't finite has no meaningful whole number and becomes 0; the test must come
// before llround(), whose result for such input is unspecified.
qint64 balanceRounded(double value)
{
    return std::isfinite(value) ? std::llround(value) : 0;
}

// Covers only the apps that did quit. Those in stillOpen are left out, so no sentence or button
// built from these names claims they closed.
QStringList quitNames(const LoadBalanced &record)
{
    QStringList names;
    for (const LoadBalanced::Closed &app : record.quit)
        names.append(app.name);
    return names;
}

// The one shape shared by moved tasks and quit apps. A missing app or line becomes an empty
// string, so all four keys are present in each row.
QVariantMap row(const std::optional<QString> &app, const QString &name, const std::optional<QString> &line,
                const QString &value)
{
    return { { QStringLiteral("app"), app.value_or(QString()) },
             { QStringLiteral("name"), name },
             { QStringLiteral("line"), line.value_or(QString()) },
             { QStringLiteral("value"), value } };
}

} // namespace

QString BalanceCard::scoreWords(qint64 before, qint64 after)
{
    const QString from = grade(before);
    const QString to = grade(after);
    // Compares the words, not the scores: 76 and 88 read "Good before and after", although the
    // number rose, while 60 and 80 read "From Fair to Good".
    if (from == to)
        return from + QStringLiteral(" before and after");
    return QStringLiteral("From ") + from + QStringLiteral(" to ") + to;
}

QString BalanceCard::percentText(double share)
{
    // The finite test comes first because clamp() would let NaN through. A share of 1.4 reads
    // "100%", -0.2 reads "0%", and 0.125 reads "13%".
    const double held = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    return QString::number(balanceRounded(held * 100)) + u'%';
}

QString BalanceCard::movedTitle(const LoadBalanced &record, const QLocale &locale)
{
    const QString count = OrvaneFormat::count(record.movedProcessCount(), QStringLiteral("background task"),
                                              QStringLiteral("background tasks"), locale);
    // Put back is tested first, since it holds whichever way the tasks had been lowered. After
    // that, a missing performance share in the figures from before selects the wording that
    // doesn't mention cores.
    if (record.putBack)
        return count + QStringLiteral(" back at their usual priority");
    if (!record.before.performance)
        return count + QStringLiteral(" given a lower priority");
    return count + QStringLiteral(" moved to the efficiency cores");
}

// Apps that quit decide the title, and those still open are counted only when none did. Expects at
// least one of the two lists to have an entry, which card() checks before calling.
QString BalanceCard::quitTitle(const LoadBalanced &record, const QLocale &locale)
{
    if (!record.quit.isEmpty())
        return OrvaneFormat::count(record.quit.size(), QStringLiteral("app"), QStringLiteral("apps"), locale)
            + QStringLiteral(" quit");
    if (record.stillOpen.size() == 1)
        return QStringLiteral("1 app asked to quit");
    return QString::number(record.stillOpen.size()) + QStringLiteral(" apps asked to quit");
}

// One name comes back as it is and an empty list gives an empty string. That early return also
// protects the line below, which needs a last name to take.
QString BalanceCard::joinedNames(const QStringList &names)
{
    // Never the serial comma: "Safari, Mail and Notes".
    if (names.size() <= 2)
        return names.join(QStringLiteral(" and "));
    // Everything but the last name is joined by commas, then the last is added after "and".
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// Putting the tasks back doesn't reopen apps, so those that quit are named as still closed: "Put
// back. Mail stays closed." for one, "stay" for more.
QString BalanceCard::putBackSentence(const LoadBalanced &record)
{
    if (record.quit.isEmpty())
        return QStringLiteral("Put back. Nothing is in the background now.");
    return QStringLiteral("Put back. ") + joinedNames(quitNames(record))
        + (record.quit.size() == 1 ? QStringLiteral(" stays") : QStringLiteral(" stay"))
        + QStringLiteral(" closed.");
}

QString BalanceCard::reopenTitle(const LoadBalanced &record)
{
    // Up to two names fit in the button's title; three apps give "Reopen 3 Apps".
    if (record.quit.size() == 1 || record.quit.size() == 2)
        return QStringLiteral("Reopen ") + joinedNames(quitNames(record));
    return QStringLiteral("Reopen ") + QString::number(record.quit.size()) + QStringLiteral(" Apps");
}

QString BalanceCard::notUsedText(double minutes)
{
    // The clamp keeps the value within what a qint64 can hold, as converting a larger double would
    // be undefined. Fractions are cut, not rounded, so 59.9 stays 59 and doesn't become an hour.
    qint64 whole = std::isfinite(minutes) ? qint64(std::trunc(std::clamp(minutes, -1e12, 1e12))) : 0;
    if (whole < 1)
        whole = 1;
    // Hours are whole and rounded down, so 179 minutes reads "2 hours". From 60 to 119 the text is
    // "the last hour", which is why this test has to come first.
    if (whole >= 120)
        return QStringLiteral("Not used in the last ") + QString::number(whole / 60)
            + QStringLiteral(" hours");
    if (whole >= 60)
        return QStringLiteral("Not used in the last hour");
    // From ten minutes up the figure drops to a multiple of five: 47 becomes 45, while 9 stays 9.
    if (whole >= 10)
        whole -= whole % 5;
    return QStringLiteral("Not used in the last ") + QString::number(whole) + QStringLiteral(" minutes");
}

QString BalanceCard::pressureWord(Pressure pressure)
{
    switch (pressure) {
    case Pressure::warning:
        return QStringLiteral("Tight");
    case Pressure::critical:
        return QStringLiteral("Short");
    case Pressure::normal:
        break;
    }
    // Normal leaves the switch by break and shares this return with any value outside the three
    // cases.
    return QStringLiteral("Normal");
}

QVariantMap BalanceCard::card(const LoadBalanced &record, bool compact, bool canAsk, const QLocale &locale)
{
    QVariantMap card;
    if (record.score) {
        const QString before = QString::number(record.score->before);
        const QString after = QString::number(record.score->after);
        card.insert(
            QStringLiteral("score"),
            QVariantMap {
                { QStringLiteral("line"), scoreWords(record.score->before, record.score->after) },
                { QStringLiteral("before"), before },
                { QStringLiteral("after"), after },
                { QStringLiteral("value"),
                  QString(before + QStringLiteral(" before, ") + after + QStringLiteral(" after")) } });
    }
    if (!record.moved.isEmpty()) {
        // The figures from before decide the title, symbol and line, the same test movedTitle()
        // uses, so this section and the title of the moved tasks agree on whether cores are spoken
        // of.
        const bool cores = record.before.performance.has_value();
        const QString title = cores ? QStringLiteral("Performance cores") : QStringLiteral("Processor");
        const QString before = percentText(sideShare(record.before));
        const QString after = percentText(sideShare(record.after));
        // The texts go through percentText() and its clamp, while the two bars receive the shares
        // as recorded.
        card.insert(
            QStringLiteral("processor"),
            QVariantMap {
                { QStringLiteral("symbol"),
                  cores ? QStringLiteral("gauge.with.dots.needle.67percent") : QStringLiteral("cpu") },
                { QStringLiteral("title"), title },
                { QStringLiteral("line"),
                  cores ? QStringLiteral("Where your app in front runs")
                        : QStringLiteral("How busy the processor is") },
                { QStringLiteral("before"), before },
                { QStringLiteral("after"), after },
                { QStringLiteral("barBefore"), sideShare(record.before) },
                { QStringLiteral("barAfter"), sideShare(record.after) },
                { QStringLiteral("value"),
                  QString(before + QStringLiteral(" busy before, ") + after + QStringLiteral(" after")) } });
    }
    {
        // An app that quit counts as a change even when the pressure word stays the same. Without
        // any change the section shows only the present state: "before" is empty and the line
        // gives no earlier amount.
        const bool changed = record.before.pressure != record.after.pressure || !record.quit.isEmpty();
        const QString used = OrvaneFormat::memory(record.after.memoryUsed, locale) + QStringLiteral(" of ")
            + OrvaneFormat::memory(record.after.memoryTotal, locale) + QStringLiteral(" in use");
        const QString line = changed
            ? QString(OrvaneFormat::memory(record.before.memoryUsed, locale) + QStringLiteral(" → ") + used)
            : used;
        const QString before = pressureWord(record.before.pressure);
        const QString after = pressureWord(record.after.pressure);
        QVariantMap memory { { QStringLiteral("symbol"), QStringLiteral("memorychip") },
                             { QStringLiteral("title"), QStringLiteral("Memory pressure") },
                             { QStringLiteral("line"), line },
                             { QStringLiteral("before"), changed ? before : QString() },
                             { QStringLiteral("after"), after },
                             { QStringLiteral("value"),
                               changed ? QString(before + QStringLiteral(" before, ") + after
                                                 + QStringLiteral(" after; ") + line)
                                       : QString(after + QStringLiteral("; ") + line) } };
        // Requiring a total above 0 guards the divisions below. When it is false the two bar keys
        // are missing from the map, so "bar" has to be read first.
        const bool bar = changed && record.after.memoryTotal > 0;
        memory.insert(QStringLiteral("bar"), bar);
        if (bar) {
            // Both amounts are divided by the total from after, which puts the bars on one scale:
            // 12 GB before and 8 GB after, of 16 GB, give 0.75 and 0.5.
            memory.insert(QStringLiteral("barBefore"),
                          double(record.before.memoryUsed) / double(record.after.memoryTotal));
            memory.insert(QStringLiteral("barAfter"),
                          double(record.after.memoryUsed) / double(record.after.memoryTotal));
        }
        card.insert(QStringLiteral("memory"), memory);
    }
    const qsizetype shown = compact ? 3 : 6;
    if (!record.moved.isEmpty()) {
        QVariantList rows;
        // first() must not be asked for more entries than the list has, hence the min().
        // cpuPercent is already a percentage and isn't multiplied or clamped, so 140.6 reads
        // "141%". The line with the process count appears from two processes on.
        for (const LoadBalanced::Moved &moved : record.moved.first(std::min(shown, record.moved.size())))
            rows.append(row(moved.app, moved.name,
                            moved.processes >= 2 ? std::optional(QString(
                                OrvaneFormat::count(moved.processes, locale) + QStringLiteral(" processes")))
                                                 : std::nullopt,
                            QString(QString::number(balanceRounded(moved.cpuPercent)) + u'%')));
        // Counts the list entries left out, not their processes: of 8 entries the compact card
        // shows 3 and says "and 5 more", the full one shows 6 and says "and 2 more".
        const qsizetype hidden = record.moved.size() - std::min(shown, record.moved.size());
        card.insert(
            QStringLiteral("moved"),
            QVariantMap { { QStringLiteral("title"), movedTitle(record, locale) },
                          { QStringLiteral("rows"), rows },
                          { QStringLiteral("more"),
                            hidden > 0 ? QString(QStringLiteral("and ") + OrvaneFormat::count(hidden, locale)
                                                 + QStringLiteral(" more"))
                                       : QString() } });
    }
    if (!record.quit.isEmpty() || !record.stillOpen.isEmpty()) {
        QVariantList rows;
        for (const LoadBalanced::Closed &app : record.quit.first(std::min(shown, record.quit.size())))
            rows.append(row(app.bundle, app.name,
                            app.unusedMinutes ? std::optional(notUsedText(*app.unusedMinutes)) : std::nullopt,
                            OrvaneFormat::memory(app.memoryBytes, locale)));
        // The limit applies to each list on its own, so apps still open get their rows however
        // many have quit. They follow the quit ones, and their line gives a possible reason where
        // the others tell how long the app went unused.
        for (const LoadBalanced::Closed &app :
             record.stillOpen.first(std::min(shown, record.stillOpen.size())))
            rows.append(row(app.bundle, app.name,
                            QStringLiteral("Still open: it may be asking about unsaved work"),
                            OrvaneFormat::memory(app.memoryBytes, locale)));
        card.insert(QStringLiteral("quit"),
                    QVariantMap { { QStringLiteral("title"), quitTitle(record, locale) },
                                  { QStringLiteral("rows"), rows } });
    }
    QVariantMap footer;
    bool offersReopen = false;
    // Put back must be tested before moved, because the record can still list the moved tasks
    // afterwards; movedTitle() has a wording for that case. While tasks remain moved, the footer
    // speaks of undoing and offers no reopening.
    if (record.putBack) {
        footer = { { QStringLiteral("symbol"), QStringLiteral("arrow.uturn.backward") },
                   { QStringLiteral("sentence"), putBackSentence(record) } };
        offersReopen = true;
    } else if (!record.moved.isEmpty()) {
        footer = { { QStringLiteral("symbol"), QStringLiteral("clock") },
                   { QStringLiteral("sentence"), QStringLiteral("Until you undo it, or each task ends.") } };
    } else {
        footer
            = { { QStringLiteral("symbol"), QStringLiteral("checkmark.circle") },
                { QStringLiteral("sentence"), QStringLiteral("Memory freed. Nothing else was changed.") } };
        offersReopen = true;
    }
    // The button needs three things: a footer that offers it, a phrase from the record to send,
    // and a host that can ask. Title and request are inserted together, so neither key appears
    // without the other.
    const std::optional<QString> request = record.reopenPhrase();
    if (offersReopen && request && canAsk) {
        footer.insert(QStringLiteral("reopen"), reopenTitle(record));
        footer.insert(QStringLiteral("request"), *request);
    }
    card.insert(QStringLiteral("footer"), footer);
    return card;
}

} // namespace orvane::design
