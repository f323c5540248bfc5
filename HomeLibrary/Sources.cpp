/*
 * Turns a file's download addresses into the place it came from. An address is cut down to scheme
 * and host, the host is looked up in a fixed table of families, and a host outside the table is
 * named by its registrable domain. From there source picks one answer for the file, sourceKeys
 * keeps each distinct one, and matches tests the file against a key. queryText words the same key
 * as a metadata query, which compares text and not hosts. The tables are built once and shared,
 * while what is learned of a host is remembered per thread.
 */
#include "HomeLibrary/Sources.h"

#include "HomeLibrary/Rule.h"
#include "HomeLibrary/SearchWords.h"

#include <QHash>
#include <QUrl>

#include <algorithm>

namespace orvane::library::sources {

namespace {

// Takes the words before the hosts, but Family holds the hosts first. Both are string lists, so
// swapping them would still compile.
Family family(const char *key, const char *name, QStringList words, QStringList hosts, bool generic = false)
{
    return { QString::fromUtf8(key), QString::fromUtf8(name), std::move(hosts), std::move(words), generic };
}

// Fits the domain itself or a name below it, cut at a dot: cdn.figma.com fits figma.com, and
// fedex.com does not fit x.com because the character before the match is an e. The size test keeps
// that index from going below zero.
bool hostFits(const QString &host, const QString &domain)
{
    return host == domain
        || (host.size() > domain.size() && host.endsWith(domain)
            && host.at(host.size() - domain.size() - 1) == u'.');
}

bool isPrivateIPv4(const QString &host)
{
    QList<int> numbers;
    for (const QString &part : host.split(u'.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (ok)
            numbers.append(value);
    }
    if (numbers.size() != 4)
        return false;
    return numbers[0] == 10 || numbers[0] == 127
        || (numbers[0] == 172 && numbers[1] >= 16 && numbers[1] <= 31)
        || (numbers[0] == 192 && numbers[1] == 168);
}

} // namespace

// Keys are also spelled out elsewhere, in isMailKey and familyForHost for example, so renaming one
// means changing it there too. Where two families that are not generic share a host or a word, the
// earlier one wins. The last entry is generic: its broad domains also cover hosts of the narrower
// families, and its flag makes it give way to them.
const QList<Family> &families()
{
    static const QList<Family> table {
        family("gmail", "Gmail", { "gmail" }, { "mail.google.com", "mail-attachment.googleusercontent.com" }),
        family("gdrive", "Google Drive",
               { "google drive", "drive", "gdrive", "google docs", "google sheets", "google slides" },
               { "drive.google.com", "docs.google.com", "sheets.google.com", "slides.google.com",
                 "drive.usercontent.google.com", "drive-data-export.usercontent.google.com",
                 "docs.googleusercontent.com" }),
        family("googlechat", "Google Chat", { "google chat" },
               { "chat.google.com", "chat.usercontent.google.com" }),
        family("gemini", "Gemini", { "gemini" }, { "gemini.google.com", "bard.google.com" }),
        family("youtube", "YouTube", { "youtube" },
               { "youtube.com", "youtu.be", "googlevideo.com", "ytimg.com" }),
        family("whatsapp", "WhatsApp", { "whatsapp" }, { "whatsapp.com", "whatsapp.net" }),
        family("telegram", "Telegram", { "telegram" }, { "telegram.org", "t.me", "telegram.me" }),
        family("slack", "Slack", { "slack" }, { "slack.com", "slack-files.com", "slack-edge.com" }),
        family("discord", "Discord", { "discord" },
               { "discord.com", "discordapp.com", "discordapp.net", "discord.gg" }),
        family("github", "GitHub", { "github" }, { "github.com", "githubusercontent.com", "github.io" }),
        family("dropbox", "Dropbox", { "dropbox" }, { "dropbox.com", "dropboxusercontent.com" }),
        family("wetransfer", "WeTransfer", { "wetransfer" }, { "wetransfer.com", "we.tl" }),
        family("notion", "Notion", { "notion" },
               { "notion.so", "notion.site", "notion.com", "notion-static.com", "notionusercontent.com" }),
        family("figma", "Figma", { "figma" }, { "figma.com" }),
        family("canva", "Canva", { "canva" }, { "canva.com" }),
        family("chatgpt", "ChatGPT", { "chatgpt", "openai", "chat gpt" },
               { "chatgpt.com", "openai.com", "oaiusercontent.com" }),
        family("claude", "Claude", { "claude" }, { "claude.ai", "anthropic.com", "claudeusercontent.com" }),
        family("grok", "Grok", { "grok" }, { "grok.com", "x.ai" }),
        family("x", "X", { "twitter", "x.com", "tweet", "tweets" },
               { "x.com", "twitter.com", "twimg.com", "t.co" }),
        family("instagram", "Instagram", { "instagram", "insta" }, { "instagram.com", "cdninstagram.com" }),
        family("facebook", "Facebook", { "facebook", "messenger" },
               { "facebook.com", "fbcdn.net", "fb.com", "messenger.com" }),
        family("linkedin", "LinkedIn", { "linkedin" }, { "linkedin.com", "licdn.com" }),
        family("reddit", "Reddit", { "reddit" },
               { "reddit.com", "redd.it", "redditmedia.com", "redditstatic.com" }),
        family("pinterest", "Pinterest", { "pinterest" }, { "pinterest.com", "pinimg.com" }),
        family("outlook", "Outlook", { "outlook", "hotmail" },
               { "outlook.live.com", "outlook.office.com", "outlook.office365.com", "attachments.office.net",
                 "mail.live.com" }),
        family("yahoomail", "Yahoo Mail", { "yahoo mail", "yahoo" }, { "mail.yahoo.com" }),
        family("protonmail", "Proton Mail", { "proton", "protonmail", "proton mail" },
               { "mail.proton.me", "proton.me", "protonmail.com" }),
        family("icloud", "iCloud", { "icloud" }, { "icloud.com", "icloud-content.com" }),
        family("unsplash", "Unsplash", { "unsplash" }, { "unsplash.com" }),
        family("pexels", "Pexels", { "pexels" }, { "pexels.com" }),
        family("zoom", "Zoom", { "zoom" }, { "zoom.us", "zoom.com" }),
        family("stripe", "Stripe", { "stripe" }, { "stripe.com" }),
        family("adobe", "Adobe", { "adobe", "firefly" }, { "adobe.com" }),
        family("trello", "Trello", { "trello" }, { "trello.com" }),
        family("google", "Google", { "google" },
               { "google.com", "googleusercontent.com", "gstatic.com", "withgoogle.com" }, true),
    };
    return table;
}

// The three added families have no hosts. They are reached by an address's scheme or by the test
// for local hosts, never by the search through the table. This list holds its own copies of the
// table's entries, so a family found here and the same one found in families() have different
// addresses: compare families by key, not by pointer.
const QList<Family> &allFamilies()
{
    static const QList<Family> all = [] {
        QList<Family> list = families();
        list.append(family("mail", "Mail", { "mail app", "apple mail" }, {}));
        list.append(family("extension", "Browser extension", { "extension", "browser extension" }, {}));
        list.append(family("thismac", "This computer", { "localhost" }, {}));
        return list;
    }();
    return all;
}

// The pointers lead into the list allFamilies() keeps, which must not change once built. A key
// that is no family, such as a domain, "web" or "email", gives null.
const Family *byKey(const QString &key)
{
    static const QHash<QString, const Family *> index = [] {
        QHash<QString, const Family *> map;
        for (const Family &f : allFamilies())
            map.insert(f.key, &f);
        return map;
    }();
    return index.value(key, nullptr);
}

// These are the families that the key "email" stands for in matches and queryText.
bool isMailKey(const QString &key)
{
    return key == u"gmail" || key == u"outlook" || key == u"yahoomail" || key == u"protonmail"
        || key == u"mail";
}

// More tokens come first, so "google drive" is met before "google" and "drive". The sort is
// stable, which leaves phrases of equal length in table order. The word "localhost" is left out
// here, though familyForWord still finds it.
const QList<std::pair<QStringList, QString>> &wordIndex()
{
    static const QList<std::pair<QStringList, QString>> index = [] {
        QList<std::pair<QStringList, QString>> pairs;
        for (const Family &f : allFamilies()) {
            if (f.key == u"thismac")
                continue;
            for (const QString &word : f.words)
                pairs.append({ word.split(u' ', Qt::SkipEmptyParts), f.key });
        }
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
        return pairs;
    }();
    return index;
}

namespace {

// Narrower than QChar::isLetter, which would also accept é; a host with such a letter has to go to
// QUrl.
bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetterOrDigit(char16_t c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

} // namespace

namespace detail {

// The downloads of a home name thousands of distinct addresses, nearly all of the plainest shape, and
// the shape is narrow enough that QUrl would give each the same host, lower-cased: no label of an
// international name, none that could read as a number, none an international name would refuse.
std::optional<QString> plainWebHost(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0 || !text.mid(colon + 1).startsWith(u"//"))
        return std::nullopt;
    const qsizetype begin = colon + 3;
    qsizetype end = begin;
    // Only a slash or a question mark ends the host. A port, a user name or a fragment right after
    // the host stays in it and fails the character test below, which sends the address to QUrl.
    while (end < text.size() && text[end] != u'/' && text[end] != u'?')
        ++end;
    const QStringView host = text.mid(begin, end - begin);
    // 253 characters for the host and 63 for a label are the limits of DNS names.
    if (host.isEmpty() || host.size() > 253)
        return std::nullopt;
    qsizetype labelStart = 0;
    QStringView label;
    // Runs one step past the end, so the last label is checked like the others. It is still in
    // label after the loop, for the test of its first letter.
    for (qsizetype at = 0; at <= host.size(); ++at) {
        if (at < host.size() && host[at] != u'.') {
            if (!isAsciiLetterOrDigit(host[at].unicode()) && host[at] != u'-')
                return std::nullopt;
            continue;
        }
        label = host.mid(labelStart, at - labelStart);
        // The empty test must come before front and back, which need a character; two dots in a
        // row or a dot at the end give an empty label. Hyphens in the third and fourth place mark
        // encoded labels such as those that begin with xn--.
        if (label.isEmpty() || label.size() > 63 || !isAsciiLetterOrDigit(label.front().unicode())
            || !isAsciiLetterOrDigit(label.back().unicode()) || label.mid(2).startsWith(u"--"))
            return std::nullopt;
        labelStart = at + 1;
    }
    // The last label begins with a letter: the host is a name, never an address in numbers.
    if (!isAsciiLetter(label.front().unicode()))
        return std::nullopt;
    // A percent sign, a hash or a space is not among these characters, so QUrl decides whether
    // such an address is valid.
    for (qsizetype at = end; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (!isAsciiLetterOrDigit(c) && !QStringView(u"-._~/?=&+,;:@!$").contains(QChar(c)))
            return std::nullopt;
    }
    return host.toString().toLower();
}

// Strict mode refuses a malformed address, where QUrl's tolerant mode would try to mend it.
std::optional<QString> webHostByUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url.host().toLower();
}

} // namespace detail

std::optional<Address> readAddress(const QString &input)
{
    qsizetype begin = 0;
    qsizetype end = input.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space; };
    while (begin < end && blank(input.at(begin)))
        ++begin;
    while (end > begin && blank(input.at(end - 1)))
        --end;
    QString text = input.mid(begin, end - begin);
    // A blob address wraps the address of the page that made it, so the rest is read as an
    // ordinary one.
    if (text.left(5).toLower() == u"blob:")
        text = text.mid(5);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QString scheme = text.left(colon).toLower();
    if (scheme.isEmpty())
        return std::nullopt;
    for (QChar c : scheme)
        if (!(c.isLetter() || c == u'-' || c == u'+' || c == u'.'))
            return std::nullopt;
    if (scheme == u"http" || scheme == u"https" || scheme == u"ftp") {
        // The quick reading returns none for a shape it does not cover as well as for a bad
        // address, so only QUrl's answer can refuse one.
        std::optional<QString> host = detail::plainWebHost(text);
        if (!host)
            host = detail::webHostByUrl(text);
        if (!host)
            return std::nullopt;
        if (host->startsWith(QStringLiteral("www.")))
            host = host->mid(4);
        return Address { scheme, *host };
    }
    // These carry no host; the scheme alone names the source. The other functions test for the
    // "-extension" ending, so another scheme with that ending needs adding only here.
    if (scheme == u"message" || scheme == u"chrome-extension" || scheme == u"moz-extension"
        || scheme == u"safari-web-extension")
        return Address { scheme, std::nullopt };
    return std::nullopt;
}

