/*
 * Bridges QML to the card builders: a call unwraps the result held in a QML value, picks the one
 * kind it handles and passes its data on with the user's current locale. A value of another kind
 * gives an empty map or list, so a binding can call any card without checking first. Nothing is
 * stored between calls, so sizes and flags come in as arguments each time. The last two methods
 * run the other way and hand a result to callbacks supplied by the host.
 */
#include "OrvaneDesign/Reply/WorldCards.h"

#include "OrvaneDesign/Reply/AgendaCard.h"
#include "OrvaneDesign/Reply/FactCard.h"
#include "OrvaneDesign/Reply/MailCards.h"
#include "OrvaneDesign/Reply/PhotosCard.h"
#include "OrvaneDesign/Reply/PlacesCard.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneDesign/Reply/SourceLinks.h"
#include "OrvaneDesign/Reply/WeatherCard.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace orvane::design {
namespace {

// Null both when the value holds no result and when the result is another kind, so callers need
// one test. The pointer is borrowed, and callers use it only during their own call, while the
// argument is alive.
template <typename Case> const Case *caseIn(const QVariant &value)
{
    const RichResult *rich = resultIn(value);
    return rich ? rich->as<Case>() : nullptr;
}

} // namespace

// Each call makes a new object without a parent. The engines are not needed, because the methods
// are static and the object has no state of its own.
WorldCards *WorldCards::create(QQmlEngine *, QJSEngine *)
{
    return new WorldCards();
}

QVariantMap WorldCards::answerSources(const QString &answer, const QVariantList &links,
                                      const QString &wikipedia, const QString &wikidata)
{
    // The same domains go to both steps, so the addresses found in the answer and the chips made
    // from them are judged by one pair of names.
    const EncyclopediaDomains domains { wikipedia, wikidata };
    const AnswerAddresses::Parsed parsed = AnswerAddresses::parse(answer, domains);
    QList<SourceLink> receipt;
    for (const QVariant &each : links) {
        // An entry that is no map, or lacks a key, gives empty strings rather than an error, and
        // is still passed on to `chipItems`.
        const QVariantMap link = each.toMap();
        receipt.append({ link.value(QStringLiteral("title")).toString(),
                         link.value(QStringLiteral("address")).toString(),
                         link.value(QStringLiteral("site")).toString() });
    }
    // Parsing has to come first, since the chips combine the receipt's links with the addresses
    // found in the answer. The label is given the number of finished chips, not of links received.
    const QList<SourceChipItem> items = AnswerAddresses::chipItems(receipt, parsed.addresses, domains);
    return { { QStringLiteral("text"), parsed.text },
             { QStringLiteral("items"), AnswerAddresses::toVariant(items) },
             { QStringLiteral("label"), AnswerAddresses::chipsLabel(items.size()) } };
}

QVariantMap WorldCards::factCard(const QVariant &result)
{
    const auto *fact = caseIn<RichResult::Fact>(result);
    return fact ? FactCardWords::card(fact->fact) : QVariantMap();
}

QVariantMap WorldCards::agendaCard(const QVariant &result)
{
    const auto *agenda = caseIn<RichResult::Agenda>(result);
    return agenda ? AgendaWords::card(agenda->agenda, QLocale()) : QVariantMap();
}

QVariantMap WorldCards::mailCard(const QVariant &result)
{
    // The clock and the system zone are read at the moment of the call. The map is a snapshot: its
    // words don't change as time passes unless QML calls again.
    const auto *mail = caseIn<RichResult::Mail>(result);
    return mail
        ? MailWords::card(mail->card, QDateTime::currentDateTime(), QLocale(), QTimeZone::systemTimeZone())
        : QVariantMap();
}

QVariantMap WorldCards::photosCard(const QVariant &result, bool compact, bool offersAsk, bool offersSend,
                                   bool fenced)
{
    const auto *photos = caseIn<RichResult::Photos>(result);
    return photos ? PhotosCardWords::card(photos->found, compact, offersAsk, offersSend, fenced, QLocale())
                  : QVariantMap();
}

