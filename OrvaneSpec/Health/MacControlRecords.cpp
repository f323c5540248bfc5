/*
 * Gives the screen and power acts their titles, turns a MacControlFailure into the ToolFailure
 * shown to the user, and shortens a download's path to a display name. The functions keep no
 * changing state and do not carry out the acts themselves.
 */
#include "OrvaneSpec/Health/MacControlRecords.h"

namespace orvane {

QString title(MacAct act)
{
    // Without a default label, a compiler can point out an act that has no title.
    switch (act) {
    case MacAct::sleepDisplays:
        return QStringLiteral("Put the displays to sleep");
    case MacAct::lockScreen:
        return QStringLiteral("Lock the screen");
    case MacAct::startScreenSaver:
        return QStringLiteral("Start the screen saver");
    case MacAct::sleep:
        return QStringLiteral("Put this computer to sleep");
    case MacAct::restart:
        return QStringLiteral("Restart this computer");
    case MacAct::shutDown:
        return QStringLiteral("Shut down this computer");
    case MacAct::logOut:
        return QStringLiteral("Log out of this computer");
    }
    return {};
}

bool isPower(MacAct act)
{
    return act == MacAct::sleep || act == MacAct::restart || act == MacAct::shutDown || act == MacAct::logOut;
}

ToolFailure MacControlFailure::toolFailure(const QString &doing) const
{
    const QString lead = QStringLiteral("The system didn't ");
    switch (kind) {
    case Kind::notAllowed:
        // An exact, case-sensitive match: this permission covers the whole computer, so its
        // sentence names no app to control, unlike the general one below.
        if (text == QLatin1String("Accessibility"))
            return { ToolFailure::Kind::permission,
                     QStringLiteral("The system didn't let Orvane ") + doing
                         + QStringLiteral(". To allow it, let Orvane control this computer in the desktop's "
                                          "accessibility settings.") };
        return { ToolFailure::Kind::permission,
                 QStringLiteral("The system didn't let Orvane ") + doing
                     + QStringLiteral(": Orvane needs to control ") + text
                     + QStringLiteral(". To allow it, let Orvane control ") + text
                     + QStringLiteral(" in the desktop's settings.") };
    // The text is already a whole sentence here, so `doing` is not used; declined works the same
    // way.
    case Kind::notHere:
        return { ToolFailure::Kind::precondition, text };
    // With `doing` as "lock the screen", the message reads "The system didn't lock the screen: "
    // followed by the text.
    case Kind::failed:
        return { ToolFailure::Kind::transient, lead + doing + QStringLiteral(": ") + text };
    case Kind::declined:
        return { ToolFailure::Kind::declined, text };
    }
    return { ToolFailure::Kind::transient, text };
}

QString downloadDisplayName(const QString &path)
{
    // Empty sections are skipped, so a trailing slash does not produce an empty name.
    const QString name = path.section(u'/', -1, -1, QString::SectionSkipEmpty);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers a name without a dot (-1) and one whose only dot comes first (0): ".part" stays whole
    // instead of becoming empty.
    if (dot <= 0)
        return name;
    static const QStringList partial { QStringLiteral("download"),   QStringLiteral("crdownload"),
                                       QStringLiteral("part"),       QStringLiteral("partial"),
                                       QStringLiteral("opdownload"), QStringLiteral("filepart"),
                                       QStringLiteral("aria2") };
    // Only the last ending is removed, whatever its case: "Film.mkv.PART" becomes "Film.mkv", and
    // "a.part.download" becomes "a.part". A name such as "notes.txt" is returned unchanged.
    return partial.contains(name.mid(dot + 1).toLower()) ? name.left(dot) : name;
}

} // namespace orvane
