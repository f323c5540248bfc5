/*
 * Applies clicks, arrow moves and preview commands to one shared selection state. Nearly every
 * change of the current file ends in setChosen, which also brings the selection into line with it.
 * Code that wants several files to stay selected must therefore raise m_choosing and set the
 * selection before the choice. Setters signal a value just when it changes, so repeated calls are
 * quiet.
 */
#include "OrvaneDesign/Files/FilePreviews.h"

#include "Platform/FileNames.h"

#include <algorithm>
#include <iterator>

namespace orvane::design {

FilePreviews::FilePreviews(QList<QUrl> files, QObject *parent)
    : QObject(parent)
{
    // The previewed file's index depends on the shown files and on the previewed file, so either
    // change announces it.
    connect(this, &FilePreviews::filesChanged, this, &FilePreviews::previewPlaceChanged);
    connect(this, &FilePreviews::previewingChanged, this, &FilePreviews::previewPlaceChanged);
    setFiles(files);
}

FilePreviews::Adding FilePreviews::adding(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier)
        return Adding::toggle;
    if (modifiers & Qt::ShiftModifier)
        return Adding::range;
    return Adding::alone;
}

bool FilePreviews::isMailDraft(const QUrl &file)
{
    return platform::extensionOf(file.fileName(QUrl::FullyDecoded)).compare(u"eml", Qt::CaseInsensitive) == 0;
}

void FilePreviews::setFiles(const QList<QUrl> &files)
{
    if (files == m_files)
        return;
    m_files = files;
    emit filesChanged();
}

void FilePreviews::setSelected(const QList<QUrl> &selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged();
}

void FilePreviews::setChosen(std::optional<QUrl> file)
{
    const bool changed = file != m_chosen;
    m_chosen = std::move(file);
    if (changed)
        emit chosenChanged();
    // The chosen rule: a click keeps its several-file selection; any other choice narrows to the file.
    if (m_chosen) {
        // With a and b selected, an arrow move to b narrows the selection to b; a click handled by
        // choose has m_choosing raised and keeps both.
        const bool keeps = m_selected.contains(*m_chosen) && (m_selected.size() < 2 || m_choosing);
        if (!keeps)
            setSelected({ *m_chosen });
    } else {
        setSelected({});
    }
}

void FilePreviews::setPreviewing(std::optional<QUrl> file)
{
    if (file == m_previewing)
        return;
    m_previewing = std::move(file);
    emit previewingChanged();
}

void FilePreviews::setPreviewingUrl(const QUrl &file)
{
    // The preview window moving to another item moves the selection with it.
    setPreviewing(file.isEmpty() ? std::nullopt : std::optional(file));
    // Closing the window, with an empty URL, leaves the choice as it was.
    if (m_previewing)
        setChosen(m_previewing);
}

void FilePreviews::setDraft(std::optional<QUrl> file)
{
    if (file == m_draft)
        return;
    m_draft = std::move(file);
    emit draftChanged();
}

void FilePreviews::show(const QList<QUrl> &files)
{
    setFiles(files);
    // Losing the chosen file empties the whole selection, even if other selected files are still
    // shown: with a and b selected and b chosen, showing a and c leaves nothing selected.
    if (m_chosen && !m_files.contains(*m_chosen))
        setChosen(std::nullopt);
    QList<QUrl> kept;
    for (const QUrl &file : std::as_const(m_selected))
        if (m_files.contains(file))
            kept.append(file);
    setSelected(kept);
    if (m_previewing && !m_files.contains(*m_previewing))
        setPreviewing(std::nullopt);
}

