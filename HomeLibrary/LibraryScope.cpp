#include "HomeLibrary/LibraryScope.h"

#include "Platform/BaseFolders.h"
#include "Platform/DesktopApps.h"
#include "Platform/Installers.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFile>

#include <array>
#include <climits>
#include <cstdlib>
#include <string>

namespace orvane::library {

namespace {

constexpr std::array<std::string_view, 8> skippedNames { "node_modules",  "DerivedData", "Pods",
                                                         "site-packages", "__pycache__", "bower_components",
                                                         "build",         "venv" };
constexpr std::array<std::string_view, 3> skippedPrefixes { "models--", "datasets--", "spaces--" };
constexpr std::array<std::string_view, 35> bundleExtensionTable {
    "app",          "appex",     "bundle",        "framework", "kext",           "plugin",
    "xpc",          "lproj",     "dsym",          "xcarchive", "playground",     "photoslibrary",
    "musiclibrary", "tvlibrary", "imovielibrary", "fcpbundle", "logicx",         "band",
    "aplibrary",    "xcodeproj", "xcworkspace",   "xcassets",  "scnassets",      "key",
    "pages",        "numbers",   "rtfd",          "pkg",       "mpkg",           "qlgenerator",
    "mdimporter",   "prefpane",  "saver",         "component", "systemextension"
};
constexpr size_t libraryFolderNameBytes = 19; // "photo booth library"

std::string_view scopeView(const QByteArray &bytes)
{
    return { bytes.constData(), size_t(bytes.size()) };
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Whether `path` lies strictly below `root` (more bytes, a "/" right after the root).
bool below(std::string_view path, std::string_view root)
{
    return path.size() > root.size() + 1 && path[root.size()] == '/' && startsWith(path, root);
}

bool isKnownLibraryFolder(std::string_view name)
{
    if (name.size() != libraryFolderNameBytes)
        return false;
    std::string lower(name);
    for (char &c : lower)
        c = lowerAscii(c);
    return lower == "photo booth library";
}

} // namespace

LibraryScope::LibraryScope(const QString &home, const std::optional<QStringList> &appFolders)
    : m_home(platform::resolvedPath(home))
{
    const QStringList folders = appFolders.value_or(defaultAppFolders(m_home));
    m_homeBytes = m_home.toUtf8();
    for (const QString &folder : folders) {
        const QString path = platform::resolvedPath(folder);
        m_appFolders.append(path);
        const QByteArray bytes = path.toUtf8();
        m_appBytes.append(bytes);
        if (below(scopeView(bytes), scopeView(m_homeBytes))) {
            const std::string_view rest = scopeView(bytes).substr(size_t(m_homeBytes.size()) + 1);
            if (startsWith(rest, ".") || rest.find("/.") != std::string_view::npos)
                m_hiddenAppBytes.append(bytes);
        }
    }
}

QStringList LibraryScope::defaultAppFolders(const QString &home)
{
    QStringList folders;
    for (const QString &data : platform::XdgDesktopApps::dataFolders(platform::BaseFolders::of(home)))
        folders.append(data + QStringLiteral("/applications"));
    folders.append(platform::appImageFolder(home));
    return folders;
}

bool LibraryScope::contains(const QString &path) const
{
    const QByteArray bytes = path.toUtf8();
    return contains(scopeView(bytes));
}

bool LibraryScope::contains(std::string_view path) const
{
    for (const QByteArray &app : m_hiddenAppBytes)
        if (below(path, scopeView(app)))
            return admits(path, size_t(app.size()) + 1, false);
    if (below(path, scopeView(m_homeBytes)))
        return admits(path, size_t(m_homeBytes.size()) + 1, true);
    for (const QByteArray &app : m_appBytes)
        if (below(path, scopeView(app)))
            return admits(path, size_t(app.size()) + 1, false);
    return false;
}

LibraryScope::FolderItems LibraryScope::itemsOf(std::string_view folder) const
{
    std::string path(folder);
    if (!path.ends_with('/'))
        path += '/';
    const size_t prefix = path.size();
    FolderItems items;
    path += "item";
    items.m_others = contains(std::string_view(path));
    path.resize(prefix);
    path += "Library";
    items.m_library = contains(std::string_view(path));
    return items;
}

bool LibraryScope::listsFolder(const QString &folder) const
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == m_home || m_appFolders.contains(path))
        return true;
    // What the library holds of a folder's items depends on the folder alone, not on their names: any
    // one name stands for them all.
    return contains(path) && contains(platform::joinPath(path, QStringLiteral("item")));
}

