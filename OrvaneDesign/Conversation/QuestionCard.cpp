/*
 * Turns an approval request into the values a card shows. Each change kept becomes one item, whose
 * place, caption and flags are worked out from the change, while the card's own flags are worked
 * out from the whole list of changes. Texts such as the title and the payload are copied over as
 * they stand.
 */
#include "OrvaneDesign/Conversation/QuestionCard.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneSpec/Tools/ShownNames.h"
#include "Platform/Paths.h"

#include <algorithm>

namespace orvane::design {

namespace {

using Kind = Change::Kind;

// Where the item is now: where it was before the change when recorded, else its path.
QString placeOf(const Change &change)
{
    // For a planned move from /a/x to /b/x this gives /a/x, where the file still is while the
    // question is open.
    return change.from.value_or(change.path);
}

bool isPath(const QString &place)
{
    return place.startsWith(u'/');
}

// Says where the item goes if it is moved, copied or renamed, else how big it is; empty when there
// is neither. A move or copy with no recorded origin falls back to the size.
std::optional<QString> captionOf(const Change &change, const QString &sizeText)
{
    const bool carries = change.kind == Kind::moved || change.kind == Kind::copied;
    if (carries && change.from) {
        // Within one folder only the name changes, so the new name is shown: /a/x to /a/y gives "→
        // y". Across folders the target folder's name is shown: /a/x to /b/x gives "→ b".
        const QString to = ChangeWords::folderOf(change.path) == ChangeWords::folderOf(*change.from)
            ? ChangeWords::lastPart(change.path)
            : ChangeWords::lastPart(ChangeWords::folderOf(change.path));
        return shownNames::safe(QStringLiteral("→ ") + to);
    }
    if (change.kind == Kind::renamed)
        return shownNames::safe(QStringLiteral("→ ") + ChangeWords::lastPart(change.path));
    if (sizeText.isEmpty())
        return std::nullopt;
    return sizeText;
}

} // namespace

QuestionCard::Item QuestionCard::Item::make(const QString &symbol, const std::optional<QString> &path,
                                            const QString &name, const QString &detail,
                                            const std::optional<QString> &id,
                                            const std::optional<QString> &title,
                                            const std::optional<QString> &caption, bool isApp,
                                            std::optional<quint64> bytes)
{
    Item item;
    item.symbol = symbol;
    item.path = path;
    item.name = name;
    item.detail = detail;
    // Two items made with the same name and neither path nor id end up with the same id, so pass
    // an id when names can repeat.
    item.id = id.value_or(path.value_or(name));
    item.title = title.value_or(path ? ChangeWords::lastPart(*path) : name);
    // A given caption is kept even when it is an empty string; only a missing one is replaced by
    // the detail.
    item.caption = caption ? caption : detail.isEmpty() ? std::nullopt : std::optional(detail);
    item.isApp = isApp;
    item.bytes = bytes;
    return item;
}

QuestionCard::Item QuestionCard::Item::of(const Change &change, const QLocale &locale)
{
    const QString place = placeOf(change);
    // Tests whether a size was recorded, not its value, so a size of 0 is formatted too.
    const QString sizeText = change.bytes ? OrvaneFormat::bytes(*change.bytes, locale) : QString();
    Item item;
    item.id = change.id.toString(QUuid::WithoutBraces).toUpper();
    item.symbol = ChangeWords::symbol(change);
    // A place that is not an absolute path leaves the path empty, and the picture then falls back
    // to the symbol.
    item.path = isPath(place) ? std::optional(place) : std::nullopt;
    item.name = shownNames::safe(change.summary);
    item.detail = sizeText;
    item.title = ChangeWords::title(change);
    item.caption = captionOf(change, sizeText);
    // Judged by the ending of the place alone, so it can be true without a path; the picture
    // checks the path first.
    item.isApp = place.endsWith(QLatin1String(".app"));
    item.bytes = change.bytes;
    item.isRow = change.item.has_value();
    // An unknown folder state counts as a file.
    item.isFolder = change.isFolder.value_or(false);
    return item;
}

TilePicture QuestionCard::Item::picture() const
{
    if (!path)
        return TilePicture::symbol(symbol);
    if (isApp)
        return TilePicture::app(*path);
    return isFolder ? TilePicture::folder(*path) : TilePicture::file(*path);
}

QuestionCard::Values QuestionCard::fromRequest(const ApprovalRequest &request,
                                               const std::optional<QString> &symbol,
                                               const std::optional<QString> &detail,
                                               const std::optional<QString> &appBundleID, int itemLimit,
                                               bool inset, const QLocale &locale)
{
    const auto anyOf
        = [&](auto test) { return std::any_of(request.changes.begin(), request.changes.end(), test); };
    Values values;
    // The first match wins: the caller's text, the request's note, the undo promise, then the
    // warning for a deletion. A given but empty text also wins and hides the note. If nothing
    // matches, the detail stays empty.
    if (detail)
        values.detail = *detail;
    else if (request.note)
        values.detail = *request.note;
    else if (request.undoable)
        values.detail = QStringLiteral("You can undo this.");
    else if (anyOf([](const Change &c) { return c.kind == Kind::deleted; }))
        values.detail = QStringLiteral("This cannot be undone.");
    // A limit of 0 builds no items. Any other limit keeps the whole list and is only passed on in
    // the values, not applied here. Sent changes are left out when the request has outbound
    // entries.
    if (itemLimit != 0)
        for (const Change &change : request.changes)
            if (request.outbound.isEmpty() || change.kind != Kind::sent)
                values.items.append(Item::of(change, locale));
    // Uses the first change of the request, even one that was left out of the items.
    if (symbol)
        values.symbol = *symbol;
    else if (!request.changes.isEmpty())
        values.symbol = ChangeWords::symbol(request.changes.first());
    else
        values.symbol = QStringLiteral("questionmark.bubble");
    values.title = request.title;
    values.reason = request.reason;
    values.appBundleID = appBundleID;
    values.limit = itemLimit;
    values.payload = request.payload;
    values.outbound = request.outbound;
    values.whoSeesAddress = request.whoSeesAddress;
    values.confirm = request.confirmLabel;
    values.cancel = request.declineLabel.value_or(QStringLiteral("Not now"));
    values.inset = inset;
    // Relies on the order of the risk tiers: only those above reversibleWrite count, and being
    // undoable clears the flag.
    values.isDestructive = request.tier > RiskTier::reversibleWrite && !request.undoable;
    // Looks at the request's changes rather than the items, so a message left out above still
    // counts.
    values.mails = anyOf([](const Change &c) {
        return c.kind == Kind::sent && c.item
            && (c.item->kind == QLatin1String("message") || c.item->kind == QLatin1String("note"));
    });
    // Wider than isDestructive: moving a file to the trash with undo sets this flag but not that
    // one.
    values.removes = anyOf([](const Change &c) { return c.kind == Kind::trashed || c.kind == Kind::deleted; })
        || values.isDestructive;
    return values;
}

} // namespace orvane::design
