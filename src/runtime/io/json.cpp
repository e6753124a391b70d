#include "runtime/io/json.hpp"

#include <nlohmann/json.hpp>

namespace rt {

namespace {

using json = nlohmann::json;

// Builds the map straight from the parser's events, without a document tree: the depth limit then
// stops the parse itself, before a deep text can cost memory or stack.
class TopLevelMembers final : public nlohmann::json_sax<json> {
public:
    ValueMap members;

    bool null() override { return scalar(std::nullopt); }
    bool boolean(bool v) override { return scalar(Value(v ? 1.0 : 0.0)); }
    bool number_integer(number_integer_t v) override { return scalar(Value(static_cast<double>(v))); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(Value(static_cast<double>(v))); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(Value(v)); }
    bool string(string_t& v) override { return scalar(Value(std::move(v))); }
    bool binary(binary_t&) override { return false; }  // not produced by the JSON reader

    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return false;  // the top must be an object
        return open();
    }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool scalar(std::optional<Value> v) {
        if (depth_ == 0) return false;  // a bare value at the top is not an object
        if (depth_ == 1) {
            if (v) members.insert_or_assign(key_, std::move(*v));
            else members.erase(key_);
        }
        return true;
    }
    bool open() {
        if (depth_ == 1) members.erase(key_);  // a repeated member's last value is a container
        return ++depth_ <= kMaxJsonDepth;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::string key_;
};

}  // namespace

ValueMap decode_json_object(std::string_view text) {
    if (text.size() > kMaxJsonBytes) return {};
    TopLevelMembers sax;
    try {
        if (!json::sax_parse(text.begin(), text.end(), &sax)) return {};
    } catch (...) {
        return {};
    }
    return std::move(sax.members);
}

}  // namespace rt
