// The user this process runs as: the login name, the full name and the picture file, from the desktop's
// accounts service (org.freedesktop.Accounts) where it answers, else from the password entry (the full
// name is the GECOS field up to its first comma) and "~/.face".
#pragma once

#include <QString>

#include <optional>

namespace orvane::platform {

struct UserAccountFacts {
    QString login; // empty when the system has no entry for this user
    QString fullName; // may be empty
    std::optional<QString> pictureFile; // an existing file

    bool operator==(const UserAccountFacts &) const = default;
};

// The full name of a GECOS field: the text before its first comma.
QString fullNameOfGecos(const QString &gecos);

UserAccountFacts currentUserAccount();

} // namespace orvane::platform
