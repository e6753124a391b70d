#pragma once
// INI files as the game's scripts use them: open, read a real or a text with a default, write,
// close. The text form:
//
//   [section]
//   key=0.05
//   name="AAA: $12/BBB"
//
// Reals are written bare in their shortest exact form, so that every real reads back as the same
// double; texts are written in double quotes, so that leading and trailing blanks and texts that
// look like numbers survive, with \" \\ \n \r \t and \xHH escapes for the characters that would
// break the line. Sections keep the order of their first write (or of the file), keys the order of
// their first write within their section; a section written in two stretches stands once.
//
// Reading is forgiving, because these files can be hand-edited or damaged, and a damaged line
// costs only itself: blanks around keys and values are dropped, a bare value is a text as it
// stands, and lines starting with ";" or "#" are comments. Lines the reader cannot use are
// skipped and counted: a control byte or NUL in it (tab and CR aside), a key or a value (its
// escapes undone) over kMaxIniValue bytes, no "=", a quoted value without its closing quote, a key outside any section (keys under
// a broken header belong to none) and a repeated key, which keeps its first value. A repeated
// section merges into the first. A text over kMaxIniBytes is not read at all.
//
// Reading is linear in the text: sections and keys are found through hash indexes.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/io/file_system.hpp"

namespace rt {

inline constexpr std::size_t kMaxIniBytes = std::size_t{8} << 20;
inline constexpr std::size_t kMaxIniValue = 4096;

// The document itself, without a file behind it.
class IniData {
public:
    static IniData parse(std::string_view text);
    std::string to_text() const;

    bool has(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const { return find_section(section) != nullptr; }
    // A value that is missing, or does not read as a real, gives the default. A quoted value that
    // holds a number reads as that number: a hand-edited file may quote anything.
    double read_real(std::string_view section, std::string_view key, double fallback) const;
    std::string read_text(std::string_view section, std::string_view key, std::string_view fallback) const;

    // False (and nothing written) for a section or key name that the text form cannot hold: empty,
    // blanks at either end, a control character, "]" in a section, "=" in a key, or a key starting
    // with "[", ";" or "#".
    bool write_real(std::string_view section, std::string_view key, double value);
    bool write_text(std::string_view section, std::string_view key, std::string_view value);

    bool empty() const { return sections_.empty(); }
    // The lines that parse() skipped because it could not use them (comments and blank lines are
    // not counted).
    std::size_t skipped_lines() const { return skipped_; }
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

private:
    // The value as it stands in the file: the text between the quotes (escapes undone) and
    // whether it was quoted.
    struct Entry {
        std::string key;
        std::string value;
        bool quoted = false;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        NameIndex keys;  // key -> position in entries
    };
    Section* find_section(std::string_view name);
    const Section* find_section(std::string_view name) const;
    Section& section(std::string_view name);  // found, or added at the end
    const Entry* find(std::string_view section, std::string_view key) const;
    bool put(std::string_view section, std::string_view key, std::string value, bool quoted);

    std::vector<Section> sections_;
    NameIndex section_index_;  // name -> position in sections_
    std::size_t skipped_ = 0;
};

// An INI file of a FileSystem: open reads it (a missing or unreadable file opens empty), close
// writes it back through the file system, atomically, if anything was written since open.
// A file that was only read is never rewritten, so opening a damaged file to read defaults from it
// does not destroy it. Destroying an IniFile that was not closed discards its writes: a write that
// happens unasked in a destructor could neither report its failure nor be ordered with the rest.
class IniFile {
public:
    static IniFile open(FileSystem& fs, std::string name);

    double read_real(std::string_view section, std::string_view key, double fallback) const {
        return data_.read_real(section, key, fallback);
    }
    std::string read_text(std::string_view section, std::string_view key, std::string_view fallback) const {
        return data_.read_text(section, key, fallback);
    }
    bool write_real(std::string_view section, std::string_view key, double value);
    bool write_text(std::string_view section, std::string_view key, std::string_view value);

    // True when the file was written or nothing needed writing; false when the write failed, in
    // which case the file on disk is unchanged. Further calls do nothing.
    bool close();
    bool is_open() const { return open_; }
    const IniData& data() const { return data_; }

private:
    IniFile(FileSystem& fs, std::string name, IniData data)
        : fs_(&fs), name_(std::move(name)), data_(std::move(data)) {}

    FileSystem* fs_;
    std::string name_;
    IniData data_;
    bool dirty_ = false;
    bool open_ = true;
};

}  // namespace rt
