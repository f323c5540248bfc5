#include "OrvaneSpec/Agent/Connection.h"

#include <QStringList>

namespace orvane::connection {

QString name(Connection connection)
{
    switch (connection) {
    case Connection::calendar:
        return QStringLiteral("Calendar");
    case Connection::reminders:
        return QStringLiteral("Reminders");
    case Connection::contacts:
        return QStringLiteral("Contacts");
    case Connection::photos:
        return QStringLiteral("Photos");
    case Connection::mail:
        return QStringLiteral("Mail");
    case Connection::notes:
        return QStringLiteral("Notes");
    }
    return {};
}

QString appIdentifier(Connection connection)
{
    switch (connection) {
    case Connection::calendar:
        return QStringLiteral("com.apple.iCal");
    case Connection::reminders:
        return QStringLiteral("com.apple.reminders");
    case Connection::contacts:
        return QStringLiteral("com.apple.AddressBook");
    case Connection::photos:
        return QStringLiteral("com.apple.Photos");
    case Connection::mail:
        return QStringLiteral("com.apple.mail");
    case Connection::notes:
        return QStringLiteral("com.apple.Notes");
    }
    return {};
}

QString usePhrase(Connection connection)
{
    switch (connection) {
    case Connection::calendar:
        return QStringLiteral("your calendar");
    case Connection::reminders:
        return QStringLiteral("your reminders");
    case Connection::contacts:
        return QStringLiteral("your contacts");
    case Connection::photos:
        return QStringLiteral("your photos");
    case Connection::mail:
        return QStringLiteral("Mail");
    case Connection::notes:
        return QStringLiteral("Notes");
    }
    return {};
}

QString privacySettingsAddress(Connection connection)
{
    const QString pane
        = QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?");
    switch (connection) {
    case Connection::calendar:
        return pane + QStringLiteral("Privacy_Calendars");
    case Connection::reminders:
        return pane + QStringLiteral("Privacy_Reminders");
    case Connection::contacts:
        return pane + QStringLiteral("Privacy_Contacts");
    case Connection::photos:
        return pane + QStringLiteral("Privacy_Photos");
    case Connection::mail:
    case Connection::notes:
        return pane + QStringLiteral("Privacy_Automation");
    }
    return {};
}

} // namespace orvane::connection

namespace orvane {

QString listInWords(const QStringList &items)
{
    if (items.size() <= 1)
        return items.isEmpty() ? QString() : items.front();
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + items.back();
}

} // namespace orvane
