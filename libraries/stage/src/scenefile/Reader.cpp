/*
 * Turns the text of a scene file into a tree of nodes. The text becomes a shared document, which
 * is then built depth first: a loader makes the node, its tracks and properties follow, then its
 * children, and only then does it join its parent and get bound to a member. A node that names a
 * sub-file runs the same build with a frame of its own on `files_`, whose top decides the current
 * root, animations and log path. A node that fails is logged and left out with its children. A
 * reader handles one read at a time, because `owner_` and `files_` belong to the whole read.
 */
#include "stage/scenefile/Reader.h"

#include "scenefile/Document.h"
#include "stage/base/Value.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"
#include "stage/scenefile/AnimationManager.h"
#include "stage/scenefile/OwnerHooks.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace stage::scenefile {

// The state of one file under construction. Each sub-file has its own, so root targets, timelines
// and node paths of nested files do not mix. `root` stays null until the root node is made.
// `segments` are views into the document's strings, so the document must outlive the frame.
struct Reader::FileFrame {
    std::string label;
    Node* root = nullptr;
    RefPtr<AnimationManager> animations;
    Size rootContainerSize;
    std::vector<std::string_view> segments;
};

// Keeps a file's frame on the reader's stack while the file is built.
class Reader::FileScope {
public:
    FileScope(std::vector<FileFrame*>& stack, FileFrame& frame) : stack_(stack) {
        stack_.push_back(&frame);
    }
    ~FileScope() { stack_.pop_back(); }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

private:
    std::vector<FileFrame*>& stack_;
};

namespace {

// Keeps a node's name on the current file's path while it is read.
class SegmentScope {
public:
    // Only the view is stored; the text behind it must live as long as the scope.
    SegmentScope(std::vector<std::string_view>& segments, std::string_view segment)
        : segments_(segments) {
        segments_.push_back(segment);
    }
    ~SegmentScope() { segments_.pop_back(); }
    SegmentScope(const SegmentScope&) = delete;
    SegmentScope& operator=(const SegmentScope&) = delete;

private:
    std::vector<std::string_view>& segments_;
};

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

Value toValue(const CustomValue& value) {
    // The generic lambda is instantiated for each held type, so a bool stays a bool and is not
    // turned into a number on the way.
    return std::visit([](const auto& held) { return Value(held); }, value);
}

// A key of a track other than a sprite frame's.
AnimatedValue toAnimatedValue(AnimatedProperty property, const PropertyValue& value, float scale) {
    // std::get throws when the held type does not match, so this relies on the parser having
    // paired each property with its value type.
    switch (property) {
    case AnimatedProperty::Position:
        // Only a position is a length that grows with the resolution: (10, 20) becomes (20, 40) at
        // a scale of 2, while scale factors and degrees of rotation stay as they are.
        return std::get<Vec2>(value) * scale;
    case AnimatedProperty::Scale:
        return std::get<Vec2>(value);
    case AnimatedProperty::Rotation:
        return std::get<float>(value);
    case AnimatedProperty::Opacity:
        return std::get<uint8_t>(value);
    case AnimatedProperty::Visible:
        return std::get<bool>(value);
    case AnimatedProperty::Color:
        return std::get<Color3B>(value);
    case AnimatedProperty::SpriteFrame:
        // Frames have to be loaded first, which addTracks does itself; a sprite frame that did
        // come here would give a null frame.
        break;
    }
    return RefPtr<SpriteFrame>();
}

// Must scale exactly as applyProperty does, or the recorded base value would differ from the value
// the node was given. Types without a case give none; sprite frames are among them, since
// applyProperty records those once they are resolved.
std::optional<AnimatedValue> toAnimatedBaseValue(const PropertyEntry& entry, float scale) {
    switch (entry.type) {
    case PropertyType::Position:
        return AnimatedValue{std::get<Vec2>(entry.value) * scale};
    case PropertyType::Point:
        return AnimatedValue{std::get<Vec2>(entry.value)};
    case PropertyType::Float:
        return AnimatedValue{std::get<float>(entry.value)};
    case PropertyType::Byte:
        return AnimatedValue{std::get<uint8_t>(entry.value)};
    case PropertyType::Check:
        return AnimatedValue{std::get<bool>(entry.value)};
    case PropertyType::Color:
        return AnimatedValue{std::get<Color3B>(entry.value)};
    default:
        return std::nullopt;
    }
}

// Asks `named`, then the read's owner (when it is another object), through
// their `Interface`; the first answer that holds something wins.
template <typename Interface, typename Ask>
auto firstAnswer(Ref* named, Ref* owner, Ask ask) -> decltype(ask(std::declval<Interface&>())) {
    // When both are the same object it is asked once. Null entries are harmless, as dynamic_cast
    // turns null into null.
    for (Ref* asked : {named, owner != named ? owner : nullptr}) {
        if (auto* hooks = dynamic_cast<Interface*>(asked)) {
            // The answer is tested as a bool, so an empty handler or false moves on to the next
            // object. When nobody answers, the result is the empty value of that same type.
            if (auto answer = ask(*hooks)) {
                return answer;
            }
        }
    }
    return {};
}

} // namespace