bool LibraryScope::isHiddenAppFolder(const QString &folder) const
{
    return m_hiddenAppBytes.contains(platform::resolvedPath(folder).toUtf8());
}

std::span<const std::string_view> LibraryScope::skippedFolderNames()
{
    return skippedNames;
}

std::span<const std::string_view> LibraryScope::skippedFolderPrefixes()
{
    return skippedPrefixes;
}

std::span<const std::string_view> LibraryScope::bundleExtensions()
{
    return bundleExtensionTable;
}

bool LibraryScope::isSkippedFolderName(std::string_view name)
{
    for (std::string_view skipped : skippedNames)
        if (name == skipped)
            return true;
    return false;
}

bool LibraryScope::hasSkippedPrefix(std::string_view name)
{
    for (std::string_view prefix : skippedPrefixes)
        if (startsWith(name, prefix))
            return true;
    return false;
}

bool LibraryScope::hasBundleExtension(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    if (extension.size() > 15)
        return false;
    char lower[16];
    for (size_t i = 0; i < extension.size(); ++i)
        lower[i] = lowerAscii(extension[i]);
    const std::string_view folded(lower, extension.size());
    for (std::string_view bundle : bundleExtensionTable)
        if (folded == bundle)
            return true;
    return false;
}

bool LibraryScope::admits(std::string_view path, size_t offset, bool underHome) const
{
    if (offset > path.size())
        return false;
    // Components of the rest, empty ones dropped; kept as (begin, end) pairs only while looking.
    std::string_view rest = path.substr(offset);
    auto nextComponent = [&rest]() -> std::optional<std::string_view> {
        while (!rest.empty() && rest.front() == '/')
            rest.remove_prefix(1);
        if (rest.empty())
            return std::nullopt;
        const size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash);
        return component;
    };
    std::optional<std::string_view> component = nextComponent();
    if (!component)
        return false;
    if (underHome) {
        if (*component == "Library") {
            const std::optional<std::string_view> second = nextComponent();
            const std::optional<std::string_view> third = second ? nextComponent() : std::nullopt;
            if (!third || *second != "Mobile Documents")
                return false;
            component = third;
        } else if (*component == "go") {
            const std::string_view saved = rest;
            const std::optional<std::string_view> second = nextComponent();
            const bool third = second && nextComponent().has_value();
            if (third && *second == "pkg")
                return false;
            rest = saved;
        }
    }
    while (component) {
        if (component->front() == '.')
            return false;
        std::optional<std::string_view> next = nextComponent();
        if (!next)
            return true;
        const std::string_view folder = *component;
        if (isSkippedFolderName(folder) || hasSkippedPrefix(folder) || isKnownLibraryFolder(folder)
            || hasBundleExtension(folder))
            return false;
        component = next;
    }
    return true;
}

bool ScopeMemo::allows(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return false;
    if (slash + 1 >= path.size() || path.at(slash + 1) == u'.')
        return false;
    const QString parent = path.left(slash);
    const auto found = m_known.constFind(parent);
    if (found != m_known.cend())
        return *found;
    const bool answer = m_scope.listsFolder(parent);
    m_known.insert(parent, answer);
    return answer;
}

} // namespace orvane::library
