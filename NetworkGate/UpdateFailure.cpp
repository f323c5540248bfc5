/*
 * Words each update failure as the sentence the person reads. The visit picks the handler by the
 * case held and has no catch-all, so a case added to the variant does not compile until it has a
 * sentence here.
 */
#include "NetworkGate/UpdateFailure.h"

#include "OrvaneCore/Overloaded.h"

using namespace Qt::StringLiterals;

namespace orvane::gate {

QString UpdateFailure::sentence() const
{
    return std::visit(
        Overloaded {
            [](const Feed &c) -> QString {
                // Status 404 gives "The update feed answered 404."
                return u"The update feed answered "_s + QString::number(c.status) + u"."_s;
            },
            [](const Download &c) -> QString {
                return u"The update's download answered "_s + QString::number(c.status) + u"."_s;
            },
            [](const NotSignedByTeam &c) -> QString {
                // No full stop is added, because the reason brings its own; the same holds for the
                // notarisation sentence below.
                return u"The update is not signed by Orvane's Developer ID: "_s + c.reason;
            },
            [](const NotNotarized &c) -> QString {
                return u"The update is not notarised by its maker: "_s + c.reason;
            },
            [](const WrongApp &c) -> QString {
                // The identifier may be "none", which then stands in the brackets.
                return u"The update is another app ("_s + c.identifier + u")."_s;
            },
            [](const WrongVersion &c) -> QString {
                // Only the build found is carried, so the sentence cannot say which build the feed
                // named.
                return u"The update is version "_s + c.build + u", not the one the feed names."_s;
            },
            [](const TooNew &c) -> QString {
                return u"The update needs version "_s + c.version + u" of the system."_s;
            },
            [](const UnreadableFeed &) -> QString { return u"The update feed could not be read."_s; },
            [](const WrongLength &) -> QString {
                return u"The update came to a different size than the feed says, so it was not used."_s;
            },
            [](const BadSignature &) -> QString {
                return u"The update's signature did not match Orvane's key, so it was not used."_s;
            },
            [](const UnreadableArchive &) -> QString { return u"The update could not be opened."_s; },
            [](const NoApp &) -> QString { return u"The update held no app."_s; },
            [](const CannotCheckSignature &c) -> QString {
                // This is news of an update as much as a failure, so it names the version: the
                // person has to fetch it some other way.
                return u"Version "_s + c.version
                    + u" is available, but Orvane cannot check its code signature on this system, so it does "
                      u"not download or install it."_s;
            },
        },
        m_case);
}

} // namespace orvane::gate
