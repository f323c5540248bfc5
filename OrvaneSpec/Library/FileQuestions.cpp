/*
 * Builds the four multiple-choice questions about a file request, each made of an identifier, a
 * text and its options. The questions on act and role show the whole request but ask about one
 * part, which is not in their text and has to be supplied beside it. Their options are fixed lists
 * shared by all calls. The other two questions quote words of the request inside the options, so
 * those options are built anew for each call.
 */
#include "OrvaneSpec/Library/FileQuestions.h"

namespace orvane {

namespace {

using Option = ChoiceQuestion::Option;

// The curly quotation marks, written as escapes. Inside this namespace the name "open" hides a
// global function of that name.
const QString open = QStringLiteral("\u201C");
const QString close = QStringLiteral("\u201D");

// The name goes through Latin-1, so keep it plain ASCII; it is the key by which an answer is
// known. The criterion is the sentence that describes the option.
Option option(const char *name, const QString &criterion)
{
    return Option { QString::fromLatin1(name), criterion };
}

// Ends right after the closing quotation mark, with no full stop. The caller's text therefore has
// to begin with ". ", as it does in act() and role().
QString readsOneAtATime(const QString &request)
{
    return QStringLiteral(
               "Orvane, an agent on the user's computer, reads a request about files one part at a time. "
               "The whole request is: ")
        + open + request + close;
}

// The opening for questions about the request as a whole. It also ends without a full stop, and
// refers() and fill() add it.
QString isReading(const QString &request)
{
    return QStringLiteral("Orvane, an agent on the user's computer, is reading this request about files: ")
        + open + request + close;
}

} // namespace

const QList<ChoiceQuestion::Option> &FileQuestions::actOptions()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The count stated in the header has to follow this list. "none" is for a part
    // that only describes files and asks for no act.
    static const QList<Option> options {
        option("move", QStringLiteral("The user wants files moved into a folder.")),
        option("copy", QStringLiteral("The user wants files copied.")),
        option("set_aside", QStringLiteral("The user wants files deleted.")),
        option("rename", QStringLiteral("The user wants a file renamed.")),
        option("make_folder", QStringLiteral("The user wants an empty folder made.")),
        option("write", QStringLiteral("The user wants a note written.")),
        option("summarize", QStringLiteral("The user wants a summary of documents.")),
        option("compare", QStringLiteral("The user wants to know what changed between documents.")),
        option("find", QStringLiteral("The user wants a file found.")),
        option("answer",
               QStringLiteral("The user wants to know how many files there are or which is largest.")),
        option("none", QStringLiteral("The user is describing some files.")),
    };
    return options;
}

const QList<ChoiceQuestion::Option> &FileQuestions::roleOptions()
{
    // Also built once and shared. "act" marks the part that holds the request itself, while
    // "files", "where", "leave", "keep", "earlier" and "place" mark parts that qualify it.
    static const QList<Option> options {
        option("act", QStringLiteral("The user asks for something to be done.")),
        option("files", QStringLiteral("The user says which files are meant.")),
        option("where", QStringLiteral("The user says where files should go.")),
        option("leave", QStringLiteral("The user wants some files left out.")),
        option("keep", QStringLiteral("The user wants some files kept.")),
        option("earlier", QStringLiteral("The user points back at files named before.")),
        option("place", QStringLiteral("The user names a folder to work in.")),
        option("nothing", QStringLiteral("The user is making small talk.")),
    };
    return options;
}

// Asks what one part wants done. Its text starts with the same opening as role(), so a part can be
// put to both questions, and the identifier tells the two answers apart.
ChoiceQuestion FileQuestions::act(const QString &request)
{
    return ChoiceQuestion {
        QStringLiteral("file_act"),
        readsOneAtATime(request)
            + QStringLiteral(
                ". You are given one part of it. What does that part ask Orvane to do with files?"),
        actOptions(),
    };
}

ChoiceQuestion FileQuestions::role(const QString &request)
{
    return ChoiceQuestion {
        QStringLiteral("file_role"),
        readsOneAtATime(request)
            + QStringLiteral(". You are given one part of it. What does that part do in the request?"),
        roleOptions(),
    };
}

ChoiceQuestion FileQuestions::refers(const QString &words, const QString &request)
{
    // The words are quoted once and reused in the question and in each option. For the words
    // "them", the first option reads: “them” means the files named earlier.
    const QString quoted = open + words + close;
    return ChoiceQuestion {
        QStringLiteral("file_refers"),
        isReading(request) + QStringLiteral(". The words ") + quoted
            + QStringLiteral(" point at files. Which files do they mean?"),
        {
            option("earlier", quoted + QStringLiteral(" means the files named earlier.")),
            option("others", quoted + QStringLiteral(" means the files that are not kept.")),
            option("before", quoted + QStringLiteral(" means the one that came before.")),
        },
    };
}

// Asks whether the named files move into the new folder, are copied there or stay put. "move" and
// "copy" are also names in actOptions(), and "nothing" is one in roleOptions(), so an answer has
// meaning only together with the question's identifier.
ChoiceQuestion FileQuestions::fill(const QString &phrase, const QString &request)
{
    const QString quoted = open + phrase + close;
    return ChoiceQuestion {
        QStringLiteral("file_fill"),
        isReading(request) + QStringLiteral(". It makes a new folder for ") + quoted
            + QStringLiteral(". What happens to those files?"),
        {
            option("move", quoted + QStringLiteral(" go into the new folder.")),
            option("copy",
                   QStringLiteral("Copies of ") + quoted + QStringLiteral(" go into the new folder.")),
            option("nothing", quoted + QStringLiteral(" stay where they are for now.")),
        },
    };
}

} // namespace orvane
