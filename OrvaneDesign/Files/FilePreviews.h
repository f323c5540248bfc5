// The selection and preview state of one set of shown files: which files are shown, which one is
// current (the anchor of a Shift-click and the start of an arrow move), which are selected, which one
// the preview window shows and which mail draft the draft sheet shows. Clicks, Space, the arrows and
// Escape are applied to it; it holds no view. Main thread only.
//
// Kept by every operation: `selected` is empty exactly when `chosen` is none, and a chosen file is
// always selected.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <qqmlintegration.h>

#include <optional>

namespace orvane::design {

class FilePreviews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QUrl> files READ files NOTIFY filesChanged)
    Q_PROPERTY(QUrl chosen READ chosenUrl WRITE setChosenUrl NOTIFY chosenChanged)
    Q_PROPERTY(QList<QUrl> selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(QUrl previewing READ previewingUrl WRITE setPreviewingUrl NOTIFY previewingChanged)
    Q_PROPERTY(QUrl draft READ draftUrl WRITE setDraftUrl NOTIFY draftChanged)
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY previewingChanged)
    Q_PROPERTY(bool showsDraft READ showsDraft NOTIFY draftChanged)
    // The files the preview window steps through (the shown files but the mail drafts) and the place
    // of the previewed file among them (-1: none).
    Q_PROPERTY(QList<QUrl> previewList READ previewList NOTIFY filesChanged)
    Q_PROPERTY(int previewIndex READ previewIndex NOTIFY previewPlaceChanged)

public:
    // How a click changes the selection.
    enum class Adding { alone, toggle, range };
    Q_ENUM(Adding)

    explicit FilePreviews(QList<QUrl> files = {}, QObject *parent = nullptr);

    // The kind of click from the keyboard modifiers held: Control (the Command key here) toggles and
    // wins over Shift, which adds a run; any other modifier is ignored.
    static Adding adding(Qt::KeyboardModifiers modifiers);
    Q_INVOKABLE static int addingFor(int modifiers) { return int(adding(Qt::KeyboardModifiers(modifiers))); }

    const QList<QUrl> &files() const { return m_files; }
    const std::optional<QUrl> &chosen() const { return m_chosen; }
    const QList<QUrl> &selected() const { return m_selected; }
    const std::optional<QUrl> &previewing() const { return m_previewing; }
    const std::optional<QUrl> &draft() const { return m_draft; }

    // Setting the chosen file runs the chosen rule, also when the value does not change.
    void setChosen(std::optional<QUrl> file);
    void setPreviewing(std::optional<QUrl> file);
    void setDraft(std::optional<QUrl> file);

    // Takes a new list of shown files and drops what is no longer shown.
    Q_INVOKABLE void show(const QList<QUrl> &files);
    // Applies a click on a file.
    void choose(const QUrl &file, Adding adding);
    Q_INVOKABLE void choose(const QUrl &file, int adding) { choose(file, Adding(adding)); }
    // Selects the file alone and makes it current, as a click that selects one file does.
    Q_INVOKABLE void chooseOnly(const QUrl &file);
    // A right click on a shown file: its menu acts on what the window shows as chosen, so a file that is
    // not among the chosen becomes the choice alone first; one among them keeps the choice.
    Q_INVOKABLE void chooseForMenu(const QUrl &file);
    // Opens the preview of the file, of the chosen file when none is given, else of the first shown.
    void preview(std::optional<QUrl> file = std::nullopt);
    Q_INVOKABLE void previewFile(const QUrl &file)
    {
        preview(file.isEmpty() ? std::nullopt : std::optional(file));
    }
    Q_INVOKABLE void togglePreview();
    Q_INVOKABLE void move(int offset);
    Q_INVOKABLE void exit();
    // Moves the preview window by `offset` files in its list, stopping at either end; nothing when
    // the previewed file is not in it.
    Q_INVOKABLE void stepPreview(int offset);

    bool isPreviewing() const { return m_previewing.has_value(); }
    bool showsDraft() const { return m_draft.has_value(); }
    QList<QUrl> previewList() const;
    int previewIndex() const;

    // Whether a file opens in the draft sheet instead of the preview window: its extension is "eml" in
    // any case.
    static bool isMailDraft(const QUrl &file);

    // QML forms of the optional fields: an empty URL is none.
    QUrl chosenUrl() const { return m_chosen.value_or(QUrl()); }
    void setChosenUrl(const QUrl &file) { setChosen(file.isEmpty() ? std::nullopt : std::optional(file)); }
    QUrl previewingUrl() const { return m_previewing.value_or(QUrl()); }
    void setPreviewingUrl(const QUrl &file);
    QUrl draftUrl() const { return m_draft.value_or(QUrl()); }
    void setDraftUrl(const QUrl &file) { setDraft(file.isEmpty() ? std::nullopt : std::optional(file)); }
    Q_INVOKABLE bool isSelected(const QUrl &file) const { return m_selected.contains(file); }

signals:
    void filesChanged();
    void chosenChanged();
    void selectedChanged();
    void previewingChanged();
    void draftChanged();
    void previewPlaceChanged();

private:
    void setFiles(const QList<QUrl> &files);
    void setSelected(const QList<QUrl> &selected);
    void openPreviewOf(const QUrl &file);

    QList<QUrl> m_files;
    std::optional<QUrl> m_chosen;
    QList<QUrl> m_selected;
    std::optional<QUrl> m_previewing;
    std::optional<QUrl> m_draft;
    bool m_choosing = false;
};

} // namespace orvane::design