// A null library is accepted here and only reported when a read begins.
Reader::Reader(LoaderLibrary* library) : library_(library) {}

Reader::~Reader() = default;

DocumentCacheCounts Reader::sharedDocumentCounts() {
    return documentCacheCounts();
}

Node* Reader::readNode(const std::string& path, Ref* owner) {
    // The root has no parent to take a size from, so the window serves as its container.
    return readNode(path, owner, Director::getInstance().getWinSize());
}

Node* Reader::readNode(const std::string& path, Ref* owner, const Size& containerSize) {
    const std::optional<std::string> text = readFileText(path);
    if (!text) {
        return nullptr;
    }
    return readDocumentText(*text, path, owner, containerSize);
}

Scene* Reader::readScene(const std::string& path, Ref* owner) {
    Node* root = readNode(path, owner);
    if (!root) {
        return nullptr;
    }
    Scene* scene = Scene::create();
    if (scene) {
        scene->addChild(root);
    }
    return scene;
}

Node* Reader::readNodeFromText(std::string_view text, const std::string& label, Ref* owner,
                               std::optional<Size> containerSize) {
    // The argument of value_or is evaluated either way, so the Director is asked even when a size
    // is given.
    return readDocumentText(text, label, owner,
                            containerSize.value_or(Director::getInstance().getWinSize()));
}

std::optional<std::string> Reader::readFileText(const std::string& path) const {
    // The extension is optional in the path; the label in log lines stays as the caller wrote it.
    const std::string fileName = endsWith(path, Extension) ? path : path + Extension;
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(fileName)) {
        logSceneProblem(LogLevel::Error, path, {}, "no such file in the search paths");
        return std::nullopt;
    }
    return files.getStringFromFile(fileName);
}

Node* Reader::readDocumentText(std::string_view text, const std::string& label, Ref* owner,
                               const Size& containerSize) {
    if (!library_) {
        logSceneProblem(LogLevel::Error, label, {}, "the reader has no loader library");
        return nullptr;
    }
    // Reached when a loader or hook starts a read on the reader that is calling it. Going on would
    // replace `owner_` for the outer read and clear it at the end, while the outer file still has
    // nodes to build.
    if (reading_) {
        logSceneProblem(LogLevel::Error, label, {},
                        "this reader is busy with another file; use a reader of its own");
        return nullptr;
    }
    // Held for the whole build: sub-files read on the way may push this document out of the cache,
    // while the frame's segments still point into its strings.
    const std::shared_ptr<const Document> document = sharedDocument(text, label);
    if (!document) {
        return nullptr;
    }
    // Over when this returns, however it returns.
    struct ReadScope {
        Reader& reader;
        ReadScope(Reader& r, Ref* owner) : reader(r) {
            reader.reading_ = true;
            reader.owner_ = owner;
        }
        ~ReadScope() {
            reader.reading_ = false;
            reader.owner_ = nullptr;
        }
    } scope(*this, owner);
    // The outermost root has no entry above it to finish it, so it is finished as part of its own
    // file.
    return buildFile(*document, label, nullptr, containerSize, true).node;
}

