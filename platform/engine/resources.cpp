/*
 * Resolves asset paths against two sources, a map of registered templates and files under a root
 * directory, which share one static Store. load asks the map first, then loadText, which adds the
 * extension and passes through locate, where the path check and the root come together. The root
 * is settled at its first use or by setRoot, whichever comes first, and setRoot can still replace
 * it later.
 */
#include "platform/engine/resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#ifndef PALLIX_RESOURCES_DIR
#define PALLIX_RESOURCES_DIR "resources"
#endif

namespace platform {
namespace {

struct Store {
    // Guards the fields below. It is not recursive, so code that holds it must not call root() or
    // loadTemplate; locate and load take no lock themselves for that reason.
    std::mutex mutex;
    std::filesystem::path root;
    bool rootSet = false;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Template, std::less<>> templates;
};

Store& store() {
    // Built on the first call, so templates can be registered during static initialisation of
    // other files.
    static Store s;
    return s;
}

// Only plain relative paths inside the root: no absolute paths, no "..", no empty parts.
bool safeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // With <= a trailing slash is caught: for "a/" the second pass starts at 2, the size, and
    // finds an empty part.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::filesystem::path Resources::root() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.rootSet) {
        const char* env = std::getenv("PALLIX_RESOURCES");
        // An environment variable that is set but empty counts as unset.
        s.root = env && *env ? env : PALLIX_RESOURCES_DIR;
        s.rootSet = true;
    }
    return s.root;
}

void Resources::setRoot(std::filesystem::path root) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.root = std::move(root);
    s.rootSet = true;
}

std::optional<std::filesystem::path> Resources::locate(std::string_view relativePath) {
    if (!safeRelative(relativePath)) return std::nullopt;
    std::filesystem::path p = root() / std::filesystem::path(std::string(relativePath));
    std::error_code ec;
    // The error_code overload turns a file system error into "not found" instead of an exception.
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    return p;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    auto file = locate(std::string(path) + ".json");
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

void Resources::registerTemplate(std::string path, Template tmpl) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.templates.insert_or_assign(std::move(path), std::move(tmpl));
}

void Resources::unregisterTemplate(std::string_view path) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (auto it = s.templates.find(path); it != s.templates.end()) s.templates.erase(it);
}

const Template* Resources::loadTemplate(std::string_view path) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.templates.find(path);
    // The pointer leads into the map. Adding other paths does not move it, but unregistering this
    // one ends its life.
    return it == s.templates.end() ? nullptr : &it->second;
}

std::shared_ptr<const Asset> Resources::load(std::string_view path) {
    // A copy, so the asset stays usable after the template is unregistered.
    if (const Template* tmpl = loadTemplate(path)) return std::make_shared<const Template>(*tmpl);
    auto text = loadText(path);
    if (!text) return nullptr;
    const std::size_t slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return std::make_shared<const TextAsset>(std::move(name), std::move(*text));
}

}  // namespace platform
