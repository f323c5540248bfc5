/*
 * Ties each JSON key to the member of the turn context that it fills, and leaves the reading and
 * writing to the shared fields form.
 */
#include "OrvaneSpec/Agent/TurnContext.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct TurnContextForm : json::FieldsForm<TurnContextForm, TurnContext> {
    static auto fields()
    {
        using T = TurnContext;
        // Lists and "canUndo" name a default, so an object with just "request" and "run" still
        // reads. Changing a key's text would stop it matching receipts already stored, while
        // renaming a member would not.
        return std::tuple {
            json::field("request", &T::request),
            json::field("intent", &T::intent),
            json::field("followUp", &T::followUp),
            json::field("files", &T::files).orDefault({}),
            json::field("apps", &T::apps).orDefault({}),
            json::field("subject", &T::subject),
            json::field("frame", &T::frame),
            json::field("run", &T::run),
            json::field("canUndo", &T::canUndo).orDefault(false),
            json::field("offer", &T::offer),
            json::field("photos", &T::photos).orDefault({}),
            json::field("filesLeftOut", &T::filesLeftOut),
            json::field("conversation", &T::conversation),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::TurnContext, orvane::TurnContextForm)
