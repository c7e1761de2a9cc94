#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/LineFile.h"

// One line inside a section: a key with its value, or a comment kept as its
// own text so that a rewrite puts it back where it stood.
struct IniEntry {
    bool IsComment = false;
    std::string Key;
    std::string Value;
};

// A section in file order. A comment that comes before the first header heads
// a group of its own; its line stands in place of a header.
struct IniSection {
    bool IsCommentGroup = false;
    std::string Name;
    std::vector<IniEntry> Entries;
};

// The whole settings content in memory, in file order, duplicates included.
class IniContent {
  public:
    static IniContent FromLines(const LineList &lines);
    LineList ToLines() const;

    // The value of the first matching key of the first matching section,
    // without its enclosing quotes, or the default.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // That value as an integer, or the default when it is missing or not one.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // Replaces the first matching key in place, keeping its spelling, or
    // appends it to the first matching section or to a new last section.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

  private:
    std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

    std::vector<IniSection> sections_;
};

// Whether two section or key names are the same name: equal length and equal
// bytes once ASCII letters are folded; empty names and names starting with
// ';' never match anything.
bool IniNamesMatch(std::string_view a, std::string_view b);
