/*
 * Turns the view's keys, clicks and bar buttons into changes of the page's selection, of the
 * previewed file and of the ask field, or into signals and requests for others to carry out. The
 * selection itself lives in the page: it is read from there and written back whole, and the page's
 * signals then refresh the bar and the report to the commands object. The previewed path is held
 * here and kept equal to what the preview window shows, in both directions. Page and commands may
 * be set in either order, and most actions do nothing while there is no page.
 */
#include "OrvaneHomeUI/Browser/FileBrowserState.h"

#include "OrvaneDesign/Files/FileMenuModel.h"
#include "OrvaneDesign/Files/FilePreviewing.h"
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneHomeUI/Browser/BrowserKeys.h"
#include "OrvaneHomeUI/Browser/FileInteractions.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneHomeUI/HomeModel/HomeSpace.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orvane::homeui {

FileBrowserState::FileBrowserState(QObject *parent)
    : QObject(parent)
    , m_previews(new design::FilePreviews({}, this))
{
    // The window's own steps come back through `setPreview`, which returns at once when the path
    // is the one already held; that check ends the loop between the two.
    connect(m_previews, &design::FilePreviews::previewingChanged, this, [this] {
        const std::optional<QUrl> &shown = m_previews->previewing();
        setPreview(shown ? shown->toLocalFile() : QString());
    });
    // A mail draft shows in its sheet; closing the sheet ends the preview as well.
    connect(m_previews, &design::FilePreviews::draftChanged, this, [this] {
        if (!m_previews->draft() && !m_previews->previewing())
            setPreview(QString());
    });
}

FileBrowserState::~FileBrowserState()
{
    // Both are guarded pointers that turn null when their object is destroyed, so either may have
    // gone first.
    if (m_commands && m_page)
        m_commands->stopReporting(m_page->reportId());
}

void FileBrowserState::setPage(FilePage *page)
{
    if (page == m_page)
        return;
    if (m_page) {
        disconnect(m_page, nullptr, this, nullptr);
        // The old page's report has to end before `m_page` is replaced, because its id is read
        // from that page.
        if (m_commands)
            m_commands->stopReporting(m_page->reportId());
    }
    m_page = page;
    m_rows.setPage(page);
    if (m_page) {
        connect(m_page, &FilePage::selectionChanged, this, [this] {
            report();
            emit barChanged();
        });
        connect(m_page, &FilePage::itemsChanged, this, &FileBrowserState::report);
        connect(m_page, &FilePage::revealsChanged, this, [this] {
            // A reveal that left no focus has nothing to scroll to, and then the keys stay where
            // they are.
            if (m_page->focusPath().isEmpty())
                return;
            emit scrollTo(m_page->focusPath(), true);
            emit revealed();
        });
    }
    // Hands over the new page's files at once instead of waiting for its first change.
    report();
    emit pageChanged();
    emit barChanged();
}

void FileBrowserState::setCommands(HomeCommands *commands)
{
    if (commands == m_commands)
        return;
    if (m_commands) {
        disconnect(m_commands, nullptr, this, nullptr);
        // Withdrawn from the old commands object while `m_commands` still points to it; the new
        // one gets its report below.
        if (m_page)
            m_commands->stopReporting(m_page->reportId());
    }
    m_commands = commands;
    if (m_commands) {
        connect(m_commands, &HomeCommands::previewRequestsChanged, this, &FileBrowserState::togglePreview);
        connect(m_commands, &HomeCommands::askRequestsChanged, this, &FileBrowserState::openAsk);
    }
    report();
    emit commandsChanged();
}

// Both setters call this, and it does nothing until the page and the commands are both there, so
// the later of the two sends the first report.
void FileBrowserState::report()
{
    if (m_commands && m_page)
        m_commands->report(m_page->reportId(), m_page->chosenItems(), m_page->items());
}

QStringList FileBrowserState::paths() const
{
    return m_page ? m_page->listedPaths() : QStringList {};
}

QList<FileItem> FileBrowserState::chosen() const
{
    return m_page ? m_page->chosenItems() : QList<FileItem> {};
}

std::optional<FileItem> FileBrowserState::itemAt(const QString &path) const
{
    if (!m_page || path.isEmpty())
        return std::nullopt;
    for (const FileItem &item : m_page->items())
        if (item.path == path)
            return item;
    return std::nullopt;
}

// The change is made on a copy and set once, so the page receives the finished selection and none
// of the steps between.
void FileBrowserState::changeSelection(const std::function<void(FileSelection &)> &change)
{
    if (!m_page)
        return;
    FileSelection selection = m_page->selection();
    change(selection);
    m_page->setSelection(selection);
}