QVariantList WorldCards::mosaicTiles(int tiles, double width, double height)
{
    // The layout is worked out once for the whole count, then read tile by tile, so position i in
    // the list is tile i. A count of zero or less gives an empty list.
    const PhotosCardWords::Mosaic mosaic = PhotosCardWords::mosaic(tiles, width, height);
    QVariantList rects;
    for (int i = 0; i < tiles; ++i) {
        const QRectF rect = mosaic.tile(i);
        rects.append(QVariantMap { { QStringLiteral("x"), rect.x() },
                                   { QStringLiteral("y"), rect.y() },
                                   { QStringLiteral("width"), rect.width() },
                                   { QStringLiteral("height"), rect.height() } });
    }
    return rects;
}

QString WorldCards::matchCounter(int lit)
{
    return PhotosCardWords::counter(lit, QLocale());
}

QVariantMap WorldCards::placesCard(const QVariant &result, bool dark)
{
    const auto *places = caseIn<RichResult::Places>(result);
    return places ? PlaceWords::card(places->found, dark, QLocale()) : QVariantMap();
}

QVariantList WorldCards::pinSpots(const QVariant &result, double width, double height)
{
    // Kept apart from `placesCard` because the spots depend on the drawn size: a resize needs only
    // this call, not the whole card again.
    const auto *places = caseIn<RichResult::Places>(result);
    return places ? PlaceWords::pinSpots(places->found, width, height) : QVariantList();
}

QVariantMap WorldCards::weatherCard(const QVariant &result)
{
    const auto *weather = caseIn<RichResult::Weather>(result);
    return weather ? WeatherWords::card(weather->report, QLocale()) : QVariantMap();
}

QVariantMap WorldCards::hourlyCurve(const QVariant &result, double width, double height)
{
    // The full list of hours is passed; `WeatherWords::hourlyCurve` cuts it to the same first
    // hours as the card.
    const auto *weather = caseIn<RichResult::Weather>(result);
    return weather ? WeatherWords::hourlyCurve(weather->report.hours, width, height, QLocale())
                   : QVariantMap();
}

QVariantMap WorldCards::rangeBar(double low, double high, double lowest, double highest, double width)
{
    // The arguments match values in the weather card's map: a day's "lowValue" and "highValue",
    // then the card's "lowest" and "highest". The text entries "low" and "high" can't be used, as
    // they are already rounded and may be in Fahrenheit.
    const WeatherWords::Bar bar = WeatherWords::rangeBar(low, high, lowest, highest, width);
    return { { QStringLiteral("x"), bar.x }, { QStringLiteral("width"), bar.width } };
}

double WorldCards::gridColumnWidth(int columns, double spacing, double width)
{
    return repeatedGridColumns(columns, spacing).columnWidth(width);
}

void WorldCards::openInMaps(ReplyActionsValue *actions, const QVariant &result, int place)
{
    // The pointer is tested before `actions()` is called on it, and a host that has not set the
    // callback makes this a silent no-op.
    const auto *places = caseIn<RichResult::Places>(result);
    if (!actions || !places || !actions->actions().openInMaps)
        return;
    // QML passes a plain int, so a negative number stands for no choice: -1 becomes nullopt,
    // meaning all places, while 0 is the first place.
    actions->actions().openInMaps(places->found, place < 0 ? std::nullopt : std::optional<int>(place));
}

void WorldCards::editImage(ReplyActionsValue *actions, const QVariant &result)
{
    const auto *images = caseIn<RichResult::Images>(result);
    if (!actions || !images || !actions->actions().editImage)
        return;
    // The file list may be empty; the host is then still called, with the images and no first
    // picture. `fromLocalFile` turns the path into a file URL, which a QUrl made from the bare
    // path would not be.
    const std::optional<QUrl> first = images->made.files.isEmpty()
        ? std::nullopt
        : std::optional<QUrl>(QUrl::fromLocalFile(images->made.files.first()));
    actions->actions().editImage(images->made, first);
}

} // namespace orvane::design
