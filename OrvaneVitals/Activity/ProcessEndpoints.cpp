#include "OrvaneVitals/Activity/ProcessEndpoints.h"

#include "Platform/FileDescriptor.h"

#include <QHash>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <dirent.h>

namespace orvane::vitals {

namespace {

// The kernel's TCP states, numbered from 1, in the names a listing of open files gives them.
const char *const tcpStates[]
    = { "ESTABLISHED", "SYN_SENT",   "SYN_RECV", "FIN_WAIT1", "FIN_WAIT2", "TIME_WAIT",
        "CLOSED",      "CLOSE_WAIT", "LAST_ACK", "LISTEN",    "CLOSING" };

std::optional<quint32> hexWord(QByteArrayView text)
{
    bool ok = false;
    const quint32 value = QByteArray(text.data(), text.size()).toUInt(&ok, 16);
    return ok ? std::optional(value) : std::nullopt;
}

// "0100007F:1F90" (IPv4) or 32 hex digits and a port (IPv6): each 32-bit word is the address's bytes
// as the machine holds them, so they are copied back byte for byte.
std::optional<std::pair<QString, quint16>> endpoint(QByteArrayView text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon != 8 && colon != 32)
        return std::nullopt;
    const auto port = hexWord(text.sliced(colon + 1));
    if (!port || *port > 0xFFFF)
        return std::nullopt;
    quint8 bytes[16] = {};
    for (qsizetype word = 0; word < colon / 8; ++word) {
        const auto value = hexWord(text.sliced(word * 8, 8));
        if (!value)
            return std::nullopt;
        std::memcpy(bytes + word * 4, &*value, 4);
    }
    const bool v4 = colon == 8;
    if (std::all_of(bytes, bytes + (v4 ? 4 : 16), [](quint8 b) { return b == 0; }))
        return std::pair(QStringLiteral("*"), quint16(*port));
    char text6[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(v4 ? AF_INET : AF_INET6, bytes, text6, sizeof text6))
        return std::nullopt;
    const QString host = QString::fromLatin1(text6);
    return std::pair(v4 ? host : u'[' + host + u']', quint16(*port));
}

} // namespace

std::optional<SocketLine> parseSocketLine(QByteArrayView line, bool tcp)
{
    const QList<QByteArrayView> fields = platform::procfs::words(line);
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
    if (fields.size() < 10 || !fields[0].endsWith(':'))
        return std::nullopt;
    const auto local = endpoint(fields[1]);
    const auto remote = endpoint(fields[2]);
    const auto state = hexWord(fields[3]);
    const auto inode = platform::procfs::parseUnsigned(fields[9]);
    if (!local || !remote || !state || !inode)
        return std::nullopt;
    SocketLine socket;
    socket.inode = *inode;
    socket.address = local->first + u':' + QString::number(local->second);
    if (remote->second != 0)
        socket.address += QStringLiteral("->") + remote->first + u':' + QString::number(remote->second);
    if (tcp && *state >= 1 && *state <= std::size(tcpStates))
        socket.state = QString::fromLatin1(tcpStates[*state - 1]);
    return socket;
}

std::optional<QStringList> processEndpoints(qint32 pid, const platform::SystemRoot &root)
{
    const QByteArray folder = root.path("proc/" + QByteArray::number(pid));
    // Another user's descriptors cannot be opened: then nothing can be said.
    const QByteArray fdFolder = folder + "/fd";
    if (!platform::FolderStream::open(fdFolder.constData()))
        return std::nullopt;
    const QByteArrayList names = platform::procfs::folderEntries(fdFolder);
    QList<quint64> fds;
    for (const QByteArray &name : names)
        if (const auto fd = platform::procfs::parseUnsigned(name))
            fds.append(*fd);
    std::sort(fds.begin(), fds.end());

    QHash<quint64, QString> sockets; // inode to entry
    const struct {
        const char *file;
        const char *protocol;
        bool tcp;
    } tables[] = { { "/net/tcp", "TCP", true },
                   { "/net/tcp6", "TCP", true },
                   { "/net/udp", "UDP", false },
                   { "/net/udp6", "UDP", false } };
    for (const auto &table : tables) {
        const auto text = platform::procfs::readFile(folder + table.file, 8 << 20);
        if (!text)
            continue;
        for (const QByteArray &line : text->split('\n'))
            if (const auto socket = parseSocketLine(line, table.tcp); socket && socket->inode != 0) {
                QString entry = QLatin1String(table.protocol) + u' ' + socket->address;
                if (socket->state == QLatin1String("LISTEN"))
                    entry += QStringLiteral(" (listening)");
                else if (!socket->state.isEmpty())
                    entry += QStringLiteral(" (") + socket->state + u')';
                sockets.insert(socket->inode, entry);
            }
    }

    QStringList endpoints;
    for (const quint64 fd : fds) {
        const auto target = platform::procfs::readLink(folder + "/fd/" + QByteArray::number(fd));
        if (!target || !target->startsWith("socket:[") || !target->endsWith(']'))
            continue;
        const auto inode
            = platform::procfs::parseUnsigned(QByteArrayView(*target).sliced(8, target->size() - 9));
        if (!inode)
            continue;
        const auto found = sockets.constFind(*inode);
        if (found != sockets.cend() && !endpoints.contains(*found))
            endpoints.append(*found);
    }
    return endpoints;
}

} // namespace orvane::vitals
