#pragma once

#include <array>

namespace engine::core {

// Where something is placed, as four numbers whose meaning belongs to the
// implementers of the seats. The card engine never reads it.
using Transformation = std::array<float, 4>;

// The thing whose placement is asked for.
class TransformationArgumentProtocol {
public:
    virtual ~TransformationArgumentProtocol() = default;
};

class TransformationProtocol {
public:
    virtual ~TransformationProtocol() = default;

    virtual Transformation
    getTransformation(TransformationArgumentProtocol const& argument) const = 0;
};

} // namespace engine::core
