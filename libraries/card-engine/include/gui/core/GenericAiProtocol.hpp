#pragma once

namespace engine::core::detail {

// What the AI pack needs to know of a computation, whatever its state type.
class GenericAiProtocol {
public:
    virtual ~GenericAiProtocol() = default;

    virtual bool isComputing() const = 0;
};

} // namespace engine::core::detail
