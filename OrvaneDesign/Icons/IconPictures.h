// Theme icons drawn at the size they are shown, kept on disk so that a later start reads a small picture
// instead of decoding the theme's large file again (Adwaita draws most file types from 512-pixel PNGs).
// A kept picture is keyed by everything that decides what Qt draws: the icon's name, the theme, every
// file Qt's theme loader found for that name (path, size in bytes, modification time), the size, the
// device pixel ratio and Qt's version; a change to any of them draws the icon anew. An icon that is not
// a theme icon is always drawn. A picture read or drawn is also held under its key for the rest of the
// run (as many as the folder keeps), so that the many files of one type read their icon's file once.
// Other pictures drawn from files (the symbols' shapes) are kept the same way under a key of their
// drawer's. Main thread only (a painted item paints while the scene graph's sync holds the main thread).
#pragma once

#include "Platform/OpenFolder.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::design {

class IconPictures {
public:
    // How an icon is drawn; tests count the draws.
    using Drawer = std::function<QImage(const QIcon &icon, QSize size, qreal ratio)>;

    static constexpr int pictureLimit = 128; // pictures kept in the folder; the oldest go first

    // No folder: every icon is drawn, nothing kept.
    explicit IconPictures(QString folder = {});

    // The application's folder for them: the cache folder of this computer's user, or a sandbox's own
    // support folder. What is kept of the icon themes lies there too (`platform::IconThemes::keepIn`),
    // outside the pictures' bound.
    static QString folderForHome();
    static QString folderForSandbox(const QString &supportFolder);

    static IconPictures &shared();
    static void setShared(std::unique_ptr<IconPictures> pictures);

    // The icon as `icon.pixmap(size, ratio)` draws it, read from the folder when it was kept there.
    QImage picture(const QIcon &icon, QSize size, qreal ratio);
    // The picture kept under `key` (everything that decides its pixels: the files it is drawn from with
    // their stamps, the size, Qt's version), else what `draw` draws, kept for a later start. Held for
    // the run even without a folder. A null picture, or one in a layout that is not its pixels alone, is
    // not kept.
    QImage keptPicture(const QByteArray &key, const std::function<QImage()> &draw);

    void setDrawer(Drawer drawer) { m_drawer = std::move(drawer); }
    int drawnCount() const { return m_drawn; }
    int readCount() const { return m_read; }

    // The key a picture is kept under; empty when the icon is not drawn from theme files.
    static QByteArray keyOf(const QIcon &icon, QSize size, qreal ratio);

private:
    std::optional<QImage> read(const QByteArray &name, const QByteArray &key);
    void keep(const QByteArray &name, const QByteArray &key, const QImage &image);
    void hold(const QByteArray &key, const QImage &image);
    void bound();
    const platform::Folder *folder();

    QString m_folderPath;
    platform::FolderRef m_folder;
    bool m_folderFailed = false;
    QHash<QByteArray, QImage> m_held;
    Drawer m_drawer;
    int m_drawn = 0;
    int m_read = 0;
    // At least the number of files in the folder once it has been listed, so that the pictures of a
    // first start, kept one after another, list it only when it may be full.
    std::optional<qsizetype> m_keptAtMost;
};

} // namespace orvane::design
