/*
 * Builds the QML values for sets of equal files, with a state, a word and a label for each copy.
 * `card` decides nothing about the states itself: it calls the StateOf it is given once per shown
 * copy, with the copy's position in its group. runStates makes such a function from a run's
 * changes. The limit applies to whole groups, so a group that shows has all its copies.
 */
#include "OrvaneDesign/Reply/DuplicatesCard.h"

#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneSpec/Tools/ShownNames.h"
#include "Platform/Paths.h"

#include <QUrl>
#include <QVariantList>

#include <algorithm>

namespace orvane::design {

QString DuplicatesCard::word(CopyState state)
{
    switch (state) {
    case CopyState::keeps:
        return QStringLiteral("Stays");
    case CopyState::extra:
        return QStringLiteral("Extra copy");
    case CopyState::removed:
        return QStringLiteral("In the Trash");
    case CopyState::putBack:
        break;
    }
    return QStringLiteral("Put back");
}

// These names are keys for QML, kept apart from the words in `word` so that the shown text can
// change without touching the code that tests the state.
QString DuplicatesCard::stateName(CopyState state)
{
    switch (state) {
    case CopyState::keeps:
        return QStringLiteral("keeps");
    case CopyState::extra:
        return QStringLiteral("extra");
    case CopyState::removed:
        return QStringLiteral("removed");
    case CopyState::putBack:
        break;
    }
    return QStringLiteral("putBack");
}

// The size is raised to at least 0 before the cast, because a negative number turned into quint64
// would read as an enormous one: -1 becomes 18446744073709551615.
QString DuplicatesCard::detail(const DuplicateGroup &group, const QLocale &locale)
{
    return OrvaneFormat::joined(
        { OrvaneFormat::count(group.items.size(), QStringLiteral("copy"), QStringLiteral("copies"), locale),
          QString(OrvaneFormat::bytes(quint64(std::max<qint64>(group.eachSize(), 0)), locale)
                  + QStringLiteral(" each")) });
}

// The returned function owns its list and its test, so it may outlive this call. `isPutBack` must
// hold a function, since calling an empty std::function throws.
DuplicatesCard::StateOf DuplicatesCard::runStates(QList<Change> changes, PutBackTest isPutBack)
{
    return
        [changes = std::move(changes), isPutBack = std::move(isPutBack)](const FileItem &copy, int position) {
            // Position decides before the changes are looked at, so the order of a group's items
            // matters: whichever copy stands first is the one that stays.
            if (position == 0)
                return CopyState::keeps;
            // Paths must match exactly, and the first trashed or deleted change for the path
            // settles the state. Changes of other kinds are passed over.
            for (const Change &change : changes)
                if ((change.kind == Change::Kind::trashed || change.kind == Change::Kind::deleted)
                    && change.path == copy.path)
                    return isPutBack(change) ? CopyState::putBack : CopyState::removed;
            return CopyState::extra;
        };
}

QVariantMap DuplicatesCard::card(const QList<DuplicateGroup> &groups, const StateOf &state, int limit,
                                 bool showsAll, const QLocale &locale)
{
    // A negative limit counts as 0. With a limit of 2 and 5 groups of 3 copies, 2 groups and 6
    // tiles show, and the toggle is offered.
    const qsizetype bound = std::max(limit, 0);
    const QList<DuplicateGroup> shown = showsAll ? groups : groups.first(std::min(bound, groups.size()));
    QVariantList groupValues;
    QVariantList files;
    for (const DuplicateGroup &group : shown) {
        QVariantList copies;
        for (int position = 0; position < group.items.size(); ++position) {
            const FileItem &copy = group.items[position];
            const CopyState copyState = state(copy, position);
            const QString folder = platform::parentPath(copy.path);
            const QString folderName = shownNames::safe(pathDisplayName(folder));
            const QUrl url = QUrl::fromLocalFile(copy.path);
            // One flat list across all groups, in tile order, so a preview can step from the last
            // copy of one group to the first of the next.
            files.append(url);
            // `path`, `url` and `folder` stay raw for opening; the name, folder name and label are
            // made safe for showing. A label reads like "a.jpg in Photos: Extra copy".
            copies.append(QVariantMap {
                { QStringLiteral("path"), copy.path },
                { QStringLiteral("url"), url },
                { QStringLiteral("name"), shownNames::safe(copy.name) },
                { QStringLiteral("folder"), folder },
                { QStringLiteral("folderName"), folderName },
                { QStringLiteral("state"), stateName(copyState) },
                { QStringLiteral("word"), word(copyState) },
                { QStringLiteral("label"),
                  QString(shownNames::safe(copy.name) + QStringLiteral(" in ") + folderName
                          + QStringLiteral(": ") + word(copyState)) },
                { QStringLiteral("item"), fileViewValues(copy, locale) },
            });
        }
        // The copies may have different names, and the first one's stands for the group. The empty
        // check is needed because first() must not be called on an empty list.
        groupValues.append(QVariantMap {
            { QStringLiteral("id"), group.fingerprint },
            { QStringLiteral("name"),
              group.items.isEmpty() ? QString() : shownNames::safe(group.items.first().name) },
            { QStringLiteral("detail"), detail(group, locale) },
            { QStringLiteral("copies"), copies },
        });
    }
    // `total` and `hasToggle` look at all groups, whatever is shown, so the toggle stays once the
    // card is opened.
    return { { QStringLiteral("groups"), groupValues },
             { QStringLiteral("total"), int(groups.size()) },
             { QStringLiteral("hasToggle"), bound < groups.size() },
             { QStringLiteral("files"), files } };
}

QVariant heldDuplicates(const QList<DuplicateGroup> &groups)
{
    return heldValue(groups);
}

const QList<DuplicateGroup> *duplicatesIn(const QVariant &value)
{
    return valueIn<QList<DuplicateGroup>>(value);
}

} // namespace orvane::design