void FileBrowserState::setPreview(const QString &path)
{
    if (path == m_preview)
        return;
    // Stored before anything is told or shown: the preview window can call back in here with the
    // same path, and the check above has to see it as already held.
    m_preview = path;
    emit previewChanged();
    showPreview();
    // Quick Look carries a single choice along; with several chosen it steps through them instead.
    if (path.isEmpty() || !m_page || m_page->selection().count() >= 2)
        return;
    // A path the page does not list is previewed without touching the selection.
    if (itemAt(path))
        changeSelection([&path](FileSelection &s) { s.chooseOnly(path); });
}

void FileBrowserState::setAsk(const QString &text)
{
    if (text == m_ask)
        return;
    m_ask = text;
    emit askChanged();
}

void FileBrowserState::setAskFocused(bool focused)
{
    if (focused == m_askFocused)
        return;
    m_askFocused = focused;
    emit askFocusedChanged();
}

// No reach means that every file may be changed, which is not the same value as an empty list. The
// bar's words depend on it, so they are announced as well.
void FileBrowserState::setReach(std::optional<QStringList> reach)
{
    if (reach == m_reach)
        return;
    m_reach = std::move(reach);
    emit reachChanged();
    emit barChanged();
}

QVariant FileBrowserState::reachValue() const
{
    return m_reach ? QVariant(*m_reach) : QVariant();
}

void FileBrowserState::setReachValue(const QVariant &value)
{
    // An undefined or null value from QML clears the reach; anything else is read as a list of
    // folders.
    setReach(value.isValid() && !value.isNull() ? std::optional(value.toStringList()) : std::nullopt);
}

void FileBrowserState::setAsksOrvane(bool asks)
{
    if (asks == m_asksOrvane)
        return;
    m_asksOrvane = asks;
    // This property has no signal of its own: `barChanged` speaks for it and for the bar's words.
    emit barChanged();
}

void FileBrowserState::setHasOpener(bool has)
{
    if (has == m_hasOpener)
        return;
    m_hasOpener = has;
    emit openerChanged();
}

void FileBrowserState::setCanPlay(bool can)
{
    if (can == m_canPlay)
        return;
    m_canPlay = can;
    emit canPlayChanged();
}

// Built afresh from the current choice on each read, so whatever alters its inputs has to emit
// `barChanged`.
QVariantMap FileBrowserState::bar() const
{
    const QList<FileItem> chosenItems = chosen();
    const SelectionBarWords words
        = SelectionBarWords::make(chosenItems, m_reach, m_asksOrvane, design::AppName::value());
    QVariantList thumbnails;
    // At most three files are drawn, while the count and the size cover the whole choice.
    for (const FileItem &item : chosenItems.mid(0, 3))
        thumbnails.append(design::fileViewValues(item));
    QVariantList suggestions;
    for (const HomeRequests::Suggestion &suggestion : words.suggestions)
        suggestions.append(QVariantMap { { QStringLiteral("kind"), int(suggestion.kind) },
                                         { QStringLiteral("sentence"), suggestion.sentence } });
    return { { QStringLiteral("thumbnails"), thumbnails },
             { QStringLiteral("count"), int(chosenItems.size()) },
             { QStringLiteral("countLine"), words.countLine },
             { QStringLiteral("sizeLine"), words.sizeLine },
             { QStringLiteral("suggestions"), suggestions },
             { QStringLiteral("trashTitle"), words.trashTitle },
             { QStringLiteral("trashSentence"), words.trashSentence },
             { QStringLiteral("note"), words.note },
             { QStringLiteral("placeholder"), words.placeholder },
             { QStringLiteral("showsPrompt"), words.showsPrompt } };
}

int FileBrowserState::columnCount(double width, double tileSize)
{
    // A row has one gap fewer than it has cells, so 8 is added to the width before dividing by
    // cell and gap together. With a width of 600 and tiles of 100, 608 / 140 gives 4 columns; they
    // take 4 × 132 + 3 × 8 = 552.
    const double count = std::trunc((width + 8) / (tileSize + 40));
    // A comparison with NaN is false, so the finite test is needed too: converting NaN or infinity
    // to int is undefined.
    return count < 2 || !std::isfinite(count) ? 1 : int(count);
}

void FileBrowserState::gridWidthChanged(double width)
{
    if (!m_page)
        return;
    const int count = columnCount(width, m_page->tileSize());
    if (count == m_columns)
        return;
    m_columns = count;
    emit columnsChanged();
}

