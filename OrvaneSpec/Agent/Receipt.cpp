/*
 * Builds the receipt of a finished request, reads and writes it as JSON, and words the outcome of
 * an undo. The set of changes that can still be restored is the delicate part: when it is not
 * given, both the constructor and the decoder derive it from the changes and the undoable flag
 * through the same function. The undo description combines what was restored, the failures and the
 * reason into one text.
 */
#include "OrvaneSpec/Agent/Receipt.h"

#include "OrvaneSpec/Json/SetCoding.h"
#include "OrvaneSpec/Tools/UndoReplaying.h"

namespace orvane {
namespace {

struct PlanStepForm : json::FieldsForm<PlanStepForm, PlanStep> {
    static auto fields()
    {
        return std::tuple {
            json::field("index", &PlanStep::index),   json::field("tool", &PlanStep::tool),
            json::field("domain", &PlanStep::domain), json::field("sentence", &PlanStep::sentence),
            json::field("tier", &PlanStep::tier),
        };
    }
};

// Every field but `restorable`, whose default depends on two others.
struct ReceiptFields : json::FieldsForm<ReceiptFields, Receipt> {
    static auto fields()
    {
        using R = Receipt;
        return std::tuple {
            json::field("outcome", &R::outcome),
            json::field("answer", &R::answer),
            json::field("changes", &R::changes),
            json::field("undoable", &R::undoable),
            json::field("steps", &R::steps),
            json::field("modelCalls", &R::modelCalls),
            json::field("usage", &R::usage),
            json::field("milliseconds", &R::milliseconds),
            json::field("egressCount", &R::egressCount),
            json::field("sources", &R::sources).orDefault({}),
            json::field("context", &R::context),
        };
    }
};

// Wraps ReceiptFields to handle `restorable` by hand: the other fields must be decoded before its
// default can be worked out.
struct ReceiptForm {
    static QJsonValue encode(const Receipt &receipt, json::Context &c)
    {
        QJsonObject object = ReceiptFields::encode(receipt, c).toObject();
        // Held in a named variable because a temporary would be destroyed before the set is
        // encoded on the next line.
        const auto step = c.key(QStringLiteral("restorable"));
        object.insert(QStringLiteral("restorable"), json::SetForm<QUuid>::encode(receipt.restorable, c));
        return object;
    }
    static bool decode(const QJsonValue &j, Receipt &out, json::Context &c)
    {
        // Decoding fills a local receipt, so `out` is left untouched when any field fails.
        Receipt receipt;
        if (!ReceiptFields::decode(j, receipt, c))
            return false;
        const QJsonValue restorable = j.toObject().value(QStringLiteral("restorable"));
        // An absent key and an explicit null both mean "not recorded" and get the derived set. An
        // empty array is different: it is decoded as given and means that nothing can be restored
        // any more.
        if (restorable.isUndefined() || restorable.isNull()) {
            receipt.restorable = Receipt::allRestorable(receipt.changes, receipt.undoable);
        } else {
            const auto step = c.key(QStringLiteral("restorable"));
            if (!json::SetForm<QUuid>::decode(restorable, receipt.restorable, c))
                return false;
        }
        out = std::move(receipt);
        return true;
    }
};

struct AttachedTextForm : json::FieldsForm<AttachedTextForm, AttachedText> {
    static auto fields()
    {
        return std::tuple {
            json::field("text", &AttachedText::text),
            json::field("source", &AttachedText::source),
        };
    }
};

} // namespace

// `restorable` is worked out from the member `changes`, since the parameter `made` has already
// been moved from. Members are initialised in the order of their declaration, so `changes` must
// stay declared before `restorable`.
Receipt::Receipt(Outcome ended, QString text, QList<Change> made, bool canUndo,
                 std::optional<QSet<QUuid>> stillRestorable, int stepCount, int calls, ModelUsage tokens,
                 qint64 duration, int egresses, QList<SourceLink> links, std::optional<TurnContext> next)
    : outcome(ended)
    , answer(std::move(text))
    , changes(std::move(made))
    , undoable(canUndo)
    , restorable(stillRestorable ? std::move(*stillRestorable) : allRestorable(changes, canUndo))
    , steps(stepCount)
    , modelCalls(calls)
    , usage(tokens)
    , milliseconds(duration)
    , egressCount(egresses)
    , sources(std::move(links))
    , context(std::move(next))
{
}

// Gives the ids of all changes when the request can be undone, and an empty set otherwise. Three
// changes with distinct ids give three ids if `undoable` is true and none if it is false.
QSet<QUuid> Receipt::allRestorable(const QList<Change> &changes, bool undoable)
{
    QSet<QUuid> ids;
    if (undoable)
        for (const Change &change : changes)
            ids.insert(change.id);
    return ids;
}

QString AttachedText::sourcePhrase() const
{
    // Only an absent source gets the general wording; a source that is present is used as it
    // stands.
    return QStringLiteral("the text selected in ") + source.value_or(QStringLiteral("another app"));
}

QString UndoError::trashEmptied()
{
    return trashEmptiedSentence();
}

QString UndoError::errorDescription() const
{
    // When nothing came back and each failure is the emptied-trash sentence, that sentence alone
    // is the description, whatever the reason. The failures are compared as text, so they must
    // carry exactly this wording. The check for an empty list is needed because all_of is true for
    // one.
    const QString emptied = trashEmptied();
    if (restored.isEmpty() && !failures.isEmpty()
        && std::all_of(failures.cbegin(), failures.cend(), [&](const QString &f) { return f == emptied; }))
        return emptied;

    // Repeated failures are told once, in the order they first appeared. A list keeps that order,
    // which a hash set would not.
    QStringList distinct;
    for (const QString &failure : failures)
        if (!distinct.contains(failure))
            distinct.append(failure);
    const QString joined = distinct.join(u' ');

    switch (reason) {
    case Reason::runStillActive:
        return QStringLiteral("Orvane is still working on this request. Stop it, then undo.");
    // Failures that were given say more than the general sentence, so they take its place.
    case Reason::noRecord:
        return joined.isEmpty()
            ? QStringLiteral("Orvane has no record of what that request changed, so nothing was put back.")
            : joined;
    case Reason::incomplete:
        break;
    }
    const qsizetype put = restored.size();
    const QString first = put == 0 ? QStringLiteral("Nothing was put back")
        : put == 1                 ? QStringLiteral("Put back 1 item")
                   : QStringLiteral("Put back ") + QString::number(put) + QStringLiteral(" items");
    // Counts every failure, repeats included, although each text is shown once. With 2 items
    // restored and the failures "A is gone.", "A is gone." and "B is locked.", the result is "Put
    // back 2 items. 3 changes could not be put back: A is gone. B is locked."
    const qsizetype failed = failures.size();
    const QString count = failed == 1
        ? QStringLiteral("1 change could not be put back")
        : QString::number(failed) + QStringLiteral(" changes could not be put back");
    // A full stop is added only when no failure text follows, so the failures have to bring their
    // own.
    return first + QStringLiteral(". ") + count
        + (joined.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + joined);
}

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::PlanStep, orvane::PlanStepForm)
ORVANE_DEFINE_CODER(orvane::Receipt, orvane::ReceiptForm)
ORVANE_DEFINE_CODER(orvane::AttachedText, orvane::AttachedTextForm)