// Builds one file's tree under a frame of its own. `finishRoot` is false for a sub-file: its root
// takes the place of a node in the outer file, and buildNode or the outer buildFile finishes that
// node. Finishing it here too would add it to its parent twice.
Reader::Built Reader::buildFile(const Document& document, const std::string& label, Node* parent,
                                const Size& containerSize, bool finishRoot) {
    FileFrame frame;
    frame.label = label;
    frame.rootContainerSize = containerSize;
    frame.animations = AnimationManager::create();
    frame.animations->setRootContainerSize(containerSize);
    // Timelines are declared before any node is built, because addTracks refers to them by name.
    for (const TimelineEntry& timeline : document.timelines) {
        frame.animations->addTimeline(timeline.name, timeline.duration);
    }
    // Declared after `frame`, so it is destroyed first and the stack never holds a pointer to a
    // dead frame, even on an early return.
    FileScope scope(files_, frame);
    SegmentScope segment(frame.segments, document.root.segment);

    const Built root = createEntryNode(document.root, parent);
    if (!root.node) {
        return {};
    }
    // Kept alive whatever the hooks do with it until it is handed back.
    const RefPtr<Node> keep(root.node);
    // Set before the properties and children are read, since selectors and members with a Root
    // target look it up through targetObject.
    frame.root = root.node;
    // The node joins its parent only in finish, so the manager has to be told here who the parent
    // will be.
    frame.animations->setParentOf(root.node, parent);
    // Tracks come before properties: applyProperty asks the manager whether a property is animated
    // and records its base value only then. In the other order no base value would be recorded.
    addTracks(root.node, document.root);
    configure(root.node, root.loader.get(), document.root, parent);
    // Children come after the properties, so that the node's content size is already set when a
    // sub-file among them takes it as its container size.
    buildChildren(root.node, document.root);
    if (finishRoot) {
        finish(root.node, root.loader.get(), document.root, parent);
    }
    frame.animations->forgetParents();
    // Without timelines the manager is not attached to the root. With them, the automatic one
    // starts only now, when all nodes of the file have added their tracks.
    if (!document.timelines.empty()) {
        root.node->addComponent(frame.animations.get());
        if (!document.autoPlay.empty()) {
            frame.animations->runTimeline(document.autoPlay);
        }
    }
    return root;
}

Reader::Built Reader::createEntryNode(const NodeEntry& entry, Node* parent) {
    // A file name takes precedence: the class name is not looked at for such an entry.
    if (!entry.file.empty()) {
        return buildSubFile(entry, parent);
    }
    NodeLoader* loader = library_->getLoader(entry.className);
    if (!loader) {
        report(LogLevel::Error, "no loader for the class \"%s\"; the node is left out",
               entry.className.c_str());
        return {};
    }
    Node* node = loader->createNode(parent, *this);
    if (!node) {
        report(LogLevel::Error, "the loader of \"%s\" made no node; the node is left out",
               entry.className.c_str());
        return {};
    }
    // An empty name leaves whatever name the loader gave the node.
    if (!entry.name.empty()) {
        node->setName(entry.name);
    }
    return {node, loader};
}

