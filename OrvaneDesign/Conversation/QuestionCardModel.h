// Every decision of an approval card, for the view to draw: which items show and how (tiles or rows),
// the line under them, what leaves the computer, whether all items have been seen, whether the confirm
// button is enabled and whether Return presses it. Made from a request or field by field; keeps the
// card's own state (all items shown, the tile under the pointer) across new inputs. Main thread only.
#pragma once

#include "OrvaneDesign/Conversation/QuestionCard.h"

#include <QLocale>
#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

namespace orvane::design {

class QuestionCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs, field by field.
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString detail READ detail WRITE setDetail NOTIFY changed)
    // Empty: none.
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY changed)
    Q_PROPERTY(QString appBundleID READ appBundleID WRITE setAppBundleID NOTIFY changed)
    // Maps with symbol, path, name, detail, id, title, caption, isApp, bytes (and isRow, isFolder).
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY changed)
    // Below 0: as many as the card holds.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY changed)
    Q_PROPERTY(int moreCount READ moreCount WRITE setMoreCount NOTIFY changed)
    Q_PROPERTY(QString payload READ payload WRITE setPayload NOTIFY changed)
    // Maps with service (case name), destination, words, what, note.
    Q_PROPERTY(QVariantList outbound READ outbound WRITE setOutbound NOTIFY changed)
    Q_PROPERTY(QString whoSeesAddress READ whoSeesAddress WRITE setWhoSeesAddress NOTIFY changed)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY changed)
    Q_PROPERTY(QString cancel READ cancel WRITE setCancel NOTIFY changed)
    Q_PROPERTY(bool isDestructive READ isDestructive WRITE setDestructive NOTIFY changed)
    Q_PROPERTY(bool removes READ removes WRITE setRemoves NOTIFY changed)
    Q_PROPERTY(bool mails READ mails WRITE setMails NOTIFY changed)
    Q_PROPERTY(bool inset READ inset WRITE setInset NOTIFY changed)
    // The card's own state.
    Q_PROPERTY(bool showsAll READ showsAll NOTIFY changed)
    Q_PROPERTY(QString pointed READ pointed NOTIFY changed)
    // What the view draws.
    Q_PROPERTY(QVariantList shownItems READ shownItems NOTIFY changed)
    Q_PROPERTY(bool showsTiles READ showsTiles NOTIFY changed)
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY changed)
    Q_PROPERTY(QVariantList destinations READ destinations NOTIFY changed)
    Q_PROPERTY(bool hasItemsSection READ hasItemsSection NOTIFY changed)
    Q_PROPERTY(bool showsFooter READ showsFooter NOTIFY changed)
    Q_PROPERTY(bool showsToggle READ showsToggle NOTIFY changed)
    Q_PROPERTY(QString toggleTitle READ toggleTitle NOTIFY changed)
    Q_PROPERTY(QString moreLine READ moreLine NOTIFY changed)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY changed)
    Q_PROPERTY(QString itemsLine READ itemsLine NOTIFY changed)
    Q_PROPERTY(int unseenAtFirst READ unseenAtFirst NOTIFY changed)
    Q_PROPERTY(int unseen READ unseen NOTIFY changed)
    Q_PROPERTY(QString checkLine READ checkLine NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
    Q_PROPERTY(bool returnConfirms READ returnConfirms NOTIFY changed)

public:
    explicit QuestionCardModel(QObject *parent = nullptr);

    // A new question: the card's own state starts afresh.
    void setRequest(const ApprovalRequest &request, const std::optional<QString> &symbol,
                    const std::optional<QString> &detail, const std::optional<QString> &appBundleID,
                    int itemLimit, bool inset);
    // New inputs for the card on screen: its state is kept.
    void setValues(const QuestionCard::Values &values);
    const QuestionCard::Values &values() const { return m_values; }
    // Counts and sizes are written in this locale (the current one by default).
    void setLocale(const QLocale &locale);

    // The request in its JSON form; symbol, detail and app are absent when undefined or empty. False,
    // with nothing changed, when the request cannot be read.
    Q_INVOKABLE bool setRequestJson(const QVariantMap &request, const QString &symbol, const QString &detail,
                                    const QString &appBundleID, int itemLimit, bool inset);

    Q_INVOKABLE void toggleShowsAll();
    // The pointer entered or left the tile of an item.
    Q_INVOKABLE void enter(const QString &id);
    Q_INVOKABLE void leave(const QString &id);

    QString symbol() const { return m_values.symbol; }
    QString title() const { return m_values.title; }
    QString detail() const { return m_values.detail; }
    QString reason() const { return m_values.reason.value_or(QString()); }
    QString appBundleID() const { return m_values.appBundleID.value_or(QString()); }
    QVariantList items() const;
    int limit() const { return m_values.limit; }
    int moreCount() const { return m_values.moreCount; }
    QString payload() const { return m_values.payload.value_or(QString()); }
    QVariantList outbound() const;
    QString whoSeesAddress() const { return m_values.whoSeesAddress.value_or(QString()); }
    QString confirm() const { return m_values.confirm; }
    QString cancel() const { return m_values.cancel; }
    bool isDestructive() const { return m_values.isDestructive; }
    bool removes() const { return m_values.removes; }
    bool mails() const { return m_values.mails; }
    bool inset() const { return m_values.inset; }

    void setSymbol(const QString &symbol);
    void setTitle(const QString &title);
    void setDetail(const QString &detail);
    void setReason(const QString &reason);
    void setAppBundleID(const QString &id);
    void setItems(const QVariantList &items);
    void setLimit(int limit);
    void setMoreCount(int count);
    void setPayload(const QString &payload);
    void setOutbound(const QVariantList &outbound);
    void setWhoSeesAddress(const QString &who);
    void setConfirm(const QString &confirm);
    void setCancel(const QString &cancel);
    void setDestructive(bool destructive);
    void setRemoves(bool removes);
    void setMails(bool mails);
    void setInset(bool inset);

    bool showsAll() const { return m_showsAll; }
    QString pointed() const { return m_pointed; }

    QList<QuestionCard::Item> shownItemList() const;
    QVariantList shownItems() const;
    bool showsTiles() const;
    bool scrolls() const;
    QList<Outbound> destinationList() const;
    QVariantList destinations() const;
    bool hasItemsSection() const;
    bool showsFooter() const;
    bool showsToggle() const;
    QString toggleTitle() const;
    QString moreLine() const;
    bool echoesTitle() const;
    bool hasSummary() const;
    QString itemsLine() const;
    int unseenAtFirst() const;
    int unseen() const;
    QString checkLine() const;
    bool confirmEnabled() const;
    bool returnConfirms() const;

    // An item as the view reads it (its picture kind included).
    static QVariantMap itemMap(const QuestionCard::Item &item);
    static QuestionCard::Item itemFromMap(const QVariantMap &map);
    static QVariantMap outboundMap(const Outbound &outbound);

signals:
    void changed();

private:
    template <typename T> void put(T &field, const T &value);
    int effectiveLimit() const;
    QString allCount() const;

    QuestionCard::Values m_values;
    bool m_limitGiven = true;
    bool m_showsAll = false;
    QString m_pointed;
    QLocale m_locale;
};

} // namespace orvane::design
