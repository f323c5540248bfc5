/*
 * Passes values down a tree of items, windows and popups. A slot that a context has not set is
 * read from the nearest provider above, a context with at least one slot set, then from the
 * provider above that, and at last from a default. m_provider points up and m_readers lists those
 * pointing back, so the two must change together. Setting, resetting, moving or destroying a
 * context mends these links and announces the affected slots down through the readers.
 */
#include "OrvaneDesign/Page/PageContext.h"

#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Page/PageShowing.h"
#include "OrvaneDesign/Page/ReplyActions.h"
#include "OrvaneSpec/Concurrency/MainThread.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

namespace orvane::design {

namespace {

// Every live context by the object it belongs to (main thread only).
QHash<QObject *, PageContext *> &contexts()
{
    static QHash<QObject *, PageContext *> all;
    return all;
}

// Object slots default to a null QObject pointer, the form setObject stores for null, so setting
// null where nothing was set compares equal and announces nothing. pageMaking has no default; its
// invalid variant is read as no step.
QVariant defaultValue(PageContext::Slot slot)
{
    switch (slot) {
    case PageContext::Slot::asksOrvane:
        return true;
    case PageContext::Slot::compactReply:
    case PageContext::Slot::opensHowItWasDone:
        return false;
    case PageContext::Slot::filesHome:
    case PageContext::Slot::agentUnavailable:
        return QString();
    case PageContext::Slot::fileCommands:
    case PageContext::Slot::pageShowing:
    case PageContext::Slot::filePreviews:
    case PageContext::Slot::flightHost:
    case PageContext::Slot::tidyRules:
    case PageContext::Slot::workspace:
    case PageContext::Slot::travelSpace:
    case PageContext::Slot::replyActions:
        return QVariant::fromValue<QObject *>(nullptr);
    case PageContext::Slot::pageMaking:
    case PageContext::Slot::count:
        break;
    }
    return {};
}

// An object lies in itself here, which is why relinkBelow leaves out the top separately.
bool lies(QObject *object, QObject *top)
{
    for (QObject *up = object; up; up = PageContext::above(up))
        if (up == top)
            return true;
    return false;
}

// The signal of an object's `parent` item changing, which `above` reads for an object that is no item
// nor window: a popup of QtQuick.Templates, whose type is no public one. Found on the object's own
// meta-object and taken only when the property is an item with a change signal; none otherwise.
QMetaMethod parentItemNotifier(const QObject &object)
{
    const QMetaObject *meta = object.metaObject();
    const int index = meta->indexOfProperty("parent");
    if (index < 0)
        return {};
    const QMetaProperty parent = meta->property(index);
    if (parent.metaType() != QMetaType::fromType<QQuickItem *>() || !parent.hasNotifySignal())
        return {};
    return parent.notifySignal();
}

} // namespace

PageContext::PageContext(QObject *target)
    : QObject(target)
    , m_key(target)
    , m_target(target)
{
    // The context is a child of its target and dies with it. It has set nothing yet, so it starts
    // as a reader and not as a provider.
    contexts().insert(target, this);
    watchTarget();
    relink();
}

PageContext::~PageContext()
{
    // The table goes by address, so the entry must be gone before another object can be made at
    // the same one.
    contexts().remove(m_key);
    if (m_provider)
        m_provider->m_readers.removeAll(this);
    // Readers look for the next provider once the objects being destroyed with this one are gone.
    const QList<PageContext *> readers = m_readers;
    m_readers.clear();
    for (PageContext *reader : readers) {
        // The link is cut before the announcement, so handlers that read a value now get the
        // reader's own or the default and do not reach into this dying context. The queued relink
        // is dropped if the reader is destroyed first.
        reader->m_provider = nullptr;
        reader->announceAll();
        QMetaObject::invokeMethod(reader, "relink", Qt::QueuedConnection);
    }
}

PageContext *PageContext::qmlAttachedProperties(QObject *object)
{
    return of(object);
}

// Returns the one context of an object, making it on the first request, so QML and C++ work on the
// same values.
PageContext *PageContext::of(QObject *object)
{
    Q_ASSERT(onMainThread());
    if (!object)
        return nullptr;
    if (PageContext *known = contexts().value(object))
        return known;
    return new PageContext(object);
}

// Defines what "above" means for relink, relinkBelow and lies, so a change here moves where values
// come from. From a button in a dialog the walk can go to its column, the window's content item,
// the dialog's window and then the window that one is transient for.
QObject *PageContext::above(QObject *object)
{
    if (!object)
        return nullptr;
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        // A popup's own item hangs in the window's overlay; the popup, its object parent, is where it
        // was declared.
        if (item->inherits("QQuickPopupItem") && item->parent())
            return item->parent();
        // The visual parent goes before the object parent, since the two can differ.
        if (item->parentItem())
            return item->parentItem();
        // The content item has no parent item; this step keeps the walk from ending inside the
        // window.
        if (item->window() && item->window()->contentItem() == item)
            return item->window();
        return item->parent();
    }
    if (auto *window = qobject_cast<QWindow *>(object)) {
        if (window->transientParent())
            return window->transientParent();
        return window->parent();
    }
    // A popup is shown over the item it belongs to.
    const QVariant parentItem = object->property("parent");
    // An object without such a property gives an invalid variant and a null item here, so the walk
    // goes on to its object parent.
    if (auto *item = parentItem.value<QQuickItem *>())
        return item;
    return object->parent();
}

