// The visitor made of several lambdas, for std::visit over tagged unions.
#pragma once

namespace orvane {

template <typename... F> struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace orvane
