/*
 * Wraps a set of optional callbacks so that QML can call them without checking first. Each action
 * and test looks at its callback before the call, because calling an empty std::function throws.
 * Views ask offers which callbacks are present, then call the method of the same name.
 */
#include "OrvaneDesign/Page/FileCommands.h"

namespace orvane::design {

FileCommandsValue::FileCommandsValue(FileCommands commands, QObject *parent)
    : QObject(parent)
    , m_commands(std::move(commands))
{
}

FileCommandsValue *FileCommandsValue::empty()
{
    // Made on the first call, without a parent and not deleted here, so the pointer can be handed
    // to many views. None of them may delete it.
    static FileCommandsValue *const none = new FileCommandsValue;
    return none;
}

// Tells whether a callback is filled in, not what it would answer: offers("canPin") can be true
// while canPin(folder) is false.
bool FileCommandsValue::offers(const QString &member) const
{
    const FileCommands &c = m_commands;
    // A callback added to FileCommands needs a row here too, or views are told it is absent. Names
    // must match exactly, case included. The fence is not listed; views learn of it from
    // handsOver.
    const std::pair<const char *, bool> members[] = {
        { "open", bool(c.open) },         { "canHandOver", bool(c.canHandOver) },
        { "openWith", bool(c.openWith) }, { "reveal", bool(c.reveal) },
        { "copyText", bool(c.copyText) }, { "share", bool(c.share) },
        { "canPin", bool(c.canPin) },     { "pin", bool(c.pin) },
        { "unpin", bool(c.unpin) },       { "isPinned", bool(c.isPinned) },
        { "ask", bool(c.ask) },           { "canRemove", bool(c.canRemove) },
        { "remove", bool(c.remove) },     { "play", bool(c.play) },
    };
    for (const auto &[name, present] : members)
        if (member == QLatin1String(name))
            return present;
    return false;
}

void FileCommandsValue::open(const QUrl &file) const
{
    if (m_commands.open)
        m_commands.open(file);
}

bool FileCommandsValue::canHandOver(const QUrl &file) const
{
    // The presence check stands first, so an absent test gives false without being called. The
    // other tests work the same way.
    return m_commands.canHandOver && m_commands.canHandOver(file);
}

void FileCommandsValue::openWith(const QUrl &file, const QUrl &app) const
{
    if (m_commands.openWith)
        m_commands.openWith(file, app);
}

void FileCommandsValue::reveal(const QList<QUrl> &files) const
{
    if (m_commands.reveal)
        m_commands.reveal(files);
}

void FileCommandsValue::copyText(const QList<QUrl> &files) const
{
    if (m_commands.copyText)
        m_commands.copyText(files);
}

void FileCommandsValue::share(const QList<QUrl> &files) const
{
    if (m_commands.share)
        m_commands.share(files);
}

bool FileCommandsValue::canPin(const QUrl &folder) const
{
    return m_commands.canPin && m_commands.canPin(folder);
}

void FileCommandsValue::pin(const QUrl &folder) const
{
    if (m_commands.pin)
        m_commands.pin(folder);
}

void FileCommandsValue::unpin(const QUrl &folder) const
{
    if (m_commands.unpin)
        m_commands.unpin(folder);
}

bool FileCommandsValue::isPinned(const QUrl &folder) const
{
    return m_commands.isPinned && m_commands.isPinned(folder);
}

void FileCommandsValue::ask(const QList<QUrl> &files) const
{
    if (m_commands.ask)
        m_commands.ask(files);
}

bool FileCommandsValue::canRemove(const QUrl &file) const
{
    return m_commands.canRemove && m_commands.canRemove(file);
}

void FileCommandsValue::remove(const QList<QUrl> &files) const
{
    if (m_commands.remove)
        m_commands.remove(files);
}

void FileCommandsValue::play(const QUrl &file) const
{
    if (m_commands.play)
        m_commands.play(file);
}

} // namespace orvane::design
