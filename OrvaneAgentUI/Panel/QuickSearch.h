// The summon panel's search of the user's files as the user types: the typed words, the files found
// for them after a pause of 0.12 s, a detail line for each, the recent files shown while nothing is
// typed, and the chosen row; the words themselves come first as a row that asks the agent. At most one
// search is current: a newer text cancels the older search and a late answer is dropped. Main thread.
#pragma once

#include "OrvaneSpec/Agent/Receipt.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

namespace orvane {
class Clock;
class QuickFinding;
} // namespace orvane

namespace orvane::agentui {

class QuickSearch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString words READ words NOTIFY wordsChanged)
    Q_PROPERTY(bool isFinding READ isFinding NOTIFY isFindingChanged)
    Q_PROPERTY(int chosen READ chosenValue NOTIFY chosenChanged)

public:
    static constexpr std::chrono::milliseconds pause { 120 };
    static constexpr int foundLimit = 7;
    static constexpr int recentLimit = 6;

    struct AskRow {
        QString words;
        bool operator==(const AskRow &) const = default;
    };
    struct FileRow {
        FileItem file;
        bool operator==(const FileRow &) const = default;
    };
    using Row = std::variant<AskRow, FileRow>;

    // `finder` and `clock` outlive the search.
    QuickSearch(QuickFinding &finder, Clock &clock, QObject *parent = nullptr);
    ~QuickSearch() override;

    // Whether typed words may go to the agent; yes unless told otherwise.
    std::function<bool()> asksAgent = [] { return true; };

    const QString &words() const { return m_words; }
    const QList<FileItem> &recents() const { return m_recents; }
    const QList<FileItem> &found() const { return m_found; }
    const QHash<QString, QString> &lines() const { return m_lines; }
    bool isFinding() const { return m_isFinding; }
    std::optional<int> chosen() const { return m_chosen; }
    int chosenValue() const { return m_chosen.value_or(-1); }
    int searches() const { return m_searches; }

    // The whole typed text after each change; an unchanged trimmed text does nothing.
    void type(const QString &text);
    void clear();
    QList<Row> rows() const;
    void move(int delta);
    std::optional<FileItem> chosenFile() const;
    QCoro::Task<> loadRecents();

signals:
    void wordsChanged();
    void recentsChanged();
    void foundChanged();
    void linesChanged();
    void isFindingChanged();
    void chosenChanged();
    void searchesChanged();

private:
    static QCoro::Task<> find(QPointer<QuickSearch> search, QuickFinding &finder, Clock &clock, QString words,
                              CancellationFlag cancel);
    void setWords(const QString &words);
    void setFound(QList<FileItem> found);
    void setFinding(bool finding);
    void setChosen(std::optional<int> chosen);

    QuickFinding &m_finder;
    Clock &m_clock;
    QString m_words;
    QString m_typed;
    QList<FileItem> m_recents;
    QList<FileItem> m_found;
    QHash<QString, QString> m_lines;
    bool m_isFinding = false;
    std::optional<int> m_chosen;
    int m_searches = 0;
    std::optional<CancellationFlag> m_finding;
};

// A text the user put on the clipboard, as a text attachment: trimmed, cut to its first 40,001
// characters as a reader counts them (graphemes); none for a clipboard without words.
struct SelectedText {
    static constexpr int longest = 40001;
    static std::optional<AttachedText> fromText(const QString &text, const std::optional<QString> &source);
    static std::optional<AttachedText> fromClipboard(const std::optional<QString> &source);
};

} // namespace orvane::agentui
