/*
 * Turns the lines of a settings file into an ordered list of sections and entries, answers lookups
 * from it and turns it back into lines. FromLines fills the list and ToLines walks it in the same
 * order, so comments and duplicates keep their places while blank lines are laid out anew. Both
 * reads go through FindValue, which shares its first-match search with SetValue, so a value that
 * was set is the one read next.
 */
#include "app/IniContent.h"

#include <algorithm>

#include "app/IniText.h"
#include "numbers/TextCleaning.h"

namespace {

// Bytes outside a to z pass unchanged, so multi-byte UTF-8 names such as 銘柄 compare byte for byte.
char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Expects a trimmed line. The minimum of two characters guards front() on an empty line and keeps
// size() - 2 in FromLines from wrapping; "[]" gives an empty name, which no lookup matches.
bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Splits at the first '=' only: "a = b=c" gives key "a" and value "b=c". A line without '=' keeps
// its text as the value under an empty key, which no lookup can reach.
IniEntry EntryFromLine(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return IniEntry{false, "", std::string(line)};
    }
    return IniEntry{false, std::string(TrimmedView(line.substr(0, equals))),
                    std::string(TrimmedView(line.substr(equals + 1)))};
}

// A template so that the const FindValue and the changing SetValue share one search. The pointer
// stays valid only until sections are added.
template <typename Sections>
auto FindFirstSection(Sections &sections, std::string_view name) -> decltype(&sections[0]) {
    for (auto &section : sections) {
        if (!section.IsCommentGroup && IniNamesMatch(section.Name, name)) {
            return &section;
        }
    }
    return nullptr;
}

template <typename Entries>
auto FindFirstEntry(Entries &entries, std::string_view key) -> decltype(&entries[0]) {
    for (auto &entry : entries) {
        if (!entry.IsComment && IniNamesMatch(entry.Key, key)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

bool IniNamesMatch(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty() || a.front() == ';' || b.front() == ';' || a.size() != b.size()) {
        return false;
    }
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

IniContent IniContent::FromLines(const LineList &lines) {
    IniContent content;
    auto &sections = content.sections_;
    bool headerSeen = false;
    for (const auto &rawLine : lines) {
        const std::string_view line = TrimmedView(rawLine);
        if (line.empty()) {
            continue;
        }
        if (line.front() == ';') {
            // Once a header has been seen a comment belongs to the section it stands in; before
            // that, each comment starts a group of its own.
            if (headerSeen) {
                sections.back().Entries.push_back(IniEntry{true, std::string(line), ""});
            } else {
                sections.push_back(IniSection{true, std::string(line), {}});
            }
        } else if (IsSectionHeader(line)) {
            sections.push_back(IniSection{false, std::string(line.substr(1, line.size() - 2)), {}});
            headerSeen = true;
        } else if (!sections.empty()) {
            // Lines before any header or leading comment have nowhere to go.
            sections.back().Entries.push_back(EntryFromLine(line));
        }
    }
    return content;
}

LineList IniContent::ToLines() const {
    LineList lines;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const auto &section = sections_[i];
        lines.push_back(section.IsCommentGroup ? section.Name : "[" + section.Name + "]");
        for (const auto &entry : section.Entries) {
            lines.push_back(entry.IsComment ? entry.Key : entry.Key + "=" + entry.Value);
        }
        // A blank line goes between sections but not after the last one, nor after a comment
        // group, which stays directly above what follows it.
        if (!section.IsCommentGroup && i + 1 < sections_.size()) {
            lines.emplace_back();
        }
    }
    return lines;
}

// Only the first section of that name is searched: a key that stands only in a later section of
// the same name is not found. The view points into the stored entry and lasts until the content
// changes.
std::optional<std::string_view> IniContent::FindValue(std::string_view section,
                                                      std::string_view key) const {
    const IniSection *found = FindFirstSection(sections_, section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const IniEntry *entry = FindFirstEntry(found->Entries, key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return entry->Value;
}

std::string IniContent::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    const auto value = FindValue(section, key);
    return std::string(value ? UnquoteValue(*value) : defaultValue);
}

// Quotes come off before parsing, so "12" in quotes reads as 12.
std::int32_t IniContent::ReadInteger(std::string_view section, std::string_view key,
                                     std::int32_t defaultValue) const {
    const auto value = FindValue(section, key);
    if (!value) {
        return defaultValue;
    }
    return ParseIniInteger(UnquoteValue(*value)).value_or(defaultValue);
}

void IniContent::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    IniSection *found = FindFirstSection(sections_, section);
    if (found == nullptr) {
        found = &sections_.emplace_back(IniSection{false, std::string(section), {}});
    }
    if (IniEntry *entry = FindFirstEntry(found->Entries, key)) {
        entry->Value = value;
    } else {
        found->Entries.push_back(IniEntry{false, std::string(key), std::string(value)});
    }
}
