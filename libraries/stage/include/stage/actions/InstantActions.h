#pragma once

#include "stage/actions/Action.h"
#include "stage/math/Geometry.h"

#include <functional>

namespace stage {

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

protected:
    void execute() override;

private:
    std::function<void()> function_;
};

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void execute() override;
};

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void execute() override;
};

// Removes the target from its parent, with or without cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    bool init(Vec2 position);

protected:
    void execute() override;

private:
    Vec2 position_;
};

} // namespace stage
