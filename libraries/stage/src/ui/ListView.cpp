/*
 * Stacks its child widgets in a row or column inside the scrolling container. The item methods,
 * the margin and gravity setters and a view resize only set layoutPending_, and refreshRenderers()
 * then runs refreshLayout() once before drawing, so many changes cost one pass. Item positions and
 * the container size are therefore out of date between a change and the next refresh. Indexes
 * count widgets in child order; other nodes are skipped.
 */
#include "stage/ui/ListView.h"

namespace stage::ui {

ListView* ListView::create() {
    return stage::create<ListView>();
}

void ListView::pushBackItem(Widget* item) {
    if (item) {
        addChild(item);
        layoutPending_ = true;
    }
}

// Children are appended, so the items from index on are taken out and added back after the new
// one: inserting X at 1 into A, B, C removes B and C, then adds X, B, C. An index past the end
// appends.
void ListView::insertItem(Widget* item, size_t index) {
    if (!item) {
        return;
    }
    // Items keep their order as children: the later ones move back one place.
    std::vector<RefPtr<Widget>> later;
    const std::vector<Widget*> items = getItems();
    for (size_t i = index; i < items.size(); ++i) {
        // Holds the item alive while it has no parent.
        later.emplace_back(items[i]);
        removeChild(items[i], false);
    }
    addChild(item);
    for (const RefPtr<Widget>& moved : later) {
        addChild(moved.get());
    }
    layoutPending_ = true;
}

void ListView::removeItem(size_t index) {
    if (Widget* item = getItem(index)) {
        removeChild(item);
        layoutPending_ = true;
    }
}

void ListView::removeAllItems() {
    removeAllChildren();
    layoutPending_ = true;
}

Widget* ListView::getItem(size_t index) const {
    const std::vector<Widget*> items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            items.push_back(widget);
        }
    }
    return items;
}

// Gives -1 for a widget that is not a direct item, null included.
long ListView::getIndex(const Widget* item) const {
    const std::vector<Widget*> items = getItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    layoutPending_ = true;
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    layoutPending_ = true;
}

// Returns the item's place across the list's direction, shifted by its anchor. An item 40 wide in
// a container 100 wide with anchor 0.5 gets 20 for Left, 80 for Right and 50 for CenterHorizontal.
float ListView::crossPosition(const Size& item, const Size& container, Vec2 anchor) const {
    switch (gravity_) {
    case Gravity::Left:
        return item.width * anchor.x;
    case Gravity::Right:
        return container.width - item.width * (1 - anchor.x);
    case Gravity::CenterHorizontal:
        return container.width / 2 + item.width * (anchor.x - 0.5f);
    case Gravity::Bottom:
        return item.height * anchor.y;
    case Gravity::Top:
        return container.height - item.height * (1 - anchor.y);
    case Gravity::CenterVertical:
        return container.height / 2 + item.height * (anchor.y - 0.5f);
    }
    return 0;
}

void ListView::refreshLayout() {
    layoutPending_ = false;
    const std::vector<Widget*> items = getItems();
    const bool horizontal = getDirection() == Direction::Horizontal;
    float length = 0;
    for (const Widget* item : items) {
        const Size size = item->getBoundingBox().size;
        length += horizontal ? size.width : size.height;
    }
    if (!items.empty()) {
        length += itemsMargin_ * static_cast<float>(items.size() - 1);
    }
    const Size view = getContentSize();
    setInnerContainerSize(horizontal ? Size(length, view.height) : Size(view.width, length));
    // Read back because setInnerContainerSize() raises the size to at least the view's, and a
    // short vertical list must start from that higher top edge.
    const Size container = getInnerContainerSize();
    // Vertical lists run from the container's top edge, horizontal ones from its left.
    float along = horizontal ? 0 : container.height;
    for (Widget* item : items) {
        const Size size = item->getBoundingBox().size;
        const Vec2 anchor = item->getAnchorPoint();
        if (horizontal) {
            item->setPosition(
                {along + size.width * anchor.x, crossPosition(size, container, anchor)});
            along += size.width + itemsMargin_;
        } else {
            // Heights 30 and 50 with margin 10 and anchor 0.5 in a container 200 high give y =
            // 185, then along = 160 and y = 135.
            item->setPosition(
                {crossPosition(size, container, anchor), along - size.height * (1 - anchor.y)});
            along -= size.height + itemsMargin_;
        }
    }
}

void ListView::refreshRenderers() {
    if (layoutPending_) {
        refreshLayout();
    }
    ScrollView::refreshRenderers();
}

void ListView::contentSizeChanged() {
    ScrollView::contentSizeChanged();
    layoutPending_ = true;
}

Widget* ListView::makeCloneInstance() const {
    return ListView::create();
}

void ListView::copyClassProperties(const Widget* source) {
    ScrollView::copyClassProperties(source);
    if (const auto* list = dynamic_cast<const ListView*>(source)) {
        itemsMargin_ = list->itemsMargin_;
        gravity_ = list->gravity_;
        layoutPending_ = true;
    }
}

} // namespace stage::ui
