#pragma once

// A non-owning reference to a callable. The move generator reports results
// through callbacks inside the tree search's play-outs; a reference costs two
// words and never allocates, whatever the callable captures. The callable
// must outlive the reference: pass lambdas straight into the call.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_base_of_v<FunctionRef, std::remove_cvref_t<F>> &&
                 std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& callable) noexcept // NOLINT: converts like std::function does
        : object_(const_cast<void*>(static_cast<void const*>(std::addressof(callable)))),
          thunk_(&call<std::remove_reference_t<F>>) {}

    R operator()(Args... args) const { return thunk_(object_, std::forward<Args>(args)...); }

private:
    template <class F>
    static R call(void* object, Args... args) {
        return std::invoke(*static_cast<F*>(object), std::forward<Args>(args)...);
    }

    void* object_;
    R (*thunk_)(void*, Args...);
};

// A function reference as a parameter that takes only what is made in the
// call: a callable written there (a lambda, a named callable), or a function
// reference made there. A `FunctionRef` kept in a variable is refused, since
// it may refer to a lambda that is already gone. It is passed in registers
// like the reference itself.
template <class Signature>
class FunctionArgument : public FunctionRef<Signature> {
public:
    template <class F>
        requires(!std::is_base_of_v<FunctionRef<Signature>, std::remove_cvref_t<F>> &&
                 std::is_constructible_v<FunctionRef<Signature>, F&>)
    FunctionArgument(F&& callable) noexcept // NOLINT: converts like the reference does
        : FunctionRef<Signature>(callable) {}
    FunctionArgument(FunctionRef<Signature>&& made) noexcept // NOLINT: a reference made in the call
        : FunctionRef<Signature>(made) {}
    FunctionArgument(FunctionRef<Signature>&) = delete;
    FunctionArgument(FunctionRef<Signature> const&) = delete;
    // Moving is copying the two words; copying an argument kept in a variable is refused.
    FunctionArgument(FunctionArgument&&) noexcept = default;
};

} // namespace engine
