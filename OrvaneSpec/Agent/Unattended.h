// The promise kept while nobody is at the computer: anything that needs the person's yes waits until they
// are back, and nothing is deleted, sent or put online meanwhile.
#pragma once

#include <QString>

namespace orvane {

struct ToolSpec;

struct Unattended {
    Unattended() = delete;

    // The rule's name.
    static QString ruleCode(); // "nobody-there"
    // Whether a step of this tool may run with nobody there: tier read or reversible write, and no effect
    // that deletes, sends or goes online.
    static bool allows(const ToolSpec &spec);
    // Why a step that needed a yes was left undone.
    static QString needsYesMessage(const QString &title);
    // Why a step that would delete, send or go online was left undone.
    static QString outwardMessage(const QString &title);
    // The answer of a run refused because it was started by a routine or while nobody was there.
    static QString refusedAnswer();
};

} // namespace orvane
