// The steps of ScopePlaces::moveWithoutReplacing, with the system calls it makes passed in, so that
// tests can play a file system without the exclusive rename and a rival that creates the target
// between two calls.
#pragma once

#include <QString>

#include <functional>

namespace orvane::noReplaceMove {

// Each call answers 0 or the errno value of its failure.
struct Calls {
    std::function<int(const QByteArray &from, const QByteArray &to)> renameExclusive; // renameat2 NOREPLACE
    std::function<int(const QByteArray &from, const QByteArray &to)> rename; // plain rename
    std::function<int(const QByteArray &from, const QByteArray &to)> link; // hard link, links not followed
    std::function<int(const QByteArray &path)> unlink;
};

// The real calls.
const Calls &systemCalls();

int move(const QString &from, const QString &to, const Calls &calls);

} // namespace orvane::noReplaceMove
