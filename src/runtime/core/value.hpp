#pragma once
// Dynamically typed values for the places where the game mixes reals and texts: global arrays,
// state dumps and field access by name.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace rt {

class Value {
public:
    Value() : v_(0.0) {}
    Value(double d) : v_(d) {}
    Value(int i) : v_(static_cast<double>(i)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}

    bool is_real() const { return std::holds_alternative<double>(v_); }
    bool is_text() const { return !is_real(); }
    // A text reads as 0 where a real is wanted and a real as "" where a text is wanted: the game's
    // values are typed by use, and a wrong read must not stop it.
    double real() const { return is_real() ? std::get<double>(v_) : 0.0; }
    const std::string& text() const {
        static const std::string empty;
        return is_text() ? std::get<std::string>(v_) : empty;
    }
    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<double, std::string> v_;
};

// A 1-based array that grows when written past its end, as the game's arrays do.
template <class T>
class Array {
public:
    Array() = default;
    explicit Array(std::size_t n, T fill = T{}) : items_(n, fill) {}
    Array(std::initializer_list<T> init) : items_(init) {}

    // Reading outside the array gives the default value instead of faulting.
    T get(int i) const {
        if (i < 1 || static_cast<std::size_t>(i) > items_.size()) return T{};
        return items_[static_cast<std::size_t>(i - 1)];
    }
    T& operator[](int i) {
        if (i < 1) i = 1;
        if (static_cast<std::size_t>(i) > items_.size()) items_.resize(static_cast<std::size_t>(i));
        return items_[static_cast<std::size_t>(i - 1)];
    }
    int size() const { return static_cast<int>(items_.size()); }
    void clear() { items_.clear(); }
    const std::vector<T>& items() const { return items_; }
    bool operator==(const Array& o) const { return items_ == o.items_; }

private:
    std::vector<T> items_;
};

// Where a typed value lives, a field of an instance or a global: read through the pointer, and set
// by name from text through it (runtime/core/fields.hpp).
using FieldSlot = std::variant<const double*, const int*, const bool*, const std::string*, const Array<Value>*,
                               const Array<double>*>;

}  // namespace rt