// The order of the tests matters: local hosts first, then the one pattern the table cannot
// express, then the table. Null means no family claims the host.
const Family *familyForHost(const QString &input)
{
    const QString host = input.toLower();
    if (host == u"localhost" || host == u"127.0.0.1" || host == u"::1" || host == u"[::1]"
        || host.endsWith(QStringLiteral(".localhost")) || host.endsWith(QStringLiteral(".local"))
        || host.endsWith(QStringLiteral(".test")) || isPrivateIPv4(host))
        return byKey(QStringLiteral("thismac"));
    // doc-0a-docs.googleusercontent.com does not fit docs.googleusercontent.com, since a hyphen
    // and not a dot stands before the match. Without this test it would fall to the generic
    // family.
    if (host.startsWith(QStringLiteral("doc-")) && host.endsWith(QStringLiteral(".googleusercontent.com")))
        return byKey(QStringLiteral("gdrive"));
    // A generic fit is only held back while the search goes on, so the generic family need not
    // stand last in the table.
    const Family *generic = nullptr;
    for (const Family &f : families()) {
        for (const QString &domain : f.hosts) {
            if (!hostFits(host, domain))
                continue;
            if (!f.isGeneric)
                return &f;
            if (generic == nullptr)
                generic = &f;
        }
    }
    return generic;
}

