/*
 * Holds the library's answer about duplicate files and works out from it, on each read, the cards,
 * texts and delete request the views show; a simpler model does the like for download sources.
 * load() replaces the groups and takeAway() shrinks them, and both then drop user choices that no
 * longer fit. Choices are keyed by fingerprint and stored apart from the groups, so they outlive a
 * reload that finds the same set again. keeper() is the one rule for which copy stays, and the
 * request, the extra copies and the cards all go through it.
 */
#include "OrvaneHomeUI/Pages/DuplicatesModel.h"

#include "OrvaneDesign/Files/FilePreviewing.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/Browser/FileInteractions.h"
#include "OrvaneHomeUI/HomeModel/HomeSpace.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Library/LibraryProviding.h"
#include "Platform/Paths.h"

#include <QLocale>
#include <QVariantMap>

namespace orvane::homeui {

using design::OrvaneFormat;

namespace {

// A folder that cannot be resolved stays as given, and no list at all stays no list, which means
// no limit on what may be deleted.
std::optional<QStringList> realFolders(std::optional<QStringList> folders)
{
    if (folders)
        for (QString &folder : *folders)
            folder = platform::realPath(folder).value_or(folder);
    return folders;
}

} // namespace

DuplicatesModel::DuplicatesModel(std::shared_ptr<LibraryProviding> library, qint64 limit,
                                 std::optional<QStringList> reach, QObject *parent)
    : QObject(parent)
    , m_library(std::move(library))
    , m_limit(limit)
    , m_reach(realFolders(std::move(reach)))
{
}

// Cancelling the flag lets a load still waiting on the library end without touching the destroyed
// model.
DuplicatesModel::~DuplicatesModel()
{
    m_alive.cancel();
}

void DuplicatesModel::setIsPartial(bool partial)
{
    if (partial == m_isPartial)
        return;
    m_isPartial = partial;
    emit isPartialChanged();
    // The header line carries "found so far" while the answer is partial, so views must read it
    // again.
    emit choicesChanged();
}

void DuplicatesModel::setGroups(QList<DuplicateGroup> groups)
{
    // Before the first answer m_groups has no value, which differs from an empty list, so even an
    // answer without duplicates passes here and turns hasGroups true.
    if (m_groups == groups)
        return;
    m_groups = std::move(groups);
    emit groupsChanged();
    emit choicesChanged();
}

// Loads may overlap and finish in any order. If loads 1 and 2 run and 2 answers first, m_applied
// becomes 2 and the answer of 1 is dropped; if 1 answers first, both are applied in turn. A
// cancelled task's answer is not applied, but it still reaches the loading check at the end.
QCoro::Task<> DuplicatesModel::load(bool fresh, CancellationFlag task)
{
    const int number = ++m_loads;
    if (!m_isLoading) {
        m_isLoading = true;
        emit isLoadingChanged();
    }
    const auto answer = co_await unlessCancelled(m_alive, m_library->duplicateLook(m_limit, fresh));
    if (!answer)
        co_return; // the model is gone
    if (!task.isCancelled() && m_applied < number) {
        m_applied = number;
        // The groups are set first because tidyChoices measures the choices against m_groups.
        setGroups(answer->groups);
        setIsPartial(!answer->isComplete);
        tidyChoices();
    }
    // The load started last ends the loading state, even when cancelled; an older one that
    // finishes earlier leaves it on.
    if (number == m_loads && m_isLoading) {
        m_isLoading = false;
        emit isLoadingChanged();
    }
}

// Forgets left-out fingerprints that have no group any more and kept paths that are no longer in
// their own group. For a missing group paths.value() gives an empty set, so its kept path goes
// too.
void DuplicatesModel::tidyChoices()
{
    QSet<QString> fingerprints;
    QHash<QString, QSet<QString>> paths;
    for (const DuplicateGroup &group : m_groups.value_or(QList<DuplicateGroup> {})) {
        fingerprints.insert(group.fingerprint);
        for (const FileItem &copy : group.items)
            paths[group.fingerprint].insert(copy.path);
    }
    const QSet<QString> leftAlone = m_leftAlone & fingerprints;
    QHash<QString, QString> kept;
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it)
        if (paths.value(it.key()).contains(it.value()))
            kept.insert(it.key(), it.value());
    if (leftAlone == m_leftAlone && kept == m_kept)
        return;
    m_leftAlone = leftAlone;
    m_kept = kept;
    emit choicesChanged();
}

