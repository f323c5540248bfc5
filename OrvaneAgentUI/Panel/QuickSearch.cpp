/*
 * Turns typed text into list rows. `type` cancels the search under way and starts the coroutine
 * `find`, which waits out the pause, asks the finder and then publishes lines, words and files
 * before it settles the chosen row. `rows` is built anew on each call from the words, the found
 * files and the recents, so the chosen index has a meaning only against its present result. The
 * private setters emit only on a real change, which spares listeners needless rebuilding.
 */
#include "OrvaneAgentUI/Panel/QuickSearch.h"

#include "OrvaneAgentUI/Panel/PanelRows.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Library/QuickFinding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBoundaryFinder>

namespace orvane::agentui {

QuickSearch::QuickSearch(QuickFinding &finder, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_finder(finder)
    , m_clock(clock)
{
}

QuickSearch::~QuickSearch()
{
    // The coroutine may outlive this object; the flag stops it at its next check, and its QPointer
    // is then null.
    if (m_finding)
        m_finding->cancel();
}

void QuickSearch::type(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Compared with the last typed text, not with `m_words`, which lags until an answer comes:
    // "ab" followed by "ab " lets the running search go on.
    if (trimmed == m_typed)
        return;
    const QString old = m_typed;
    m_typed = trimmed;
    if (m_finding)
        m_finding->cancel();
    if (trimmed.isEmpty()) {
        setWords(QString());
        setFound({});
        setFinding(false);
        setChosen(std::nullopt);
        return;
    }
    // The first character after an empty field shows the ask row at once.
    if (old.isEmpty())
        setWords(trimmed);
    // Each new text moves the choice back to the ask row; without that row nothing is chosen until
    // files arrive.
    setChosen(asksAgent() ? std::optional(0) : std::nullopt);
    setFinding(true);
    CancellationFlag cancel;
    m_finding = cancel;
    [[maybe_unused]] QCoro::Task<> finding
        = find(QPointer<QuickSearch>(this), m_finder, m_clock, trimmed, cancel);
}

QCoro::Task<> QuickSearch::find(QPointer<QuickSearch> search, QuickFinding &finder, Clock &clock,
                                QString words, CancellationFlag cancel)
{
    // Fast typing costs one finder call, since each further change cancels the flag during this
    // pause.
    const bool slept = co_await clock.sleep(pause, cancel);
    if (!slept || cancel.isCancelled())
        co_return;
    QList<FileItem> files = co_await finder.filesMatching(words, foundLimit);
    // The search may have gone or moved on during the wait, so `search` is tested before its
    // members are read.
    if (cancel.isCancelled() || !search || search->m_typed != words)
        co_return;
    ++search->m_searches;
    emit search->searchesChanged();
    QHash<QString, QString> lines;
    for (const FileItem &file : files) {
        if (!lines.contains(file.path))
            lines.insert(file.path, panelFileLine(file, clock.wallNow()));
    }
    if (lines != search->m_lines) {
        search->m_lines = lines;
        emit search->linesChanged();
    }
    search->setWords(words);
    search->setFound(std::move(files));
    search->setFinding(false);
    // A shorter answer can leave the choice past the end: with row 5 chosen and 3 rows left it
    // becomes 0, with no rows none.
    const auto count = search->rows().size();
    if (search->m_chosen && *search->m_chosen >= count)
        search->setChosen(count > 0 ? std::optional(0) : std::nullopt);
    // Without an ask row `type` left nothing chosen, so the first file is taken here.
    if (!search->m_chosen && !search->asksAgent() && !search->m_found.isEmpty())
        search->setChosen(0);
}

void QuickSearch::clear()
{
    if (m_finding)
        m_finding->cancel();
    m_typed.clear();
    setWords(QString());
    setFound({});
    setFinding(false);
    setChosen(std::nullopt);
}

QList<QuickSearch::Row> QuickSearch::rows() const
{
    QList<Row> rows;
    if (!m_words.isEmpty()) {
        if (asksAgent())
            rows.append(AskRow { m_words });
        for (const FileItem &file : m_found)
            rows.append(FileRow { file });
    } else {
        for (const FileItem &file : m_recents)
            rows.append(FileRow { file });
    }
    return rows;
}

void QuickSearch::move(int delta)
{
    const auto count = int(rows().size());
    if (count == 0)
        return;
    // With nothing chosen, down enters the list at its first row and up does nothing.
    if (!m_chosen) {
        if (delta >= 1)
            setChosen(0);
        return;
    }
    // The ends hold and do not wrap: in 8 rows, down from 7 stays at 7.
    setChosen(std::clamp(*m_chosen + delta, 0, count - 1));
}

std::optional<FileItem> QuickSearch::chosenFile() const
{
    if (!m_chosen)
        return std::nullopt;
    const QList<Row> all = rows();
    if (*m_chosen < 0 || *m_chosen >= all.size())
        return std::nullopt;
    // The ask row holds no file and so answers none, like no choice at all.
    const auto *file = std::get_if<FileRow>(&all.at(*m_chosen));
    return file ? std::optional(file->file) : std::nullopt;
}

QCoro::Task<> QuickSearch::loadRecents()
{
    QPointer<QuickSearch> self(this);
    QList<FileItem> files = co_await m_finder.recentFiles(recentLimit);
    if (!self)
        co_return;
    if (files != m_recents) {
        m_recents = std::move(files);
        emit recentsChanged();
    }
    // An old index could point at another file in the new recents, so the choice is dropped.
    if (m_words.isEmpty())
        setChosen(std::nullopt);
}

void QuickSearch::setWords(const QString &words)
{
    if (words == m_words)
        return;
    m_words = words;
    emit wordsChanged();
}

void QuickSearch::setFound(QList<FileItem> found)
{
    if (found == m_found)
        return;
    m_found = std::move(found);
    emit foundChanged();
}

void QuickSearch::setFinding(bool finding)
{
    if (finding == m_isFinding)
        return;
    m_isFinding = finding;
    emit isFindingChanged();
}

void QuickSearch::setChosen(std::optional<int> chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    emit chosenChanged();
}

std::optional<AttachedText> SelectedText::fromText(const QString &text, const std::optional<QString> &source)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    qsizetype end = trimmed.size();
    // Ends with -1 after the last grapheme, so a shorter text keeps `end` at its full size; a cut
    // falls on a boundary and splits no emoji or accented letter.
    while (finder.toNextBoundary() >= 0) {
        if (++count == longest) {
            end = finder.position();
            break;
        }
    }
    return AttachedText { trimmed.left(end), source };
}

std::optional<AttachedText> SelectedText::fromClipboard(const std::optional<QString> &source)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? fromText(clipboard->text(), source) : std::nullopt;
}

} // namespace orvane::agentui
