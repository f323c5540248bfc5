/*
 * Finds the desktop entries that handle a type, and starts apps or makes them defaults, through
 * GIO's app-info calls. An app passes between these methods as a path: the lookups turn GIO's
 * objects into entry paths, and launching or setting a default loads the object again from such a
 * path. The type strings the lookups take are those launchTypeOf derives from an address. GIO's
 * objects, lists and errors are released here, so callers handle Qt types only.
 */
#include "Platform/DesktopLaunching.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

// GLib names a structure member "signals", which Qt's keywords would turn into an access specifier.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>

namespace orvane::platform {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
// Holds one reference the caller owns. Borrowed GIO objects must not go in, or they would be
// released twice.
template <typename T> using Owned = std::unique_ptr<T, ObjectUnref>;

// Borrows `info`. An empty string covers a null info, one of another kind and one with no file
// behind it.
QString entryOf(GAppInfo *info)
{
    if (!info || !G_IS_DESKTOP_APP_INFO(info))
        return {};
    const char *file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info));
    return file ? QFile::decodeName(file) : QString();
}

// Takes over the error and frees it, so pass each error once. The message "Not found" becomes "Not
// found."; a null error or empty message gives the general sentence.
QString sentenceOf(GError *error)
{
    QString sentence = error && error->message ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    if (sentence.isEmpty())
        sentence = QStringLiteral("The app could not be started");
    if (!sentence.endsWith(u'.'))
        sentence += u'.';
    return sentence;
}

Owned<GDesktopAppInfo> appOf(const QString &entry)
{
    return Owned<GDesktopAppInfo>(g_desktop_app_info_new_from_filename(QFile::encodeName(entry).constData()));
}

bool isDesktopEntry(const QString &entry)
{
    return entry.endsWith(QLatin1String(".desktop"));
}

} // namespace

QString launchTypeOf(const QString &address)
{
    const QUrl url(address);
    if (url.isLocalFile() || url.scheme().isEmpty()) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : address;
        return QMimeDatabase().mimeTypeForFile(path).name();
    }
    return QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
}

std::optional<QString> GioDesktopLauncher::defaultFor(const QString &type) const
{
    Owned<GAppInfo> info(g_app_info_get_default_for_type(type.toUtf8().constData(), FALSE));
    QString entry = entryOf(info.get());
    if (entry.isEmpty())
        return std::nullopt;
    return entry;
}

QStringList GioDesktopLauncher::allFor(const QString &type) const
{
    QStringList entries;
    // The default goes in first and the test below drops its second appearance: default B with the
    // list A, B, C gives B, A, C.
    if (const auto preferred = defaultFor(type))
        entries.append(*preferred);
    GList *infos = g_app_info_get_all_for_type(type.toUtf8().constData());
    for (GList *item = infos; item; item = item->next) {
        const QString entry = entryOf(G_APP_INFO(item->data));
        if (!entry.isEmpty() && !entries.contains(entry))
            entries.append(entry);
    }
    g_list_free_full(infos, g_object_unref);
    return entries;
}

Expected<Done, QString> GioDesktopLauncher::launch(const QString &entry, const QStringList &addresses)
{
    if (!isDesktopEntry(entry)) {
        // An AppImage is the program itself; it gets the files as paths, as its own Exec would.
        if (!QFileInfo(entry).isExecutable())
            return unexpected(QStringLiteral("The app ") + entry + QStringLiteral(" cannot be run."));
        QStringList arguments;
        for (const QString &address : addresses) {
            const QUrl url(address);
            arguments.append(url.isLocalFile() ? url.toLocalFile() : address);
        }
        // Success means only that the program started: it runs on by itself, and its exit code is
        // not seen here.
        if (!QProcess::startDetached(entry, arguments))
            return unexpected(QStringLiteral("The app ") + entry + QStringLiteral(" could not be started."));
        return Done {};
    }
    const auto app = appOf(entry);
    if (!app)
        return unexpected(QStringLiteral("The app entry ") + entry + QStringLiteral(" cannot be read."));
    GList *uris = nullptr;
    // Each node gets its own copy, because the UTF-8 bytes die at the end of the statement.
    for (const QString &address : addresses)
        uris = g_list_append(uris, g_strdup(address.toUtf8().constData()));
    GError *error = nullptr;
    const gboolean launched = g_app_info_launch_uris(G_APP_INFO(app.get()), uris, nullptr, &error);
    // Freed before the result is tested, so a refused launch releases the list too.
    g_list_free_full(uris, g_free);
    if (!launched)
        return unexpected(sentenceOf(error));
    return Done {};
}

Expected<Done, QString> GioDesktopLauncher::setDefault(const QString &entry, const QStringList &types)
{
    // A path without the ".desktop" ending leaves this null and gets the same refusal as an
    // unreadable entry.
    Owned<GDesktopAppInfo> app;
    if (isDesktopEntry(entry))
        app = appOf(entry);
    if (!app)
        return unexpected(QStringLiteral("The app entry ") + entry + QStringLiteral(" cannot be read."));
    // Nothing is rolled back: if the second of three types is refused, the first keeps its new
    // default and the third is not tried.
    for (const QString &type : types) {
        GError *error = nullptr;
        if (!g_app_info_set_as_default_for_type(G_APP_INFO(app.get()), type.toUtf8().constData(), &error))
            return unexpected(sentenceOf(error));
    }
    return Done {};
}

} // namespace orvane::platform
