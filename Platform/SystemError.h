// Stands in for the errors that Foundation reports as NSError values of the POSIX domain.
// Linux reports errno numbers; the application names an error by its symbol ("ENOTEMPTY") and its
// plain description, never by the number alone, so this turns an errno into those texts.
#pragma once

#include <QString>

namespace orvane::platform {

struct SystemError {
    int code = 0; // the Linux errno value

    // The symbol of the error, such as "ENOTEMPTY"; "E<number>" for a value glibc does not name.
    QString symbol() const;
    // glibc's English description, such as "Directory not empty".
    QString description() const;
    // "Directory not empty (ENOTEMPTY)": what a sentence shows after its own words.
    QString text() const;

    static SystemError last(); // the calling thread's errno

    bool operator==(const SystemError &) const = default;
};

} // namespace orvane::platform
