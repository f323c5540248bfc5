// What the pages, the file views and the menus ask of the root model: the checkup's actions, opening
// and showing files and settings panes through the opener, restarting the computer, the file commands
// and saving searches. Every action ends in a short confirmation or a change of page.
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneQuonLive/Opener/Opener.h"
#include "OrvaneQuonLive/Trash/HomeTrash.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "Orvane_Quon/Root/PinnedFolders.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Root/SavedSearches.h"
#include "Platform/ContentTypes.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QPointer>

namespace orvane::quon {

namespace {

const QString &actionsFailureSymbol()
{
    static const QString symbol = QStringLiteral("exclamationmark.circle");
    return symbol;
}

// Answers a copy of the row, which stays valid when a later reading replaces the sample. No sample
// and no such process both give an empty answer.
std::optional<ProcessRow> actionsProcessIn(const std::optional<ActivitySample> &sample, qint32 pid)
{
    if (!sample)
        return std::nullopt;
    for (const ProcessRow &row : sample->rows) {
        if (row.pid == pid)
            return row;
    }
    return std::nullopt;
}

// Asks the checkup to quit the process, reading the activity once more when the last reading does not
// hold it; a process gone by then is named as no longer running.
QCoro::Task<> actionsQuit(QPointer<QuonProduct> product, checkup::Quit quit)
{
    // The caller passes a live product: it is used here before any check. This reference serves
    // only until the wait below; afterwards the checkup is fetched again through the checked
    // pointer.
    machineui::CheckupModel &checkup = product->checkup();
    if (const auto row = actionsProcessIn(checkup.sample(), quit.pid)) {
        checkup.askToQuit(*row, false);
        co_return;
    }
    co_await checkup.readActivity();
    // The product may have been destroyed while the activity was read, and its checkup with it.
    if (!product)
        co_return;
    if (const auto row = actionsProcessIn(product->checkup().sample(), quit.pid)) {
        product->checkup().askToQuit(*row, false);
        co_return;
    }
    product->window().show(design::Confirmation::announce(quit.name + QStringLiteral(" is no longer running"),
                                                          QStringLiteral("info.circle")));
}

} // namespace

// Sorts the action by the type it holds and starts the matching work. The tasks are dropped on
// purpose: a QCoro task starts at once and runs on without its handle, so this method returns
// before a question is answered or a file is shown. Page changes happen before it returns. An
// action that matches no branch has no effect.
void QuonProduct::perform(const CheckupAction &action)
{
    const QPointer<QuonProduct> self(this);
    if (const auto *settings = std::get_if<checkup::OpenSettings>(&action)) {
        static_cast<void>(openSettings(settings->address, settings->pane)); // runs on
    } else if (const auto *quit = std::get_if<checkup::Quit>(&action)) {
        static_cast<void>(actionsQuit(self, *quit)); // runs on
    } else if (const auto *shown = std::get_if<checkup::Reveal>(&action)) {
        static_cast<void>(reveal(shown->path)); // runs on
    } else if (const auto *agent = std::get_if<checkup::TurnOffLaunchAgent>(&action)) {
        static_cast<void>(m_removals->turnOff(agent->path, agent->name)); // runs until answered
    } else if (const auto *activity = std::get_if<checkup::ShowActivity>(&action)) {
        // Changing the page alone would leave the health page in whatever mode and tab it last
        // had, so both are set with it.
        m_window->setPage(QuonPage::health);
        m_checkup->setMode(machineui::CheckupModel::Mode::activity);
        m_checkup->setTab(activity->tab);
    } else if (std::holds_alternative<checkup::Restart>(action)) {
        static_cast<void>(restart()); // runs until answered
    } else if (std::holds_alternative<checkup::CleanUp>(action)) {
        requestCleanUp();
    } else if (std::holds_alternative<checkup::ShowStorage>(action)) {
        m_window->setPage(QuonPage::storage);
    } else if (std::holds_alternative<checkup::BalanceLoad>(action)) {
        m_window->setPage(QuonPage::health);
        m_checkup->setMode(machineui::CheckupModel::Mode::overview);
        m_balance->setPresented(true);
        static_cast<void>(m_balance->check()); // the balance model tells its progress
    }
}

// Turns a permission's key into the link of its privacy pane. The pane's name is not always the
// key: "fullDiskAccess" gives a link ending in "Privacy_AllFiles". An unknown key gives nothing,
// and the Storage page's handler then opens no settings.
std::optional<QString> QuonProduct::permissionSettingsAddress(const QString &permission)
{
    static const QString privacy
        = QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_");
    if (permission == u"filesAndFolders")
        return privacy + QStringLiteral("FilesAndFolders");
    if (permission == u"fullDiskAccess")
        return privacy + QStringLiteral("AllFiles");
    if (permission == u"accessibility")
        return privacy + QStringLiteral("Accessibility");
    return std::nullopt;
}

// The texts are taken by value because the coroutine outlives the call: references to the caller's
// strings could dangle after the first wait. The title is used only in the confirmation, the link
// only for the opener.
QCoro::Task<> QuonProduct::openSettings(QString link, QString title)
{
    const QPointer<QuonProduct> self(this);
    // An own share of the opener keeps it alive through the wait, even if the product lets go of
    // its services meanwhile.
    const std::shared_ptr<live::Opener> opener = m_live.opener;
    if (!opener)
        co_return;
    const auto opened = co_await opener->openSystemSettings(link);
    if (!self)
        co_return;
    if (opened)
        self->window().show(
            design::Confirmation::announce(QStringLiteral("Opened ") + title, QStringLiteral("gearshape")));
    else
        self->window().show(
            design::Confirmation::announce(live::Opener::sentence(opened.error()), actionsFailureSymbol()));
}

// A failure is told in the opener's own sentence. Success is told only in a sandbox; otherwise no
// confirmation follows.
QCoro::Task<> QuonProduct::reveal(QString path)
{
    const QPointer<QuonProduct> self(this);
    const std::shared_ptr<live::Opener> opener = m_live.opener;
    if (!opener)
        co_return;
    const QList<QUrl> items { QUrl::fromLocalFile(path) };
    const auto shown = co_await opener->reveal(items);
    if (!self)
        co_return;
    if (!shown)
        self->window().show(
            design::Confirmation::announce(live::Opener::sentence(shown.error()), actionsFailureSymbol()));
    else if (self->isSandbox())
        self->window().show(design::Confirmation::announce(
            QStringLiteral("Shown in the file manager (a sandbox's stand-in)"), QStringLiteral("folder")));
}

// Only a failure is told, and only while the product still exists to show it.
QCoro::Task<> QuonProduct::open(QUrl file)
{
    const QPointer<QuonProduct> self(this);
    const std::shared_ptr<live::Opener> opener = m_live.opener;
    if (!opener)
        co_return;
    const auto opened = co_await opener->open(file);
    if (self && !opened)
        self->window().show(
            design::Confirmation::announce(live::Opener::sentence(opened.error()), actionsFailureSymbol()));
}

QCoro::Task<> QuonProduct::share(QList<QUrl> files)
{
    const QPointer<QuonProduct> self(this);
    const std::shared_ptr<live::Opener> opener = m_live.opener;
    if (!opener)
        co_return;
    // The list is this coroutine's own copy, so the caller may change or drop its selection while
    // the mail program is asked.
    const auto sent = co_await opener->attachToMail(files);
    if (self && !sent)
        self->window().show(
            design::Confirmation::announce(live::Opener::sentence(sent.error()), actionsFailureSymbol()));
}

// Nothing is asked of the computer before the user confirms. Each wait, first for the answer and
// then for the computer, is followed by a check of the product, as both may last long enough for
// it to go.
QCoro::Task<> QuonProduct::restart()
{
    const QPointer<QuonProduct> self(this);
    QFuture<bool> answer
        = m_window->ask(QStringLiteral("Restart this computer?"),
                        QStringLiteral("Apps are asked to quit first, and may ask you to save. Orvane "
                                       "Quon opens again only if you open it."),
                        QStringLiteral("Restart"));
    const bool confirmed = co_await answer;
    if (!self)
        co_return;
    if (!confirmed) {
        self->window().show(design::Confirmation::announce(QStringLiteral("Nothing was restarted"),
                                                           QStringLiteral("xmark.circle")));
        co_return;
    }
    // Taken only after the answer, and held as a share so that the service outlives the request
    // made of it.
    const std::shared_ptr<MacControl> mac = m_live.mac;
    if (!mac)
        co_return;
    const MacControl::Outcome done = co_await mac->perform(MacAct::restart);
    if (!self)
        co_return;
    if (done)
        self->window().show(design::Confirmation::announce(
            self->isSandbox() ? QStringLiteral("Restart asked of the sandbox's stand-in computer")
                              : QStringLiteral("Restarting"),
            QStringLiteral("restart")));
    else
        self->window().show(design::Confirmation::announce(
            done.error().toolFailure(QStringLiteral("restart")).message, actionsFailureSymbol()));
}

// Builds the set of file commands that the constructor wraps once for the views. The closures hold
// a guarded pointer, so a command kept longer than the product does nothing or answers false.
// Whether sharing is offered, and the fence, are settled when the set is made; opening, pinning
// and removing look at the current state on each call.
design::FileCommands QuonProduct::fileCommands()
{
    const QPointer<QuonProduct> self(this);
    design::FileCommands commands;
    commands.open = [self](const QUrl &file) {
        if (self)
            static_cast<void>(self->open(file)); // runs on
    };
    commands.canHandOver = [self](const QUrl &file) {
        return self && self->m_live.opener && self->m_live.opener->mayOpen(file);
    };
    // Only the first file is passed on: with three files selected, the file manager is asked to
    // show one.
    commands.reveal = [self](const QList<QUrl> &files) {
        // Nothing to show for an empty list: the file manager is not opened on no file at all.
        if (self && !files.isEmpty())
            static_cast<void>(self->reveal(files.constFirst().toLocalFile())); // runs on
    };
    // Sharing hands the files to the mail program, only where one can be asked.
    if (m_live.opener && m_live.opener->canMail())
        commands.share = [self](const QList<QUrl> &files) {
            if (self)
                static_cast<void>(self->share(files)); // runs on; a failure tells its sentence
        };
    commands.canPin = [self](const QUrl &file) { return self && self->m_pins->canPin(file.toLocalFile()); };
    commands.pin = [self](const QUrl &file) {
        if (self)
            static_cast<void>(self->m_pins->pin(file.toLocalFile()));
    };
    commands.unpin = [self](const QUrl &file) {
        if (self)
            self->m_pins->unpin(file.toLocalFile());
    };
    // Pins are added under their normalised path, so the file's path is normalised before the
    // comparison; otherwise a pinned folder reached through a link would look unpinned.
    commands.isPinned = [self](const QUrl &file) {
        return self && self->m_pins->paths().contains(PinnedFolders::normalised(file.toLocalFile()));
    };
    // Whether an item may go is the Trash's own rule; once the product is gone nothing may.
    commands.canRemove = [self](const QUrl &file) {
        // Without a Trash there is nowhere to put an item, so removal is not offered.
        if (!self || !self->m_live.trash)
            return false;
        return !self->m_live.trash->refusalNow(file.toLocalFile()).has_value();
    };
    commands.remove = [self](const QList<QUrl> &files) {
        if (!self)
            return;
        // The removals work on file items rather than addresses. Going through handle puts these
        // files on the same route as a deletion asked for in the home window.
        QList<FileItem> items;
        for (const QUrl &file : files)
            items.append(fileItem(file));
        static_cast<void>(self->handle(homeui::HomeRequest::deleteFiles(items))); // runs until answered
    };
    commands.fence = m_live.opener ? m_live.opener->fence : std::nullopt;
    return commands;
}

// Describes a file from what the disk says now. One that has vanished still gets an item with its
// path and name, so a request naming it is not silently shortened.
FileItem QuonProduct::fileItem(const QUrl &file)
{
    FileItem item;
    item.path = file.toLocalFile();
    item.name = QFileInfo(item.path).fileName();
    const QFileInfo info(item.path);
    if (info.exists()) {
        item.contentType = platform::ContentType::forPath(item.path, info.isDir()).identifier();
        // A folder's own size says nothing of its contents, so it is given as 0 rather than a
        // misleading figure.
        item.size = info.isFile() ? info.size() : 0;
        item.modified = info.lastModified().toUTC();
    } else {
        // The general data type stands in, since a missing item cannot be told to be a file or a
        // folder; size and time keep their defaults.
        item.contentType = QStringLiteral("public.data");
    }
    return item;
}

bool QuonProduct::isSearchSaved(const QString &sentence) const
{
    return m_savedSearches->matching(sentence).has_value();
}

// The confirmation uses the name the saved search was given, which need not be the sentence typed.
// When nothing was saved, nothing is shown.
void QuonProduct::saveSearch(const QString &sentence)
{
    if (const auto saved = m_savedSearches->save(sentence))
        m_window->show(design::Confirmation::announce(QStringLiteral("Saved \u201C") + saved->name
                                                          + QStringLiteral("\u201D to the sidebar"),
                                                      QStringLiteral("folder.badge.gearshape")));
}

} // namespace orvane::quon