Reader::Built Reader::buildSubFile(const NodeEntry& entry, Node* parent) {
    // The outermost file counts too: with a limit of 3 and three files open, a fourth is refused.
    if (files_.size() >= static_cast<size_t>(MaxFileDepth)) {
        report(LogLevel::Error, "sub-files nest deeper than %d; \"%s\" is left out", MaxFileDepth,
               entry.file.c_str());
        return {};
    }
    // All open files are compared, so a file that comes back through another one (a, b, a) is
    // caught as well. Using a file twice side by side is allowed, because the first use has left
    // the stack by then.
    const bool includesItself = std::any_of(
        files_.begin(), files_.end(), [&](FileFrame* file) { return file->label == entry.file; });
    if (includesItself) {
        report(LogLevel::Error, "\"%s\" includes itself; left out", entry.file.c_str());
        return {};
    }
    // The path is taken as written; `rootPath_` is put only before sheets and pictures.
    const std::optional<std::string> text = readFileText(entry.file);
    const std::shared_ptr<const Document> document =
        text ? sharedDocument(*text, entry.file) : nullptr;
    if (!document) {
        // Comes on top of the line about the sub-file itself: this one names the node that
        // includes it.
        report(LogLevel::Error, "sub-file \"%s\" could not be read; left out", entry.file.c_str());
        return {};
    }
    // Without a parent this entry is the root of its own file, so that file's container size is
    // passed through. The stack is not empty here, since sub-files are reached only from within
    // buildFile.
    const Size containerSize = parent ? parent->getContentSize() : files_.back()->rootContainerSize;
    // Its root is finished by the entry that names the file.
    const Built root = buildFile(*document, entry.file, parent, containerSize, false);
    // The including entry's name wins over the one the sub-file gave its root; an empty name keeps
    // the latter.
    if (root.node && !entry.name.empty()) {
        root.node->setName(entry.name);
    }
    // The loader of the sub-file's root is returned with it. The including entry's properties are
    // thus applied by the loader that made the node, on top of what the sub-file set.
    return root;
}

Reader::Built Reader::buildNode(const NodeEntry& entry, Node* parent) {
    // The stack holds pointers, so this reference stays valid when nested sub-files make the
    // vector grow.
    FileFrame& frame = *files_.back();
    SegmentScope segment(frame.segments, entry.segment);
    const Built built = createEntryNode(entry, parent);
    if (!built.node) {
        return {};
    }
    // The node is in no tree until finish adds it, so it is held here while loaders and hooks run.
    const RefPtr<Node> keep(built.node);
    frame.animations->setParentOf(built.node, parent);
    // For a sub-file's root the outer frame is on top again, so tracks in the including entry go
    // to the outer file's animations.
    addTracks(built.node, entry);
    configure(built.node, built.loader.get(), entry, parent);
    buildChildren(built.node, entry);
    // Last, so that a listener finds its children already in place; children hear of their loading
    // before their parent does.
    finish(built.node, built.loader.get(), entry, parent);
    return built;
}

void Reader::configure(Node* node, NodeLoader* loader, const NodeEntry& entry, Node* parent) {
    // Applied in the document's order, so of two entries that set the same thing the later one
    // stands.
    for (const PropertyEntry& property : entry.properties) {
        applyProperty(node, loader, property, parent);
    }
    applyCustomProperties(node, entry);
}

void Reader::buildChildren(Node* node, const NodeEntry& entry) {
    for (const NodeEntry& child : entry.children) {
        // The result is not needed: a child that fails has been logged, and its siblings are still
        // built.
        buildNode(child, node);
    }
}

void Reader::finish(Node* node, NodeLoader* loader, const NodeEntry& entry, Node* parent) {
    if (parent) {
        // Attached before the hooks run, so they can already see the parent. The parent itself may
        // not have joined its own parent yet.
        parent->addChild(node);
    }
    // Comes before onNodeLoaded. As a root is finished after everything below it, the members of
    // its descendants have been offered for binding by the time its listener runs.
    bindMember(node, entry);
    if (auto* listener = dynamic_cast<NodeLoadedListener*>(node)) {
        listener->onNodeLoaded(node, loader);
    }
}

