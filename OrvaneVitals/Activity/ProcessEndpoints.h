// The network endpoints a process has open, written as a numeric listing of open network files
// writes them: the protocol, the address (local, or local "->" remote) and the TCP state in brackets,
// "(listening)" for a listening socket: "TCP 127.0.0.1:8080 (listening)", "UDP *:5353",
// "TCP [::1]:5000->[::1]:41234 (ESTABLISHED)".
//
// Linux: the process's sockets are the "socket:[inode]" links of /proc/PID/fd, looked up in the
// tables of its network namespace, /proc/PID/net/tcp, tcp6, udp and udp6. Another user's descriptors
// are closed to an ordinary user, so their endpoints cannot be listed.
#pragma once

#include "Platform/ProcFs.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace orvane::vitals {

// One line of /proc/net/tcp (or tcp6, udp, udp6): the socket's inode and its entry text without the
// protocol; none for the header and for lines that are not such an entry.
struct SocketLine {
    quint64 inode = 0;
    QString address; // "127.0.0.1:8080" or "10.0.0.2:5000->1.2.3.4:443"
    QString state; // "LISTEN", "ESTABLISHED", …; empty for UDP
    bool operator==(const SocketLine &) const = default;
};
std::optional<SocketLine> parseSocketLine(QByteArrayView line, bool tcp);

// The endpoints in the order of the process's descriptors, each once; none when its descriptors
// cannot be read.
std::optional<QStringList> processEndpoints(qint32 pid,
                                            const platform::SystemRoot &root = platform::SystemRoot());

} // namespace orvane::vitals
