// The file menu of some files as a model the QML menu draws: the entries of `fileMenuEntries`, rebuilt
// whenever the menu is about to show. What is known of the files on disk is read off the main thread
// (a slow mount must not freeze the window): the menu shows what was last known and updates. Copy and
// Copy Path are carried out here; the other entries go to the commands or back to the caller.
#pragma once

#include "OrvaneDesign/Files/FileMenu.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

namespace orvane::design {

class FileMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QUrl> files READ files WRITE setFiles NOTIFY changed)
    Q_PROPERTY(bool hasPreview MEMBER m_hasPreview NOTIFY changed)
    Q_PROPERTY(bool hasOpen MEMBER m_hasOpen NOTIFY changed)
    Q_PROPERTY(bool hasAsk MEMBER m_hasAsk NOTIFY changed)
    // Where the menu is shown: its page context gives the file commands and why the agent cannot run.
    Q_PROPERTY(QObject *place READ place WRITE setPlace NOTIFY changed)
    // Each entry: { kind, title, symbol, divider, destructive }.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    explicit FileMenuModel(QObject *parent = nullptr);

    QList<QUrl> files() const { return m_files; }
    QObject *place() const { return m_place; }
    void setPlace(QObject *place);
    void setFiles(const QList<QUrl> &files);
    QVariantList entries() const;

    // Reads the facts of the files again (off the main thread) and rebuilds the entries.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void trigger(int index);

    // Copy: the files as file objects (text/uri-list, and the form file managers paste).
    static void copyFiles(const QList<QUrl> &files);
    // Copy Path: the paths joined by line feeds.
    static void copyPaths(const QList<QUrl> &files);

signals:
    void changed();
    void entriesChanged();
    void previewRequested();
    void openRequested();
    void askRequested();

private:
    void rebuild();
    const FileCommands &commands() const;

    QList<QUrl> m_files;
    QList<FileMenuFacts> m_facts;
    bool m_hasPreview = false;
    bool m_hasOpen = false;
    bool m_hasAsk = false;
    QPointer<QObject> m_place;
    QList<FileMenuEntry> m_entries;
    int m_reading = 0;
};

} // namespace orvane::design
