// Reading the lines of a settings text in the browser build, which has no
// INI library: the same rules as the Debian library the other builds read
// them with (tests/web compares the two on the same texts).
//  - a UTF-8 byte-order mark at the start is ignored;
//  - blanks around a line, a key and a value are dropped;
//  - a line starting with ';' or '#' is a comment;
//  - "[name]" starts a section (the name as written between the brackets);
//  - "key=value" and "key: value" give a value, the first '=' or ':' ending
//    the key;
//  - a ';' after a blank starts a comment, in a value, a key or a section
//    line; a line left with no '=' or ':' (or no ']') is skipped;
//  - an indented line after a key continues that key with a value of its
//    own.
#pragma once

#include <functional>
#include <string_view>

namespace pinorama::platform {

using IniValueSink =
    std::function<void(std::string_view section, std::string_view key, std::string_view value)>;

// Calls `sink` for every value of `text`, in order.  Sections start as "".
// Section names are kept to 49 characters, and a continued key's name to
// 49, as the library keeps them.
void ReadIniLines(std::string_view text, const IniValueSink& sink);

}  // namespace pinorama::platform