QString registrableDomain(const QString &host)
{
    const QStringList labels = host.split(u'.', Qt::SkipEmptyParts);
    if (labels.size() <= 2)
        return host;
    const QString &last = labels.last();
    if (std::all_of(last.begin(), last.end(), [](QChar c) { return c.isDigit(); }))
        return host;
    static const QStringList secondLevels { "co", "com", "org", "net", "gov", "ac", "edu" };
    const bool three = last.size() == 2 && secondLevels.contains(labels.at(labels.size() - 2));
    return labels.mid(labels.size() - (three ? 3 : 2)).join(u'.');
}

namespace {

// Counts the lookups that the memory in factsOfHost could not answer, for this thread alone. A
// host met again after that memory was emptied counts again.
thread_local qint64 hostsWorkedOutHere = 0;

// A host's family, or its registrable domain where it has none.
struct HostFacts {
    // Null means no family, and then domain is filled. The pointer leads into a static table, so
    // copies of these facts stay valid after the memory is emptied.
    const Family *family = nullptr;
    QString domain;
};

// Worked out once for each host on each thread: the downloads of a home come from a few hosts, each
// named by many files, and every file's addresses are read again for the sources card, the source
// rules and the duplicates. Bounded, for a home of very many hosts.
HostFacts factsOfHost(const QString &host)
{
    thread_local QHash<QString, HostFacts> known;
    // Hands out a copy, because a later insert or clear would leave a reference into the map
    // dangling.
    if (const auto found = known.constFind(host); found != known.constEnd())
        return *found;
    // The whole map is dropped at once: with 4096 hosts known, the next new one starts it afresh.
    if (known.size() >= 4096)
        known.clear();
    ++hostsWorkedOutHere;
    HostFacts facts;
    facts.family = familyForHost(host);
    if (facts.family == nullptr)
        facts.domain = registrableDomain(host);
    known.insert(host, facts);
    return facts;
}

// Null can mean an address without a host or a host no family claims; source checks the host to
// tell them apart.
const Family *familyOfAddress(const Address &address)
{
    if (address.scheme == u"message")
        return byKey(QStringLiteral("mail"));
    if (address.scheme.endsWith(QStringLiteral("-extension")))
        return byKey(QStringLiteral("extension"));
    if (!address.host)
        return nullptr;
    return factsOfHost(*address.host).family;
}

} // namespace

