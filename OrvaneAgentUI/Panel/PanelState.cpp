/*
 * Keeps the panel's state and context and tells views about changes, and works out what follows
 * from typed text and from the user's picture. The value setters compare, store and then emit, so
 * an equal write is silent and a slot already reads the new value; the two model pointers of the
 * context notify on each set. Writing the text also derives the at-mention and the words flag. In
 * the context, two flags together decide whether downloads are watched, and setting either one
 * runs that decision again. Reading the account happens on the calling thread, and trouble with
 * the picture leaves an account with a name alone.
 */
#include "OrvaneAgentUI/Panel/PanelState.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneMachineUI/Runs/RunState.h"
#include "Platform/UserAccount.h"
#include "Platform/UserFolders.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace orvane::agentui {

namespace {

// Stores `value` and emits `changed` only when it differs.
template <typename T, typename Signal> void panelAssign(SummonState *state, T &field, T value, Signal changed)
{
    if (field == value)
        return;
    // Storing before emitting matters when a slot writes the same field again: it meets the new
    // value, finds it equal and stops there instead of looping.
    field = std::move(value);
    emit(state->*changed)();
}

template <typename T, typename Signal>
void contextAssign(PanelContext *context, T &field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    emit(context->*changed)();
}

// A picture larger than this on a side is not decoded.
constexpr int largestPictureSide = 4096;

} // namespace

// Only the last at-sign counts. "open @saf" gives "saf", "me@home" gives none because a letter
// stands before the sign, and "@two words" gives none because of the space. A lone "@" gives an
// empty string, which is still a mention being typed and differs from none.
std::optional<QString> mentionQuery(const QString &text)
{
    const qsizetype at = text.lastIndexOf(u'@');
    if (at < 0)
        return std::nullopt;
    if (at > 0) {
        // A low surrogate is never white space, so the unit before the at-sign decides.
        if (!text.at(at - 1).isSpace())
            return std::nullopt;
    }
    const QString rest = text.mid(at + 1);
    for (const QChar c : rest) {
        if (c.isSpace())
            return std::nullopt;
    }
    return rest;
}

// Skips leading line feeds, then takes everything up to the next one: "\n\nhi\nthere" has its
// start at 2 and its end at 4 and gives "hi". Text joined by a carriage return and line feed is
// not split, so "a\r\nb" comes back whole.
QString firstLine(const QString &text)
{
    // A carriage return and a line feed form one character, which is not a line feed.
    const auto splitsAt
        = [&](qsizetype i) { return text.at(i) == u'\n' && (i == 0 || text.at(i - 1) != u'\r'); };
    qsizetype start = 0;
    while (start < text.size() && splitsAt(start))
        ++start;
    // Reached for empty text and for text made of line feeds alone, which is returned as it is.
    if (start == text.size())
        return text;
    qsizetype end = start;
    while (end < text.size() && !splitsAt(end))
        ++end;
    return text.mid(start, end - start);
}

SummonState::SummonState(QObject *parent)
    : QObject(parent)
{
}

void SummonState::setShownRun(std::optional<QUuid> run)
{
    panelAssign(this, m_shownRun, run, &SummonState::shownRunChanged);
}

void SummonState::setFocusRequests(int value)
{
    panelAssign(this, m_focusRequests, value, &SummonState::focusRequestsChanged);
}

void SummonState::setAttachment(std::optional<AttachedText> attachment)
{
    panelAssign(this, m_attachment, std::move(attachment), &SummonState::attachmentChanged);
}

void SummonState::setAttachmentWasRead(bool read)
{
    panelAssign(this, m_attachmentWasRead, read, &SummonState::attachmentWasReadChanged);
}

void SummonState::setText(const QString &text)
{
    panelAssign(this, m_text, text, &SummonState::textChanged);
    // Reads the stored text, not the argument, so if a slot on textChanged set another text
    // meanwhile, the mention and the words flag follow the newer one. Both are derived after
    // textChanged, so such a slot still sees their former values.
    setMention(mentionQuery(m_text));
    setHasWords(!m_text.trimmed().isEmpty());
}

