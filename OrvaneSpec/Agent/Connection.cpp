/*
 * Turns a Connection into the fixed English texts, app identifier and settings address that go
 * with it. The functions keep no state and can be called in any order. Longer sentences are built
 * from shorter ones: connectTitle takes its noun from name, and refusedText takes its noun from
 * usePhrase, so changing a short text also changes the sentences built on it.
 * PermissionSheet::forConnection gathers title, explanation, refusal and need into one sheet.
 */
#include "OrvaneSpec/Agent/Connection.h"

#include <QStringList>

namespace orvane::connection {

// The switch has no default, so a compiler that checks enum switches can point out a connection
// added later without a text here. The return after it is reached only by a value outside the
// enumeration and gives a null QString.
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

// The result has to read well in mid-sentence, because refusedText puts it after "to use " and
// again after "let Orvane use ".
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
    // The common front of the addresses. A value outside the enumeration gets a null string, not
    // this bare front.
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

QString explanation(Connection connection)
{
    switch (connection) {
    case Connection::calendar:
        return QStringLiteral(
            "Orvane reads your calendar to find free time and to make the changes you ask for. "
            "It shows you every change first.");
    case Connection::reminders:
        return QStringLiteral(
            "Orvane reads and adds reminders when you ask it to. It shows you every change first.");
    case Connection::contacts:
        return QStringLiteral("Orvane looks people up in your contacts to know who you mean.");
    case Connection::photos:
        return QStringLiteral(
            "Orvane looks through your photos on this computer to find the ones you ask for, and "
            "makes albums only when you ask.");
    case Connection::mail:
        return QStringLiteral("Orvane reads the messages you point it to and writes drafts in Mail. It sends "
                              "nothing without your yes.");
    case Connection::notes:
        return QStringLiteral("Orvane reads the notes you name and adds to them or makes new ones in Notes.");
    }
    return {};
}

QString connectTitle(Connection connection)
{
    return QStringLiteral("Connect ") + name(connection);
}

// The privacy panes of the system the wording was made for do not exist here, so the sentence points to
// the desktop's settings, where this desktop keeps what an application may use.
QString refusedText(Connection connection)
{
    // For mail this gives "Orvane isn't allowed to use Mail. To allow it later, open the desktop's
    // settings and let Orvane use Mail."
    return QStringLiteral("Orvane isn't allowed to use ") + usePhrase(connection)
        + QStringLiteral(". To allow it later, open the desktop's settings and let Orvane use ")
        + usePhrase(connection) + u'.';
}

// The phrase starts with a verb and brings no full stop: "read your calendar" gives "Orvane needs
// your permission to read your calendar."
QString needText(const QString &phrase)
{
    return QStringLiteral("Orvane needs your permission to ") + phrase + u'.';
}

} // namespace orvane::connection

namespace orvane {

// Goes by kind alone; a caller that wants to show why a connection is unavailable has to read
// reason itself.
QString ConnectionState::label() const
{
    switch (kind) {
    case Kind::connected:
        return QStringLiteral("Connected");
    case Kind::notConnected:
        return QStringLiteral("Not connected");
    case Kind::turnedOff:
        return QStringLiteral("Turned off in Settings");
    case Kind::unavailable:
        return QStringLiteral("Not used");
    }
    return {};
}

// Only an absent `refused` brings in the standard refusal; an empty string that was passed is kept
// as it is. The need is set on every sheet made here.
PermissionSheet PermissionSheet::forConnection(Connection connection, const QString &phrase,
                                               std::optional<QString> refused, bool isOptional)
{
    // The values follow the order of the fields in PermissionSheet, so moving a field there means
    // moving it here. The id is the enumeration's own text, not the display name. The parameter
    // does not hide the namespace of the same name, since a name before :: is looked up only among
    // namespaces and types.
    return PermissionSheet { toString(connection),
                             connection::connectTitle(connection),
                             connection::explanation(connection),
                             refused.value_or(connection::refusedText(connection)),
                             isOptional,
                             connection,
                             connection::needText(phrase) };
}

QString listInWords(const QStringList &items)
{
    // Without this case one item would come out as " or a", and an empty list has no last item to
    // take.
    if (items.size() <= 1)
        return items.isEmpty() ? QString() : items.front();
    // For a, b, c the first two join to "a, b", then " or " and "c" follow; with two items the
    // join adds no comma.
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + items.back();
}

} // namespace orvane