void FilePreviews::choose(const QUrl &file, Adding adding)
{
    m_choosing = true;
    // The shown files, in display order, that are in the old selection or pass the test.
    const auto inOrder = [this](const auto &joins) {
        QList<QUrl> result;
        for (const QUrl &shown : std::as_const(m_files))
            if (m_selected.contains(shown) || joins(shown))
                result.append(shown);
        return result;
    };
    const qsizetype anchor = m_chosen ? m_files.indexOf(*m_chosen) : -1;
    const qsizetype clicked = m_files.indexOf(file);
    // A run needs both ends among the shown files; without them the click selects its file alone.
    if (adding == Adding::range && (anchor < 0 || clicked < 0))
        adding = Adding::alone;
    switch (adding) {
    case Adding::alone:
        setSelected({ file });
        setChosen(file);
        break;
    case Adding::toggle:
        if (m_selected.contains(file)) {
            QList<QUrl> rest = m_selected;
            rest.removeAll(file);
            setSelected(rest);
            // The last remaining file becomes current even if another one was: with a, b, c
            // selected and a current, toggling b off makes c current. With none left, there is no
            // choice.
            setChosen(rest.isEmpty() ? std::nullopt : std::optional(rest.last()));
        } else {
            // The selection grows before the choice moves. The other way round, setChosen would
            // not find the file selected and would narrow to it, losing the rest.
            setSelected(inOrder([&file](const QUrl &shown) { return shown == file; }));
            setChosen(file);
        }
        break;
    case Adding::range: {
        // The run may go either way and joins the old selection. Of a to e, with a and e selected
        // and e current, a range click on c takes places 2 to 4 and selects a, c, d, e; c is the
        // next anchor.
        const qsizetype from = std::min(anchor, clicked);
        const qsizetype to = std::max(anchor, clicked);
        const QList<QUrl> run = m_files.mid(from, to - from + 1);
        setSelected(inOrder([&run](const QUrl &shown) { return run.contains(shown); }));
        setChosen(file);
        break;
    }
    }
    m_choosing = false;
}

void FilePreviews::chooseOnly(const QUrl &file)
{
    m_choosing = true;
    setSelected({ file });
    setChosen(file);
    m_choosing = false;
}

void FilePreviews::chooseForMenu(const QUrl &file)
{
    if (m_files.contains(file) && !m_selected.contains(file))
        chooseOnly(file);
}

void FilePreviews::openPreviewOf(const QUrl &file)
{
    if (isMailDraft(file)) {
        setPreviewing(std::nullopt);
        setDraft(file);
    } else {
        setPreviewing(file);
    }
}

void FilePreviews::preview(std::optional<QUrl> file)
{
    std::optional<QUrl> target = file ? file : m_chosen;
    if (!target && !m_files.isEmpty())
        target = m_files.first();
    // A given file that is not shown is not replaced by another: nothing changes.
    if (!target || !m_files.contains(*target))
        return;
    setChosen(target);
    openPreviewOf(*target);
}

void FilePreviews::togglePreview()
{
    if (m_draft)
        setDraft(std::nullopt);
    else if (m_previewing)
        setPreviewing(std::nullopt);
    else
        preview();
}

void FilePreviews::move(int offset)
{
    if (m_files.isEmpty())
        return;
    const qsizetype last = m_files.size() - 1;
    const qsizetype at = m_chosen ? m_files.indexOf(*m_chosen) : -1;
    qsizetype next = 0;
    // Moves stop at the ends: from place 3 of five files, an offset of 4 gives 7, held to 4.
    // Without a current file, a move back starts at the last file, any other at the first.
    if (at >= 0)
        next = std::clamp<qsizetype>(at + offset, 0, last);
    else
        next = offset < 0 ? last : 0;
    const QUrl file = m_files.at(next);
    setChosen(file);
    if (m_previewing)
        openPreviewOf(file);
}

void FilePreviews::exit()
{
    // One layer is closed at each call: first the draft, then the preview, then the choice.
    if (m_draft)
        setDraft(std::nullopt);
    else if (m_previewing)
        setPreviewing(std::nullopt);
    else
        setChosen(std::nullopt);
}

QList<QUrl> FilePreviews::previewList() const
{
    QList<QUrl> list;
    std::copy_if(m_files.begin(), m_files.end(), std::back_inserter(list),
                 [](const QUrl &file) { return !isMailDraft(file); });
    return list;
}

int FilePreviews::previewIndex() const
{
    // Also -1 when the previewed file is not in the list, as with a mail draft.
    return m_previewing ? int(previewList().indexOf(*m_previewing)) : -1;
}

void FilePreviews::stepPreview(int offset)
{
    const QList<QUrl> list = previewList();
    const qsizetype at = m_previewing ? list.indexOf(*m_previewing) : -1;
    if (at < 0)
        return;
    // The file was found, so the list is not empty and the upper bound is at least 0. Unlike move,
    // this steps over mail drafts.
    setPreviewingUrl(list.at(std::clamp<qsizetype>(at + offset, 0, list.size() - 1)));
}

} // namespace orvane::design
