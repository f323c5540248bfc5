// The duplicates page's model: the groups of files with equal contents, which copy of each the user
// keeps, which groups the user leaves out, and the one clean-up request that deletes the extra copies
// and keeps one of each. Removals elsewhere shrink or drop groups without a new search. Loads are
// numbered: an answer is applied only when no newer load's answer was applied first.
#pragma once

#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <QtQmlIntegration>

#include <memory>
#include <optional>

namespace orvane {
class LibraryProviding;
}

namespace orvane::homeui {

class DuplicatesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page store")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPartial READ isPartial WRITE setIsPartial NOTIFY isPartialChanged)
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList groups READ groupsForViews NOTIFY choicesChanged)
    Q_PROPERTY(QString headerLine READ headerLineText NOTIFY choicesChanged)
    Q_PROPERTY(QString requestSentence READ requestSentence NOTIFY choicesChanged)
    Q_PROPERTY(qint64 freedBytes READ freedBytes NOTIFY choicesChanged)
    Q_PROPERTY(int outsideReachCount READ outsideReachCount NOTIFY choicesChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY choicesChanged)
    Q_PROPERTY(QString outsideNote READ outsideNote NOTIFY choicesChanged)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QList<QUrl> copyFiles READ copyFiles NOTIFY groupsChanged)

public:
    DuplicatesModel(std::shared_ptr<LibraryProviding> library, qint64 limit, std::optional<QStringList> reach,
                    QObject *parent = nullptr);
    ~DuplicatesModel() override;

    const std::optional<QList<DuplicateGroup>> &groups() const { return m_groups; }
    bool hasGroups() const { return m_groups.has_value(); }
    bool isLoading() const { return m_isLoading; }
    bool isPartial() const { return m_isPartial; }
    void setIsPartial(bool partial);
    const QHash<QString, QString> &kept() const { return m_kept; }
    const QSet<QString> &leftAlone() const { return m_leftAlone; }
    const std::optional<QStringList> &reach() const { return m_reach; }

    QCoro::Task<> load(bool fresh, CancellationFlag task = CancellationFlag::never());
    void takeAway(const QSet<QString> &paths);
    void keep(const FileItem &copy, const QString &fingerprint, const QList<FileItem> &copies);
    void include(bool flag, const QString &fingerprint);

    QList<DuplicateGroup> includedGroups() const;
    std::optional<FileItem> keeper(const QString &fingerprint, const QList<FileItem> &copies) const;
    QList<FileItem> extraCopies() const;
    QList<FileItem> keepers() const;
    QList<FileItem> outsideReach() const;
    qint64 freedBytes() const;
    bool isIncluded(const QString &fingerprint) const { return !m_leftAlone.contains(fingerprint); }

    std::optional<QString> headerLine() const;
    std::optional<HomeRequest> request() const;

    // Every copy of every set, set by set and in each set's order: the files the page lists, and its
    // set of previewable files (as file URLs).
    QList<FileItem> allCopies() const;
    QList<QUrl> copyFiles() const;
    // The copies whose file URL is among `files`, in the page's order.
    QList<FileItem> copiesAt(const QList<QUrl> &files) const;
    // The page's identity when it reports its chosen and listed copies to the command hub.
    const QUuid &reportId() const { return m_reportId; }
    // Reports the chosen copies (those at `chosen`, any list of their URLs: the view hands its script
    // array over as it is) among all the copies to the hub, under the page's identity; and stops.
    Q_INVOKABLE void reportTo(orvane::homeui::HomeCommands *commands, const QVariant &chosen) const;
    Q_INVOKABLE void stopReportingTo(orvane::homeui::HomeCommands *commands) const;

    // For views.
    Q_INVOKABLE void startLoad(bool fresh) { load(fresh); }
    Q_INVOKABLE void keepPath(const QString &fingerprint, const QString &path);
    Q_INVOKABLE void setIncluded(const QString &fingerprint, bool flag) { include(flag, fingerprint); }
    QVariantList groupsForViews() const;
    QString headerLineText() const { return headerLine().value_or(QString()); }
    QString requestSentence() const;
    int outsideReachCount() const { return int(outsideReach().size()); }
    // "Delete 3 extra copies" while there is a request; empty otherwise.
    QString deleteTitle() const;
    // Why some extra copies stay: empty when every one lies inside the reach.
    QString outsideNote() const;
    // `folders`: the reach's folders by name (reachNames).
    static QString outsideNote(qsizetype outside, const QString &folders, const QLocale &locale = QLocale());
    // A card's second line: "2 copies · 1.2 MB each", then "left alone" or the extra bytes.
    static QString cardDetail(const DuplicateGroup &group, bool included, const QLocale &locale = QLocale());
    // The application's shown name, which the page's sentences start with.
    static QString appName();
    // Hands the request of the moment on (requestMade), when there is one.
    Q_INVOKABLE void sendRequest();

signals:
    void requestMade(const orvane::homeui::HomeRequest &request);
    void isLoadingChanged();
    void isPartialChanged();
    void groupsChanged();
    void choicesChanged();

private:
    void setGroups(QList<DuplicateGroup> groups);
    void tidyChoices();
    // Whether extra copies at this path may be deleted: always without a reach.
    bool isWithinReach(const QString &path) const;

    std::shared_ptr<LibraryProviding> m_library;
    qint64 m_limit;
    std::optional<QStringList> m_reach;
    std::optional<QList<DuplicateGroup>> m_groups;
    bool m_isLoading = false;
    QHash<QString, QString> m_kept;
    QSet<QString> m_leftAlone;
    bool m_isPartial = false;
    int m_loads = 0;
    int m_applied = 0;
    CancellationFlag m_alive;
    QUuid m_reportId = QUuid::createUuid();
};

class SourcesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page store")
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList groups READ groupsForViews NOTIFY groupsChanged)
    Q_PROPERTY(QString headerLine READ headerLineText NOTIFY groupsChanged)

public:
    static constexpr qint64 limit = 500;

    explicit SourcesModel(std::shared_ptr<LibraryProviding> library, QObject *parent = nullptr);
    ~SourcesModel() override;

    const std::optional<QList<SourceGroup>> &groups() const { return m_groups; }
    bool hasGroups() const { return m_groups.has_value(); }
    QCoro::Task<> load(CancellationFlag task = CancellationFlag::never());
    Q_INVOKABLE void startLoad() { load(); }

    std::optional<QString> headerLine() const;
    QString headerLineText() const { return headerLine().value_or(QString()); }
    QVariantList groupsForViews() const;

signals:
    void groupsChanged();

private:
    static QVariantList sampleValues(const QList<FileItem> &samples, const QLocale &locale);

    std::shared_ptr<LibraryProviding> m_library;
    std::optional<QList<SourceGroup>> m_groups;
    int m_loads = 0;
    int m_applied = 0;
    CancellationFlag m_alive;
};

} // namespace orvane::homeui
