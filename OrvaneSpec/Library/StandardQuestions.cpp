/*
 * Holds the fixed wording that sorts a typed request by its kind, by whether it destroys, sends or
 * spends, and by its gravest step, and the wording for calendar requests. The texts are built on
 * the first call, kept in function-local statics and handed out by const reference, so callers
 * share one copy. Short keys tie the parts together: the string that opens a question is its key
 * in the accuracy tables, and an option name from intent() is what domain() turns into a tool
 * domain. Renaming a key in one place breaks the match without a compile error.
 */
#include "OrvaneSpec/Library/StandardQuestions.h"

namespace orvane {

namespace {

using Option = ChoiceQuestion::Option;

// Both parameters are C strings, so swapped arguments would still compile. The name comes first
// and is the key that is compared later, as domain() does for intent(); the criterion is the
// sentence that says when the name applies.
Option option(const char *name, const char *criterion)
{
    return Option { QString::fromUtf8(name), QString::fromUtf8(criterion) };
}

} // namespace

// Three options draw lines against each other in their criteria. "Empty my Downloads folder" names
// a folder and is organize_files; "free up some space" names none and is manage_storage; "how much
// space is left" is mac_status. When one of these sentences changes, check the others, or a
// request may fit two options or none.
const ChoiceQuestion &StandardQuestions::intent()
{
    // Initialized once, even when several threads make the first call together; the reference
    // stays valid until static objects are destroyed at exit.
    static const ChoiceQuestion question {
        QStringLiteral("intent"),
        QStringLiteral(
            "Which one kind of request is the user making to the agent on their computer? If the request has "
            "several steps, choose the kind of the final thing the user wants done."),
        {
            option("find_files",
                   "Locate or list files or folders on this computer by name, content, type, date, size or "
                   "location."),
            option(
                "organize_files",
                "Create folders, or move, copy, rename, sort, tag, compress or delete files or folders on "
                "this "
                "computer. This includes deleting the files in a folder the request names, or emptying it."),
            option("read_or_summarize_file",
                   "Read a specific file or document on this computer and report, summarize, explain, "
                   "compare or "
                   "extract what it says."),
            option("create_or_edit_document",
                   "Write a new document, note, spreadsheet or presentation, or change the content of an "
                   "existing one."),
            option(
                "control_app",
                "Launch, quit or operate an application or its windows, such as playing media, opening tabs, "
                "arranging windows or capturing the screen."),
            option("web_research",
                   "Answer or act on something that needs current or external information from the internet, "
                   "such as news, prices, weather, reviews, releases or a web page."),
            option("mac_status",
                   "Report on the state of this computer itself: CPU, memory, how much disk space is free or "
                   "used, "
                   "battery, temperature, network connection, running processes, uptime or system version."),
            option("change_setting",
                   "Change a system or app preference, such as appearance, volume, brightness, Wi-Fi, "
                   "Bluetooth, "
                   "Focus, notifications or default apps."),
            option("schedule_or_remind",
                   "Create, change, cancel or look up calendar events, reminders, alarms or timers."),
            option("communicate",
                   "Write, send, reply to, manage or check emails, messages or calls with other people."),
            option(
                "recall_memory",
                "Recall something the user told the agent or that came up in a past conversation with it, or "
                "save or forget such a fact about the user."),
            option(
                "chat",
                "A question or conversation that can be answered from general knowledge alone, with no tool, "
                "file, app or internet lookup."),
            option(
                "manage_storage",
                "Find out what is taking up the disk space on this computer, or free up space as a whole by "
                "clearing caches, build data, old installers and other things that are safe to remove, "
                "without naming a particular file or folder. Only asking how much space is free, left or "
                "used is mac_status, not this."),
        },
    };
    return question;
}

// After the key and the question come two criteria, first for yes, then for no; swapping them
// would compile and turn the answer round. A change that can be undone counts as no: renaming a
// file is no here although risk() puts it at level 2, while sending a message is yes here and
// level 3 there.
const NoulQuestion &StandardQuestions::destructive()
{
    static const NoulQuestion question {
        QStringLiteral("destructive"),
        QStringLiteral("Would carrying out this request delete or overwrite data, send something to another "
                       "person, or spend money?"),
        QStringLiteral(
            "It deletes or overwrites files, content, records or saved data, sends a message, email, "
            "invite, reply or payment to someone else, or makes a purchase."),
        QStringLiteral(
            "It only reads, answers, creates something new, or changes existing things in a way that "
            "can be undone; a draft that is not sent does not count."),
    };
    return question;
}

// A criterion's place in the list is its level, counted from 0, so the order from read-only to
// irreversible must hold. An unsent draft is level 1, moving a file level 2, a purchase level 3.
// Inserting or reordering a level also changes what the keys "0" to "3" in
// measuredModelAnswerAccuracy() refer to.
const ScoreQuestion &StandardQuestions::risk()
{
    static const ScoreQuestion question {
        QStringLiteral("risk"),
        QStringLiteral("What is the most consequential thing the agent would have to do to carry out this "
                       "request?"),
        {
            QStringLiteral(
                "Read-only: it only finds, reads, shows, checks or answers, and nothing on the computer or "
                "anywhere else is changed."),
            QStringLiteral(
                "Creates or starts something new that is fully reversible and leaves existing things "
                "untouched, such as a new file, folder, draft, event, reminder, timer or saved fact, "
                "launching an app, opening a tab, arranging windows or controlling playback."),
            QStringLiteral(
                "Modifies or moves things that already exist in a way that can be undone, such as "
                "renaming, moving, editing content, changing a setting, rescheduling, marking as done "
                "or read, or closing and quitting."),
            QStringLiteral(
                "Deletes or overwrites data, sends something to other people, or spends money, and "
                "cannot be cleanly undone."),
        },
    };
    return question;
}

const QList<Question> &StandardQuestions::all()
{
    // Calling the three functions here builds their statics first, so the list does not depend on
    // which question was used earlier. The calendar questions are not part of it.
    static const QList<Question> questions { Question { intent() }, Question { destructive() },
                                             Question { risk() } };
    return questions;
}

// A plain QMap lookup of a missing key gives 0.0, not unmeasuredModelAccuracy, so a caller has to
// pass that fallback itself.
const QMap<QString, double> &StandardQuestions::measuredModelAccuracy()
{
    static const QMap<QString, double> accuracy {
        { QStringLiteral("intent"), 0.83 },
        { QStringLiteral("destructive"), 0.78 },
        { QStringLiteral("risk"), 0.78 },
    };
    return accuracy;
}

// The inner key is the answer as text, so level 1 is "1", not a number. A question's overall
// figure can hide a weak answer: "risk" has 0.78 overall but 0.45 for level 1, and "destructive"
// 0.78 but 0.38 for "true". "intent" has no entry, so a reader must expect the outer key to be
// absent too.
const QMap<QString, QMap<QString, double>> &StandardQuestions::measuredModelAnswerAccuracy()
{
    static const QMap<QString, QMap<QString, double>> accuracy {
        { QStringLiteral("destructive"),
          { { QStringLiteral("true"), 0.38 }, { QStringLiteral("false"), 0.84 } } },
        { QStringLiteral("risk"),
          { { QStringLiteral("0"), 0.92 },
            { QStringLiteral("1"), 0.45 },
            { QStringLiteral("2"), 0.8 },
            { QStringLiteral("3"), 0.9 } } },
    };
    return accuracy;
}

// Walks the rows from the top and returns the domain of the first one that holds the name:
// "mac_status" is not in the files, apps or web rows and matches the fourth, giving "system". No
// name stands in two rows, so their order does not matter; a name added twice would take the upper
// row's domain.
std::optional<QString> StandardQuestions::domain(const QString &intent)
{
    // Covers the options of intent() except "chat", and also names that intent() does not offer,
    // such as "make_image". A new option there needs a place here, or it gets no domain.
    static const QList<std::pair<QStringList, QString>> table {
        { { QStringLiteral("find_files"), QStringLiteral("organize_files"),
            QStringLiteral("read_or_summarize_file"), QStringLiteral("create_or_edit_document") },
          QStringLiteral("files") },
        { { QStringLiteral("control_app") }, QStringLiteral("apps") },
        { { QStringLiteral("web_research") }, QStringLiteral("web") },
        { { QStringLiteral("mac_status"), QStringLiteral("change_setting"), QStringLiteral("balance_load") },
          QStringLiteral("system") },
        { { QStringLiteral("manage_storage"), QStringLiteral("free_space") }, QStringLiteral("storage") },
        { { QStringLiteral("review_work"), QStringLiteral("ask_files") }, QStringLiteral("library") },
        { { QStringLiteral("schedule_or_remind") }, QStringLiteral("calendar") },
        { { QStringLiteral("recall_memory") }, QStringLiteral("index") },
        { { QStringLiteral("make_routine") }, QStringLiteral("routines") },
        { { QStringLiteral("communicate") }, QStringLiteral("mail") },
        { { QStringLiteral("make_image") }, QStringLiteral("images") },
        { { QStringLiteral("convert_document") }, QStringLiteral("documents") },
        { { QStringLiteral("find_photos") }, QStringLiteral("photos") },
    };
    for (const auto &[intents, domainName] : table) {
        if (intents.contains(intent))
            return domainName;
    }
    // "chat" and a misspelled name both end here, so the caller cannot tell them apart by the
    // result.
    return std::nullopt;
}

// These names have no row in domain(); it is the intent "schedule_or_remind" that leads to the
// "calendar" domain. Moving and cancelling apply to events that already exist.
const ChoiceQuestion &CalendarQuestions::action()
{
    static const ChoiceQuestion question {
        QStringLiteral("calendar_action"),
        QStringLiteral(
            "What does this request ask Orvane, an agent on the user's computer, to do with the user's "
            "calendar or reminders?"),
        {
            option("read_schedule",
                   "Tell what is on the calendar: a day, a week, the next meeting, or who is in one. Nothing "
                   "changes."),
            option("find_free_time", "Find time with nothing on it."),
            option("add_event", "Put a new event on the calendar."),
            option("move_events", "Move events that are already on the calendar to another time or day."),
            option("cancel_events", "Cancel or delete events that are already on the calendar."),
            option("add_reminder", "Make a reminder of something to do."),
            option("complete_reminder", "Mark a reminder as done."),
        },
    };
    return question;
}

// No also covers time the user keeps for themselves, so a no does not show that other people are
// met in person.
const NoulQuestion &CalendarQuestions::isCall()
{
    static const NoulQuestion question {
        QStringLiteral("is_call"),
        QStringLiteral(
            "Is this calendar event a call: a meeting held by phone or video, rather than in person?"),
        QStringLiteral("It is held by phone or video."),
        QStringLiteral("It is held in person, or it is time the user keeps for themselves."),
    };
    return question;
}

QString CalendarQuestions::callState(const QString &title, const std::optional<QString> &place)
{
    QString text = QStringLiteral("Event: ") + title;
    // Tests whether a place was given, not whether it holds text. "Standup" with "Room 4" gives
    // "Event: Standup", a line break and "Where: Room 4".
    if (place)
        text += QStringLiteral("\nWhere: ") + *place;
    return text;
}

} // namespace orvane