void Reader::addTracks(Node* node, const NodeEntry& entry) {
    AnimationManager& animations = *files_.back()->animations;
    for (const TrackEntry& track : entry.tracks) {
        std::vector<AnimationManager::Key> keys;
        keys.reserve(track.keys.size());
        for (const Keyframe& key : track.keys) {
            // The held type decides, not the track's property: frames need loading, the other keys
            // only converting.
            if (const auto* frameName = std::get_if<SpriteFrameRef>(&key.value)) {
                SpriteFrame* frame =
                    loadSpriteFrame({cacheString(frameName->sheet), cacheString(frameName->frame)});
                if (!frame) {
                    report(LogLevel::Error, "track \"%s\" of \"%s\" names a missing frame; skipped",
                           animatedPropertyName(track.property), track.timeline.c_str());
                    // One missing frame drops the whole track, not just the key; clearing the list
                    // makes the check after the loop skip it.
                    keys.clear();
                    break;
                }
                keys.push_back({key.time, RefPtr<SpriteFrame>(frame)});
            } else {
                keys.push_back(
                    {key.time, toAnimatedValue(track.property, key.value, resolutionScale_)});
            }
        }
        if (!keys.empty()) {
            animations.addTrack(node, track.timeline, track.property, std::move(keys));
        }
    }
}

void Reader::applyProperty(Node* node, NodeLoader* loader, const PropertyEntry& entry,
                           Node* parent) {
    const Property property{entry.name, parent, *this};
    // Recorded before the loader sees the value, so the base is what the file says, whatever the
    // loader makes of it.
    recordBaseValue(node, entry, property);
    const PropertyValue& value = entry.value;
    switch (entry.type) {
    case PropertyType::Check:
        return loader->applyCheck(node, property, std::get<bool>(value));
    case PropertyType::Color:
        return loader->applyColor(node, property, std::get<Color3B>(value));
    case PropertyType::Byte:
        return loader->applyByte(node, property, std::get<uint8_t>(value));
    case PropertyType::Integer:
        return loader->applyInteger(node, property, std::get<int>(value));
    case PropertyType::LabelledInteger:
        return loader->applyLabelledInteger(node, property, std::get<int>(value));
    case PropertyType::Point:
        return loader->applyPoint(node, property, std::get<Vec2>(value));
    case PropertyType::Position:
        // Positions, sizes and scaled floats are multiplied by the resolution scale; points and
        // plain floats are not, so an anchor of (0.5, 0.5) stays the same at any scale.
        return loader->applyPosition(node, property, std::get<Vec2>(value) * resolutionScale_);
    case PropertyType::Size:
        return loader->applySize(node, property, std::get<Size>(value) * resolutionScale_);
    case PropertyType::Float:
        return loader->applyFloat(node, property, std::get<float>(value));
    case PropertyType::ScaledFloat:
        return loader->applyScaledFloat(node, property, std::get<float>(value) * resolutionScale_);
    case PropertyType::Text:
        return loader->applyText(node, property, cacheString(std::get<std::string>(value)));
    case PropertyType::String:
        return loader->applyString(node, property, cacheString(std::get<std::string>(value)));
    case PropertyType::Font:
        return loader->applyFont(node, property, cacheString(std::get<std::string>(value)));
    case PropertyType::SpriteFrame: {
        const auto& frameName = std::get<SpriteFrameRef>(value);
        const SpriteFrameName name{cacheString(frameName.sheet), cacheString(frameName.frame)};
        // May be null; the loader is still called below and decides what that means for its node.
        SpriteFrame* frame = loader->resolveSpriteFrame(node, property, name);
        const RefPtr<SpriteFrame> keep(frame);
        // The base value of a frame can be set only here, after the loader has resolved it. A
        // missing frame is not recorded.
        if (frame && getAnimationManager()->isAnimated(node, entry.name)) {
            getAnimationManager()->setBaseValue(node, entry.name, RefPtr<SpriteFrame>(frame));
        }
        return loader->applySpriteFrame(node, property, frame);
    }
    case PropertyType::Block:
        return applyBlock(node, loader, entry, property);
    case PropertyType::ControlBlock:
        return applyControlBlock(node, loader, entry, property);
    }
}

