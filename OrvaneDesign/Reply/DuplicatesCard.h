// The duplicates card: sets of files with equal contents, each with its name, how many copies there are
// and how large each is, then one tile per copy saying whether it stays, is an extra copy, went to the
// Trash or was put back. The card's maker decides each copy's state.
#pragma once

#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace orvane::design {

struct DuplicatesCard {
    DuplicatesCard() = delete;

    enum class CopyState { keeps, extra, removed, putBack };
    using StateOf = std::function<CopyState(const FileItem &copy, int position)>;

    // "Stays", "Extra copy", "In the Trash", "Put back".
    static QString word(CopyState state);
    static QString stateName(CopyState state);
    // "3 copies · 2.1 MB each": the count, then the size of one copy (`DuplicateGroup::eachSize`).
    static QString detail(const DuplicateGroup &group, const QLocale &locale);
    // A run's rule: the first copy stays; a later copy that one of the changes trashed or deleted went
    // to the Trash, or was put back when that change was; any other is an extra copy.
    static StateOf runStates(QList<Change> changes, PutBackTest isPutBack);

    // For QML: { groups: [{ id, name, detail, copies: [{ path, url, name, folder, folderName, state,
    // word, label, item }] }], total, hasToggle, files }, the groups cut to `limit` unless shown whole.
    static QVariantMap card(const QList<DuplicateGroup> &groups, const StateOf &state, int limit,
                            bool showsAll, const QLocale &locale);
};

QVariant heldDuplicates(const QList<DuplicateGroup> &groups);
const QList<DuplicateGroup> *duplicatesIn(const QVariant &value);

} // namespace orvane::design
