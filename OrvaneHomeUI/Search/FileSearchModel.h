// The model behind one search page: the sentence, the word parser's first reading of it, the library's
// answer in the page's order, the selection over it and the page's view settings (one set for every
// search page). Searches are numbered like the files pages' loads: an answer is applied only when no
// newer search's answer was applied first.
#pragma once

#include "OrvaneHomeUI/Browser/FilePage.h"
#include "OrvaneSpec/Library/FileQuery.h"

#include <QCoroTask>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class LibraryProviding;
}

namespace orvane::homeui {

// How a search page asks whether its sentence is saved, and saves it to the sidebar.
struct SearchSaving {
    std::function<bool(const QString &words)> isSaved;
    std::function<void(const QString &words)> save;
};

class FileSearchModel : public orvane::homeui::FilePage { // qualified for the QML type registrar
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page store")
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QString headerLine READ headerLineText NOTIFY resultChanged)
    Q_PROPERTY(QString readingLine READ readingLine NOTIFY parsedChanged)
    Q_PROPERTY(QString note READ note NOTIFY resultChanged)
    Q_PROPERTY(QString noResultsLine READ noResultsLine NOTIFY resultChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY parsedChanged)
    Q_PROPERTY(QStringList widestLines READ widestHeaderLines CONSTANT)

public:
    FileSearchModel(QString text, std::shared_ptr<LibraryProviding> library,
                    std::shared_ptr<const ViewMemory> memory, QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    const ParsedSearch &parsed() const { return m_parsed; }
    const std::optional<SearchResult> &result() const { return m_result; }
    bool hasResult() const { return m_result.has_value(); }
    bool isSearching() const { return m_isSearching; }

    QCoro::Task<> search(CancellationFlag task = CancellationFlag::never());
    void reveal(const QSet<QString> &paths);
    // Also takes the dropped files out of the held result and its total.
    void takeAway(const QSet<QString> &paths) override;
    Q_INVOKABLE void startSearch() { search(); }

    std::optional<QString> headerLine() const;
    QString headerLineText() const { return headerLine().value_or(QString()); }
    QString readingLine() const;
    QString note() const { return m_result ? m_result->note.value_or(QString()) : QString(); }
    // What a search that found nothing says under its title: the answer's note (a word it could not
    // read, a limit it stopped at), else the advice to check the spelling.
    QString noResultsLine() const;
    QVariantList chips() const;

    // Three sample header lines as wide as any real one, so the header's room does not change.
    static const QStringList &widestHeaderLines();
    // "Read by rules in 12 ms"; "… in 1.4 s" from 1,000 ms up.
    static QString readingLine(const ParsedSearch &parsed);

signals:
    void isSearchingChanged();
    void resultChanged();
    void parsedChanged();

protected:
    void orderWasSet() override;
    bool keepsUnsnappedTileSize() const override { return true; }

private:
    void setIsSearching(bool searching);
    QList<FileItem> ordered(const QList<FileItem> &ranked) const;

    QString m_text;
    std::shared_ptr<LibraryProviding> m_library;
    ParsedSearch m_parsed;
    std::optional<SearchResult> m_result;
    bool m_isSearching = false;
    int m_searches = 0;
    int m_applied = 0;
    std::optional<QSet<QString>> m_pending;
};

} // namespace orvane::homeui
