// The one road by which anything is removed: a request names files, the user is asked, what the user
// agreed to moves to the Trash (or a startup item to the turned-off folder), the result is kept as the
// one act Undo puts back, and one short sentence confirms it. The root model owns it and hands it the
// services it moves through, the question it asks with and where it confirms. Main thread only.
#pragma once

#include "OrvaneSpec/Library/FileItem.h"

#include <QCoroTask>
#include <QFuture>
#include <QLocale>
#include <QObject>
#include <QUuid>
#include <qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::design {
struct Confirmation;
}
namespace orvane::homeui {
class HomeModel;
}
namespace orvane::live {
class HomeTrash;
class StartupItems;
} // namespace orvane::live

namespace orvane::quon {

class QuonRemovals : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the root model")
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoableChanged)

public:
    // What the removals move through; each may be absent (then nothing moves).
    struct Sources {
        std::shared_ptr<live::HomeTrash> trash;
        std::shared_ptr<live::StartupItems> startup;
        // Home, told what went and read again; it outlives the removals.
        homeui::HomeModel *home = nullptr;
        // Asks the user; the future gives true exactly when the first button was chosen.
        std::function<QFuture<bool>(const QString &title, const QString &message, const QString &confirm,
                                    bool destructive)>
            ask;
        // Shows a confirmation.
        std::function<void(const design::Confirmation &)> confirm;
        // The startup items changed: the checkup reads again.
        std::function<QCoro::Task<>()> startupChanged;
        // Files Undo put back from the Trash: the page in front chooses them and gives them the keys.
        std::function<void(const QStringList &paths)> putBack;
    };
    explicit QuonRemovals(Sources sources, QObject *parent = nullptr);

    // Files waiting for the user's yes before they go to the Trash.
    struct Removal {
        QUuid id;
        QList<FileItem> files;
        bool operator==(const Removal &) const = default;
    };
    // The one act Undo puts back: a move to the Trash (its receipt's id) or a turned-off startup item.
    struct TrashUndo {
        QUuid receiptId; // the id of the Trash's receipt (`HomeTrash::Receipt::id`)
        bool operator==(const TrashUndo &) const = default;
    };
    struct StartupUndo {
        QString turnedOffPath; // where the item's file is kept now
        QString agentPath; // where it was
        QString name;
        bool operator==(const StartupUndo &) const = default;
    };
    using Undoable = std::variant<TrashUndo, StartupUndo>;

    const std::optional<Removal> &removal() const { return m_removal; }
    const std::optional<Undoable> &undoable() const { return m_undoable; }
    bool canUndo() const { return m_undoable.has_value(); }

    // The trash question's title and message for the files, with the total size in the locale's words.
    static QString trashQuestionTitle(const QList<FileItem> &files);
    static QString trashQuestionMessage(const QList<FileItem> &files, const QLocale &locale);
    // The files' names, each name that repeats among them told apart by the fewest last folders of
    // its path that no other file of that name shares ("copyright in gcc-12").
    static QStringList namesToldApart(const QList<FileItem> &files);

    // Asks the trash question about the files that may go (or says why none may). Ends when the
    // question is answered and the move is done.
    QCoro::Task<> deleteFiles(QList<FileItem> files);
    // Moves the confirmed removal's files to the Trash, keeps the receipt's id for Undo, tells Home and
    // confirms. The removal is handed over by value: the question closing meanwhile cannot lose it.
    QCoro::Task<> moveToTrash(Removal removal);
    // Puts the undoable act back; nothing when none is held. The act is taken at once, so a second
    // Undo finds nothing.
    QCoro::Task<> undo();
    // Asks, then turns off one of the user's startup items, keeping it for Undo.
    QCoro::Task<> turnOff(QString path, QString name);

signals:
    void undoableChanged();
    void removalChanged();

private:
    void setRemoval(std::optional<Removal> removal);
    void setUndoable(std::optional<Undoable> undoable);

    Sources m_sources;
    std::optional<Removal> m_removal;
    std::optional<Undoable> m_undoable;
};

} // namespace orvane::quon
