#pragma once

#include "stage/ui/ScrollView.h"

#include <vector>

namespace stage::ui {

// A scroll view that lines its items up: from the top down when it scrolls
// vertically (the default), from the left when horizontally, with a margin
// between items. The container grows to hold them all.
class ListView : public ScrollView {
public:
    // Where items sit across the list: vertical lists use Left, Right and
    // CenterHorizontal, horizontal ones Top, Bottom and CenterVertical.
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

    static ListView* create();

    void pushBackItem(Widget* item);
    // Past the end: appended.
    void insertItem(Widget* item, size_t index);
    // Nothing for an index past the end.
    void removeItem(size_t index);
    void removeAllItems();
    Widget* getItem(size_t index) const;
    std::vector<Widget*> getItems() const;
    // The item's index, or -1.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }

    // Lays the items out now (otherwise before the next draw).
    void refreshLayout();

protected:
    Widget* makeCloneInstance() const override;
    void copyClassProperties(const Widget* source) override;
    void refreshRenderers() override;
    void contentSizeChanged() override;

private:
    float crossPosition(const Size& item, const Size& container, Vec2 anchor) const;

    float itemsMargin_ = 0;
    Gravity gravity_ = Gravity::CenterHorizontal;
    bool layoutPending_ = false;
};

} // namespace stage::ui
