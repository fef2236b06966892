#pragma once

#include "stage/base/Log.h"
#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/PropertyTypes.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace stage {
class Node;
class Scene;
class SpriteFrame;
} // namespace stage

namespace stage::scenefile {

class AnimationManager;
struct Document;

// Scene files parsed, and parsed files reused, since the program started.
struct DocumentCacheCounts {
    size_t parsed = 0;
    size_t found = 0;
};
struct NodeEntry;
struct PropertyEntry;

// Reads scene files (see docs/scene-files.md) into node trees. For each node
// entry, in file order:
//   1. the loader of its class makes the node (a "file" entry reads that
//      file and its root takes the entry's place);
//   2. its properties go to the loader's hooks, in file order;
//   3. its custom properties go to the node, then to the owner;
//   4. its children are read the same way, each added to it when done;
//   5. it is added to its parent, its member is bound, and the node-loaded
//      listener runs (so children finish before their parents).
// Bad input never crashes: a malformed file, an unknown class, a property of
// the wrong type, a missing picture or frame gives a log line naming the file
// and the node's path, and the node (a root: the whole read) or the property
// is left out. A file read again with the same text is not parsed again:
// readers share the parsed files (a bounded cache). Main thread only.
class Reader {
public:
    static constexpr const char* Extension = ".json";
    // Sub-files nest at most this deep.
    static constexpr int MaxFileDepth = 16;

    // The reader retains the library. Without one it reads nothing (logged).
    explicit Reader(LoaderLibrary* library);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Reads `path` (without its extension, through the search paths) and
    // returns the root, autoreleased, or null. Member targets "owner" and
    // the selector and custom-property fallbacks go to `owner`. The file's
    // root sees `containerSize` as its parent's size (the window size by
    // default).
    Node* readNode(const std::string& path, Ref* owner = nullptr);
    Node* readNode(const std::string& path, Ref* owner, const Size& containerSize);
    // The root in a new scene, or null.
    Scene* readScene(const std::string& path, Ref* owner = nullptr);
    // How often readers parsed a file and reused one parsed before.
    static DocumentCacheCounts sharedDocumentCounts();
    // The same from text in memory; `label` names it in log lines.
    Node* readNodeFromText(std::string_view text, const std::string& label, Ref* owner = nullptr,
                           std::optional<Size> containerSize = std::nullopt);

    // --- services for loaders, while a file is read ---
    LoaderLibrary* getLibrary() const { return library_.get(); }
    Ref* getOwner() const { return owner_; }
    // Put before the picture and sheet names of sprite-frame properties.
    const std::string& getRootPath() const { return rootPath_; }
    void setRootPath(const std::string& rootPath) { rootPath_ = rootPath; }
    // Positions, sizes and scaled floats are multiplied by it (1 by default).
    float getResolutionScale() const { return resolutionScale_; }
    void setResolutionScale(float scale) { resolutionScale_ = scale; }
    // A copy that stays valid as long as the reader.
    const std::string& cacheString(std::string_view text);
    // Adds the sheet (a path under the root path) to the frame cache unless
    // this reader has already done so. False (logged) when it cannot.
    bool loadSpriteSheet(const std::string& sheet);
    bool hasLoadedSpriteSheet(const std::string& sheet) const;
    // The frame a sprite-frame value names (see NodeLoader::resolveSpriteFrame).
    SpriteFrame* loadSpriteFrame(const SpriteFrameName& name);
    // Of the file being read; null outside a read.
    AnimationManager* getAnimationManager() const;
    // The root of the file being read (null while it is being made).
    Node* getFileRoot() const;
    const std::string& getFilePath() const;
    // The path of the node being read within its file ("HomeScene/panel/Button#2").
    std::string getNodePath() const;
    // Logs `scene file "<file>", node "<path>": <message>`.
    void report(LogLevel level, const char* format, ...) const
        __attribute__((format(printf, 3, 4)));

private:
    struct FileFrame;
    class FileScope;
    struct Built {
        Node* node = nullptr;
        // Held: a hook may change the library while the node is read.
        RefPtr<NodeLoader> loader;
    };

    Node* readDocumentText(std::string_view text, const std::string& label, Ref* owner,
                           const Size& containerSize);
    std::optional<std::string> readFileText(const std::string& path) const;
    // Reads a file's tree; its root is finished only with `finishRoot`.
    Built buildFile(const Document& document, const std::string& label, Node* parent,
                    const Size& containerSize, bool finishRoot);
    Built buildNode(const NodeEntry& entry, Node* parent);
    Built createEntryNode(const NodeEntry& entry, Node* parent);
    Built buildSubFile(const NodeEntry& entry, Node* parent);
    void configure(Node* node, NodeLoader* loader, const NodeEntry& entry, Node* parent);
    void buildChildren(Node* node, const NodeEntry& entry);
    void finish(Node* node, NodeLoader* loader, const NodeEntry& entry, Node* parent);
    void addTracks(Node* node, const NodeEntry& entry);
    void applyProperty(Node* node, NodeLoader* loader, const PropertyEntry& entry, Node* parent);
    void applyBlock(Node* node, NodeLoader* loader, const PropertyEntry& entry,
                    const Property& property);
    void applyControlBlock(Node* node, NodeLoader* loader, const PropertyEntry& entry,
                           const Property& property);
    void recordBaseValue(Node* node, const PropertyEntry& entry, const Property& property);
    void applyCustomProperties(Node* node, const NodeEntry& entry);
    void bindMember(Node* node, const NodeEntry& entry);
    Ref* targetObject(bool owner) const;

    RefPtr<LoaderLibrary> library_;
    Ref* owner_ = nullptr;
    std::string rootPath_;
    float resolutionScale_ = 1;
    std::unordered_set<std::string> strings_;
    std::set<std::string> loadedSheets_;
    std::vector<FileFrame*> files_;
    bool reading_ = false;
};

} // namespace stage::scenefile