void SummonState::setMention(std::optional<QString> mention)
{
    panelAssign(this, m_mention, std::move(mention), &SummonState::mentionChanged);
}

void SummonState::setHasWords(bool hasWords)
{
    panelAssign(this, m_hasWords, hasWords, &SummonState::hasWordsChanged);
}

void SummonState::setFiles(QList<QUrl> files)
{
    panelAssign(this, m_files, std::move(files), &SummonState::filesChanged);
}

void SummonState::setList(ListMode list)
{
    panelAssign(this, m_list, list, &SummonState::listChanged);
}

void SummonState::setLit(std::optional<int> lit)
{
    panelAssign(this, m_lit, lit, &SummonState::litChanged);
}

void SummonState::setPinned(bool pinned)
{
    panelAssign(this, m_pinned, pinned, &SummonState::pinnedChanged);
}

void SummonState::setPresented(bool presented)
{
    panelAssign(this, m_presented, presented, &SummonState::presentedChanged);
}

void SummonState::setContentShown(bool shown)
{
    panelAssign(this, m_contentShown, shown, &SummonState::contentShownChanged);
}

void SummonState::setAnchor(double anchor)
{
    // Not-a-number never equals itself, so writing it always counts as a change.
    if (m_anchor == anchor)
        return;
    m_anchor = anchor;
    emit anchorChanged();
}

void SummonState::setFrontApp(std::optional<FrontApp> app)
{
    panelAssign(this, m_frontApp, std::move(app), &SummonState::frontAppChanged);
}

void SummonState::setRemoved(QSet<QString> removed)
{
    panelAssign(this, m_removed, std::move(removed), &SummonState::removedChanged);
}

void SummonState::setRemoval(std::optional<Removal> removal)
{
    panelAssign(this, m_removal, std::move(removal), &SummonState::removalChanged);
}

void SummonState::setMentionsClosed(bool closed)
{
    panelAssign(this, m_mentionsClosed, closed, &SummonState::mentionsClosedChanged);
}

void SummonState::setHeldQuestion(std::optional<QUuid> question)
{
    panelAssign(this, m_heldQuestion, question, &SummonState::heldQuestionChanged);
}

// Compares the runs by value, since two shared pointers to equal runs would count as different.
// None after none is no change either.
void SummonState::setPreviewRun(std::optional<machineui::RunState> run)
{
    const bool same = run ? (m_previewRun && *m_previewRun == *run) : !m_previewRun;
    if (same)
        return;
    // The former run is released here, so a pointer got from previewRun() must not be kept across
    // a call that changes the preview.
    m_previewRun = run ? std::make_shared<const machineui::RunState>(std::move(*run)) : nullptr;
    emit previewRunChanged();
}

void SummonState::setPreviewPressed(bool pressed)
{
    panelAssign(this, m_previewPressed, pressed, &SummonState::previewPressedChanged);
}

// Splits at spaces and drops empty pieces, so "  First Last" gives "First". A full name that is
// empty or only spaces falls back to the login.
QString PanelAccount::firstNameOf(const QString &fullName, const QString &login)
{
    const QStringList words = fullName.split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? login : words.constFirst();
}

