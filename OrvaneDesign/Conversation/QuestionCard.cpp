#include "OrvaneDesign/Conversation/QuestionCard.h"

#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Tools/ShownNames.h"
#include "Platform/Paths.h"

#include <algorithm>

namespace orvane::design {

namespace {

using Kind = Change::Kind;

// The path without slashes at its end ("/" stays).
QString withoutEndSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString lastPart(const QString &path)
{
    const QString trimmed = withoutEndSlash(path);
    return trimmed == QLatin1String("/") ? trimmed : platform::itemName(trimmed);
}

QString folderOf(const QString &path)
{
    return platform::parentPath(withoutEndSlash(path));
}

// Where the item is now: where it was before the change when recorded, else its path.
QString placeOf(const Change &change)
{
    return change.from.value_or(change.path);
}

bool isPath(const QString &place)
{
    return place.startsWith(u'/');
}

std::optional<QString> captionOf(const Change &change, const QString &sizeText)
{
    const bool carries = change.kind == Kind::moved || change.kind == Kind::copied;
    if (carries && change.from) {
        const QString to = folderOf(change.path) == folderOf(*change.from) ? lastPart(change.path)
                                                                           : lastPart(folderOf(change.path));
        return shownNames::safe(QStringLiteral("→ ") + to);
    }
    if (change.kind == Kind::renamed)
        return shownNames::safe(QStringLiteral("→ ") + lastPart(change.path));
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
    item.id = id.value_or(path.value_or(name));
    item.title = title.value_or(path ? lastPart(*path) : name);
    item.caption = caption ? caption : detail.isEmpty() ? std::nullopt : std::optional(detail);
    item.isApp = isApp;
    item.bytes = bytes;
    return item;
}

QuestionCard::Item QuestionCard::Item::of(const Change &change, const QLocale &locale)
{
    const QString place = placeOf(change);
    const QString sizeText = change.bytes ? OrvaneFormat::bytes(*change.bytes, locale) : QString();
    Item item;
    item.id = change.id.toString(QUuid::WithoutBraces).toUpper();
    item.symbol = symbolFor(change);
    item.path = isPath(place) ? std::optional(place) : std::nullopt;
    item.name = shownNames::safe(change.summary);
    item.detail = sizeText;
    item.title = titleOf(change);
    item.caption = captionOf(change, sizeText);
    item.isApp = place.endsWith(QLatin1String(".app"));
    item.bytes = change.bytes;
    item.isRow = change.item.has_value();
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

QString QuestionCard::symbolFor(const Change &change)
{
    if (!change.item)
        return StyleValues::symbol(change.kind);
    const QString &kind = change.item->kind;
    if (kind == QLatin1String("event"))
        return QStringLiteral("calendar");
    if (kind == QLatin1String("reminder"))
        return QStringLiteral("checklist");
    if (kind == QLatin1String("note"))
        return change.item->domain == QLatin1String("notes") ? QStringLiteral("note.text")
                                                             : QStringLiteral("paperplane");
    if (kind == QLatin1String("draft"))
        return QStringLiteral("square.and.pencil");
    if (kind == QLatin1String("message"))
        return QStringLiteral("paperplane");
    if (kind == QLatin1String("clipboard"))
        return QStringLiteral("doc.on.clipboard");
    return StyleValues::symbol(change.kind);
}

QString QuestionCard::titleOf(const Change &change)
{
    return titleOf(change, placeOf(change));
}

QString QuestionCard::titleOf(const Change &change, const QString &place)
{
    if (!isPath(place))
        return shownNames::safe(change.summary);
    const QString last = lastPart(place);
    if (const std::optional<QString> app = TilePicture::appName(last))
        return shownNames::safe(*app);
    if (change.kind == Kind::deleted) {
        const QString parent = lastPart(folderOf(place));
        if (!parent.isEmpty() && parent != QLatin1String("/"))
            return shownNames::safe(parent + u'/' + last);
    }
    return shownNames::safe(last);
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
    if (detail)
        values.detail = *detail;
    else if (request.note)
        values.detail = *request.note;
    else if (request.undoable)
        values.detail = QStringLiteral("You can undo this.");
    else if (anyOf([](const Change &c) { return c.kind == Kind::deleted; }))
        values.detail = QStringLiteral("This cannot be undone.");
    if (itemLimit != 0)
        for (const Change &change : request.changes)
            if (request.outbound.isEmpty() || change.kind != Kind::sent)
                values.items.append(Item::of(change, locale));
    if (symbol)
        values.symbol = *symbol;
    else if (!request.changes.isEmpty())
        values.symbol = symbolFor(request.changes.first());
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
    values.isDestructive = request.tier > RiskTier::reversibleWrite && !request.undoable;
    values.mails = anyOf([](const Change &c) {
        return c.kind == Kind::sent && c.item
            && (c.item->kind == QLatin1String("message") || c.item->kind == QLatin1String("note"));
    });
    values.removes = anyOf([](const Change &c) { return c.kind == Kind::trashed || c.kind == Kind::deleted; })
        || values.isDestructive;
    return values;
}

} // namespace orvane::design
