#include "OrvaneSpec/Health/CheckupJson.h"

namespace orvane::json {

QJsonValue Coder<CheckupStatus, void>::encode(CheckupStatus value, Context &c)
{
    return EnumAsNumber<CheckupStatus>::encode(value, c);
}

bool Coder<CheckupStatus, void>::decode(const QJsonValue &json, CheckupStatus &out, Context &c)
{
    return EnumAsNumber<CheckupStatus>::decode(json, out, c);
}

auto Coder<checkup::OpenSettings>::fields()
{
    return std::tuple { field("address", &checkup::OpenSettings::address),
                        field("pane", &checkup::OpenSettings::pane) };
}
ORVANE_RECORD_CODER_BODY(checkup::OpenSettings)

auto Coder<checkup::Quit>::fields()
{
    return std::tuple { field("pid", &checkup::Quit::pid), field("name", &checkup::Quit::name) };
}
ORVANE_RECORD_CODER_BODY(checkup::Quit)

auto Coder<checkup::Reveal>::fields()
{
    return std::tuple { field("path", &checkup::Reveal::path) };
}
ORVANE_RECORD_CODER_BODY(checkup::Reveal)

auto Coder<checkup::TurnOffLaunchAgent>::fields()
{
    return std::tuple { field("path", &checkup::TurnOffLaunchAgent::path),
                        field("name", &checkup::TurnOffLaunchAgent::name) };
}
ORVANE_RECORD_CODER_BODY(checkup::TurnOffLaunchAgent)

auto Coder<checkup::ShowActivity>::fields()
{
    return std::tuple { field("_0", &checkup::ShowActivity::tab) };
}
ORVANE_RECORD_CODER_BODY(checkup::ShowActivity)

auto Coder<CheckupReading>::fields()
{
    using R = CheckupReading;
    return std::tuple {
        field("id", &R::id),           field("title", &R::title),   field("value", &R::value),
        field("meaning", &R::meaning), field("why", &R::why),       field("status", &R::status),
        field("source", &R::source),   field("action", &R::action),
    };
}
ORVANE_RECORD_CODER_BODY(CheckupReading)

auto Coder<CheckupItem>::fields()
{
    using I = CheckupItem;
    return std::tuple {
        field("id", &I::id),         field("title", &I::title),   field("detail", &I::detail),
        field("count", &I::count),   field("status", &I::status), field("path", &I::path),
        field("action", &I::action),
    };
}
ORVANE_RECORD_CODER_BODY(CheckupItem)

auto Coder<CheckupSection>::fields()
{
    using S = CheckupSection;
    return std::tuple {
        field("area", &S::area),         field("verdict", &S::verdict),     field("status", &S::status),
        field("readings", &S::readings), field("listTitle", &S::listTitle), field("items", &S::items),
    };
}
ORVANE_RECORD_CODER_BODY(CheckupSection)

auto Coder<CheckupFinding>::fields()
{
    using F = CheckupFinding;
    return std::tuple {
        field("id", &F::id),         field("area", &F::area),     field("status", &F::status),
        field("title", &F::title),   field("detail", &F::detail), field("why", &F::why),
        field("action", &F::action),
    };
}
ORVANE_RECORD_CODER_BODY(CheckupFinding)

auto Coder<CheckupScore::Part>::fields()
{
    using P = CheckupScore::Part;
    return std::tuple { field("area", &P::area), field("points", &P::points), field("most", &P::most),
                        field("line", &P::line) };
}
ORVANE_RECORD_CODER_BODY(CheckupScore::Part)

auto Coder<CheckupScore>::fields()
{
    return std::tuple { field("value", &CheckupScore::value), field("parts", &CheckupScore::parts) };
}
ORVANE_RECORD_CODER_BODY(CheckupScore)

auto Coder<MacCheckup>::fields()
{
    return std::tuple {
        field<Since2001>("read", &MacCheckup::read),
        field("sections", &MacCheckup::sections),
        field("findings", &MacCheckup::findings),
        field("score", &MacCheckup::score),
    };
}
ORVANE_RECORD_CODER_BODY(MacCheckup)

auto Coder<CheckupPoint>::fields()
{
    return std::tuple {
        field<Since2001>("date", &CheckupPoint::date),
        field("value", &CheckupPoint::value),
        field("parts", &CheckupPoint::parts),
    };
}
ORVANE_RECORD_CODER_BODY(CheckupPoint)

} // namespace orvane::json
