#pragma once
// Sequential text files in the comma-separated form every text data file of the system uses:
// texts in double quotes, truth values #TRUE# / #FALSE#, dates #yyyy-mm-dd hh:mm:ss#, numbers
// with a point. Texts are single-byte (Windows-1252) throughout; nothing is converted here.
#include <cstdint>
#include <string>
#include <string_view>

namespace vant {

// A date item for TextWriter::write; a plain double would be written as a number.
struct DateItem {
    double days;
};

// Reads a file item by item (Input #) or line by line (Line Input). The whole file is read into
// memory at open. An item ends at a comma or a line end (CR LF, LF or CR); leading blanks are
// skipped; a quoted item may hold commas and ends at its closing quote; an unquoted item ends
// at a comma or line end and loses its trailing blanks.
class TextReader {
public:
    bool open(const std::string& path);          // false when the file cannot be read
    void open_bytes(std::string bytes);

    // No bytes left (after skipping nothing): as EOF() reported.
    bool eof() const;
    // Set once a read ran past the end of the file or an item could not become its type; every
    // read after that keeps failing, so a reader can check once at the end of a block.
    bool failed() const { return failed_; }

    // Input # into a variable of each type. Numbers take the leading number of the item (as Val);
    // an item that is not a number gives a failure, "" included for numbers. #TRUE# / #FALSE#
    // are -1 / 0 for number targets; a date item gives its day count. On failure the target keeps
    // its value and false is returned.
    bool input(std::string& text);
    bool input(float& value);
    bool input(double& value);
    bool input(int16_t& value);
    bool input(int32_t& value);
    bool input(bool& value);          // #TRUE#/#FALSE#, or a number (non-zero is true)
    bool input_date(double& days);    // #...# date, or a quoted text holding a date

    // Line Input: the rest of the current line without its line end.
    bool line_input(std::string& line);
    // How many Line Inputs are left before the end, counted without reading them: at most
    // most + 1, so that a reader can refuse an overlong file before it makes room for its lines.
    int32_t lines_left(int32_t most) const;

    // Position in bytes, for readers that must check counts against what is left.
    size_t position() const { return pos_; }
    size_t size() const { return bytes_.size(); }

private:
    bool next_item(std::string& raw, bool& quoted);
    void skip_line_end();
    std::string bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// The most items a count kept in 16 bits can reach.
constexpr int32_t kMost16BitCount = 32767;

// The refusal of a file that holds more items than the count it feeds can reach, worded alike by
// every reader: "The pilot list <path> has more than 4000 pilots: it is not read."
std::string too_many_items_message(std::string_view what, std::string_view path, int32_t most,
                                   std::string_view items);

// Builds a file in memory (Write # and Print #) and saves it atomically.
class TextWriter {
public:
    // Write #: items separated by commas, the line ended by CR LF. Texts in double quotes,
    // bool as #TRUE#/#FALSE#, DateItem as #...#, floats in the shortest form that reads back as
    // the same Single (no leading blank: 0.5, -2.5, 1E+20, 1.5E-05), doubles likewise as Double,
    // integers plainly.
    template <class... Items>
    void write(const Items&... items) {
        bool first = true;
        ((item_separator(first), item(items)), ...);
        text_.append("\r\n");
    }
    // Print #: the text as it stands, then CR LF.
    void print_line(std::string_view text);
    // Print # with a trailing ";": no line end.
    void print(std::string_view text) { text_.append(text); }

    const std::string& bytes() const { return text_; }
    bool save(const std::string& path) const;    // atomic replace; false on failure

    // One item as Write # forms it, for callers that build lines themselves.
    static std::string number_text(float value);
    static std::string number_text(double value);

private:
    void item_separator(bool& first) {
        if (!first) text_.push_back(',');
        first = false;
    }
    void item(std::string_view text);
    void item(const std::string& text) { item(std::string_view(text)); }
    void item(const char* text) { item(std::string_view(text)); }
    void item(bool value);
    void item(DateItem date);
    void item(float value);
    void item(double value);
    void item(int16_t value);
    void item(int32_t value);

    std::string text_;
};

}  // namespace vant
