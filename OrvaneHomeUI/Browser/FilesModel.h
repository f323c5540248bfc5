// The model behind every files page: the files of one library kind, smart list, download source or
// folder. It asks the library for them up to a limit, keeps them in the page's order and the selection
// to what is listed, follows a folder's changes, and carries the totals the Home model already knows so
// the header can show them before and beyond the loaded list. Loads are numbered: a result is applied
// only when no newer one has been, so a slow earlier load never replaces a newer page.
#pragma once

#include "OrvaneHomeUI/Browser/FilePage.h"

#include <QCoroTask>
#include <QSet>

#include <memory>
#include <optional>

namespace orvane {
class LibraryProviding;
}

namespace orvane::homeui {

struct EmptyState {
    QString title;
    QString symbol;
    QString message;
    bool operator==(const EmptyState &) const = default;
};

class FilesModel : public orvane::homeui::FilePage { // qualified for the QML type registrar
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page store")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString headerLine READ headerLineText NOTIFY wordsChanged)
    Q_PROPERTY(QString detail READ detailText CONSTANT)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY wordsChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY wordsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY wordsChanged)

public:
    static constexpr qint64 kindLimit = 1000;
    static constexpr qint64 otherLimit = 2000;

    FilesModel(HomeDestination destination, std::shared_ptr<LibraryProviding> library,
               std::optional<KnownTotals> known, std::optional<qint64> limit,
               std::shared_ptr<const ViewMemory> memory, QObject *parent = nullptr);
    ~FilesModel() override;

    static FileOrder defaultOrder(const HomeDestination &destination);
    static FileLayout defaultLayout(const HomeDestination &destination);

    std::optional<KnownTotals> known() const { return m_known; }
    void setKnown(std::optional<KnownTotals> known);
    qint64 limit() const { return m_limit; }
    bool isLoading() const { return m_isLoading; }
    bool hasLoaded() const { return m_hasLoaded; }
    int loads() const { return m_loads; }
    bool isCut() const;

    // Loads the destination's files and applies them unless a newer load was applied first. `task` is
    // the caller's task: when it is cancelled by the time the library answers, nothing but the loading
    // flag changes.
    QCoro::Task<> load(CancellationFlag task = CancellationFlag::never());
    // For a folder page: loads again after every change of the folder until `task` is cancelled.
    QCoro::Task<> watch(CancellationFlag task);
    // Chooses the paths once they are listed (at once when the page has loaded).
    void reveal(const QSet<QString> &paths);
    // Also takes the dropped files out of the known totals, so the header counts what is left.
    void takeAway(const QSet<QString> &paths) override;

    Q_INVOKABLE void startLoad() { load(); }
    // The watch of a page on screen: a new one ends the one before.
    Q_INVOKABLE void startWatching();
    Q_INVOKABLE void stopWatching() { m_watching.cancel(); }

    QString title() const { return destination().title(); }
    std::optional<QString> headerLine() const;
    std::optional<QString> detail() const;
    QString loadingText() const;
    EmptyState emptyState() const;

    QString headerLineText() const { return headerLine().value_or(QString()); }
    QString detailText() const { return detail().value_or(QString()); }
    QString emptyTitle() const { return emptyState().title; }
    QString emptySymbol() const { return emptyState().symbol; }
    QString emptyMessage() const { return emptyState().message; }

signals:
    void isLoadingChanged();
    void hasLoadedChanged();
    void wordsChanged();

protected:
    void orderWasSet() override;

private:
    QCoro::Task<QList<FileItem>> fetch();
    void setIsLoading(bool loading);

    std::shared_ptr<LibraryProviding> m_library;
    std::optional<KnownTotals> m_known;
    qint64 m_limit;
    bool m_isLoading = false;
    bool m_hasLoaded = false;
    int m_loads = 0;
    int m_applied = 0;
    std::optional<QSet<QString>> m_pending;
    CancellationFlag m_watching;
};

} // namespace orvane::homeui
