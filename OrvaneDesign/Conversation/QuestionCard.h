// What an approval question shows of the things an action will touch: one item per planned change (a
// file, folder or app as a tile; a personal-data item as a row), its symbol, title and caption with
// every shown name made safe; and the card's values made from a request.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneDesign/Reply/ReplyTiles.h"
#include "OrvaneSpec/Agent/ApprovalRequest.h"
#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/WebSource.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::design {

struct QuestionCard {
    QuestionCard() = delete;

    struct Item {
        QString id; // identity within the card
        QString symbol; // for rows, and for tiles without a path
        std::optional<QString> path; // absolute path of the file, folder or app
        QString name; // the whole sentence: a row's text, a tile's spoken label
        QString detail; // size text, or empty
        QString title; // short name under a tile
        std::optional<QString> caption;
        bool isApp = false;
        std::optional<quint64> bytes;
        bool isRow = false; // a personal-data item shown as a row
        bool isFolder = false;

        // Defaults: the id is the path, else the name; the title the path's last part, else the name;
        // the caption the detail when there is one.
        static Item make(const QString &symbol, const std::optional<QString> &path, const QString &name,
                         const QString &detail = {}, const std::optional<QString> &id = std::nullopt,
                         const std::optional<QString> &title = std::nullopt,
                         const std::optional<QString> &caption = std::nullopt, bool isApp = false,
                         std::optional<quint64> bytes = std::nullopt);
        // The item of one change; sizes are written in `locale`.
        static Item of(const Change &change, const QLocale &locale = QLocale());

        // What its tile draws: the symbol without a path, else the app, the folder or the file.
        TilePicture picture() const;

        bool operator==(const Item &) const = default;
    };

    // Everything a card shows, worked out from a request or given field by field.
    struct Values {
        QString symbol;
        QString title;
        QString detail; // the undo note; not shown when empty
        std::optional<QString> reason;
        std::optional<QString> appBundleID; // a desktop id
        QList<Item> items;
        int limit = 0; // items shown before "Show all"
        int moreCount = 0; // further items the card knows of but does not hold
        std::optional<QString> payload;
        QList<Outbound> outbound;
        std::optional<QString> whoSeesAddress;
        QString confirm;
        QString cancel;
        bool isDestructive = false;
        bool removes = true;
        bool inset = false;
        bool mails = false;

        bool operator==(const Values &) const = default;
    };

    // The card of a request; symbol and detail are worked out from it when not given.
    static Values fromRequest(const ApprovalRequest &request, const std::optional<QString> &symbol,
                              const std::optional<QString> &detail, const std::optional<QString> &appBundleID,
                              int itemLimit, bool inset, const QLocale &locale = QLocale());
};

inline size_t qHash(const QuestionCard::Item &item, size_t seed = 0)
{
    return hashFields(seed, item.id, item.symbol, item.path, item.name, item.detail, item.title, item.caption,
                      item.isApp, item.bytes, item.isRow, item.isFolder);
}

} // namespace orvane::design
