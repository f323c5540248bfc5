// Feedback and support mail. Nothing is sent by the application: it builds a mail link that opens a
// new message in the user's mail app, addressed to the support address with a subject and the start
// of a body, and it opens a mail link only when it is such a link to that address.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvane {

struct Support {
    enum class Kind { feedback, support };

    // The support address, in lower case: a value of the build (ORVANE_SUPPORT_ADDRESS).
    static QString address();
    // "Feedback on Orvane" or "Orvane support".
    static QString subject(Kind kind);
    // The words the body starts with, before the space the user writes in.
    static QString bodyStart(Kind kind);

    // "mailto:" the address, with the query items "subject" and "body" in that order, both
    // percent-encoded; the body ends with a line naming the application's and macOS's
    // versions. Nothing when no valid link can be formed.
    static std::optional<QUrl> mail(Kind kind, const QString &appVersion, const QString &systemVersion);
    // True only for a "mailto" link (any letter case) to the support address whose query items are
    // all named "subject" or "body" (any letter case): no other recipient, no cc or bcc.
    static bool isSupportMail(const QUrl &link);
};

} // namespace orvane