void PageContext::watchTarget()
{
    QObject *target = m_target.data();
    if (auto *item = qobject_cast<QQuickItem *>(target)) {
        connect(item, &QQuickItem::parentChanged, this, &PageContext::relink);
        // When an ancestor moves to another window, this item's own parent stays the same and
        // parentChanged is silent, but windowChanged still arrives.
        connect(item, &QQuickItem::windowChanged, this, &PageContext::relink);
    } else if (auto *window = qobject_cast<QWindow *>(target)) {
        connect(window, &QWindow::transientParentChanged, this, &PageContext::relink);
    } else if (const QMetaMethod changed = parentItemNotifier(*target); changed.isValid()) {
        // Our own slot, looked up once; the connection checks that the two match.
        static const QMetaMethod relinking
            = staticMetaObject.method(staticMetaObject.indexOfSlot("relink()"));
        Q_ASSERT(relinking.isValid());
        connect(target, changed, this, relinking);
    }
}

// The flags decide, not the values: a slot set to null or to an empty text still makes a provider.
bool PageContext::isProvider() const
{
    return std::any_of(m_sets.begin(), m_sets.end(), [](bool set) { return set; });
}

void PageContext::relink()
{
    PageContext *found = nullptr;
    // The walk starts above the target, so a context cannot become its own provider. Contexts with
    // nothing set are passed over.
    for (QObject *up = above(m_target.data()); up; up = above(up)) {
        PageContext *context = contexts().value(up);
        if (context && context->isProvider()) {
            found = context;
            break;
        }
    }
    if (found != m_provider) {
        if (m_provider)
            m_provider->m_readers.removeAll(this);
        m_provider = found;
        if (found)
            found->m_readers.append(this);
        announceAll();
    }
    // A provider that moved takes its readers along; those below it that read through someone above
    // it may now read through it.
    if (isProvider())
        relinkBelow(m_target.data());
}

// Needed when top has become a provider or has moved. Contexts do not know which others lie below
// them, so the whole table is searched, and each one found looks for its provider afresh because
// another may stand between it and top.
void PageContext::relinkBelow(QObject *top)
{
    // The loop runs over a copied list, as handlers called by announceAll may ask for new contexts
    // and so change the table.
    const QList<PageContext *> all = contexts().values();
    for (PageContext *context : all) {
        QObject *target = context->m_target.data();
        if (!target || target == top || !lies(target, top))
            continue;
        PageContext *found = nullptr;
        for (QObject *up = above(target); up; up = above(up)) {
            PageContext *candidate = contexts().value(up);
            if (candidate && candidate->isProvider()) {
                found = candidate;
                break;
            }
        }
        if (found != context->m_provider) {
            if (context->m_provider)
                context->m_provider->m_readers.removeAll(context);
            context->m_provider = found;
            if (found)
                found->m_readers.append(context);
            context->announceAll();
        }
    }
}

// Say a window sets asksOrvane to false, a page in it sets compactReply and a button in the page
// sets nothing. The button's asksOrvane goes to the page, which has not set it, then to the
// window, and gives false. Had the window not set it either, the default true would come back.
QVariant PageContext::value(Slot slot) const
{
    for (const PageContext *context = this; context; context = context->m_provider)
        if (context->m_sets[index(slot)])
            return context->m_values[index(slot)];
    return defaultValue(slot);
}

void PageContext::set(Slot slot, const QVariant &newValue)
{
    Q_ASSERT(onMainThread());
    const std::size_t at = index(slot);
    const bool wasProvider = isProvider();
    // The old value is read before the write, as it may come from a provider above or from the
    // default.
    const QVariant old = value(slot);
    m_values[at] = newValue;
    m_sets[at] = true;
    // The first slot set turns this context into a provider, so those below that had linked past
    // it must now link to it. The flag has to be up first, or their search would pass over it
    // again.
    if (!wasProvider)
        relinkBelow(m_target.data());
    if (old != newValue)
        announce(slot);
}

void PageContext::setObject(Slot slot, QObject *object)
{
    const std::size_t at = index(slot);
    // The watch on the former object goes first; otherwise its later death would clear the slot of
    // the new one.
    disconnect(m_objectWatch[at]);
    if (object)
        m_objectWatch[at] = connect(object, &QObject::destroyed, this, [this, slot] {
            // The slot stays set and holds null, so a read stops here and does not fall through to
            // an object from further up.
            if (m_sets[index(slot)]) {
                m_values[index(slot)] = QVariant::fromValue<QObject *>(nullptr);
                announce(slot);
            }
        });
    set(slot, QVariant::fromValue(object));
}