qint64 hostsWorkedOut()
{
    return hostsWorkedOutHere;
}

// Ranks what the addresses offer: a specific family, then a generic one, then the domain of a
// later address, then that of the first. Within a rank the earlier address wins. A file from an
// unknown site that also names figma.com therefore belongs to Figma.
std::optional<Source> source(const QStringList &addresses)
{
    const Family *chosen = nullptr;
    std::optional<QString> firstDomain;
    std::optional<QString> laterDomain;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const std::optional<Address> address = readAddress(addresses.at(i));
        if (!address)
            continue;
        if (!address->host && address->scheme != u"message"
            && !address->scheme.endsWith(QStringLiteral("-extension")))
            continue;
        const Family *f = familyOfAddress(*address);
        if (f == nullptr) {
            if (!address->host)
                continue;
            const QString domain = factsOfHost(*address->host).domain;
            if (i == 0)
                firstDomain = domain;
            else if (!laterDomain)
                laterDomain = domain;
            continue;
        }
        // A generic family gives way to the first specific one, and a specific one is never
        // replaced.
        if (chosen == nullptr || (chosen->isGeneric && !f->isGeneric))
            chosen = f;
    }
    if (chosen != nullptr)
        return Source { chosen->key, chosen->name };
    if (laterDomain)
        return Source { *laterDomain, *laterDomain };
    if (firstDomain)
        return Source { *firstDomain, *firstDomain };
    return std::nullopt;
}