void DuplicatesModel::takeAway(const QSet<QString> &paths)
{
    if (!m_groups || paths.isEmpty())
        return;
    const QSet<QString> removed = removalForms(paths);
    QList<DuplicateGroup> remaining;
    for (const DuplicateGroup &group : *m_groups) {
        DuplicateGroup left = group;
        left.items.removeIf([&removed](const FileItem &copy) { return removed.contains(copy.path); });
        // One remaining copy is no duplicate: a group of 3 that loses 2 is dropped, one that loses
        // 1 stays with 2.
        if (left.items.size() >= 2)
            remaining.append(left);
    }
    // Paths that touch no group leave everything as it was, without a signal.
    if (remaining == *m_groups)
        return;
    setGroups(std::move(remaining));
    tidyChoices();
}

// The first copy is kept by default, so choosing it erases the entry instead of storing one, and
// m_kept holds just the departures from that default. A copy that is not in the given list is
// ignored.
void DuplicatesModel::keep(const FileItem &copy, const QString &fingerprint, const QList<FileItem> &copies)
{
    if (!copies.contains(copy))
        return;
    if (copy == copies.first()) {
        if (m_kept.remove(fingerprint) == 0)
            return;
    } else {
        if (m_kept.value(fingerprint) == copy.path)
            return;
        m_kept.insert(fingerprint, copy.path);
    }
    emit choicesChanged();
}

// Finds the copy for views, which name it by path; an unknown fingerprint or path changes nothing.
void DuplicatesModel::keepPath(const QString &fingerprint, const QString &path)
{
    for (const DuplicateGroup &group : m_groups.value_or(QList<DuplicateGroup> {})) {
        if (group.fingerprint != fingerprint)
            continue;
        for (const FileItem &copy : group.items)
            if (copy.path == path)
                keep(copy, fingerprint, group.items);
    }
}

void DuplicatesModel::include(bool flag, const QString &fingerprint)
{
    // When including, remove() itself tells whether the group was left out. When leaving out, the
    // old state must be read before the insert below, which would hide it.
    const bool changed = flag ? m_leftAlone.remove(fingerprint) : !m_leftAlone.contains(fingerprint);
    if (!flag)
        m_leftAlone.insert(fingerprint);
    if (changed)
        emit choicesChanged();
}

QList<DuplicateGroup> DuplicatesModel::includedGroups() const
{
    QList<DuplicateGroup> included;
    for (const DuplicateGroup &group : m_groups.value_or(QList<DuplicateGroup> {}))
        if (!m_leftAlone.contains(group.fingerprint))
            included.append(group);
    return included;
}

// Gives no value just for an empty list. A stored path that is not among the copies falls back to
// the first, so a group with copies always has a keeper.
std::optional<FileItem> DuplicatesModel::keeper(const QString &fingerprint,
                                                const QList<FileItem> &copies) const
{
    if (copies.isEmpty())
        return std::nullopt;
    if (const auto chosen = m_kept.constFind(fingerprint); chosen != m_kept.constEnd())
        for (const FileItem &copy : copies)
            if (copy.path == *chosen)
                return copy;
    return copies.first();
}

QList<FileItem> DuplicatesModel::allCopies() const
{
    QList<FileItem> copies;
    for (const DuplicateGroup &group : m_groups.value_or(QList<DuplicateGroup> {}))
        copies.append(group.items);
    return copies;
}

QList<QUrl> DuplicatesModel::copyFiles() const
{
    QList<QUrl> files;
    for (const FileItem &copy : allCopies())
        files.append(QUrl::fromLocalFile(copy.path));
    return files;
}

// URLs are built with fromLocalFile as in copyFiles(), so those handed to the view match when they
// come back.
QList<FileItem> DuplicatesModel::copiesAt(const QList<QUrl> &files) const
{
    const QSet<QUrl> wanted(files.cbegin(), files.cend());
    QList<FileItem> copies;
    for (const FileItem &copy : allCopies())
        if (wanted.contains(QUrl::fromLocalFile(copy.path)))
            copies.append(copy);
    return copies;
}

// m_reportId is made once per model, so stopReportingTo names the same report. A null hub is
// passed over.
void DuplicatesModel::reportTo(HomeCommands *commands, const QVariant &chosen) const
{
    if (commands)
        commands->report(m_reportId, copiesAt(design::urlsOfList(chosen)), allCopies());
}

void DuplicatesModel::stopReportingTo(HomeCommands *commands) const
{
    if (commands)
        commands->stopReporting(m_reportId);
}

// Copies outside the reach are included here; request() is what leaves them out.
QList<FileItem> DuplicatesModel::extraCopies() const
{
    QList<FileItem> extra;
    for (const DuplicateGroup &group : includedGroups()) {
        const auto kept = keeper(group.fingerprint, group.items);
        for (const FileItem &copy : group.items)
            if (!kept || !(copy == *kept))
                extra.append(copy);
    }
    return extra;
}