// Closing clears both the sheet's draft and the previewed file. Opening hands over the page's
// files first and the wanted file after them.
void FileBrowserState::showPreview()
{
    if (m_preview.isEmpty()) {
        m_previews->setDraft(std::nullopt);
        m_previews->setPreviewing(std::nullopt);
        return;
    }
    QList<QUrl> files;
    if (m_page)
        for (const FileItem &item : m_page->items())
            files.append(QUrl::fromLocalFile(item.path));
    m_previews->show(files);
    const QUrl file = QUrl::fromLocalFile(m_preview);
    // When the window itself stepped to this file it already shows it, as a preview or as a draft,
    // and is not asked again.
    if (m_previews->previewing() != file && m_previews->draft() != file)
        m_previews->previewFile(file);
}

// Closes an open preview. Otherwise it opens the first of these that exists: the focused file, the
// first chosen one, the first listed one.
void FileBrowserState::togglePreview()
{
    if (!m_preview.isEmpty()) {
        setPreview(QString());
        return;
    }
    if (!m_page)
        return;
    if (itemAt(m_page->focusPath())) {
        setPreview(m_page->focusPath());
        return;
    }
    const QList<FileItem> chosenItems = chosen();
    if (!chosenItems.isEmpty())
        setPreview(chosenItems.first().path);
    else if (!m_page->items().isEmpty())
        setPreview(m_page->items().first().path);
}

// One press does one thing: an open preview closes and the selection stays, and only the next
// press clears it.
void FileBrowserState::dismiss()
{
    if (!m_preview.isEmpty()) {
        setPreview(QString());
        return;
    }
    if (m_page)
        m_page->clearSelection();
}

void FileBrowserState::selectAll()
{
    if (m_page)
        m_page->chooseAll();
}

// True means that the key was taken, even if it changed nothing, as when copying with no file
// chosen. Shift matters to the arrows alone.
bool FileBrowserState::press(int key, int modifiers)
{
    const auto held = Qt::KeyboardModifiers::fromInt(modifiers);
    const auto step = browserKeyStep(key, held);
    if (!step)
        return false;
    const bool extending = held.testFlag(Qt::ShiftModifier);
    switch (*step) {
    case BrowserKeyStep::togglePreview:
        togglePreview();
        break;
    case BrowserKeyStep::dismiss:
        dismiss();
        break;
    case BrowserKeyStep::selectAll:
        selectAll();
        break;
    case BrowserKeyStep::copy:
        copy();
        break;
    case BrowserKeyStep::left:
        move(Left, extending);
        break;
    case BrowserKeyStep::right:
        move(Right, extending);
        break;
    case BrowserKeyStep::up:
        move(Up, extending);
        break;
    case BrowserKeyStep::down:
        move(Down, extending);
        break;
    }
    return true;
}

void FileBrowserState::move(int direction, bool extending)
{
    if (!m_page)
        return;
    // A list counts as one column, so up and down go by one row there whatever the grid's width
    // was.
    const int columns = m_page->layout() == FileLayout::grid ? m_columns : 1;
    // The value goes on to the page as a plain number, so the two enums have to agree, which the
    // assertion checks at both ends. A number outside them counts as Down.
    const int way = direction >= Left && direction <= Down ? direction : Down;
    static_assert(int(FileSelection::Direction::left) == Left && int(FileSelection::Direction::down) == Down);
    m_page->move(way, columns, extending);
    const QString focus = m_page->focusPath();
    if (focus.isEmpty())
        return;
    // The path is captured now and sent 16 ms later; with `this` as the context, the timer does
    // not fire once the object is gone.
    QTimer::singleShot(16, this, [this, focus] { emit scrollTo(focus, false); });
    // An open preview follows the arrows. With two or more files chosen, `setPreview` leaves the
    // selection as it is, so a Shift-range survives.
    if (!m_preview.isEmpty() && itemAt(focus))
        setPreview(focus);
}

void FileBrowserState::click(const QString &path, int keyboardModifiers)
{
    if (!m_page)
        return;
    const auto modifiers = Qt::KeyboardModifiers(keyboardModifiers);
    // Shift is tested first, so Shift and Control together extend the range.
    const FileSelection::Modifier modifier = modifiers.testFlag(Qt::ShiftModifier)
        ? FileSelection::Modifier::extend
        : modifiers.testFlag(Qt::ControlModifier) ? FileSelection::Modifier::toggle
                                                  : FileSelection::Modifier::none;
    m_page->click(path, int(modifier));
}

// A file already among the chosen leaves the choice alone, so the menu can act on several files at
// once.
void FileBrowserState::chooseForMenu(const QString &path)
{
    if (m_page && !m_page->isChosen(path) && itemAt(path))
        click(path, Qt::NoModifier);
}

