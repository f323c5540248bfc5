// The summon panel's observable state (what is typed and attached, which list and row, which run is
// shown, the removal on offer), its context (the user, the chip, the starters, recent downloads, the
// keep-awake model, the home folder, whether it is on screen) and the two text rules used everywhere in
// the panel: the at-mention being typed and a request's first line. Main thread only.
#pragma once

#include "OrvaneAgentUI/MenuBarItem/AwakeModel.h"
#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"
#include "OrvaneSpec/Agent/Receipt.h"
#include "OrvaneSpec/Agent/Starter.h"
#include "OrvaneSpec/Health/AwakeState.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::machineui {
struct RunState;
} // namespace orvane::machineui

namespace orvane::agentui {

// The word typed after the last at-sign: the at-sign must start the text or follow white space, and
// nothing after it may be white space. None when no at-mention is being typed.
std::optional<QString> mentionQuery(const QString &text);
// The first non-empty line (split at line feeds only); the text itself when it has none.
QString firstLine(const QString &text);

class SummonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's controller")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString mention READ mentionText NOTIFY mentionChanged)
    Q_PROPERTY(bool isMentioning READ isMentioning NOTIFY mentionChanged)
    Q_PROPERTY(bool hasWords READ hasWords NOTIFY hasWordsChanged)
    Q_PROPERTY(int focusRequests READ focusRequests NOTIFY focusRequestsChanged)
    Q_PROPERTY(int list READ listValue NOTIFY listChanged)
    Q_PROPERTY(int lit READ litValue NOTIFY litChanged)
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    Q_PROPERTY(bool contentShown READ contentShown NOTIFY contentShownChanged)
    Q_PROPERTY(double anchor READ anchor NOTIFY anchorChanged)
    Q_PROPERTY(bool mentionsClosed READ mentionsClosed NOTIFY mentionsClosedChanged)
    Q_PROPERTY(bool previewPressed READ previewPressed NOTIFY previewPressedChanged)
    Q_PROPERTY(QString shownRunText READ shownRunText NOTIFY shownRunChanged)

public:
    enum class ListMode { suggested, recents };
    Q_ENUM(ListMode)

    // The app in front when the panel was summoned.
    struct FrontApp {
        QString name;
        std::optional<QString> path; // where the app lies
        std::optional<QString> bundleID;
        bool operator==(const FrontApp &) const = default;
    };

    // The removal of files that the panel offers or carries out.
    struct Removal {
        QUuid list; // the files answer it belongs to
        std::optional<QUuid> run; // the run carrying it out
        QStringList paths; // in the answer's order
        QMap<QString, quint64> bytes; // by path
        bool operator==(const Removal &) const = default;
    };

    explicit SummonState(QObject *parent = nullptr);

    std::optional<QUuid> shownRun() const { return m_shownRun; }
    void setShownRun(std::optional<QUuid> run);
    int focusRequests() const { return m_focusRequests; }
    void setFocusRequests(int value);
    const std::optional<AttachedText> &attachment() const { return m_attachment; }
    void setAttachment(std::optional<AttachedText> attachment);
    bool attachmentWasRead() const { return m_attachmentWasRead; }
    void setAttachmentWasRead(bool read);
    const QString &text() const { return m_text; }
    // Stores the text, then recomputes the mention and the words flag (whether or not it changed).
    void setText(const QString &text);
    const std::optional<QString> &mention() const { return m_mention; }
    void setMention(std::optional<QString> mention);
    bool hasWords() const { return m_hasWords; }
    void setHasWords(bool hasWords);
    const QList<QUrl> &files() const { return m_files; }
    void setFiles(QList<QUrl> files);
    ListMode list() const { return m_list; }
    void setList(ListMode list);
    std::optional<int> lit() const { return m_lit; }
    void setLit(std::optional<int> lit);
    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned);
    bool presented() const { return m_presented; }
    void setPresented(bool presented);
    bool contentShown() const { return m_contentShown; }
    void setContentShown(bool shown);
    double anchor() const { return m_anchor; }
    // Notifies whenever the numbers are not equal, so not-a-number always notifies.
    void setAnchor(double anchor);
    const std::optional<FrontApp> &frontApp() const { return m_frontApp; }
    void setFrontApp(std::optional<FrontApp> app);
    const QSet<QString> &removed() const { return m_removed; }
    void setRemoved(QSet<QString> removed);
    const std::optional<Removal> &removal() const { return m_removal; }
    void setRemoval(std::optional<Removal> removal);
    bool mentionsClosed() const { return m_mentionsClosed; }
    void setMentionsClosed(bool closed);
    std::optional<QUuid> heldQuestion() const { return m_heldQuestion; }
    void setHeldQuestion(std::optional<QUuid> question);
    const machineui::RunState *previewRun() const { return m_previewRun.get(); }
    void setPreviewRun(std::optional<machineui::RunState> run);
    bool previewPressed() const { return m_previewPressed; }
    void setPreviewPressed(bool pressed);

    // For views.
    QString mentionText() const { return m_mention.value_or(QString()); }
    bool isMentioning() const { return m_mention.has_value(); }
    int listValue() const { return int(m_list); }
    int litValue() const { return m_lit.value_or(-1); }
    QString shownRunText() const
    {
        return m_shownRun ? m_shownRun->toString(QUuid::WithoutBraces) : QString();
    }

