#include <system_error>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/bundle_names.h"
#include "server/console/console_admin_routes.h"
#include "server/console/console_auth.h"
#include "server/console/console_http.h"
#include "server/thame_rules.h"

namespace pallix::server {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

namespace {

Object drawRules(const GameRules& r) {
    return Object{{"RareCount", static_cast<std::int64_t>(r.RareCount)},
                  {"NormalWeight", static_cast<std::int64_t>(r.NormalWeight)},
                  {"RareWeight", static_cast<std::int64_t>(r.RareWeight)},
                  {"SecretChance", r.SecretChance},
                  {"BonusChance", r.BonusChance},
                  {"SecondBonusChance", r.SecondBonusChance}};
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The bundle file's size in bytes, -1 when the data directory lacks it.
std::int64_t bundleSize(const std::filesystem::path& dataDir, const std::string& name) {
    std::error_code error;
    for (const auto& dir : std::filesystem::directory_iterator(dataDir / "assets", error)) {
        const auto file = dir.path() / (lower(name) + ".asset");
        const auto size = std::filesystem::file_size(file, error);
        if (!error) return static_cast<std::int64_t>(size);
    }
    return -1;
}

const Thame* thameNamed(const std::vector<Thame>& thames, const std::string& readable) {
    for (const auto& t : thames) {
        if (t.readable == readable) return &t;
    }
    return nullptr;
}

}  // namespace

void addRulesRoutes(httplib::Server& server, ConsoleContext& context) {
    server.Get(
        "/console/api/rules",
        guardConsole(
            context, ConsoleAction::LookUp, false,
            [&context](const httplib::Request&, httplib::Response& res, const OperatorSession&) {
                const GameRules& base = context.game.rules();
                const auto stored = context.store().thameRules();
                Array thames;
                for (const auto& t : context.game.thames()) {
                    std::string overrides;
                    for (const auto& [id, rules] : stored) {
                        if (id == t.storageName) overrides = rules;
                    }
                    Value own =
                        overrides.empty() ? Value(Object{}) : platform::json::parse(overrides);
                    thames.emplace_back(
                        Object{{"Thame", t.readable},
                               {"StorageName", t.storageName},
                               {"Overrides", std::move(own)},
                               {"Effective", drawRules(cachedThameRules(base, overrides))}});
                }
                Array bundles;
                const auto readable = readableBundleNames(context.game.thames());
                const Value* list = context.game.catalogue().result().find("AssetBundle");
                if (list && list->isArray()) {
                    for (const auto& entry : list->asArray()) {
                        Object bundle = entry.asObject();
                        const Value* found = bundle.find("Name");
                        const std::string name =
                            found && found->isString() ? found->asString() : "";
                        bundle.set("Size", name.empty() ? -1 : bundleSize(context.dataDir, name));
                        // Names in either case are listed (the catalogue allows them).
                        const auto known = readable.find(upperHex(name));
                        bundle.set("Readable", known != readable.end() ? known->second : "");
                        bundles.emplace_back(std::move(bundle));
                    }
                }
                answerJson(res, Object{{"Base", drawRules(base)},
                                       {"Thames", std::move(thames)},
                                       {"Bundles", std::move(bundles)}});
            }));

    // What a theme may change, checked as the server checks its rules at start: a change the
    // server would not start with is refused here.
    server.Post(R"(/console/api/rules/(Thame_\d{2}))",
                guardConsole(context, ConsoleAction::Configure, true,
                             [&context](const httplib::Request& req, httplib::Response& res,
                                        const OperatorSession& op) {
                                 const Thame* thame =
                                     thameNamed(context.game.thames(), req.matches[1].str());
                                 if (!thame) {
                                     answerError(res, 404, "no such theme");
                                     return;
                                 }
                                 const auto body = readJsonBody(req, res);
                                 if (!body) return;
                                 const Value* overrides = body->find("Overrides");
                                 if (!overrides || !overrides->isObject()) {
                                     answerError(res, 400, "give the overrides as an object");
                                     return;
                                 }
                                 const std::string* reason = readReason(*body, res);
                                 if (!reason) return;
                                 const std::string text =
                                     overrides->asObject().empty()
                                         ? std::string()
                                         : platform::json::write(overrides->asObject());
                                 if (!text.empty()) {
                                     try {
                                         withThameRules(context.game.rules(), text);
                                     } catch (const std::runtime_error& e) {
                                         answerError(res, 400, e.what());
                                         return;
                                     }
                                 }
                                 AuditEntry audit = auditBy(context, op.operatorName, "rules",
                                                            "rules:" + thame->readable);
                                 audit.detail = text.empty() ? "back to the game's rules" : text;
                                 audit.reason = *reason;
                                 context.store().setThameRules(thame->storageName, text, audit);
                                 answerJson(res, Object{{"Done", true}});
                             }));
}

}  // namespace pallix::server
