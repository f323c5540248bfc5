/*
 * Turns the names of tools and parameters into words for a sentence. plain() is the base: it looks
 * in a fixed table and otherwise makes the name readable itself. opening() and list() build on its
 * result, so a changed table entry shows in all three. The table is built at the first lookup and
 * only read after that.
 */
#include "OrvaneSpec/Library/ToolWords.h"

#include "OrvaneCore/Wording.h"

#include <QHash>

#include <algorithm>

namespace orvane {

namespace {

// Keys are exact tool names, compared with case. The phrases start in lower case so that they fit
// inside a sentence; opening() raises the first letter where one begins. Two tools may share a
// phrase, as draft_email and draft_mail do.
const QHash<QString, QString> &phrases()
{
    static const QHash<QString, QString> table = [] {
        const char *const pairs[][2] = {
            { "add_event", "adding an event" },
            { "add_reminder", "adding a reminder" },
            { "append_to_note", "adding to a note" },
            { "balance_load", "balancing the load" },
            { "quit_idle_apps", "quitting apps you aren't using" },
            { "cancel_events", "cancelling events" },
            { "change_setting", "changing a setting" },
            { "clean_storage", "clearing caches" },
            { "compute_table", "working out figures" },
            { "copy_files", "copying files" },
            { "copy_photos", "copying photos" },
            { "create_note", "making a note" },
            { "draft_email", "drafting an email" },
            { "draft_event", "drafting an event" },
            { "draft_mail", "drafting an email" },
            { "empty_trash", "emptying the Trash" },
            { "file_by_content", "filing by what files are" },
            { "find_files", "finding files" },
            { "find_free_time", "finding free time" },
            { "find_photos", "finding photos" },
            { "find_places", "finding places" },
            { "get_weather", "the weather" },
            { "hand_off_event", "an event file" },
            { "keep_awake", "keeping the computer awake" },
            { "let_mac_sleep", "letting the computer sleep" },
            { "list_folder", "listing a folder" },
            { "list_installed_apps", "listing apps" },
            { "list_running_apps", "listing open apps" },
            { "locate_area", "finding an area" },
            { "look_at_images", "reading pictures and scans" },
            { "look_up", "looking things up" },
            { "mac_status", "reading this computer" },
            { "make_folder", "making a folder" },
            { "make_image", "making an image" },
            { "make_photo_album", "making an album" },
            { "make_expense_report", "making an expense report" },
            { "make_routine", "making a routine" },
            { "make_table", "making a table" },
            { "make_zip", "making a ZIP" },
            { "move_events", "moving events" },
            { "move_files", "moving files" },
            { "open_app", "opening an app" },
            { "open_file_with_app", "opening a file" },
            { "open_settings_pane", "opening Settings" },
            { "power_mac", "sleep, restart and shut down" },
            { "put_back_storage", "putting back what was set aside" },
            { "quit_app", "quitting an app" },
            { "quit_apps", "quitting apps" },
            { "convert_document", "saving as a PDF" },
            { "read_calendar", "reading the calendar" },
            { "read_file", "reading a file" },
            { "read_mail", "reading mail" },
            { "read_notes", "reading notes" },
            { "read_page", "reading a web page" },
            { "recall", "searching your work" },
            { "rename_item", "renaming" },
            { "reveal_in_finder", "showing in the file manager" },
            { "scan_storage", "measuring the disk" },
            { "search_library", "searching your files" },
            { "screen_act", "the screen" },
            { "send_mail", "sending mail" },
            { "set_aside_storage", "setting items aside" },
            { "share_photos", "sharing photos" },
            { "show_in_photos", "showing in Photos" },
            { "tell_attendees", "telling the people invited" },
            { "trash_items", "moving to the Trash" },
            { "web_search", "searching the web" },
            { "write_document", "writing a document" },
            { "write_text_file", "writing a text file" },
        };
        QHash<QString, QString> made;
        // insert() replaces the value of a key already there, so of two rows with one name the
        // lower would win. fromLatin1() reads each byte as one character, which fits these ASCII
        // texts; a phrase with an accent or a curly quote would need fromUtf8().
        for (const auto &pair : pairs)
            made.insert(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        return made;
    }();
    return table;
}

} // namespace

QString ToolWords::plain(const QString &tool)
{
    const auto found = phrases().constFind(tool);
    if (found != phrases().constEnd())
        return *found;
    // replace() works in place, so it runs on a copy of the const argument. "check_battery" is not
    // in the table and reads "check battery".
    return QString(tool).replace(u'_', u' ');
}

// Capitals after the first character stay as they are: "make_zip" gives "making a ZIP" and then
// "Making a ZIP".
QString ToolWords::opening(const QString &tool)
{
    const QString phrase = plain(tool);
    // An empty tool name gives an empty phrase, and at(0) below needs at least one character.
    if (phrase.isEmpty())
        return phrase;
    // The first character may be two UTF-16 units, and may grow when put in upper case.
    const qsizetype firstLength = phrase.at(0).isHighSurrogate() && phrase.size() > 1 ? 2 : 1;
    return phrase.left(firstLength).toUpper() + phrase.mid(firstLength);
}

// Does not look in the table, so a parameter called "recall" stays "recall" and does not become
// "searching your work".
QString ToolWords::parameter(const QString &name)
{
    return QString(name).replace(u'_', u' ');
}

QString ToolWords::list(const QStringList &tools, int limit)
{
    QStringList named;
    for (const QString &tool : tools) {
        const QString phrase = plain(tool);
        // Repeats are dropped by phrase, not by tool name, and the first keeps its place:
        // draft_email, draft_mail and move_files leave "drafting an email" and "moving files".
        if (!named.contains(phrase))
            named.append(phrase);
    }
    // The limit therefore counts distinct phrases; those three tools use up two of it.
    return nameList(named, limit);
}

} // namespace orvane
