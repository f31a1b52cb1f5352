/*
 * Keeps the players' addresses in a text file that is read and rewritten whole, one entry to a
 * line, each with its address up to the first blank and its name after it.
 */
#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"

namespace vant {

namespace {
constexpr const char* kAddressBookPath = "\\PlayersIP.txt";
}

std::string address_book_path() { return program_path(kAddressBookPath); }

std::vector<std::string> read_address_book() {
    std::vector<std::string> entries;
    std::string text;
    if (!read_file(program_path(kAddressBookPath), text)) return entries;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A blank line comes back as an empty entry, while write_address_book leaves empty ones
        // out, so positions can shift after a rewrite.
        entries.push_back(line);
        at = end + 1;
    }
    return entries;
}

bool write_address_book(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& e : entries)
        if (!e.empty()) text += e + "\r\n";
    return replace_file(program_path(kAddressBookPath), text);
}

std::string address_of_entry(const std::string& text) { return text.substr(0, text.find(' ')); }

std::string address_book_entry(const std::string& typed) {
    const size_t blank = typed.find(' ');
    const std::string address = typed.substr(0, blank);
    const std::string name = blank == std::string::npos ? "" : trim_blanks(typed.substr(blank));
    std::string line(40, ' ');
    for (size_t i = 0; i < address.size() && i < 40; ++i) line[i] = address[i];
    for (size_t i = 0; i < name.size() && 19 + i < 40; ++i) line[19 + i] = name[i];
    return trim_blanks(line);
}

}  // namespace vant