std::optional<QImage> PanelAccount::squared(const QImage &picture)
{
    if (picture.isNull())
        return std::nullopt;
    const double width = picture.width();
    const double height = picture.height();
    const double side = pictureSide;
    // The larger of the two ratios makes the picture cover the square, where the smaller would
    // leave bands. For 200 by 100 pixels the ratios are 0.48 and 0.96; 0.96 gives 192 by 96.
    const double scale = std::max(side / std::max(width, 1.0), side / std::max(height, 1.0));
    // Centres the scaled picture, so what sticks out is cut evenly: at 192 wide the left edge lies
    // at -48, and 48 units are lost on each side.
    const QRectF target((side - width * scale) / 2, (side - height * scale) / 2, width * scale,
                        height * scale);
    QImage square(pictureSide, pictureSide, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels until it is filled.
    square.fill(Qt::transparent);
    QPainter painter(&square);
    // Copies the picture's pixels with their own transparency instead of blending them over the
    // fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.end();
    return square;
}

// The name is set first and each later failure returns the account as it stands, so a missing,
// unreadable, oversized or undecodable picture never costs the name.
PanelAccount PanelAccount::current()
{
    const platform::UserAccountFacts facts = platform::currentUserAccount();
    PanelAccount account;
    account.firstName = firstNameOf(facts.fullName, facts.login);
    if (!facts.pictureFile)
        return account;
    // The user's own picture file (~/.face among them) is read only as a regular file, opened without
    // waiting: the panel is made on the main thread.
    Expected<QByteArray, FileReadFailure> bytes
        = readWholeFile(*facts.pictureFile, { .sizeLimit = 64 << 20 });
    if (!bytes)
        return account;
    // The buffer points into `bytes` without copying, so `bytes` has to outlive the reader. The
    // reader opens the buffer itself.
    QBuffer file(&*bytes);
    QImageReader reader(&file);
    // The size is asked for before decoding, so a small file that declares huge dimensions is
    // turned away before memory is spent on its pixels. A side of 4096 passes and 4097 does not; a
    // format that reports no size is turned away too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestPictureSide || size.height() > largestPictureSide)
        return account;
    const auto square = squared(reader.read());
    if (!square)
        return account;
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is set only after the whole PNG was written, so a failed save leaves none rather
    // than a part.
    if (buffer.open(QIODevice::WriteOnly) && square->save(&buffer, "PNG"))
        account.picture = png;
    return account;
}

PanelContext::PanelContext(PanelAccount account, QString chip, QList<Starter> noticed, QList<Starter> work,
                           machineui::RecentDownloads *downloads, bool showsDownloads, AwakeModel *awake,
                           QString home, QObject *parent)
    : QObject(parent)
    , m_account(std::move(account))
    , m_chip(std::move(chip))
    , m_noticed(std::move(noticed))
    , m_work(std::move(work))
    , m_downloads(downloads)
    , m_showsDownloads(showsDownloads)
    , m_awake(awake)
    , m_home(std::move(home))
{
    // Uses the member because the `home` argument has been moved from by now. No watch starts
    // here: the context begins as not shown.
    m_mentionFolders = platform::everydayFolders(platform::UserFolderPlaces::of(m_home));
}

void PanelContext::setAccount(PanelAccount account)
{
    contextAssign(this, m_account, std::move(account), &PanelContext::accountChanged);
}

void PanelContext::setChip(const QString &chip)
{
    contextAssign(this, m_chip, chip, &PanelContext::chipChanged);
}

void PanelContext::setNoticed(QList<Starter> starters)
{
    contextAssign(this, m_noticed, std::move(starters), &PanelContext::noticedChanged);
}

void PanelContext::setWork(QList<Starter> starters)
{
    contextAssign(this, m_work, std::move(starters), &PanelContext::workChanged);
}

void PanelContext::setDownloads(machineui::RecentDownloads *downloads)
{
    m_downloads = downloads;
    emit downloadsChanged();
}

void PanelContext::setShowsDownloads(bool shows)
{
    contextAssign(this, m_showsDownloads, shows, &PanelContext::showsDownloadsChanged);
    watchDownloads();
}

void PanelContext::setShown(bool shown)
{
    contextAssign(this, m_isShown, shown, &PanelContext::isShownChanged);
    watchDownloads();
}

void PanelContext::setAwake(AwakeModel *awake)
{
    m_awake = awake;
    emit awakeChanged();
}

// Runs after each set of either flag, changed or not. A model that has been destroyed reads as
// null here and is left alone.
void PanelContext::watchDownloads()
{
    if (!m_downloads)
        return;
    // Both flags are needed to watch. start() is called even if the model already watches, while
    // stop() is called only on one that does.
    if (m_showsDownloads && m_isShown)
        m_downloads->start();
    else if (m_downloads->isWatching())
        m_downloads->stop();
}

} // namespace orvane::agentui
