/*
 * Turns the host name held in ServidorSesion into an address and into the texts the pilot reads.
 * The queries all pass through current(), which starts a lookup when the name changes and reports
 * the state reached so far, so callers poll rather than wait. Two flags keep the log to one line
 * per failure, and told_not_found_ also drives the pilot's texts.
 */
#include "netlink/session_host.h"

#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "runtime/blanks.h"

namespace vant {

namespace {

std::string not_found_text(const std::string& name) { return "The host name " + name + " cannot be found"; }

// No name and no address: nothing to look up or to wait for.
constexpr const char* kNoHostText = "No host name or address is given.";

}  // namespace

NameLookup::State SessionHost::current() {
    const std::string name = trim_blanks(ServidorSesion);
    if (name.empty()) {
        if (!told_no_host_) append_to_program_log("No host name or address is given: there is no host to join.");
        told_no_host_ = true;
        return NameLookup::State::NotFound;
    }
    // Idle covers the first query and the one after reset(), when even an unchanged name needs a
    // lookup.
    if (name != lookup_.name() || lookup_.state() == NameLookup::State::Idle) {
        lookup_.start(name);
        told_not_found_ = false;
    }
    const NameLookup::State state = lookup_.state();
    if (state == NameLookup::State::NotFound && !told_not_found_) {
        append_to_program_log(not_found_text(name) + " (" + lookup_.failure() + "): trying again.");
        // A name found at the first try logs nothing.
        told_not_found_ = true;
    } else if (state == NameLookup::State::Found && told_not_found_) {
        append_to_program_log("The host name " + name + " was found: " + lookup_.address() + ".");
        told_not_found_ = false;
    }
    return state;
}

std::string SessionHost::address() {
    return current() == NameLookup::State::Found ? lookup_.address() : std::string();
}

void SessionHost::look_up_again() {
    // The blank test is needed because current() also answers NotFound when no name is given.
    // Restarting here leaves told_not_found_ set, so problem() keeps its text during the retry.
    if (current() == NameLookup::State::NotFound && !trim_blanks(ServidorSesion).empty()) lookup_.start(lookup_.name());
}

std::string SessionHost::problem() {
    // Told while a new lookup runs as well: the name was not found the last time.
    current();
    if (trim_blanks(ServidorSesion).empty()) return kNoHostText;
    return told_not_found_ ? not_found_text(lookup_.name()) + ": trying again." : std::string();
}

std::string SessionHost::named(uint16_t port) {
    const std::string name = trim_blanks(ServidorSesion);
    const std::string found_at = address();
    std::string text = "the host " + name;
    if (!found_at.empty() && found_at != name) text += " at " + found_at;
    return text + ", UDP port " + std::to_string(port);
}

std::string SessionHost::waiting_text(uint16_t port) {
    // Nothing will ever answer: the pilot is told why, as for a name that cannot be found.
    if (trim_blanks(ServidorSesion).empty()) return "No host name or address is given: there is no host to wait for";
    std::string text = "Waiting for answer from " + named(port);
    // named() has just run current(), so the flag is up to date.
    if (told_not_found_) text += ": the host name cannot be found, trying again";
    return text;
}

void SessionHost::reset() {
    lookup_.clear();
    told_not_found_ = false;
    told_no_host_ = false;
}

}  // namespace vant