signals:
    void shownRunChanged();
    void focusRequestsChanged();
    void attachmentChanged();
    void attachmentWasReadChanged();
    void textChanged();
    void mentionChanged();
    void hasWordsChanged();
    void filesChanged();
    void listChanged();
    void litChanged();
    void pinnedChanged();
    void presentedChanged();
    void contentShownChanged();
    void anchorChanged();
    void frontAppChanged();
    void removedChanged();
    void removalChanged();
    void mentionsClosedChanged();
    void heldQuestionChanged();
    void previewRunChanged();
    void previewPressedChanged();

private:
    std::optional<QUuid> m_shownRun;
    int m_focusRequests = 0;
    std::optional<AttachedText> m_attachment;
    bool m_attachmentWasRead = false;
    QString m_text;
    std::optional<QString> m_mention;
    bool m_hasWords = false;
    QList<QUrl> m_files;
    ListMode m_list = ListMode::suggested;
    std::optional<int> m_lit = 0;
    bool m_pinned = false;
    bool m_presented = false;
    bool m_contentShown = true;
    double m_anchor = 0.5;
    std::optional<FrontApp> m_frontApp;
    QSet<QString> m_removed;
    std::optional<Removal> m_removal;
    bool m_mentionsClosed = false;
    std::optional<QUuid> m_heldQuestion;
    std::shared_ptr<const machineui::RunState> m_previewRun;
    bool m_previewPressed = false;
};

inline size_t qHash(const SummonState::FrontApp &app, size_t seed = 0)
{
    return hashFields(seed, app.name, app.path, app.bundleID);
}

inline size_t qHash(const SummonState::Removal &removal, size_t seed = 0)
{
    return hashFields(seed, removal.list, removal.run, removal.paths, removal.bytes);
}

// The user shown in the panel's header.
struct PanelAccount {
    static constexpr int pictureSide = 96;

    QString firstName;
    std::optional<QByteArray> picture; // PNG, 96 by 96 pixels

    // The first word of the full name; the login name when the full name holds no word.
    static QString firstNameOf(const QString &fullName, const QString &login);
    // The picture filling a 96 by 96 square, cropped to the middle with its aspect kept; none for an
    // empty picture.
    static std::optional<QImage> squared(const QImage &picture);
    // The user of this process: the name and picture from the accounts service, else the password
    // entry's full name and "~/.face". Never fails.
    static PanelAccount current();

    bool operator==(const PanelAccount &) const = default;
};

class PanelContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the panel")
    Q_PROPERTY(QString firstName READ firstName NOTIFY accountChanged)
    Q_PROPERTY(QString chip READ chip NOTIFY chipChanged)
    Q_PROPERTY(bool showsDownloads READ showsDownloads WRITE setShowsDownloads NOTIFY showsDownloadsChanged)
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)
    Q_PROPERTY(QString home READ home CONSTANT)

public:
    PanelContext(PanelAccount account, QString chip, QList<Starter> noticed, QList<Starter> work,
                 machineui::RecentDownloads *downloads, bool showsDownloads, AwakeModel *awake, QString home,
                 QObject *parent = nullptr);

    const PanelAccount &account() const { return m_account; }
    void setAccount(PanelAccount account);
    QString firstName() const { return m_account.firstName; }
    const QString &chip() const { return m_chip; }
    void setChip(const QString &chip);
    const QList<Starter> &noticed() const { return m_noticed; }
    void setNoticed(QList<Starter> starters);
    const QList<Starter> &work() const { return m_work; }
    void setWork(QList<Starter> starters);
    machineui::RecentDownloads *downloads() const { return m_downloads; }
    // Always notifies: a model is a reference.
    void setDownloads(machineui::RecentDownloads *downloads);
    bool showsDownloads() const { return m_showsDownloads; }
    // Stores, then runs the downloads watch.
    void setShowsDownloads(bool shows);
    bool isShown() const { return m_isShown; }
    // Stores, then runs the downloads watch.
    void setShown(bool shown);
    AwakeModel *awake() const { return m_awake; }
    // Always notifies: a model is a reference.
    void setAwake(AwakeModel *awake);
    const QString &home() const { return m_home; }
    // The folders the mention rows offer, read once when the context is made: the home folder's
    // desktop, documents and downloads folders, each once, as the desktop names them on the real home
    // folder (one it turned off is left out) and under their plain names in a sandbox.
    const QStringList &mentionFolders() const { return m_mentionFolders; }

signals:
    void accountChanged();
    void chipChanged();
    void noticedChanged();
    void workChanged();
    void downloadsChanged();
    void showsDownloadsChanged();
    void isShownChanged();
    void awakeChanged();

private:
    // Downloads are followed only while the panel is on screen with downloads shown.
    void watchDownloads();

    PanelAccount m_account;
    QString m_chip;
    QList<Starter> m_noticed;
    QList<Starter> m_work;
    QPointer<machineui::RecentDownloads> m_downloads;
    bool m_showsDownloads = false;
    bool m_isShown = false;
    QPointer<AwakeModel> m_awake;
    QString m_home;
    QStringList m_mentionFolders;
};

} // namespace orvane::agentui
