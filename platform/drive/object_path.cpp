#include "platform/drive/object_path.h"

#include <algorithm>
#include <set>
#include <utility>

namespace platform::drive {
namespace {

// Compared with a whole segment. Inside a longer one, as in "a**", the two stars are ordinary
// wildcards.
constexpr std::string_view kAnyDepth = "**";
constexpr std::string_view kGuiPrefix = "gui:";

using Segment = ObjectPath::Segment;

bool segmentMatches(const Segment& segment, const GameObject& object) {
    if (!nameMatches(segment.name, object.name())) return false;
    if (!segment.child) return true;
    bool present = false;
    // Children that are switched off or about to be destroyed count as absent. So "*[!Cover]"
    // accepts an object whose Cover is inactive: present is false, childAbsent is true, and the
    // two differ.
    for (const GameObject* child : object.children())
        present = present || (child->activeSelf() && !child->destroyPending() &&
                              nameMatches(*segment.child, child->name()));
    return present != segment.childAbsent;
}

// "NAME", or "NAME[CHILD]" / "NAME[!CHILD]" with a condition on the children.
Segment parseSegment(std::string_view text, std::string_view path) {
    Segment segment;
    const std::size_t open = text.find('[');
    // Without a closing bracket at the very end, the whole text is taken as a plain name, brackets
    // included.
    if (open == std::string_view::npos || !text.ends_with(']')) {
        segment.name = std::string(text);
        return segment;
    }
    segment.name = std::string(text.substr(0, open));
    // The 2 stands for both brackets: "*[!Cover]" has 9 characters with "[" at 1, which leaves the
    // 6 of "!Cover".
    std::string_view child = text.substr(open + 1, text.size() - open - 2);
    if (child.starts_with('!')) {
        segment.childAbsent = true;
        child.remove_prefix(1);
    }
    if (segment.name.empty() || child.empty())
        throw PathError("object path \"" + std::string(path) + "\": \"" + std::string(text) +
                        "\" needs a name and a child's name");
    segment.child = std::string(child);
    return segment;
}

// The (object, segment) pairs a match has tried. Each "**" may reach an object along many
// splits: trying a pair once keeps a path of many "**" linear in the tree instead of
// exponential in the "**", and loses nothing, since a pair tried again finds the same hits.
using Tried = std::set<std::pair<const GameObject*, std::size_t>>;

// Segments from `at` on, matched against `object` and below; every hit is appended.
void collect(GameObject& object, const std::vector<Segment>& segments, std::size_t at,
             std::vector<GameObject*>& out, Tried& tried) {
    if (!tried.emplace(&object, at).second) return;
    const Segment& segment = segments[at];
    if (segment.name == kAnyDepth && !segment.child) {
        // "**" as nothing: the next segment applies to this very object.
        if (at + 1 == segments.size()) {
            out.push_back(&object);
        } else {
            collect(object, segments, at + 1, out, tried);
        }
        // "**" as this object and maybe more: the same segment goes on below.
        for (GameObject* child : object.children())
            collect(*child, segments, at, out, tried);
        return;
    }
    if (!segmentMatches(segment, object)) return;
    if (at + 1 == segments.size()) {
        out.push_back(&object);
        return;
    }
    for (GameObject* child : object.children())
        collect(*child, segments, at + 1, out, tried);
}

}  // namespace

// Works on bytes and needs no recursion. For "a*b" against "aXbXb" the star first gives way at the
// b in position 2, but the pattern then ends too early; the star takes more characters until the b
// in position 4 ends both.
bool nameMatches(std::string_view pattern, std::string_view name) {
    // Greedy matching with one backtrack point: enough for "*" runs.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // The star is tested before plain equality, so a "*" in the pattern is a wildcard even
        // where the name holds a "*" too.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over may match nothing, which is how "*" accepts an empty name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

ObjectPath ObjectPath::parse(std::string_view text) {
    ObjectPath path;
    path.text_ = std::string(text);
    if (text.empty()) throw PathError("an empty object path");
    // The label is taken whole, before any splitting, so it may contain slashes and brackets.
    if (text.starts_with(kGuiPrefix)) {
        std::string label(text.substr(kGuiPrefix.size()));
        if (label.empty()) throw PathError("\"gui:\" needs a button label");
        path.guiLabel_ = std::move(label);
        return path;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        // With no further slash the length is huge and substr cuts it to the rest. A trailing
        // slash, as in "MainMenu/", leaves an empty last segment, which is refused.
        std::string_view segment = text.substr(start, slash - start);
        if (segment.empty())
            throw PathError("object path \"" + std::string(text) + "\" has an empty name");
        path.segments_.push_back(parseSegment(segment, text));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

std::vector<GameObject*> ObjectPath::matches(const Engine& engine) const {
    std::vector<GameObject*> out;
    if (segments_.empty()) return out;
    Tried tried;
    for (GameObject* root : engine.rootObjects())
        collect(*root, segments_, 0, out, tried);
    // "**" can reach one object along several splits; keep the first of each.
    std::vector<GameObject*> unique;
    unique.reserve(out.size());
    for (GameObject* object : out)
        if (std::find(unique.begin(), unique.end(), object) == unique.end())
            unique.push_back(object);
    return unique;
}

GameObject* ObjectPath::findActive(const Engine& engine) const {
    for (GameObject* object : matches(engine))
        if (object->activeInHierarchy() && !object->destroyPending()) return object;
    return nullptr;
}

// Siblings with equal names give equal paths, so the result describes an object but need not
// identify it.
std::string pathOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &object; at; at = at->parent())
        chain.push_back(at);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name();
    }
    return out;
}

}  // namespace platform::drive