// Relies on addTracks having run for this node, since isAnimated is what decides. Types that
// toAnimatedBaseValue has no case for are passed over without a log line.
void Reader::recordBaseValue(Node* node, const PropertyEntry& entry, const Property& property) {
    AnimationManager* animations = getAnimationManager();
    if (!animations->isAnimated(node, property.name)) {
        return;
    }
    if (std::optional<AnimatedValue> value = toAnimatedBaseValue(entry, resolutionScale_)) {
        animations->setBaseValue(node, property.name, std::move(*value));
    }
}

Ref* Reader::targetObject(bool owner) const {
    // The owner is the same for the whole read and may be null; the root is that of the innermost
    // open file.
    return owner ? owner_ : files_.back()->root;
}

void Reader::applyBlock(Node* node, NodeLoader* loader, const PropertyEntry& entry,
                        const Property& property) {
    const auto& selector = std::get<SelectorRef>(entry.value);
    if (selector.selector.empty()) {
        // An empty selector is not an error: the loader gets null, meaning that the file names no
        // handler.
        return loader->applyBlock(node, property, nullptr);
    }
    Ref* target = targetObject(selector.target == Target::Owner);
    // The target is asked first, then the owner. The owner receives the target as an argument too,
    // so it can answer on behalf of an object that has no resolver.
    ClickHandler handler =
        firstAnswer<SelectorResolver>(target, owner_, [&](SelectorResolver& resolver) {
            return resolver.resolveClickSelector(target, selector.selector);
        });
    if (!handler) {
        report(LogLevel::Warning, "click selector \"%s\" of \"%s\" is not resolved",
               selector.selector.c_str(), entry.name.c_str());
        // The loader is not called for an unresolved selector, so the node keeps the handler it
        // had.
        return;
    }
    // Lives only until this method returns; a loader must copy what it wants to keep, not the
    // pointer.
    const BlockData block{cacheString(selector.selector), target, std::move(handler)};
    loader->applyBlock(node, property, &block);
}

// Works as applyBlock does, but asks for a control handler and also passes on the events it
// listens to.
void Reader::applyControlBlock(Node* node, NodeLoader* loader, const PropertyEntry& entry,
                               const Property& property) {
    const auto& selector = std::get<SelectorRef>(entry.value);
    if (selector.selector.empty()) {
        return loader->applyControlBlock(node, property, nullptr);
    }
    Ref* target = targetObject(selector.target == Target::Owner);
    ui::ControlHandler handler =
        firstAnswer<SelectorResolver>(target, owner_, [&](SelectorResolver& resolver) {
            return resolver.resolveControlSelector(target, selector.selector);
        });
    if (!handler) {
        report(LogLevel::Warning, "control selector \"%s\" of \"%s\" is not resolved",
               selector.selector.c_str(), entry.name.c_str());
        return;
    }
    const ControlBlockData block{cacheString(selector.selector), target, selector.events,
                                 std::move(handler)};
    loader->applyControlBlock(node, property, &block);
}

void Reader::applyCustomProperties(Node* node, const NodeEntry& entry) {
    for (const CustomEntry& custom : entry.custom) {
        const Value value = toValue(custom.value);
        // The node itself is asked first here, not the root or another target; the owner is the
        // fallback.
        const bool used = firstAnswer<MemberAssigner>(node, owner_, [&](MemberAssigner& assigner) {
            return assigner.assignCustomProperty(node, custom.name, value);
        });
        if (!used) {
            report(LogLevel::Warning, "custom property \"%s\" is used by nobody",
                   custom.name.c_str());
        }
    }
}

void Reader::bindMember(Node* node, const NodeEntry& entry) {
    if (entry.member.empty()) {
        return;
    }
    Ref* target = targetObject(entry.memberTarget == Target::Owner);
    // Happens when a file's root names a member with the Root target: the target is then the node
    // being bound.
    if (target == node) {
        report(LogLevel::Warning, "member \"%s\" would bind the node to itself; not bound",
               entry.member.c_str());
        return;
    }
    // If the target does not take the member, the owner is offered it with the same arguments.
    const bool bound = firstAnswer<MemberAssigner>(target, owner_, [&](MemberAssigner& assigner) {
        return assigner.assignMember(target, entry.member, node);
    });
    if (!bound) {
        report(LogLevel::Warning, "member \"%s\" is not bound", entry.member.c_str());
    }
}

