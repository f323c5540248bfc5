// Where a file came from: its download addresses turned into a source family (a mail service, a chat
// app, a cloud drive, ...) or, for a site no family claims, the site's registrable domain.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvane::library::sources {

struct Family {
    QString key;
    QString name;
    QStringList hosts;
    QStringList words;
    bool isGeneric = false;
    bool operator==(const Family &) const = default;
};

struct Address {
    QString scheme;
    std::optional<QString> host;
    bool operator==(const Address &) const = default;
};

struct Source {
    QString key;
    QString name;
    bool operator==(const Source &) const = default;
};

const QList<Family> &families(); // the 35 of the table
const QList<Family> &allFamilies(); // and "mail", "extension", "thismac"
const Family *byKey(const QString &key);
bool isMailKey(const QString &key);
// (tokens, key), longest phrases first.
const QList<std::pair<QStringList, QString>> &wordIndex();

std::optional<Address> readAddress(const QString &text);
namespace detail {
// The host of an http, https or ftp address, lower-cased, as `readAddress` reads it: without parsing
// the address where it has the plainest shape ("//", a host of ASCII letters, digits, dots and hyphens,
// a path and query of characters that never make an address invalid; none for any other), and by QUrl
// for every other (none for an address QUrl refuses). Apart for the tests.
std::optional<QString> plainWebHost(QStringView text);
std::optional<QString> webHostByUrl(const QString &text);
} // namespace detail
const Family *familyForHost(const QString &host);
QString registrableDomain(const QString &host);
// How many hosts the calling thread has worked out the family (or domain) of: each once, however many
// addresses name it.
qint64 hostsWorkedOut();
std::optional<Source> source(const QStringList &addresses);
inline std::optional<Source> mainSource(const QStringList &addresses)
{
    return source(addresses);
}
QStringList hosts(const QStringList &addresses);
// One key per readable address: "mail" for a message, "extension" for the extension schemes, the
// family of a known host, else the host's registrable domain; distinct, in address order.
QStringList sourceKeys(const QStringList &addresses);
bool matches(const QString &key, const QStringList &addresses);
QString queryText(const QString &key);
QString displayName(const QString &key);
const Family *familyForWord(const QString &text);

} // namespace orvane::library::sources
