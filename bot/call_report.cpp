/*
 * Builds the report of a call as a JSON object and flattens it to one line of text. Succeeded and
 * both forms of Failed start the object with "call" and "ok"; the form that takes an exception
 * rethrows it to sort the failure by type and asks ExceptionClassName for the name to print.
 */
#include "bot/call_report.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include "platform/json/writer.h"
#include "toolkit/corvane_exception.h"

namespace Pallix::Bot {
namespace {

using platform::json::Object;

// With no "<", open is npos and the whole name is searched. For "a::B<c::D>" open is 4, so the
// last "::" found is the one at 1 and the result is "B<c::D>".
std::string unqualified(std::string name) {
    // Template arguments may hold "::" too; the class name is what precedes them.
    const std::size_t open = name.find('<');
    const std::size_t colon = name.rfind("::", open);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Object errorObject(std::string_view errorClass, std::string_view message) {
    return Object{{"class", std::string(errorClass)}, {"message", std::string(message)}};
}

}  // namespace

std::string CallReport::text() const {
    // The writer's layout puts each member on its own line; strings escape their own line
    // feeds and tabs, so every raw one is layout and can go.
    std::string text = platform::json::write(line);
    std::erase_if(text, [](char c) { return c == '\n' || c == '\t'; });
    return text;
}

CallReport Succeeded(std::string_view call) {
    return CallReport{true, Object{{"call", std::string(call)}, {"ok", true}}};
}

CallReport Failed(std::string_view call, std::string_view errorClass, std::string_view message) {
    return CallReport{false, Object{{"call", std::string(call)},
                                    {"ok", false},
                                    {"error", errorObject(errorClass, message)}}};
}

CallReport Failed(std::string_view call, const std::exception_ptr& error) {
    std::string message = "unknown failure";
    Object details;
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const Corvane::CorvaneException& e) {
        details = errorObject(ExceptionClassName(error), e.what());
        // Of the reports built here, only this branch sets "resultCode".
        details.set("resultCode", static_cast<int>(e.Code()));
    } catch (const std::exception& e) {
        details = errorObject(ExceptionClassName(error), e.what());
    } catch (...) {
        details = errorObject("unknown", message);
    }
    return CallReport{
        false, Object{{"call", std::string(call)}, {"ok", false}, {"error", std::move(details)}}};
}

std::string ExceptionClassName(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        int status = 0;
        // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails,
        // the mangled name is used instead.
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
        return unqualified(status == 0 && demangled ? demangled.get() : typeid(e).name());
    } catch (...) {
        return "unknown";
    }
}

}  // namespace Pallix::Bot