const std::string& Reader::cacheString(std::string_view text) {
    // A text that is already stored is not added again, so equal texts share one string. The names
    // passed to loaders refer to these strings and not to the document, which the cache may drop.
    return *strings_.emplace(text).first;
}

bool Reader::loadSpriteSheet(const std::string& sheet) {
    const std::string path = rootPath_ + sheet;
    // Keyed by the full path, so the same sheet name under another root path is loaded separately.
    // Failures are not remembered: each later use tries again and logs again.
    if (loadedSheets_.count(path) != 0) {
        return true;
    }
    if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(path)) {
        report(LogLevel::Error, "sprite sheet \"%s\" could not be loaded", path.c_str());
        return false;
    }
    loadedSheets_.insert(path);
    return true;
}

bool Reader::hasLoadedSpriteSheet(const std::string& sheet) const {
    return loadedSheets_.count(rootPath_ + sheet) != 0;
}

SpriteFrame* Reader::loadSpriteFrame(const SpriteFrameName& name) {
    // No picture name means no frame, which is a valid choice and not logged.
    if (name.image.empty()) {
        return nullptr;
    }
    // Without a sheet the name is a picture of its own, and the frame covers all of it: a picture
    // of 64 by 32 pixels gives the rectangle (0, 0, 64, 32).
    if (name.sheet.empty()) {
        const std::string path = rootPath_ + std::string(name.image);
        Texture* texture = TextureCache::getInstance().addImage(path);
        if (!texture) {
            report(LogLevel::Error, "picture \"%s\" is missing", path.c_str());
            return nullptr;
        }
        return SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                                 static_cast<float>(texture->getPixelsHigh())));
    }
    if (!loadSpriteSheet(std::string(name.sheet))) {
        return nullptr;
    }
    // The sheet only has to be loaded beforehand; the lookup itself goes by the frame's name
    // alone.
    SpriteFrame* frame =
        SpriteFrameCache::getInstance().getSpriteFrameByName(std::string(name.image));
    if (!frame) {
        report(LogLevel::Error, "sprite frame \"%.*s\" is not in sheet \"%.*s\"",
               static_cast<int>(name.image.size()), name.image.data(),
               static_cast<int>(name.sheet.size()), name.sheet.data());
    }
    return frame;
}

AnimationManager* Reader::getAnimationManager() const {
    // Null outside a read. The methods that use it unchecked run only while a file is on the
    // stack.
    return files_.empty() ? nullptr : files_.back()->animations.get();
}

Node* Reader::getFileRoot() const {
    // Also null while the root node itself is being made, for instance inside its loader's
    // createNode.
    return files_.empty() ? nullptr : files_.back()->root;
}

const std::string& Reader::getFilePath() const {
    // A static string, because the method returns a reference and needs one that is valid outside
    // a read too.
    static const std::string none;
    return files_.empty() ? none : files_.back()->label;
}

std::string Reader::getNodePath() const {
    std::string path;
    if (files_.empty()) {
        return path;
    }
    // Covers the current file only: segments "menu", "panel", "playButton" give
    // "menu/panel/playButton". Inside a sub-file the path starts at that sub-file's root.
    for (std::string_view segment : files_.back()->segments) {
        if (!path.empty()) {
            path += '/';
        }
        path += segment;
    }
    return path;
}

void Reader::report(LogLevel level, const char* format, ...) const {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    // Stops at the buffer's size and still ends the text with a zero byte, so a message is cut
    // after 511 characters. The arguments must match the format's types, as with printf.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    logSceneProblem(level, getFilePath(), getNodePath(), message);
}

} // namespace stage::scenefile
