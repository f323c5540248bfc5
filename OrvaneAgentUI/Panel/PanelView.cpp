/*
 * Turns the panel's state, run model and search into the values its views show, and passes the
 * views' presses back to the panel. The upper part holds rules that work only on their arguments:
 * heights, list choice, wording, context chips, animation key and keycaps. The presenter below
 * feeds them from the panel it is set on and packs the results into maps for QML. Its getters keep
 * no copies, so a view reads afresh after `changed`, which the presenter emits when one of the
 * panel's connected signals fires. Without a panel, getters give empty or false values and presses
 * do nothing.
 */
#include "OrvaneAgentUI/Panel/PanelView.h"

#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneCore/ComputerWords.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

namespace orvane::agentui {
namespace {

// True from the moment a removal is set in the state, so one that is merely offered counts as well
// as one being carried out.
bool removalUnderWay(const SummonState &state)
{
    return state.removal().has_value();
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

double PanelHeights::maxBelow(double tallest, bool showsMore)
{
    // `least` is applied twice, here and again after the row for more is taken off, so neither
    // step can push the result below it. When the floor does not apply, the content and that row
    // together fill exactly the limit.
    const double limit = std::max(tallest - header - requestBlock, least);
    return showsMore ? std::max(limit - moreRow, least) : limit;
}

// The comparison is strict, so content exactly as high as the limit still fits. A run that still
// works, waits on a question or has a removal beside it never counts as overflowing.
bool runOverflows(const machineui::RunState &run, const SummonState &state, double height, double limit)
{
    return run.hasEnded() && !run.waitingQuestion() && !removalUnderWay(state) && height > limit;
}

// Judges by the answer's words and takes no height, so it can hold before anything is laid out. A
// run that has a trash move line is excluded, however long its answer.
bool runNeedsMore(const machineui::RunState &run, const SummonState &state, const QLocale &locale)
{
    return run.hasEnded() && !run.waitingQuestion() && !removalUnderWay(state) && !trashMoveLine(run, locale)
        && PanelRunWords::answerIsLong(run);
}

bool showsMore(const machineui::RunState *run, const SummonState &state, double belowHeight, double tallest,
               const QLocale &locale)
{
    if (!run)
        return false;
    // Measures against the limit without the row for more. Using the reduced limit would make the
    // row depend on itself: content that fits when the row is absent would bring it in merely
    // because the row takes space.
    return runNeedsMore(*run, state, locale)
        || runOverflows(*run, state, belowHeight, PanelHeights::maxBelow(tallest, false));
}

// The first match wins: a mention being typed hides the search, and search words hide the lists.
// Search comes before the availability check, so files can still be found without the agent, under
// the title "Files".
PanelListChoice PanelListChoice::of(bool mentioning, const QString &searchWords, bool searchFinding,
                                    bool agentAvailable, SummonState::ListMode list, bool hasAttachment)
{
    if (mentioning)
        return { Kind::mentions,
                 QStringLiteral("Apps and places"),
                 {},
                 QStringLiteral("No app or folder by that name.") };
    // While the search is still finding, no empty words are given, so "No files match." cannot
    // show before the search is done.
    if (!searchWords.isEmpty())
        return { Kind::search,
                 agentAvailable ? QStringLiteral("Ask, or open a file") : QStringLiteral("Files"),
                 {},
                 searchFinding ? std::nullopt : std::optional<QString>(QStringLiteral("No files match.")) };
    // The browsing lists need the agent. This choice has neither a trailing title to switch lists
    // with nor words for an empty list.
    if (!agentAvailable)
        return { Kind::unavailable, QStringLiteral("Recents"), {}, std::nullopt };
    if (list == SummonState::ListMode::suggested)
        return { Kind::suggested,
                 hasAttachment ? QStringLiteral("Suggested for this window")
                               : QStringLiteral("Suggested on this computer"),
                 QStringLiteral("Recents"), std::nullopt };
    return { Kind::recents, QStringLiteral("Recents"), QStringLiteral("Suggested"),
             QStringLiteral("Nothing yet: your downloads and requests show here.") };
}

// Keeps the order of `runs` and skips those still working without counting them, so the limit
// applies to ended runs alone. The length is checked before each append, and the rest of the list
// is not visited once it is reached.
QList<std::pair<QUuid, QString>> PanelHeaderWords::history(const QList<machineui::RunState> &runs)
{
    QList<std::pair<QUuid, QString>> rows;
    for (const machineui::RunState &run : runs) {
        if (rows.size() == historyLength)
            break;
        if (run.hasEnded())
            rows.append({ run.id, firstLine(run.request) });
    }
    return rows;
}

QString PanelHeaderWords::pinTitle(bool pinned)
{
    return pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin: keep open when you click elsewhere");
}

ContextRowValues ContextRowValues::of(const std::optional<AttachedText> &attachment, bool wasRead,
                                      const std::optional<SummonState::FrontApp> &frontApp,
                                      const QList<QUrl> &files, const QLocale &locale)
{
    ContextRowValues row;
    if (attachment) {
        ContextChip chip;
        chip.kind = ContextChip::Kind::attachment;
        // The source named by the attachment comes first, then the front app's name, then fixed
        // words when neither is known.
        chip.title = attachment->source ? *attachment->source
            : frontApp                  ? frontApp->name
                                        : QStringLiteral("Another app");
        // The icon belongs to the front app, so it is used only when the chip carries that app's
        // name. Text from a different source would otherwise show the wrong icon.
        if (frontApp && frontApp->path && frontApp->name == chip.title)
            chip.iconPath = *frontApp->path;
        chip.note
            = wasRead ? QStringLiteral("Sees your selection") : QStringLiteral("Sees the text you sent");
        row.chips.append(chip);
    }
    // At most two files get chips and the rest are counted: five files give two chips and "and 3
    // more", two files give no count. The number is written in the panel's locale.
    for (qsizetype i = 0; i < files.size() && i < 2; ++i) {
        ContextChip chip;
        chip.kind = ContextChip::Kind::file;
        chip.title = files[i].fileName();
        chip.iconPath = files[i].toLocalFile();
        chip.file = files[i];
        row.chips.append(chip);
    }
    if (files.size() > 2)
        row.more = QStringLiteral("and ") + locale.toString(files.size() - 2) + QStringLiteral(" more");
    // With nothing attached the row still holds one chip, for the computer itself. Its kind is the
    // chip's default, as it is not set here.
    if (!attachment && files.isEmpty()) {
        ContextChip chip;
        chip.title = words::thisComputerTitle.toString();
        chip.note = QStringLiteral("Your files and settings");
        row.chips.append(chip);
    }
    return row;
}

// Without the agent, a panel that has a search still invites typing; one without says why the
// agent is unavailable. isDisabled() must split the cases the same way, so that the field is off
// exactly when that reason shows.
QString PanelFieldWords::placeholder(const std::optional<AgentAvailability> &unavailable, bool hasSearch)
{
    if (!unavailable)
        return QStringLiteral("Ask anything, or type @ for apps and places");
    return hasSearch ? QStringLiteral("Search your files") : availability::sentence(*unavailable);
}

bool PanelFieldWords::isDisabled(const std::optional<AgentAvailability> &unavailable, bool hasSearch)
{
    return unavailable && !hasSearch;
}

// Two keys are equal when nothing listed here has moved. Removed paths, files and search rows
// enter as counts, and a displayed run adds its own motion key at the end, so the length varies.
// "-" stands for no shown run and cannot be mistaken for an id.
QStringList panelAnimationKey(const SummonState &state, const machineui::RunState *displayed, bool mentioning,
                              qsizetype searchRows, bool searchWordsEmpty)
{
    QStringList key { state.shownRun() ? state.shownRun()->toString(QUuid::WithoutBraces).toUpper()
                                       : QStringLiteral("-"),
                      state.list() == SummonState::ListMode::suggested ? QStringLiteral("suggested")
                                                                       : QStringLiteral("recents"),
                      QString::number(state.removed().size()),
                      QString::number(state.files().size()),
                      flagText(mentioning),
                      QString::number(searchRows),
                      flagText(searchWordsEmpty) };
    if (displayed)
        key << runMotionKey(*displayed);
    return key;
}

QStringList keycapsOf(const QString &shortcut)
{
    // The desktop's chord form: keys joined by "+", where a last "+" is the plus key itself.
    QStringList keys;
    qsizetype start = 0;
    while (start < shortcut.size()) {
        // Searching from one past the start lets a key that is itself "+" survive. "Ctrl+K" gives
        // "Ctrl" and "K". For "Ctrl++" the first cut is at 4, the next key starts at 5, no further
        // "+" is found, and the remainder "+" becomes the last key. Empty text gives no keys.
        const qsizetype plus = shortcut.indexOf(u'+', start + 1);
        if (plus < 0) {
            keys.append(shortcut.mid(start));
            break;
        }
        keys.append(shortcut.mid(start, plus - start));
        start = plus + 1;
    }
    return keys;
}

PanelPresenter::PanelPresenter(QObject *parent)
    : PanelMotionSource(parent)
{
}

void PanelPresenter::setPanel(SummonPanel *panel)
{
    if (m_panel == panel)
        return;
    // The former panel's signals are cut first, or it would go on notifying views that now show
    // another one.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_panel = panel;
    if (panel) {
        const auto notify = [this] { emit changed(); };
        SummonState *state = &panel->state();
        for (auto signal :
             { &SummonState::shownRunChanged, &SummonState::attachmentChanged,
               &SummonState::attachmentWasReadChanged, &SummonState::mentionChanged,
               &SummonState::hasWordsChanged, &SummonState::filesChanged, &SummonState::listChanged,
               &SummonState::pinnedChanged, &SummonState::frontAppChanged, &SummonState::removedChanged,
               &SummonState::removalChanged, &SummonState::mentionsClosedChanged,
               &SummonState::heldQuestionChanged, &SummonState::previewRunChanged,
               &SummonState::previewPressedChanged })
            m_connections.append(connect(state, signal, this, notify));
        machineui::RunModel *model = &panel->model();
        for (auto signal :
             { &machineui::RunModel::runsChanged, &machineui::RunModel::isWorkingChanged,
               &machineui::RunModel::agentUnavailableChanged, &machineui::RunModel::threadChanged })
            m_connections.append(connect(model, signal, this, notify));
        if (QuickSearch *search = panel->search()) {
            for (auto signal : { &QuickSearch::wordsChanged, &QuickSearch::isFindingChanged,
                                 &QuickSearch::foundChanged, &QuickSearch::chosenChanged })
                m_connections.append(connect(search, signal, this, notify));
        }
    }
    // `m_panel` and the connections are in place before either signal, so a slot that reads back
    // gets the new panel's values.
    emit panelChanged();
    emit changed();
}

// The run is borrowed from the state's preview or from the model. Use it within the call and do
// not store it.
const machineui::RunState *PanelPresenter::run() const
{
    return m_panel ? displayedRun(m_panel->state(), m_panel->model()) : nullptr;
}

QString PanelPresenter::runContent() const
{
    return m_panel ? m_panel->runArea().runContent() : QString();
}

bool PanelPresenter::isRunWorking() const
{
    return m_panel && m_panel->runArea().isRunWorking();
}

bool PanelPresenter::agentAvailable() const
{
    return m_panel && !m_panel->model().agentUnavailable();
}

// Reads the panel without a check, so call it only when one is set, as listForView() and
// animationKey() do. A mention counts only while it has not been closed, the agent is available
// and no run is shown.
bool PanelPresenter::mentioning() const
{
    const SummonState &state = m_panel->state();
    return state.mention() && !state.mentionsClosed() && agentAvailable() && !state.shownRun();
}

QVariantMap PanelPresenter::listForView() const
{
    if (!m_panel)
        return {};
    const SummonState &state = m_panel->state();
    const QuickSearch *search = m_panel->search();
    const PanelListChoice list = PanelListChoice::of(mentioning(), search ? search->words() : QString(),
                                                     search && search->isFinding(), agentAvailable(),
                                                     state.list(), state.attachment().has_value());
    // Indexed by the kind's number, so the names must stay in the order of the enum, and a new
    // kind needs a name here.
    static const char *const kinds[] = { "mentions", "search", "unavailable", "suggested", "recents" };
    // `search` may be null, yet the search kind can read it: that kind is chosen only for
    // non-empty words, and those come only from a search. A state with no lit row gives -1.
    return { { QStringLiteral("kind"), QString::fromLatin1(kinds[int(list.kind)]) },
             { QStringLiteral("title"), list.title },
             { QStringLiteral("trailing"), list.trailing },
             { QStringLiteral("empty"), list.empty.value_or(QString()) },
             // The search list lights the search's own chosen row; the others the state's.
             { QStringLiteral("lit"),
               list.kind == PanelListChoice::Kind::search ? search->chosenValue()
                                                          : state.lit().value_or(-1) } };
}

QString PanelPresenter::placeholder() const
{
    return m_panel
        ? PanelFieldWords::placeholder(m_panel->model().agentUnavailable(), m_panel->search() != nullptr)
        : QString();
}

bool PanelPresenter::fieldEnabled() const
{
    return m_panel
        && !PanelFieldWords::isDisabled(m_panel->model().agentUnavailable(), m_panel->search() != nullptr);
}

// Follows the displayed run, so a preview that has not ended counts too.
bool PanelPresenter::sendWorking() const
{
    const machineui::RunState *shown = run();
    return shown && !shown->hasEnded();
}

QVariantList PanelPresenter::historyForView() const
{
    QVariantList rows;
    if (!m_panel)
        return rows;
    // The id is written without braces, a form that showRun() can parse when the view hands it
    // back.
    for (const auto &[id, line] : PanelHeaderWords::history(m_panel->model().runs()))
        rows.append(QVariantMap { { QStringLiteral("id"), id.toString(QUuid::WithoutBraces) },
                                  { QStringLiteral("title"), line } });
    return rows;
}

QVariantMap PanelPresenter::contextForView() const
{
    if (!m_panel)
        return {};
    const SummonState &state = m_panel->state();
    const ContextRowValues row = ContextRowValues::of(state.attachment(), state.attachmentWasRead(),
                                                      state.frontApp(), state.files(), m_panel->locale);
    QVariantList chips;
    // Indexed by the chip's kind, so these names must keep the order of that enum.
    static const char *const kinds[] = { "attachment", "file", "mac" };
    for (const ContextChip &chip : row.chips)
        chips.append(QVariantMap { { QStringLiteral("kind"), QString::fromLatin1(kinds[int(chip.kind)]) },
                                   { QStringLiteral("title"), chip.title },
                                   { QStringLiteral("iconPath"), chip.iconPath },
                                   { QStringLiteral("file"), chip.file },
                                   { QStringLiteral("note"), chip.note } });
    return { { QStringLiteral("chips"), chips }, { QStringLiteral("more"), row.more } };
}

QString PanelPresenter::animationKey() const
{
    if (!m_panel)
        return {};
    const SummonState &state = m_panel->state();
    const QuickSearch *search = m_panel->search();
    // A panel without a search counts as having no rows and empty words.
    return panelAnimationKey(state, run(), mentioning(), search ? search->rows().size() : 0,
                             !search || search->words().isEmpty())
        .join(u' ');
}

void PanelPresenter::setListHeight(double height)
{
    // The comparison is relative and finds no value close to zero except zero itself; adding 1 to
    // both sides makes tiny differences around zero count as equal. The early return keeps a
    // layout that reports the same height from notifying again.
    if (!m_panel || qFuzzyCompare(m_panel->frames().listHeight + 1, height + 1))
        return;
    m_panel->frames().listHeight = height;
    emit listHeightChanged();
}

double PanelPresenter::maxBelowHeight(double belowHeight, double tallest) const
{
    // The row is decided first, since the height left for content depends on it.
    return PanelHeights::maxBelow(tallest, showsMore(belowHeight, tallest));
}

bool PanelPresenter::showsMore(double belowHeight, double tallest) const
{
    // The namespace is needed: inside the class the bare name finds this method and not the free
    // function.
    return m_panel && agentui::showsMore(run(), m_panel->state(), belowHeight, tallest, m_panel->locale);
}

void PanelPresenter::type(const QString &text)
{
    // Ends the round trip when a field reports back the text it has just been given.
    if (!m_panel || m_panel->state().text() == text)
        return;
    // The state comes first, so that the panel finds the new text, mention and words flag when it
    // is told.
    m_panel->state().setText(text);
    m_panel->textChanged(text);
}

void PanelPresenter::send()
{
    if (m_panel)
        m_panel->perform(SummonPanel::Control::Send {});
}

void PanelPresenter::stop()
{
    if (m_panel)
        m_panel->model().stop();
}

void PanelPresenter::toggleList()
{
    if (m_panel)
        m_panel->toggleRecents();
}

void PanelPresenter::togglePin()
{
    if (m_panel)
        m_panel->perform(SummonPanel::Control::Pin {});
}

void PanelPresenter::newChat()
{
    if (m_panel)
        m_panel->newChat();
}

void PanelPresenter::openInOrvane()
{
    if (m_panel)
        m_panel->openInOrvane();
}

void PanelPresenter::showRun(const QString &id)
{
    // Text that is not an id parses to the null id and is ignored.
    if (m_panel && !QUuid::fromString(id).isNull())
        m_panel->showRun(QUuid::fromString(id));
}

void PanelPresenter::dropAttachment()
{
    if (m_panel)
        m_panel->perform(SummonPanel::Control::DropAttachment {});
}

void PanelPresenter::dropFile(const QUrl &file)
{
    if (m_panel)
        m_panel->detachFile(file);
}

void PanelPresenter::attach(const QList<QUrl> &files)
{
    // Files are taken only while the agent is available, even if the panel could still search.
    if (m_panel && !files.isEmpty() && agentAvailable())
        m_panel->addFiles(files);
}

void PanelPresenter::openPlace(const QString &place)
{
    using Kind = SummonPanel::Place::Kind;
    static const QHash<QString, Kind> places { { QStringLiteral("settings"), Kind::settings },
                                               { QStringLiteral("privacy"), Kind::privacy },
                                               { QStringLiteral("feedback"), Kind::feedback },
                                               { QStringLiteral("support"), Kind::support } };
    // An unknown name has to be caught here, because value() would return a default kind for it
    // and open some place anyway.
    if (m_panel && places.contains(place))
        m_panel->perform(SummonPanel::Control::Chip { { places.value(place), {}, std::nullopt } });
}

void PanelPresenter::openSettings(const QString &address)
{
    if (m_panel && !address.isEmpty())
        m_panel->perform(SummonPanel::Control::Chip {
            { SummonPanel::Place::Kind::settingsAddress, address, std::nullopt } });
}

void PanelPresenter::light(int row)
{
    // A row that no longer exists, after the list has shrunk for example, is ignored: with three
    // rows only 0 to 2 are lit.
    if (m_panel && row >= 0 && row < m_panel->listedRows().size())
        m_panel->state().setLit(row);
}

void PanelPresenter::choose(int row)
{
    if (!m_panel)
        return;
    // The list is fetched once and held, so the row that is checked is the row that is chosen, and
    // it stays alive during the call even if choosing changes the list.
    const QList<PanelRow> rows = m_panel->listedRows();
    if (row >= 0 && row < rows.size())
        m_panel->choose(rows.at(row));
}

// Returns whether the press was used; false leaves it to the text field. A plain "k" is therefore
// typed, while Command with "k" is offered to the panel first.
bool PanelPresenter::key(int qtKey, int modifiers, const QString &text)
{
    const std::optional<int> code = PanelKeys::codeOf(qtKey);
    const quint32 flags = PanelKeys::modifiersOf(Qt::KeyboardModifiers(modifiers));
    const bool plainKey = code
        && (*code == PanelKeys::returnKey || *code == PanelKeys::keypadEnter || *code == PanelKeys::escape
            || *code == PanelKeys::down || *code == PanelKeys::up);
    // Letters and digits are typing unless Command is held.
    if (!m_panel || !(plainKey || (flags & PanelKeys::command)))
        return false;
    // With Command held a key may have no code of its own; -1 then stands in, and the panel still
    // has the flags and the text to go by.
    if (m_panel->handleKey(code.value_or(-1), flags, text))
        return true;
    // Return that the controller leaves is the field's own: it asks.
    if (code == PanelKeys::returnKey || code == PanelKeys::keypadEnter) {
        // Applies whatever modifiers were held, once the panel has declined the key. The press
        // counts as used, so the field does not act on it as well.
        send();
        return true;
    }
    return false;
}

} // namespace orvane::agentui
