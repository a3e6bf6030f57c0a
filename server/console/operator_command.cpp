#include "server/console/operator_command.h"

#include <ctime>
#include <iostream>

#include <termios.h>
#include <unistd.h>

#include "server/console/console_store.h"
#include "server/console/operator_name.h"
#include "server/console/password_hash.h"
#include "server/server_clock.h"

namespace pallix::server {

namespace {

constexpr const char* kUsage =
    "usage: pallix-server admin (--store STORE | --data DIR) operator "
    "(add NAME read-only|support|admin | list | remove NAME)\n";

// One line of standard input; at a terminal, without echo.
std::string readSecretLine(std::istream& in, std::ostream& err, const char* prompt) {
    const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(in, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err << "\n";
    }
    return line;
}

AuditEntry commandLineAudit(std::string action, std::string target, std::string detail) {
    AuditEntry e;
    e.at = static_cast<std::int64_t>(std::time(nullptr));
    e.operatorName = commandLineOperator();
    e.action = std::move(action);
    e.target = std::move(target);
    e.detail = std::move(detail);
    return e;
}

}  // namespace

bool isOperatorCommand(const std::vector<std::string>& command) {
    return !command.empty() && command[0] == "operator";
}

int runOperatorCommand(const StoreChoice& store, const std::vector<std::string>& command,
                       std::istream& in, std::ostream& out, std::ostream& err) {
    const bool add = command.size() == 4 && command[1] == "add";
    const bool list = command.size() == 2 && command[1] == "list";
    const bool remove = command.size() == 3 && command[1] == "remove";
    if (!add && !list && !remove) {
        err << kUsage;
        return 2;
    }
    if ((add || remove) && !isOperatorName(command[2])) {
        err << "an operator name is 1 to 32 of a-z, 0-9, '.', '_', '-'\n";
        return 2;
    }
    // No "? ... : std::nullopt": g++ 12 then takes *role below for a read of an unset
    // optional (-Wmaybe-uninitialized). Only an add names a role.
    const auto role = parseRole(add ? std::string_view(command[3]) : std::string_view());
    if (add && !role) {
        err << "the role is read-only, support or admin\n";
        return 2;
    }
    std::string password;
    if (add) {
        password = readSecretLine(in, err, "password: ");
        if (const std::string problem = passwordProblem(password); !problem.empty()) {
            err << problem << "\n";
            return 1;
        }
        if (&in == &std::cin && isatty(STDIN_FILENO) &&
            readSecretLine(in, err, "again: ") != password) {
            err << "the two passwords differ\n";
            return 1;
        }
    }
    try {
        OpenStore opened = openStore(store);
        ConsoleStore& console = opened.storage->console();
        if (list) {
            for (const auto& op : console.operators())
                out << op.name << " " << roleName(op.role) << " " << wireTime(op.createdAt) << "\n";
            return 0;
        }
        const std::string& name = command[2];
        if (remove) {
            if (!console.removeOperator(
                    name, commandLineAudit("operator-remove", "operator:" + name, ""))) {
                err << "no operator " << name << "\n";
                return 1;
            }
            out << "removed " << name << "\n";
            return 0;
        }
        const OperatorRecord record{name, *role, hashPassword(password),
                                    static_cast<std::int64_t>(std::time(nullptr))};
        if (!console.addOperator(record, commandLineAudit("operator-add", "operator:" + name,
                                                          std::string(roleName(*role))))) {
            err << "the name " << name << " is taken\n";
            return 1;
        }
        out << "added " << name << " (" << roleName(*role) << ")\n";
        return 0;
    } catch (const std::exception& e) {
        err << "pallix-server: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace pallix::server
