// What the inspector column shows for the chosen files: a hint for none, the facts of one file (read
// off the main thread; a newer choice drops an older answer), or the count, size, kinds and names of
// several.
#pragma once

#include "OrvaneHomeUI/Inspector/FileDetails.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>

namespace orvane::homeui {

class HomeCommands;

// The rows of one file's facts, label and value, in the order shown.
QList<std::pair<QString, QString>> informationRows(const FileDetails &details);
// "12 items" for a folder; the size, with the size on disk when they differ by more than a fifth.
std::optional<QString> sizeLine(const FileDetails &details);
// One row per kind of the files, the most common first: {"3", "PNG images"}.
QList<std::pair<QString, QString>> kindRows(const QList<FileItem> &files);

class InspectorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString whereText READ whereText NOTIFY changed)
    Q_PROPERTY(QVariantList whereFrom READ whereFrom NOTIFY changed)
    Q_PROPERTY(QVariantList names READ names NOTIFY changed)
    Q_PROPERTY(QString moreLine READ moreLine NOTIFY changed)
    Q_PROPERTY(QVariantList pictures READ pictures NOTIFY changed)
    // The one file shown is an internet location by its contents (a desktop entry of Type=Link).
    Q_PROPERTY(bool internetLocation READ internetLocation NOTIFY changed)

public:
    InspectorModel(HomeCommands *commands, QString home, QObject *parent = nullptr);
    ~InspectorModel() override;

    int count() const { return int(m_files.size()); }
    QString title() const;
    QString subtitle() const;
    QString path() const { return m_files.size() == 1 ? m_files.first().path : QString(); }
    bool hasDetails() const { return m_details.has_value(); }
    const std::optional<FileDetails> &details() const { return m_details; }
    QVariantList rows() const;
    QString whereText() const;
    QVariantList whereFrom() const;
    QVariantList names() const;
    QString moreLine() const;
    // What the preview draws of the first three files (file values).
    QVariantList pictures() const;
    bool internetLocation() const { return m_files.size() == 1 && m_details && m_details->internetLocation; }

    // Shows these files (the hub's chosen files).
    void show(const QList<FileItem> &files);

    // Reads a file's picture and media facts, off the main thread (the helper process by default).
    using FactsReader = std::function<design::FileFacts(const QString &path, const CancellationFlag &cancel)>;
    void setFactsReader(FactsReader reader) { m_factsReader = std::move(reader); }
    // The shown file's details or its picture and media facts are still being read.
    bool isReading() const { return m_readingDetails || m_readingFacts; }

signals:
    void changed();

private:
    QPointer<HomeCommands> m_commands;
    QString m_home;
    QList<FileItem> m_files;
    std::optional<FileDetails> m_details;
    int m_reads = 0;
    bool m_readingDetails = false;
    bool m_readingFacts = false;
    CancellationFlag m_factsCancel;
    FactsReader m_factsReader;

    void readFacts(int read, const QString &path);
};

} // namespace orvane::homeui
