/*
 * Turns INI text into ordered sections and entries and back. IniFile::open() feeds a file's
 * content to IniData::parse(), writes go through put(), and close() sends to_text() back to the
 * file system. Sections and entries sit in vectors that keep their order, with hash indexes
 * mapping names to positions. Those positions stay right because elements are only appended, never
 * removed or reordered; code that removes one must rebuild the index.
 */
#include "runtime/io/ini.hpp"

#include <cstdio>

#include "runtime/io/real_text.hpp"

namespace rt {

namespace {

// A stray CR counts as a blank: otherwise a value read from "k=a\r\r\n" would keep a CR that
// the next write and read would lose, and the file would not read back as it was written.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Returns a view into the caller's characters, so it lives no longer than they do. A text of
// blanks alone gives an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool is_control(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // the cast keeps UTF-8 text out of that test.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

// A line as it stands in the file: tab and CR are blanks, any other control byte is damage.
bool damaged(std::string_view line) {
    for (char c : line)
        if (is_control(c) && c != '\t' && c != '\r') return true;
    return false;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text between the quotes of a quoted value with its escapes undone, or nothing when the
// closing quote is missing (the value is then taken bare, as it stands).
std::optional<std::string> unquote(std::string_view raw) {
    std::string out;
    // Starts at 1 because the caller has checked that raw[0] is the opening quote.
    for (std::size_t i = 1; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '"') return out;  // anything after the closing quote is ignored
        // A backslash as the very last character has nothing to escape and is kept; the loop then
        // ends without a closing quote.
        if (c != '\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        char e = raw[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // Exactly two digits are read: for \x41, hi is 4 and lo is 1, giving 65, "A". At this
            // point i stands on the x, so adding 2 leaves it on the last digit. If either digit is
            // bad or absent, the \x stays as text and the following characters are read normally.
            int hi = i + 1 < raw.size() ? hex_digit(raw[i + 1]) : -1;
            int lo = i + 2 < raw.size() ? hex_digit(raw[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
            } else {
                out += "\\x";
            }
            break;
        }
        default:  // not an escape of ours: keep it as it was typed
            out += '\\';
            out += e;
        }
    }
    return std::nullopt;
}

// The inverse of unquote(): each escape written here must be one that unquote() undoes, or a value
// would change on its way through the file.
std::string quote(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (is_control(c)) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

// Stricter than damaged(): tab and CR count too, since names are written without quotes or
// escapes.
bool has_control(std::string_view s) {
    for (char c : s)
        if (is_control(c)) return true;
    return false;
}

bool valid_name(std::string_view name) {
    return !name.empty() && trim(name).size() == name.size() && !has_control(name);
}

// parse() ends a header at the first "]", so a section "a]b" would read back as "a".
bool valid_section(std::string_view name) {
    return valid_name(name) && name.find(']') == std::string_view::npos;
}

// parse() splits at the first "=", so a key "a=b" would read back as "a", and the refused first
// characters would make the line a header or a comment. valid_name() comes first because front()
// needs a non-empty key.
bool valid_key(std::string_view key) {
    return valid_name(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';' && key.front() != '#';
}

}  // namespace

IniData IniData::parse(std::string_view text) {
    IniData ini;
    // Save files are a few kilobytes; a larger "INI" is not one of ours and is not worth parsing.
    if (text.size() > kMaxIniBytes) return ini;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a BOM from an editor

    // Points into sections_, which can reallocate when a section is added. That happens only in
    // the section() call below, whose result replaces this pointer at once.
    Section* current = nullptr;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline. Without the npos test, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        auto skip = [&ini] { ++ini.skipped_; };

        if (line.front() == '[') {
            auto close = line.find(']');
            // For "[ab]" close is 3, so two characters from position 1 are taken. Anything after
            // the bracket is ignored.
            std::string_view name = close == std::string_view::npos ? std::string_view{} : trim(line.substr(1, close - 1));
            current = nullptr;  // keys under a broken header belong to no section
            if (name.empty() || damaged(line) || name.size() > kMaxIniValue) {
                skip();
                continue;
            }
            current = &ini.section(name);
            continue;
        }

        // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c".
        auto eq = line.find('=');
        if (damaged(line) || eq == std::string_view::npos || !current) {
            skip();
            continue;
        }
        std::string_view key = trim(line.substr(0, eq));
        std::string_view raw = trim(line.substr(eq + 1));
        if (key.empty() || key.size() > kMaxIniValue || current->keys.contains(key)) {
            skip();
            continue;
        }
        Entry entry{std::string(key), std::string(raw), false};
        if (!raw.empty() && raw.front() == '"') {
            auto inner = unquote(raw);
            if (!inner) {  // cut off, or a quote typed by hand: neither says what the value was
                skip();
                continue;
            }
            entry.value = std::move(*inner);
            entry.quoted = true;
        }
        // Measured after unescaping: \x41 takes four bytes in the file but counts as one here.
        if (entry.value.size() > kMaxIniValue) {
            skip();
            continue;
        }
        // The key is indexed only once the line has passed every check, so a skipped line does not
        // block a later good line with the same key. The position is taken before push_back, while
        // size() is still the new entry's index.
        current->keys.emplace(entry.key, current->entries.size());
        current->entries.push_back(std::move(entry));
    }
    return ini;
}

// Writes from the parsed data alone, so comments and skipped lines of the source text do not come
// back. A blank line separates sections.
std::string IniData::to_text() const {
    std::string out;
    for (const auto& s : sections_) {
        if (!out.empty()) out += '\n';
        out += '[';
        out += s.name;
        out += "]\n";
        for (const auto& e : s.entries) {
            out += e.key;
            out += '=';
            // A value read bare and left alone goes out bare again.
            out += e.quoted ? quote(e.value) : e.value;
            out += '\n';
        }
    }
    return out;
}

// The pointer holds only until a section is added, which may move the vector's elements.
IniData::Section* IniData::find_section(std::string_view name) {
    auto it = section_index_.find(name);
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

const IniData::Section* IniData::find_section(std::string_view name) const {
    auto it = section_index_.find(name);
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

IniData::Section& IniData::section(std::string_view name) {
    if (Section* s = find_section(name)) return *s;
    // size() before the append is the position the new section will have.
    section_index_.emplace(std::string(name), sections_.size());
    return sections_.emplace_back(Section{std::string(name), {}, {}});
}

// Both lookups use the string_view directly; the transparent hash and equality spare building a
// string for each read.
const IniData::Entry* IniData::find(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    if (!s) return nullptr;
    auto it = s->keys.find(key);
    return it == s->keys.end() ? nullptr : &s->entries[it->second];
}

bool IniData::has(std::string_view section, std::string_view key) const {
    return find(section, key) != nullptr;
}

double IniData::read_real(std::string_view section, std::string_view key, double fallback) const {
    const Entry* e = find(section, key);
    if (!e) return fallback;
    return parse_real(e->value).value_or(fallback);
}

std::string IniData::read_text(std::string_view section, std::string_view key, std::string_view fallback) const {
    const Entry* e = find(section, key);
    return e ? e->value : std::string(fallback);
}

bool IniData::put(std::string_view section, std::string_view key, std::string value, bool quoted) {
    // Checked before section() is called, so a refused write does not leave an empty section
    // behind.
    if (!valid_section(section) || !valid_key(key)) return false;
    Section& target = this->section(section);
    // Overwriting keeps the entry's place in the order but takes the new quoting, so a real
    // written over a text is then stored bare.
    if (auto it = target.keys.find(key); it != target.keys.end()) {
        Entry& e = target.entries[it->second];
        e.value = std::move(value);
        e.quoted = quoted;
        return true;
    }
    target.keys.emplace(std::string(key), target.entries.size());
    target.entries.push_back(Entry{std::string(key), std::move(value), quoted});
    return true;
}

bool IniData::write_real(std::string_view section, std::string_view key, double value) {
    return put(section, key, format_real(value), false);
}

bool IniData::write_text(std::string_view section, std::string_view key, std::string_view value) {
    return put(section, key, std::string(value), true);
}

std::vector<std::string> IniData::sections() const {
    std::vector<std::string> out;
    for (const auto& s : sections_) out.push_back(s.name);
    return out;
}

std::vector<std::string> IniData::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = find_section(section))
        for (const auto& e : s->entries) out.push_back(e.key);
    return out;
}

// The result keeps a pointer to fs, which must therefore outlive it.
IniFile IniFile::open(FileSystem& fs, std::string name) {
    auto content = fs.read(name);
    return IniFile(fs, std::move(name), content ? IniData::parse(*content) : IniData{});
}

bool IniFile::write_real(std::string_view section, std::string_view key, double value) {
    if (!open_ || !data_.write_real(section, key, value)) return false;
    // Set by every accepted write, even one that stores the value already there.
    dirty_ = true;
    return true;
}

bool IniFile::write_text(std::string_view section, std::string_view key, std::string_view value) {
    if (!open_ || !data_.write_text(section, key, value)) return false;
    dirty_ = true;
    return true;
}

bool IniFile::close() {
    if (!open_) return true;
    // Cleared before the write, so the file is written at most once and later writes to this
    // object are refused, whatever the outcome.
    open_ = false;
    if (!dirty_) return true;
    return fs_->write(name_, data_.to_text());
}

}  // namespace rt
