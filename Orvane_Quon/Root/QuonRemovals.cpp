/*
 * Asks before files go to the Trash or a startup item is turned off, has the services in
 * `m_sources` do the work, and remembers the latest act so that Undo can reverse it. A deletion
 * runs from `deleteFiles`, which screens the files and asks, to `moveToTrash`, which moves them,
 * updates Home and stores a `TrashUndo`; `turnOff` asks and stores a `StartupUndo` in the same
 * slot. `undo` empties that slot and reverses whichever kind it held. The object may be destroyed
 * while one of these coroutines waits, so each takes a `QPointer` first and checks it after a wait
 * before it uses a member again.
 */
#include "Orvane_Quon/Root/QuonRemovals.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneQuonLive/Startup/StartupItems.h"
#include "OrvaneQuonLive/Trash/HomeTrash.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Platform/Paths.h"

#include <QCoroFuture>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace orvane::quon {

QuonRemovals::QuonRemovals(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{
}

// One file is asked about by name, several by number: three files give "Move 3 items to the
// Trash?".
QString QuonRemovals::trashQuestionTitle(const QList<FileItem> &files)
{
    if (files.isEmpty())
        return {};
    if (files.size() == 1)
        return QStringLiteral("Move \u201C") + files.constFirst().name
            + QStringLiteral("\u201D to the Trash?");
    return QStringLiteral("Move ") + QString::number(files.size()) + QStringLiteral(" items to the Trash?");
}

// Gives one text per file, in the order of `files`; a name that occurs once stays bare. Two files
// /p/a/src/main.c and /p/b/src/main.c both end in "src" at depth 1, so depth 2 decides and they
// become "main.c in a/src" and "main.c in b/src".
QStringList QuonRemovals::namesToldApart(const QList<FileItem> &files)
{
    // Holds positions in `files`, not the files themselves, so each ending lands on the right
    // entry of `names` whatever order the hash is walked in.
    QHash<QString, QList<qsizetype>> byName;
    for (qsizetype i = 0; i < files.size(); ++i)
        byName[files.at(i).name].append(i);
    QStringList names;
    for (const FileItem &file : files)
        names.append(file.name);
    for (const QList<qsizetype> &same : std::as_const(byName)) {
        if (same.size() < 2)
            continue;
        // The fewest last folders of each path that no other file of the name shares.
        QList<QStringList> folders;
        qsizetype deepest = 0;
        for (const qsizetype i : same) {
            folders.append(platform::parentPath(files.at(i).path).split(u'/', Qt::SkipEmptyParts));
            deepest = std::max(deepest, folders.constLast().size());
        }
        QStringList tails;
        // Stops at the first depth where all tails differ. The same path listed twice never
        // differs, so the loop then runs out and the tails keep their full folders.
        for (qsizetype depth = 1; depth <= deepest; ++depth) {
            tails.clear();
            // A path with fewer folders than `depth` gives all it has: the start index is held at
            // 0.
            for (const QStringList &parts : std::as_const(folders))
                tails.append(parts.mid(std::max<qsizetype>(parts.size() - depth, 0)).join(u'/'));
            if (QSet<QString>(tails.begin(), tails.end()).size() == tails.size())
                break;
        }
        // A tail is empty for a file directly under the root, which is then shown as " in /".
        for (qsizetype k = 0; k < same.size(); ++k)
            names[same.at(k)]
                += QStringLiteral(" in ") + (tails.at(k).isEmpty() ? QStringLiteral("/") : tails.at(k));
    }
    return names;
}

QString QuonRemovals::trashQuestionMessage(const QList<FileItem> &files, const QLocale &locale)
{
    static constexpr qsizetype named = 4;
    // `first` must not be asked for more files than there are, hence the minimum. Names are told
    // apart among these four only. With six files, four are named and " and 2 more" follows, while
    // the size below counts all six.
    QString message = namesToldApart(files.first(std::min(files.size(), named))).join(QStringLiteral(", "));
    if (files.size() > named)
        message += QStringLiteral(" and ") + QString::number(files.size() - named) + QStringLiteral(" more");
    // The size the pages and the selection show for the same files.
    return message + QStringLiteral(" (") + design::OrvaneFormat::bytes(FileItem::shownTotal(files), locale)
        + QStringLiteral(
               "). They go to the Trash, as the file manager moves them, and Ctrl+Z puts them back.");
}

void QuonRemovals::setRemoval(std::optional<Removal> removal)
{
    // An equal value is dropped here, so the signal means a real change.
    if (m_removal == removal)
        return;
    m_removal = std::move(removal);
    emit removalChanged();
}

void QuonRemovals::setUndoable(std::optional<Undoable> undoable)
{
    if (m_undoable == undoable)
        return;
    m_undoable = std::move(undoable);
    emit undoableChanged();
}

QCoro::Task<> QuonRemovals::deleteFiles(QList<FileItem> files)
{
    const QPointer<QuonRemovals> self(this);
    const std::shared_ptr<live::HomeTrash> trash = m_sources.trash;
    if (!trash)
        co_return;
    // The question, its size and the move cover just the files that the Trash does not refuse at
    // this moment.
    QList<FileItem> kept;
    for (const FileItem &file : std::as_const(files)) {
        if (!trash->refusalNow(file.path))
            kept.append(file);
    }
    // Also reached with an empty request, which has no first file to ask about and so says
    // "Nothing to delete". Otherwise the first file's refusal speaks for all of them.
    if (kept.isEmpty()) {
        std::optional<QString> reason;
        if (!files.isEmpty())
            reason = trash->refusalNow(files.constFirst().path);
        m_sources.confirm(design::Confirmation::announce(reason.value_or(QStringLiteral("Nothing to delete")),
                                                         QStringLiteral("lock")));
        co_return;
    }
    // The fresh id tells this request from a later one for the very same files.
    const Removal removal { QUuid::createUuid(), kept };
    // A newer request replaces this question (answering it with no) and its removal.
    setRemoval(removal);
    QFuture<bool> answer
        = m_sources.ask(trashQuestionTitle(removal.files), trashQuestionMessage(removal.files, QLocale()),
                        QStringLiteral("Move to Trash"), true);
    // A yes is this question's own (a newer question answers this one with no): the move takes the
    // confirmed files with it, whatever else closed the question meanwhile.
    const bool confirmed = co_await answer;
    if (!self)
        co_return;
    // By now `m_removal` may belong to a newer question; clearing it without comparing ids would
    // wipe that one.
    if (self->m_removal && self->m_removal->id == removal.id)
        self->setRemoval(std::nullopt);
    if (confirmed)
        co_await self->moveToTrash(removal);
}

QCoro::Task<> QuonRemovals::moveToTrash(Removal removal)
{
    const QPointer<QuonRemovals> self(this);
    // This copy of the pointer keeps the service alive during the move, even if this object and
    // its `m_sources` go away.
    const std::shared_ptr<live::HomeTrash> trash = m_sources.trash;
    if (!trash)
        co_return;
    QStringList paths;
    for (const FileItem &file : std::as_const(removal.files))
        paths.append(file.path);
    const live::HomeTrash::Receipt receipt = co_await trash->moveToTrash(paths);
    if (!self)
        co_return;
    // Home loses just the paths the receipt lists as moved, so a refused file stays in view.
    QStringList moved;
    for (const live::HomeTrash::Moved &item : receipt.moved)
        moved.append(item.from);
    m_sources.home->takeAway(moved);
    static_cast<void>(m_sources.home->libraryDidChange()); // Home reads again on its own
    const qsizetype count = receipt.moved.size();
    // One moved file is enough for the Undo and the success message, which counts the moved files
    // alone. When nothing moved, the slot is left as it was and an earlier act can still be
    // undone.
    if (count >= 1) {
        setUndoable(TrashUndo { receipt.id });
        m_sources.confirm(design::Confirmation::announce(
            QStringLiteral("Moved ")
                + design::OrvaneFormat::count(count, QStringLiteral("item"), QStringLiteral("items"),
                                              QLocale())
                + QStringLiteral(" to the Trash \u00B7 Ctrl+Z puts ")
                + (count == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" back"),
            QStringLiteral("trash")));
        co_return;
    }
    // The refusal named is the first in the request's order, so the same move always says the same.
    QString sentence = QStringLiteral("Nothing was moved");
    for (const QString &path : std::as_const(paths)) {
        if (const auto found = receipt.refused.constFind(path); found != receipt.refused.cend()) {
            sentence = *found;
            break;
        }
    }
    m_sources.confirm(design::Confirmation::announce(sentence, QStringLiteral("info.circle")));
}

QCoro::Task<> QuonRemovals::undo()
{
    if (!m_undoable)
        co_return;
    // A copy, because the next line empties the slot, and `moved` and `startup` below point into
    // it across the waits.
    const Undoable act = *m_undoable;
    // Emptied before the first wait: a second Undo meanwhile finds nothing to do, and an act
    // stored during the wait is not wiped afterwards. A failed attempt does not put the entry
    // back.
    setUndoable(std::nullopt);
    const QPointer<QuonRemovals> self(this);
    const QString symbol = QStringLiteral("arrow.uturn.backward");
    if (const auto *moved = std::get_if<TrashUndo>(&act)) {
        const std::shared_ptr<live::HomeTrash> trash = m_sources.trash;
        const QStringList back = co_await trash->putBack(moved->receiptId);
        if (!self)
            co_return;
        static_cast<void>(m_sources.home->libraryDidChange()); // Home reads again on its own
        // Counts what really came back, which may be fewer files than were moved; with none, the
        // `putBack` callback is not called.
        const qsizetype count = back.size();
        if (count >= 1 && m_sources.putBack)
            m_sources.putBack(back);
        m_sources.confirm(design::Confirmation::announce(
            count >= 1 ? QStringLiteral("Put back ")
                    + design::OrvaneFormat::count(count, QStringLiteral("item"), QStringLiteral("items"),
                                                  QLocale())
                       : QStringLiteral("Nothing could be put back"),
            symbol));
        co_return;
    }
    const auto &startup = std::get<StartupUndo>(act);
    const std::shared_ptr<live::StartupItems> items = m_sources.startup;
    const bool isBack = co_await items->turnBackOn(startup.turnedOffPath, startup.agentPath);
    if (!self)
        co_return;
    m_sources.confirm(
        design::Confirmation::announce(startup.name
                                           + (isBack ? QStringLiteral(" is back in your startup items")
                                                     : QStringLiteral(" could not be put back")),
                                       symbol));
    // Runs after a failed attempt too, and `undo` finishes only when this callback has.
    if (m_sources.startupChanged)
        co_await m_sources.startupChanged();
}

QCoro::Task<> QuonRemovals::turnOff(QString path, QString name)
{
    const QPointer<QuonRemovals> self(this);
    QFuture<bool> answer
        = m_sources.ask(QStringLiteral("Turn off ") + name + u'?',
                        QStringLiteral("It won't start at your next login. Its file moves to "
                                       "Orvane Quon's own folder, and Undo puts it back."),
                        QStringLiteral("Turn Off"), false);
    const bool confirmed = co_await answer;
    if (!confirmed || !self)
        co_return;
    const std::shared_ptr<live::StartupItems> items = m_sources.startup;
    if (!items)
        co_return;
    const live::StartupItems::Outcome outcome = co_await items->turnOff(path);
    if (!self)
        co_return;
    // A refusal ends here, before the slot is written, so the previous act remains undoable.
    if (const auto *refused = std::get_if<live::StartupItems::Refused>(&outcome)) {
        m_sources.confirm(design::Confirmation::announce(refused->sentence, QStringLiteral("lock")));
        co_return;
    }
    // Replaces whatever act was stored, a file move included. It keeps both where the file lies
    // now (`kept`) and where it came from (`path`), the two paths `turnBackOn` is given in `undo`.
    setUndoable(StartupUndo { std::get<live::StartupItems::TurnedOff>(outcome).kept, path, name });
    m_sources.confirm(design::Confirmation::announce(
        name + QStringLiteral(" is off \u00B7 Ctrl+Z turns it back on"), QStringLiteral("power")));
    if (m_sources.startupChanged)
        co_await m_sources.startupChanged();
}

} // namespace orvane::quon