QStringList hosts(const QStringList &addresses)
{
    QStringList list;
    for (const QString &text : addresses)
        if (const std::optional<Address> address = readAddress(text);
            address && address->host && !list.contains(*address->host))
            list.append(*address->host);
    return list;
}

QStringList sourceKeys(const QStringList &addresses)
{
    QStringList keys;
    for (const QString &text : addresses) {
        const std::optional<Address> address = readAddress(text);
        if (!address)
            continue;
        QString key;
        if (address->scheme == u"message")
            key = QStringLiteral("mail");
        else if (address->scheme.endsWith(QStringLiteral("-extension")))
            key = QStringLiteral("extension");
        else if (!address->host)
            continue;
        else if (const HostFacts facts = factsOfHost(*address->host); facts.family != nullptr)
            key = facts.family->key;
        else
            key = facts.domain;
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

bool matches(const QString &key, const QStringList &addresses)
{
    if (addresses.isEmpty())
        return false;
    // Comes before any address is read, so a file whose addresses are all unreadable still came
    // from the web.
    if (key == u"web")
        return true;
    const std::optional<Source> found = source(addresses);
    if (!found)
        return false;
    if (key == u"email")
        return isMailKey(found->key);
    if (found->key == key)
        return true;
    // A family's key counts only as the file's main source, so it must not reach the host test
    // below. Any other key is taken as a domain and may fit any of the file's addresses:
    // example.net matches even where the main source is example.org.
    if (byKey(key) != nullptr)
        return false;
    for (const QString &host : hosts(addresses))
        if (hostFits(host, key))
            return true;
    return false;
}

QString queryText(const QString &key)
{
    // These keys have no hosts to search for, and without terms the query would be an empty pair
    // of brackets. They ask for every file that has an address at all.
    if (key == u"web" || key == u"mail" || key == u"extension" || key == u"thismac")
        return QStringLiteral("kMDItemWhereFroms == *");
    QStringList terms;
    // Looks for the host anywhere in the address text, ignoring case and accents, so the term for
    // x.com also finds fedex.com. matches, which compares whole labels, tells the two apart.
    auto hostTerm = [](const QString &host) {
        return QStringLiteral("kMDItemWhereFroms == \"*%1*\"cd").arg(queryEscape(host));
    };
    if (key == u"email") {
        for (const Family &f : families())
            if (isMailKey(f.key))
                for (const QString &host : f.hosts)
                    terms.append(hostTerm(host));
        // The family "mail" has no hosts, so message addresses need a term of their own.
        terms.append(QStringLiteral("kMDItemWhereFroms == \"message:*\"cd"));
    } else if (const Family *f = byKey(key)) {
        for (const QString &host : f->hosts)
            terms.append(hostTerm(host));
    } else {
        terms.append(hostTerm(key));
    }
    return u'(' + terms.join(QStringLiteral(" || ")) + u')';
}

// "email" and "web" are keys without a family. Any other unknown key is a domain and serves as its
// own name.
QString displayName(const QString &key)
{
    if (key == u"email")
        return QStringLiteral("Email");
    if (key == u"web")
        return QStringLiteral("The web");
    if (const Family *f = byKey(key))
        return f->name;
    return key;
}

// Only the typed text is folded, so a word added to the table must already be in folded form. The
// whole text has to equal a word or phrase.
const Family *familyForWord(const QString &text)
{
    const QString folded = foldText(text);
    for (const Family &f : allFamilies())
        if (f.words.contains(folded))
            return &f;
    return nullptr;
}

} // namespace orvane::library::sources
