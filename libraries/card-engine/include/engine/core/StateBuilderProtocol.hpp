#pragma once

namespace engine::core {

// Makes the opening state of a deal.
template <class StateT>
class StateBuilderProtocol {
public:
    virtual ~StateBuilderProtocol() = default;

    virtual StateT build() const = 0;

    // Selects the row of the rigging table; every builder in use deals at 0.
    int getDealLevel() const noexcept { return dealLevel_; }

protected:
    StateBuilderProtocol() = default;
    StateBuilderProtocol(StateBuilderProtocol const&) = default;
    StateBuilderProtocol& operator=(StateBuilderProtocol const&) = default;

    int dealLevel_ = 0;
};

} // namespace engine::core