QList<FileItem> DuplicatesModel::keepers() const
{
    QList<FileItem> all;
    for (const DuplicateGroup &group : includedGroups())
        if (const auto kept = keeper(group.fingerprint, group.items))
            all.append(*kept);
    return all;
}

bool DuplicatesModel::isWithinReach(const QString &path) const
{
    return !m_reach || isInsideFolders(*m_reach, path);
}

QList<FileItem> DuplicatesModel::outsideReach() const
{
    if (!m_reach)
        return {};
    QList<FileItem> outside;
    for (const FileItem &copy : extraCopies())
        if (!isWithinReach(copy.path))
            outside.append(copy);
    return outside;
}

qint64 DuplicatesModel::freedBytes() const
{
    qint64 sum = 0;
    for (const DuplicateGroup &group : includedGroups())
        sum += group.extraBytes();
    return sum;
}

// Counts all groups, left-out ones too, so switching a card off does not alter the line. Groups of
// 3 and 2 copies give 2 + 1 = 3 extra copies in 2 files.
std::optional<QString> DuplicatesModel::headerLine() const
{
    if (!m_groups || m_groups->isEmpty())
        return std::nullopt;
    const QLocale locale;
    qint64 extra = 0;
    quint64 bytes = 0;
    for (const DuplicateGroup &group : *m_groups) {
        extra += std::max<qint64>(group.items.size() - 1, 0);
        bytes += quint64(group.extraLength());
    }
    return OrvaneFormat::joined(
        { OrvaneFormat::count(extra, QStringLiteral("extra copy"), QStringLiteral("extra copies"), locale)
              + QStringLiteral(" in ")
              + OrvaneFormat::count(m_groups->size(), QStringLiteral("file"), QStringLiteral("files"),
                                    locale),
          OrvaneFormat::bytes(bytes, locale),
          m_isPartial ? std::optional(QStringLiteral("found so far")) : std::nullopt });
}

// With copies A, B and C, B kept and C outside the reach, the files to delete are just A, while
// the group is passed on as B, A, C. Left-out groups add nothing, and with no file to delete there
// is no request.
std::optional<HomeRequest> DuplicatesModel::request() const
{
    // One pass over the included groups. Whether an extra copy lies outside the reach depends on its
    // path alone, so each copy is judged where it stands instead of being looked up in a list of the
    // copies outside, which made a page of many copies quadratic.
    QList<FileItem> files;
    QList<DuplicateGroup> groups;
    for (DuplicateGroup group : includedGroups()) {
        const auto kept = keeper(group.fingerprint, group.items);
        for (const FileItem &copy : std::as_const(group.items))
            if (!(kept && copy == *kept) && isWithinReach(copy.path))
                files.append(copy);
        // kept holds its own copy of the item, so it survives removeAll and can be put back in
        // front.
        if (kept) {
            group.items.removeAll(*kept);
            group.items.prepend(*kept);
        }
        groups.append(std::move(group));
    }
    if (files.isEmpty())
        return std::nullopt;
    return HomeRequest::deleteDuplicates(files, keepers(), groups);
}

QString DuplicatesModel::requestSentence() const
{
    const auto made = request();
    return made ? made->sentence : QString();
}

// Counts the files the request would delete, not extraCopies(), which may hold some outside the
// reach.
QString DuplicatesModel::deleteTitle() const
{
    const auto made = request();
    if (!made)
        return {};
    return QStringLiteral("Delete ")
        + OrvaneFormat::count(made->files.size(), QStringLiteral("extra copy"),
                              QStringLiteral("extra copies"), QLocale());
}

QString DuplicatesModel::outsideNote() const
{
    return outsideNote(outsideReachCount(), reachNames(m_reach));
}

// A count of 1 gives "copy is" and "it", 3 gives "copies are" and "them", and 0 gives an empty
// text.
QString DuplicatesModel::outsideNote(qsizetype outside, const QString &folders, const QLocale &locale)
{
    if (outside <= 0)
        return {};
    return OrvaneFormat::count(outside, QStringLiteral("extra copy is"), QStringLiteral("extra copies are"),
                               locale)
        + QStringLiteral(" outside ") + folders + QStringLiteral(", so Orvane leaves ")
        + (outside == 1 ? QStringLiteral("it") : QStringLiteral("them")) + u'.';
}