// Entering a folder leaves the selection as it was; playing or previewing a file makes it the
// single choice first.
void FileBrowserState::activate(const QString &path)
{
    const auto item = itemAt(path);
    if (!item)
        return;
    switch (fileActivation(*item, m_canPlay)) {
    case FileActivation::browse:
        emit goFolder(item->path);
        return;
    case FileActivation::play:
        changeSelection([&path](FileSelection &s) { s.chooseOnly(path); });
        emit playFile(QUrl::fromLocalFile(item->path));
        return;
    case FileActivation::preview:
        // Needed before `setPreview`, which does not narrow the choice when several files are
        // chosen.
        changeSelection([&path](FileSelection &s) { s.chooseOnly(path); });
        setPreview(item->path);
        return;
    }
}

// A plain folder can be entered without an opener; another item needs one, and without it nothing
// happens.
void FileBrowserState::open(const QString &path)
{
    const auto item = itemAt(path);
    if (!item)
        return;
    if (isPlainFolder(*item))
        emit goFolder(item->path);
    else if (m_hasOpener)
        emit openFile(item->path);
}

void FileBrowserState::askAbout(const QStringList &paths)
{
    if (!m_page)
        return;
    const FileSelection &held = m_page->selection();
    const bool same = qsizetype(paths.size()) == held.count()
        && std::all_of(paths.begin(), paths.end(), [&held](const QString &p) { return held.contains(p); });
    // A choice that already matches is kept, along with its anchor and focus.
    if (!same) {
        const QStringList listed = this->paths();
        changeSelection([&](FileSelection &s) {
            // Starts from an empty choice but keeps the reveal count, which would otherwise fall
            // back to 0. The toggles then add the paths one by one, and the last becomes anchor
            // and focus.
            s = FileSelection { .reveals = s.reveals };
            for (const QString &path : paths)
                s.choose(path, listed, FileSelection::Modifier::toggle);
        });
    }
    openAsk();
}

void FileBrowserState::openAsk()
{
    // The choice is looked at when the 150 ms are over, so clearing it in the meantime leaves the
    // field unfocused.
    QTimer::singleShot(150, this, [this] {
        if (!chosen().isEmpty())
            setAskFocused(true);
    });
}

void FileBrowserState::send(HomeRequestKind::Kind kind, const QString &sentence)
{
    // Every page that shows the selection bar hands its browser the commands object: a request with none
    // to take it is a fault of the page's wiring, said rather than lost without a word, and the words
    // stay in the field.
    if (!m_commands) {
        qCritical("The file browser was sent a request with no commands object to take it: \"%s\"",
                  qPrintable(sentence));
        return;
    }
    // Files out of reach are left out here, and the request goes out even if that leaves none.
    QList<FileItem> files;
    for (const FileItem &item : chosen())
        if (canChange(item.path))
            files.append(item);
    m_commands->ask(HomeRequest::asked(sentence, files, kind));
    // Emptied only after the request was handed on.
    setAsk(QString());
}

void FileBrowserState::reveal()
{
    QList<QUrl> files;
    for (const FileItem &item : chosen())
        files.append(QUrl::fromLocalFile(item.path));
    if (!files.isEmpty())
        emit revealFiles(files);
}

void FileBrowserState::revealTargets(const QString &path)
{
    const QList<QUrl> files = targetUrls(path);
    if (!files.isEmpty())
        emit revealFiles(files);
}

void FileBrowserState::clear()
{
    if (m_page)
        m_page->clearSelection();
}

void FileBrowserState::copy() const
{
    QList<QUrl> files;
    for (const FileItem &item : chosen())
        files.append(QUrl::fromLocalFile(item.path));
    // Nothing chosen copies nothing, and leaves what the clipboard held.
    if (!files.isEmpty())
        design::FileMenuModel::copyFiles(files);
}

// A path that is not chosen is returned as it came, without a check that the page lists it.
QStringList FileBrowserState::targets(const QString &path) const
{
    if (m_page && m_page->isChosen(path))
        return pathsOf(chosen());
    return { path };
}

QList<QUrl> FileBrowserState::targetUrls(const QString &path) const
{
    QList<QUrl> files;
    for (const QString &target : targets(path))
        files.append(QUrl::fromLocalFile(target));
    return files;
}

QString FileBrowserState::dragText(const QString &path) const
{
    return design::uriListText(targetUrls(path));
}

bool FileBrowserState::canChange(const QString &path) const
{
    return !m_reach || isInsideFolders(*m_reach, path);
}

} // namespace orvane::homeui