// Lets the slot read from above again, which setting it to null or empty does not do.
void PageContext::reset(Slot slot)
{
    const std::size_t at = index(slot);
    if (!m_sets[at])
        return;
    disconnect(m_objectWatch[at]);
    const QVariant old = value(slot);
    m_sets[at] = false;
    m_values[at] = QVariant();
    if (!isProvider()) {
        // Nobody reads through this object any more: its readers read through the one above.
        const QList<PageContext *> readers = m_readers;
        m_readers.clear();
        for (PageContext *reader : readers) {
            reader->m_provider = nullptr;
            reader->relink();
            // relink is silent when it finds no provider above, yet these readers have just lost
            // the values they read through here, so they are told in either case.
            reader->announceAll();
        }
    }
    if (old != value(slot))
        announce(slot);
}

void PageContext::announce(Slot slot)
{
    switch (slot) {
    case Slot::fileCommands:
        emit fileCommandsChanged();
        break;
    case Slot::asksOrvane:
        emit asksOrvaneChanged();
        break;
    case Slot::pageShowing:
        emit pageShowingChanged();
        break;
    case Slot::pageMaking:
        emit pageMakingChanged();
        break;
    case Slot::agentUnavailable:
        emit agentUnavailableChanged();
        break;
    case Slot::filePreviews:
        emit filePreviewsChanged();
        break;
    case Slot::flightHost:
        emit flightHostChanged();
        break;
    case Slot::tidyRules:
        emit tidyRulesChanged();
        break;
    case Slot::workspace:
        emit workspaceChanged();
        break;
    case Slot::travelSpace:
        emit travelSpaceChanged();
        break;
    case Slot::replyActions:
        emit replyActionsChanged();
        break;
    case Slot::compactReply:
        emit compactReplyChanged();
        break;
    case Slot::opensHowItWasDone:
        emit opensHowItWasDoneChanged();
        break;
    case Slot::filesHome:
        emit filesHomeChanged();
        break;
    case Slot::count:
        break;
    }
    // The news goes down through the readers and stops at one that has set the slot itself, since
    // its value and those read through it are unchanged.
    for (PageContext *reader : std::as_const(m_readers))
        if (!reader->m_sets[index(slot)])
            reader->announce(slot);
}

// Used when the provider changes. Values are not compared, so a slot may be announced although it
// reads the same as before.
void PageContext::announceAll()
{
    for (std::size_t at = 0; at < slotCount; ++at)
        if (!m_sets[at])
            announce(static_cast<Slot>(at));
}

// Gives none() where no actions are set or the object is of another type.
ReplyActionsValue *PageContext::replyActions() const
{
    if (auto *actions = qobject_cast<ReplyActionsValue *>(objectValue(Slot::replyActions)))
        return actions;
    return ReplyActionsValue::none();
}

void PageContext::setReplyActions(ReplyActionsValue *actions)
{
    setObject(Slot::replyActions, actions);
}

// Falls back to the shared empty commands, so callers can use the result without a null check.
FileCommandsValue *PageContext::fileCommands() const
{
    if (auto *commands = qobject_cast<FileCommandsValue *>(objectValue(Slot::fileCommands)))
        return commands;
    return FileCommandsValue::empty();
}

void PageContext::setFileCommands(FileCommandsValue *commands)
{
    setObject(Slot::fileCommands, commands);
}

PageShowing *PageContext::pageShowing() const
{
    return qobject_cast<PageShowing *>(objectValue(Slot::pageShowing));
}

void PageContext::setPageShowing(PageShowing *showing)
{
    setObject(Slot::pageShowing, showing);
}

// Step 0 is a step like the others; only an invalid or null variant means that there is none.
std::optional<int> PageContext::pageMaking() const
{
    const QVariant step = value(Slot::pageMaking);
    if (!step.isValid() || step.isNull())
        return std::nullopt;
    return step.toInt();
}

// Passing no step still marks the slot as set, so a step from further up stays hidden until reset
// is called.
void PageContext::setPageMaking(std::optional<int> step)
{
    set(Slot::pageMaking, step ? QVariant(*step) : QVariant());
}

void PageContext::setPageMakingValue(const QVariant &step)
{
    if (!step.isValid() || step.isNull())
        setPageMaking(std::nullopt);
    else
        setPageMaking(step.toInt());
}

std::optional<AgentAvailability> PageContext::agentUnavailable() const
{
    const QString text = agentUnavailableText();
    if (text.isEmpty())
        return std::nullopt;
    return fromString<AgentAvailability>(text);
}

void PageContext::setAgentUnavailable(std::optional<AgentAvailability> reason)
{
    set(Slot::agentUnavailable, reason ? toString(*reason) : QString());
}

// Empty text clears the reason. Text that names no known reason is ignored, and the slot keeps
// what it had.
void PageContext::setAgentUnavailableText(const QString &reason)
{
    if (reason.isEmpty())
        setAgentUnavailable(std::nullopt);
    else if (auto known = fromString<AgentAvailability>(reason))
        setAgentUnavailable(*known);
}

} // namespace orvane::design
