// What the Checkup page shows of its model, as plain lists and maps the views bind to, redone when the
// checkup, its history, the open area or the findings list change; and the page's acts, which go out
// through the model's actions. Main thread only.
#pragma once

#include "OrvaneSpec/Health/Checkup.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::platform {
class DesktopAppsSource;
}

namespace orvane::machineui {

class CheckupModel;

class CheckupPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's shell with the root model's checkup model.")
    Q_PROPERTY(orvane::machineui::CheckupModel *model READ model CONSTANT)
    Q_PROPERTY(bool hasCheckup READ hasCheckup NOTIFY changed)
    // From "Check Again" until the checkup is read anew: the findings card waits as before the first.
    Q_PROPERTY(bool checkingAgain READ checkingAgain NOTIFY changed)
    Q_PROPERTY(QString headingLine READ headingLine NOTIFY changed)
    // Each finding as {id, title, detail, why, look, important, actionLabel, icon}; `look` is statusLook's.
    Q_PROPERTY(QVariantList findings READ findings NOTIFY changed)
    Q_PROPERTY(QString findingsPhrase READ findingsPhrase NOTIFY changed)
    Q_PROPERTY(int importantCount READ importantCount NOTIFY changed)
    // Each area as {area, title, symbol, verdict, look, readings: [{title, value}] (the first three)}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // "Read " and the time of the checkup, or empty before one.
    Q_PROPERTY(QString readLine READ readLine NOTIFY changed)
    // {value, grade (the grade's title), color (gradeColor's name for the value), parts: [{title, symbol,
    // points, most, line, taken}], history: [{date, value}]}.
    Q_PROPERTY(QVariantMap score READ score NOTIFY changed)
    // The open area's sheet, as {title, symbol, verdict, readings, listTitle, items}, or empty; the
    // readings and items carry their `look`.
    Q_PROPERTY(QVariantMap sheet READ sheet NOTIFY changed)
    Q_PROPERTY(bool hasSheet READ hasSheet NOTIFY changed)
    Q_PROPERTY(QVariantMap goodLook READ goodLook CONSTANT)
    // What is running now: the processor and memory cards' figures and each group card's figure by the
    // group's name, told anew with every reading that changes them.
    Q_PROPERTY(QString processorFigure READ processorFigure NOTIFY overviewChanged)
    Q_PROPERTY(QString memoryFigure READ memoryFigure NOTIFY overviewChanged)
    Q_PROPERTY(QVariantMap groupFigures READ groupFigures NOTIFY groupsChanged)

public:
    CheckupPageState(CheckupModel &model, const platform::DesktopAppsSource &apps, QLocale locale,
                     QObject *parent = nullptr);

    CheckupModel *model() const { return m_model; }
    bool hasCheckup() const { return m_hasCheckup; }
    bool checkingAgain() const { return m_checkingAgain; }
    QString headingLine() const { return m_headingLine; }
    QVariantList findings() const { return m_findings; }
    QString findingsPhrase() const { return m_findingsPhrase; }
    int importantCount() const { return m_importantCount; }
    QVariantList sections() const { return m_sections; }
    QString readLine() const { return m_readLine; }
    QVariantMap score() const { return m_score; }
    QVariantMap sheet() const { return m_sheet; }
    bool hasSheet() const { return !m_sheet.isEmpty(); }
    QVariantMap goodLook() const { return statusLook(CheckupStatus::good); }

    // "Nothing needs your attention", "1 thing to look at", "12 things to look at".
    static QString findingsPhraseOf(qsizetype count);
    // How a status looks: {symbol, color (a colour's name: "green", "gray", "yellow", "orange"), word}.
    static QVariantMap statusLook(CheckupStatus status);
    // "green", "mint", "yellow" or "orange" by the score's grade.
    static QString gradeColor(int value);
    // "Reading 1,234 processes…", or "Reading every process on this computer…" when none can be counted.
    Q_INVOKABLE QString readingDetail() const;

    // What is running now, for its views: a group's title, symbol and item figures, the chart
    // geometry, and the memory and processor headers.
    Q_INVOKABLE static QString groupTitle(const QString &group);
    Q_INVOKABLE static QString groupSymbol(const QString &group);
    Q_INVOKABLE QString itemFigures(double cpu, double memory) const;
    QString processorFigure() const;
    QString memoryFigure() const;
    Q_INVOKABLE QString memoryOf(double bytes) const;
    Q_INVOKABLE static QVariantList sparkline(const QVariantList &values, double width, double height);
    Q_INVOKABLE QVariantList stackedAreas(double width, double height) const;
    // The refusal of quitting an item's main process or session, or empty when it may be quit.
    Q_INVOKABLE QString quitRefusal(const QString &group, int index) const;
    // For an AI agent's item, the desktop id of the installed app that owns its main program; empty for
    // the others and for a program of no app, which show their process's icon.
    Q_INVOKABLE QString itemIcon(const QString &group, int index) const;
    // The desktop id of the installed app that holds `program` as its own, or empty.
    QString programApp(const QString &program) const;
    Q_INVOKABLE void askToQuitItem(const QString &group, int index);
    Q_INVOKABLE void showDetails(const QString &group, int index);
    // "—" before a reading, else the processes, " · ", the share and " of the computer".
    QString groupFigure(const QString &group) const;
    QVariantMap groupFigures() const;
    // The full table of the group's processes: no search, the agents' tab or the processor's.
    Q_INVOKABLE void showAll(const QString &group);

    // The page's acts.
    Q_INVOKABLE void performFinding(int index);
    Q_INVOKABLE void performReading(int index);
    // An item's reveal shows its file; its other actions are performed (closing the sheet).
    Q_INVOKABLE void performItem(int index);
    Q_INVOKABLE void checkAgain();
    Q_INVOKABLE void toggleFindings();
    Q_INVOKABLE void openArea(const QString &area);
    Q_INVOKABLE void closeArea();

signals:
    void changed();
    void overviewChanged();
    void groupsChanged();

private:
    void update();

    QPointer<CheckupModel> m_model;
    const platform::DesktopAppsSource &m_apps;
    QLocale m_locale;
    bool m_hasCheckup = false;
    bool m_checkingAgain = false;
    QString m_headingLine;
    QVariantList m_findings;
    QString m_findingsPhrase;
    int m_importantCount = 0;
    QVariantList m_sections;
    QString m_readLine;
    QVariantMap m_score;
    QVariantMap m_sheet;
};

} // namespace orvane::machineui
