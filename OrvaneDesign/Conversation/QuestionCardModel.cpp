/*
 * Holds the inputs of an approval card in m_values and works out from them what the view draws. A
 * whole request or set of values replaces m_values at once, while the field setters go through
 * put, which signals only a real change. The results are computed afresh on each read from
 * m_values, m_showsAll, m_pointed and m_locale, so the single signal changed is enough to refresh
 * them. The gate on confirming runs from unseen through checkLine to confirmEnabled and
 * returnConfirms, so a change to how items are counted also changes when the card can be
 * confirmed.
 */
#include "OrvaneDesign/Conversation/QuestionCardModel.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Tools/ShownNames.h"

#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace orvane::design {

namespace {

// Keeps absent apart from empty: no text in gives no text out.
std::optional<QString> safe(const std::optional<QString> &text)
{
    return text ? std::optional(shownNames::safe(*text)) : std::nullopt;
}

// The setters take plain strings, which cannot be absent, so an empty one stands for none. Tests
// such as !m_values.reason in returnConfirms rely on this.
std::optional<QString> present(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// The texts a card shows of a request's own words, made safe like the names of its items.
QuestionCard::Values shownSafely(QuestionCard::Values values)
{
    // Symbol, detail, items and the two button labels pass through as given; only the texts
    // assigned here are altered.
    values.title = shownNames::safe(values.title);
    // An empty reason says nothing: no line, and no hold on Return.
    values.reason = values.reason && !values.reason->isEmpty() ? safe(values.reason) : std::nullopt;
    values.payload = safe(values.payload);
    values.whoSeesAddress = safe(values.whoSeesAddress);
    for (Outbound &entry : values.outbound) {
        entry.destination = shownNames::safe(entry.destination);
        entry.words = safe(entry.words);
        entry.what = safe(entry.what);
        entry.note = safe(entry.note);
    }
    return values;
}

// A title compared with an item's name: question marks, full stops, exclamation marks and spaces
// trimmed from both ends, in small letters.
QString echoForm(const QString &text)
{
    // "Report.pdf?" and " report.pdf" both become "report.pdf": the full stop inside the name
    // stays, since only the ends are trimmed.
    const auto trimmed = [](QChar c) { return c == u'?' || c == u'.' || c == u'!' || c == u' '; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmed(text[start]))
        ++start;
    // Stops at start, so a text made up of trimmed characters alone gives an empty form and not a
    // negative length.
    while (end > start && trimmed(text[end - 1]))
        --end;
    return text.mid(start, end - start).toLower();
}

// An invalid QVariant reaches QML as undefined, which a view can tell from an empty text.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// A missing key, undefined and null all mean none. Unlike present, this keeps an empty string as a
// given text.
std::optional<QString> textOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

QuestionCardModel::QuestionCardModel(QObject *parent)
    : QObject(parent)
{
    // A card filled field by field shows all its items until a limit is set.
    m_values.limit = -1;
}

template <typename T> void QuestionCardModel::put(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    // New items may no longer hold the one under the pointer. Its id is dropped before the signal,
    // so listeners never read a pointed item that is gone.
    if (!m_pointed.isEmpty()
        && std::none_of(m_values.items.begin(), m_values.items.end(),
                        [&](const QuestionCard::Item &item) { return item.id == m_pointed; }))
        m_pointed.clear();
    emit changed();
}

void QuestionCardModel::setRequest(const ApprovalRequest &request, const std::optional<QString> &symbol,
                                   const std::optional<QString> &detail,
                                   const std::optional<QString> &appBundleID, int itemLimit, bool inset)
{
    m_showsAll = false;
    m_pointed.clear();
    // The locale is handed over once, at this call, so setLocale belongs before setRequest. The
    // counts and sizes further down are formatted anew on each read.
    m_values = shownSafely(
        QuestionCard::fromRequest(request, symbol, detail, appBundleID, itemLimit, inset, m_locale));
    emit changed();
}

void QuestionCardModel::setValues(const QuestionCard::Values &values)
{
    // Made safe before the comparison in put: raw text compared with the stored safe form would
    // look like a change whenever the two differ.
    put(m_values, shownSafely(values));
}

void QuestionCardModel::setLocale(const QLocale &locale)
{
    m_locale = locale;
    emit changed();
}

bool QuestionCardModel::setRequestJson(const QVariantMap &request, const QString &symbol,
                                       const QString &detail, const QString &appBundleID, int itemLimit,
                                       bool inset)
{
    // Read in full before any member is touched, so a failure leaves the card on screen as it was.
    const auto read = json::fromJson<ApprovalRequest>(QJsonObject::fromVariantMap(request));
    if (!read.hasValue())
        return false;
    setRequest(read.value(), present(symbol), present(detail), present(appBundleID), itemLimit, inset);
    return true;
}

void QuestionCardModel::toggleShowsAll()
{
    // This also moves the confirm gate. With removes set, 10 items, limit 4 and no moreCount,
    // unseen goes from 6 to 0 and confirm becomes enabled; folding the list again brings back 6
    // and disables it.
    m_showsAll = !m_showsAll;
    emit changed();
}

void QuestionCardModel::enter(const QString &id)
{
    if (m_pointed == id)
        return;
    m_pointed = id;
    emit changed();
}

// Moving from one tile to the next can deliver enter of the new tile before leave of the old one.
// Only the item still pointed at may clear the state, or the late leave would wipe out the new
// tile.
void QuestionCardModel::leave(const QString &id)
{
    if (m_pointed.isEmpty() || m_pointed != id)
        return;
    m_pointed.clear();
    emit changed();
}

// Uses the keys that itemFromMap reads, plus picture, which is derived and not read back. Bytes
// travel as a double, the number type of QML, exact up to 2^53.
QVariantMap QuestionCardModel::itemMap(const QuestionCard::Item &item)
{
    return {
        { QStringLiteral("id"), item.id },
        { QStringLiteral("symbol"), item.symbol },
        { QStringLiteral("path"), optionalText(item.path) },
        { QStringLiteral("name"), item.name },
        { QStringLiteral("detail"), item.detail },
        { QStringLiteral("title"), item.title },
        { QStringLiteral("caption"), optionalText(item.caption) },
        { QStringLiteral("isApp"), item.isApp },
        { QStringLiteral("bytes"), item.bytes ? QVariant(double(*item.bytes)) : QVariant() },
        { QStringLiteral("isRow"), item.isRow },
        { QStringLiteral("isFolder"), item.isFolder },
        { QStringLiteral("picture"), item.pictureKind() },
    };
}

QuestionCard::Item QuestionCardModel::itemFromMap(const QVariantMap &map)
{
    const QVariant bytes = map.value(QStringLiteral("bytes"));
    // Undefined, null, negative and not-a-number sizes all mean unknown, while 0 is a known size.
    // The difference matters to itemsLine, which gives a total only when each size is known.
    const bool hasBytes = bytes.isValid() && !bytes.isNull() && bytes.toDouble() >= 0;
    QuestionCard::Item item = QuestionCard::Item::make(
        map.value(QStringLiteral("symbol")).toString(), textOf(map, QStringLiteral("path")),
        map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("detail")).toString(),
        textOf(map, QStringLiteral("id")), textOf(map, QStringLiteral("title")),
        textOf(map, QStringLiteral("caption")), map.value(QStringLiteral("isApp")).toBool(),
        hasBytes ? std::optional(quint64(bytes.toDouble())) : std::nullopt);
    // Set after make, which does not take these two. A missing key reads as false, so an item
    // without isRow counts as a tile.
    item.isRow = map.value(QStringLiteral("isRow")).toBool();
    item.isFolder = map.value(QStringLiteral("isFolder")).toBool();
    return item;
}

QVariantMap QuestionCardModel::outboundMap(const Outbound &entry)
{
    return {
        { QStringLiteral("service"), toString(entry.service) },
        { QStringLiteral("destination"), entry.destination },
        { QStringLiteral("words"), optionalText(entry.words) },
        { QStringLiteral("what"), optionalText(entry.what) },
        { QStringLiteral("note"), optionalText(entry.note) },
    };
}

QVariantList QuestionCardModel::items() const
{
    QVariantList list;
    for (const QuestionCard::Item &item : m_values.items)
        list.append(itemMap(item));
    return list;
}

QVariantList QuestionCardModel::outbound() const
{
    QVariantList list;
    for (const Outbound &entry : m_values.outbound)
        list.append(outboundMap(entry));
    return list;
}

void QuestionCardModel::setSymbol(const QString &symbol)
{
    put(m_values.symbol, symbol);
}

void QuestionCardModel::setTitle(const QString &title)
{
    put(m_values.title, shownNames::safe(title));
}

void QuestionCardModel::setDetail(const QString &detail)
{
    put(m_values.detail, detail);
}

void QuestionCardModel::setReason(const QString &reason)
{
    put(m_values.reason, safe(present(reason)));
}

void QuestionCardModel::setAppBundleID(const QString &id)
{
    put(m_values.appBundleID, present(id));
}

void QuestionCardModel::setItems(const QVariantList &items)
{
    QList<QuestionCard::Item> list;
    for (const QVariant &item : items)
        list.append(itemFromMap(item.toMap()));
    // The list is built in full and stored once, giving one signal however many items there are.
    put(m_values.items, list);
}

void QuestionCardModel::setLimit(int limit)
{
    put(m_values.limit, limit);
}

void QuestionCardModel::setMoreCount(int count)
{
    // The count is added to totals: with 5 items, a stored -3 would make allCount say 2.
    put(m_values.moreCount, std::max(count, 0));
}

void QuestionCardModel::setPayload(const QString &payload)
{
    put(m_values.payload, safe(present(payload)));
}

void QuestionCardModel::setOutbound(const QVariantList &outbound)
{
    // A copy of all values, so that shownSafely can clean the new entries in the same way as those
    // of a request. Only its outbound list is stored back.
    QuestionCard::Values values = m_values;
    values.outbound.clear();
    for (const QVariant &each : outbound) {
        const QVariantMap map = each.toMap();
        Outbound entry;
        // An unknown or missing service name becomes other, so the entry is still shown and not
        // dropped.
        entry.service = fromString<Outbound::Service>(map.value(QStringLiteral("service")).toString())
                            .value_or(Outbound::Service::other);
        entry.destination = map.value(QStringLiteral("destination")).toString();
        entry.words = textOf(map, QStringLiteral("words"));
        entry.what = textOf(map, QStringLiteral("what"));
        entry.note = textOf(map, QStringLiteral("note"));
        values.outbound.append(entry);
    }
    put(m_values.outbound, shownSafely(values).outbound);
}

void QuestionCardModel::setWhoSeesAddress(const QString &who)
{
    put(m_values.whoSeesAddress, safe(present(who)));
}

void QuestionCardModel::setConfirm(const QString &confirm)
{
    put(m_values.confirm, confirm);
}

void QuestionCardModel::setCancel(const QString &cancel)
{
    put(m_values.cancel, cancel);
}

void QuestionCardModel::setDestructive(bool destructive)
{
    put(m_values.isDestructive, destructive);
}

void QuestionCardModel::setRemoves(bool removes)
{
    put(m_values.removes, removes);
}

void QuestionCardModel::setMails(bool mails)
{
    put(m_values.mails, mails);
}

void QuestionCardModel::setInset(bool inset)
{
    put(m_values.inset, inset);
}

// Only a negative limit means all. A limit of 0 is real: 5 items then show none at first, with the
// toggle offered and 5 unseen.
int QuestionCardModel::effectiveLimit() const
{
    return m_values.limit < 0 ? int(m_values.items.size()) : m_values.limit;
}

// Counts the items held and those known only by number: 12 items and a moreCount of 30 give 42.
QString QuestionCardModel::allCount() const
{
    return OrvaneFormat::count(m_values.items.size() + m_values.moreCount, m_locale);
}

QList<QuestionCard::Item> QuestionCardModel::shownItemList() const
{
    // The limit may exceed the list, and first must not be asked for more than there is: limit 8
    // with 3 items takes 3.
    return m_showsAll ? m_values.items
                      : m_values.items.first(std::min<qsizetype>(effectiveLimit(), m_values.items.size()));
}

QVariantList QuestionCardModel::shownItems() const
{
    QVariantList list;
    for (const QuestionCard::Item &item : shownItemList())
        list.append(itemMap(item));
    return list;
}

bool QuestionCardModel::showsTiles() const
{
    // Kept in a local so that begin and end belong to the same list. One tile among the shown
    // items is enough; an empty list gives false.
    const QList<QuestionCard::Item> shown = shownItemList();
    return std::any_of(shown.begin(), shown.end(),
                       [](const QuestionCard::Item &item) { return !item.isRow; });
}

bool QuestionCardModel::scrolls() const
{
    // 24 items still lie open in full; the 25th makes the expanded list scroll.
    return m_showsAll && m_values.items.size() > 24;
}

QList<Outbound> QuestionCardModel::destinationList() const
{
    // Outbound entries win over the payload. With none, the payload is wrapped in one entry of its
    // own, so the view draws both cases the same way.
    if (!m_values.outbound.isEmpty())
        return m_values.outbound;
    if (!m_values.payload || m_values.payload->isEmpty())
        return {};
    Outbound entry;
    entry.service = m_values.mails ? Outbound::Service::mail : Outbound::Service::other;
    entry.destination = QStringLiteral("What would be sent");
    entry.words = m_values.payload;
    return { entry };
}

QVariantList QuestionCardModel::destinations() const
{
    QVariantList list;
    for (const Outbound &entry : destinationList())
        list.append(outboundMap(entry));
    return list;
}

bool QuestionCardModel::hasItemsSection() const
{
    return !m_values.items.isEmpty() || m_values.moreCount > 0;
}

bool QuestionCardModel::showsToggle() const
{
    // Compares the whole list with the limit, not the part shown, so the toggle stays after
    // expanding and can fold the list again.
    return m_values.items.size() > effectiveLimit();
}

bool QuestionCardModel::showsFooter() const
{
    return showsToggle() || m_values.moreCount >= 1 || hasSummary();
}

QString QuestionCardModel::toggleTitle() const
{
    return m_showsAll ? QStringLiteral("Show few") : QStringLiteral("Show all ") + allCount();
}

QString QuestionCardModel::moreLine() const
{
    // When the toggle shows, its title already counts these items through allCount, so the line
    // would say it twice.
    if (showsToggle() || m_values.moreCount < 1)
        return {};
    return QStringLiteral("And ") + OrvaneFormat::count(m_values.moreCount, m_locale)
        + QStringLiteral(" more");
}

bool QuestionCardModel::echoesTitle() const
{
    // The size is checked first because first must not be called on an empty list.
    return m_values.items.size() == 1 && echoForm(m_values.items.first().name) == echoForm(m_values.title);
}

bool QuestionCardModel::hasSummary() const
{
    // Rows alone get no summary, and neither does a single item whose name the title already
    // gives.
    return showsTiles() && !echoesTitle();
}

QString QuestionCardModel::itemsLine() const
{
    // The pointed item comes first, even when the card has several. The test for an empty
    // m_pointed keeps an item with an empty id from matching while nothing is pointed at.
    for (const QuestionCard::Item &item : m_values.items)
        if (!m_pointed.isEmpty() && item.id == m_pointed)
            return item.name;
    if (m_values.items.size() == 1)
        return m_values.items.first().name;
    const qint64 count = m_values.items.size() + m_values.moreCount;
    std::optional<QString> size;
    const bool allSized = std::all_of(m_values.items.begin(), m_values.items.end(),
                                      [](const QuestionCard::Item &item) { return item.bytes.has_value(); });
    // all_of is true for an empty list, so the size test keeps a card without items from claiming
    // a total.
    if (m_values.items.size() >= 2 && allSized) {
        quint64 sum = 0;
        // Unsigned addition would wrap round to a small total, so the room left is compared before
        // adding. With 10 left below the maximum and an item of 20, the sum is held at the
        // maximum.
        for (const QuestionCard::Item &item : m_values.items)
            sum = *item.bytes > std::numeric_limits<quint64>::max() - sum
                ? std::numeric_limits<quint64>::max()
                : sum + *item.bytes;
        size = OrvaneFormat::bytes(sum, m_locale) + QStringLiteral(" in all");
    }
    return OrvaneFormat::joined(
        { OrvaneFormat::count(count, QStringLiteral("item"), QStringLiteral("items"), m_locale), size });
}

// The unseen count as if the list were folded: 10 items, limit 4 and moreCount 2 give 8, whether
// or not all are shown now.
int QuestionCardModel::unseenAtFirst() const
{
    return std::max<int>(0, int(m_values.items.size()) - effectiveLimit()) + m_values.moreCount;
}

int QuestionCardModel::unseen() const
{
    // Expanding clears only the items held here. Those in moreCount stay unseen, so with removes
    // set confirm is disabled for as long as moreCount is above 0.
    return (m_showsAll ? 0 : std::max<int>(0, int(m_values.items.size()) - effectiveLimit()))
        + m_values.moreCount;
}

QString QuestionCardModel::checkLine() const
{
    // The returned text is the gate as well as the wording: confirmEnabled and returnConfirms test
    // whether it is empty.
    if (unseen() <= 0 || !m_values.removes)
        return {};
    return QStringLiteral("Show all ") + allCount() + QStringLiteral(" to check them first");
}

bool QuestionCardModel::confirmEnabled() const
{
    return checkLine().isEmpty();
}

bool QuestionCardModel::returnConfirms() const
{
    // Stricter than the button. With 3 items unseen and removes not set, the button is enabled but
    // Return does not press it; a reason or a destructive request holds Return back too.
    return checkLine().isEmpty() && !m_values.reason && !m_values.isDestructive && unseen() == 0;
}

} // namespace orvane::design
