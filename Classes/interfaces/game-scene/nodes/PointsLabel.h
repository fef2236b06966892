#pragma once

// A signed amount of points or chips that rises over a seat and, when asked,
// fades out and removes itself. Amounts are written with an explicit sign and
// dots between groups of three digits: +1.234.567, -2.500, +0.

#include "UXUiTextLoader.h"
#include "stage/ui/Text.h"

#include <locale>
#include <string>

namespace kartoval {

// The number punctuation of the labels: '.' between groups of three digits.
class MyNumPunct : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class PointsLabel : public stage::ui::Text {
public:
    using BaseLoader = ux::UiTextLoader;

    static PointsLabel* create();

    static std::string formatPoints(long long points);
    void setPoints(long long points);
    // Rises by `rise` over the duration; with `fade` it stays opaque for 70%
    // of it, fades out over the rest and then leaves its parent.
    void runAnimation(float duration, float rise, bool fade);

protected:
    stage::ui::Widget* makeCloneInstance() const override;
};

} // namespace kartoval
