// A library of the system loaded by its soname when a feature first needs it rather than with the
// program, so that a start spends nothing on the libraries (and all they bring) that it does not use, and
// the functions taken from it by name. The headers of such a library are used at build time only.
#pragma once

namespace orvane::platform {

class SystemLibrary {
public:
    // Loads the library now, its symbols bound at once and kept to itself; it stays loaded.
    explicit SystemLibrary(const char *soname);

    // Sets `function` to the library's function `name`: null when the library or the function is missing.
    template <typename Function> void take(Function *&function, const char *name)
    {
        function = reinterpret_cast<Function *>(symbol(name));
        m_complete = m_complete && function;
    }
    // Whether the library was loaded and every function taken so far was found in it.
    bool complete() const { return m_complete; }

private:
    void *symbol(const char *name) const;

    void *m_handle;
    bool m_complete;
};

} // namespace orvane::platform

// A table of a library's functions that names each function once: `LIST` is a macro that gives
// F(member, function) for each function the table holds, and
//     ORVANE_LIBRARY_FUNCTIONS(takeFrom, LIST)
// in the table's body makes a member of each function's own type (null until taken) and the member
// function takeFrom(SystemLibrary &) that takes each from the library by the function's own name. A table
// of functions of two libraries holds one list and one taking function for each.
#define ORVANE_LIBRARY_MEMBER(member, function) decltype(&function) member = nullptr;
#define ORVANE_LIBRARY_TAKE(member, function) library.take(member, #function);
#define ORVANE_LIBRARY_FUNCTIONS(takeFrom, LIST)                                                             \
    LIST(ORVANE_LIBRARY_MEMBER)                                                                              \
    void takeFrom(::orvane::platform::SystemLibrary &library)                                                \
    {                                                                                                        \
        LIST(ORVANE_LIBRARY_TAKE)                                                                            \
    }
