// The file actions a view may offer (open, open with, show in the file manager, copy text, share by mail,
// pin, ask, move to the Trash, play) and the fence that stops handing files to other apps. Views do not know
// how an action is carried out: they read the commands from their page context and offer exactly the members
// that are present. The main window's shell fills them in; everywhere else they are empty.
//
// Actions and tests are called on the main thread, return at once and report nothing back.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

namespace orvane::design {

struct FileCommands {
    using FileAction = std::function<void(const QUrl &file)>;
    using FilesAction = std::function<void(const QList<QUrl> &files)>;
    using FileTest = std::function<bool(const QUrl &file)>;

    FileAction open;
    FileTest canHandOver;
    std::function<void(const QUrl &file, const QUrl &app)> openWith;
    FilesAction reveal;
    FilesAction copyText;
    FilesAction share; // hands the files to the mail program; present only where one can take them
    FileTest canPin;
    FileAction pin;
    FileAction unpin;
    FileTest isPinned;
    FilesAction ask;
    FileTest canRemove;
    FilesAction remove;
    FileAction play;
    // Why no file is handed to other apps; while present, nothing is shared.
    std::optional<QString> fence;

    bool handsOver() const { return !fence.has_value(); }
};

// The commands as an object that QML holds; a new set of commands is a new object.
class FileCommandsValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("File commands are made by the shell that fills them in.")
    Q_PROPERTY(bool handsOver READ handsOver CONSTANT)
    Q_PROPERTY(QString fence READ fenceText CONSTANT)

public:
    explicit FileCommandsValue(FileCommands commands = {}, QObject *parent = nullptr);

    // The empty commands, shared by every view tree that nobody fills.
    static FileCommandsValue *empty();

    const FileCommands &commands() const { return m_commands; }
    bool handsOver() const { return m_commands.handsOver(); }
    QString fenceText() const { return m_commands.fence.value_or(QString()); }

    // Whether the member of that name ("open", "canHandOver", … "play") is present.
    Q_INVOKABLE bool offers(const QString &member) const;

    // The members for QML; an absent action does nothing and an absent test answers false.
    Q_INVOKABLE void open(const QUrl &file) const;
    Q_INVOKABLE bool canHandOver(const QUrl &file) const;
    Q_INVOKABLE void openWith(const QUrl &file, const QUrl &app) const;
    Q_INVOKABLE void reveal(const QList<QUrl> &files) const;
    Q_INVOKABLE void copyText(const QList<QUrl> &files) const;
    Q_INVOKABLE void share(const QList<QUrl> &files) const;
    Q_INVOKABLE bool canPin(const QUrl &folder) const;
    Q_INVOKABLE void pin(const QUrl &folder) const;
    Q_INVOKABLE void unpin(const QUrl &folder) const;
    Q_INVOKABLE bool isPinned(const QUrl &folder) const;
    Q_INVOKABLE void ask(const QList<QUrl> &files) const;
    Q_INVOKABLE bool canRemove(const QUrl &file) const;
    Q_INVOKABLE void remove(const QList<QUrl> &files) const;
    Q_INVOKABLE void play(const QUrl &file) const;

private:
    FileCommands m_commands;
};

// The short message with a symbol shown after an action. Every announcement makes a new id, so the
// same sentence announced twice counts as two confirmations.
struct Confirmation {
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString symbol MEMBER symbol)

public:
    QUuid id;
    QString text;
    QString symbol;

    static Confirmation announce(const QString &text, const QString &symbol)
    {
        return { QUuid::createUuid(), text, symbol };
    }

    bool operator==(const Confirmation &) const = default;
};

} // namespace orvane::design
