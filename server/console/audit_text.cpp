/*
 * Builds the strings of audit entries: grantDetail() and playerTarget() word actions on players,
 * while switchAudit() assembles a whole entry, taking target and detail from the fields the switch
 * change sets.
 */
#include "server/console/audit_text.h"

namespace pallix::server {

std::string grantDetail(std::int64_t coins, std::int64_t before, std::int64_t after) {
    // A negative amount brings its own minus sign: -8 on 20 gives "-8 coins (20 -> 12)".
    std::string text = coins >= 0 ? "+" : "";
    text += std::to_string(coins);
    text.append(" coins (").append(std::to_string(before));
    text.append(" -> ").append(std::to_string(after)).append(")");
    return text;
}

std::string playerTarget(std::int64_t playerId) {
    return "player:" + std::to_string(playerId);
}

namespace {

std::string switchTarget(const SwitchChange& change) {
    // Tests whether the fields are set, not their values, so turning maintenance off is also a
    // maintenance change.
    return change.maintenance || change.maintenanceMessage ? "maintenance" : "supported-version";
}

std::string switchDetail(const SwitchChange& change) {
    std::string detail;
    const std::string notice = change.maintenanceMessage.value_or("");
    if (change.maintenance) {
        detail = *change.maintenance ? "on" : "off";
        if (!notice.empty()) detail += ": " + notice;
    } else if (change.maintenanceMessage) {
        detail = notice.empty() ? "notice removed" : "notice: " + notice;
    }
    if (change.supported) {
        detail += detail.empty() ? "" : "; ";
        detail += change.supported->empty() ? "supported from the rules"
                                            : "supported " + *change.supported;
    }
    return detail;
}

}  // namespace

AuditEntry switchAudit(const SwitchChange& change, std::string operatorName, std::string reason) {
    AuditEntry e;
    e.at = change.now;
    e.operatorName = std::move(operatorName);
    e.action = "switch";
    e.target = switchTarget(change);
    e.detail = switchDetail(change);
    e.reason = std::move(reason);
    return e;
}

}  // namespace pallix::server
