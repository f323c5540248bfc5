// The sources an answer names: the web addresses written in its text (on "Sources:" lines or among its
// words) taken out so the text reads cleanly, merged with the links its tools gathered into one list of
// chips without repeats.
#pragma once

#include "OrvaneSpec/Web/SourceLink.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace orvane::design {

struct SourceChipItem {
    QString title;
    QString site;
    QString address; // also the item's identity
    bool opens = false; // a receipt's link may open its page; an address read from the text may not

    bool operator==(const SourceChipItem &) const = default;
};

struct AnswerAddresses {
    AnswerAddresses() = delete;

    struct Parsed {
        QString text; // without source lines, other addresses replaced by their site's name
        QStringList addresses; // every address found, first seen first
        bool operator==(const Parsed &) const = default;
    };

    static Parsed parse(const QString &answer, const EncyclopediaDomains &domains);
    // Receipt links first, then the text's addresses; one chip per `addressKey`.
    static QList<SourceChipItem> chipItems(const QList<SourceLink> &links, const QStringList &addresses,
                                           const EncyclopediaDomains &domains);
    static QStringList addresses(const QString &line, const EncyclopediaDomains &domains);
    // One word cleaned of the brackets, quotes and stops around it into an http(s) address with a host.
    static std::optional<QString> address(const QString &token, const EncyclopediaDomains &domains);
    // Lower case, without scheme, a leading "www." or trailing slashes.
    static QString addressKey(const QString &address);

    // "books.vertical" for the two encyclopedias, else "globe".
    static QString chipSymbol(const SourceChipItem &item);
    // The accessibility label of the chips: "Source" for one, else "Sources".
    static QString chipsLabel(qsizetype count);
    // [{ title, site, address, opens, symbol, detail }] for QML.
    static QVariantList toVariant(const QList<SourceChipItem> &items);
};

} // namespace orvane::design