QString DuplicatesModel::cardDetail(const DuplicateGroup &group, bool included, const QLocale &locale)
{
    std::optional<QString> third;
    if (!included)
        third = QStringLiteral("left alone");
    else if (group.items.size() >= 3)
        third
            = OrvaneFormat::bytes(quint64(group.extraLength()), locale) + QStringLiteral(" in extra copies");
    return OrvaneFormat::joined(
        { OrvaneFormat::count(group.items.size(), QStringLiteral("copy"), QStringLiteral("copies"), locale),
          OrvaneFormat::bytes(quint64(group.eachSize()), locale) + QStringLiteral(" each"), third });
}

QString DuplicatesModel::appName()
{
    return design::AppName::value();
}

// The request is built anew here, so it reflects the groups and choices of this moment.
void DuplicatesModel::sendRequest()
{
    if (const auto made = request())
        emit requestMade(*made);
}

// A card takes its name from the keeper, so choosing another copy may rename it. An empty group
// gets an empty name.
QVariantList DuplicatesModel::groupsForViews() const
{
    const QLocale locale;
    QVariantList out;
    for (const DuplicateGroup &group : m_groups.value_or(QList<DuplicateGroup> {})) {
        const auto kept = keeper(group.fingerprint, group.items);
        QVariantList copies;
        for (const FileItem &copy : group.items) {
            QVariantMap values = design::fileViewValues(copy, locale);
            values.insert(QStringLiteral("kept"), kept && copy == *kept);
            copies.append(values);
        }
        const bool included = isIncluded(group.fingerprint);
        out.append(QVariantMap { { QStringLiteral("fingerprint"), group.fingerprint },
                                 { QStringLiteral("name"),
                                   kept                        ? kept->name
                                       : group.items.isEmpty() ? QString()
                                                               : group.items.first().name },
                                 { QStringLiteral("detail"), cardDetail(group, included, locale) },
                                 { QStringLiteral("included"), included },
                                 { QStringLiteral("copies"), copies } });
    }
    return out;
}

// ---- sources -----------------------------------------------------------------------------------------

SourcesModel::SourcesModel(std::shared_ptr<LibraryProviding> library, QObject *parent)
    : QObject(parent)
    , m_library(std::move(library))
{
}

SourcesModel::~SourcesModel()
{
    m_alive.cancel();
}

// There is no loading state to finish here, so an answer that is late, cancelled or cut off by the
// destructor can simply return.
QCoro::Task<> SourcesModel::load(CancellationFlag task)
{
    const int number = ++m_loads;
    const auto answer = co_await unlessCancelled(m_alive, m_library->sources(limit));
    if (!answer || task.isCancelled() || m_applied >= number)
        co_return;
    // Recorded before the comparison, so that an unchanged answer still shuts out older loads that
    // finish later.
    m_applied = number;
    if (m_groups == *answer)
        co_return;
    m_groups = *answer;
    emit groupsChanged();
}

std::optional<QString> SourcesModel::headerLine() const
{
    if (!m_groups || m_groups->isEmpty())
        return std::nullopt;
    const QLocale locale;
    qint64 files = 0;
    quint64 bytes = 0;
    for (const SourceGroup &group : *m_groups) {
        files += group.count;
        bytes += quint64(group.bytes);
    }
    return OrvaneFormat::joined(
        { OrvaneFormat::count(files, QStringLiteral("file"), QStringLiteral("files"), locale)
              + QStringLiteral(" from ")
              + OrvaneFormat::count(m_groups->size(), QStringLiteral("place"), QStringLiteral("places"),
                                    locale),
          OrvaneFormat::bytes(bytes, locale) });
}

QVariantList SourcesModel::sampleValues(const QList<FileItem> &samples, const QLocale &locale)
{
    QVariantList values;
    for (const FileItem &item : samples)
        values.append(design::fileViewValues(item, locale));
    return values;
}

QVariantList SourcesModel::groupsForViews() const
{
    const QLocale locale;
    QVariantList out;
    // Bytes go out as a double because script numbers are doubles, exact for whole numbers up to
    // 2^53.
    for (const SourceGroup &group : m_groups.value_or(QList<SourceGroup> {}))
        out.append(QVariantMap {
            { QStringLiteral("key"), group.key },
            { QStringLiteral("name"), group.name },
            { QStringLiteral("count"), group.count },
            { QStringLiteral("bytes"), double(group.bytes) },
            { QStringLiteral("samples"), sampleValues(group.samples, locale) },
            { QStringLiteral("detail"),
              OrvaneFormat::countAndSize(group.count, quint64(group.bytes), QStringLiteral("file"),
                                         QStringLiteral("files"), locale) } });
    return out;
}

} // namespace orvane::homeui
