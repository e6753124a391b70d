#pragma once
// The code safe's three digits, `forestdigit1` to `forestdigit3` from the top: lock-on targets
// beside the safe that a player shot steps on (1, 2, 3, 1, ...), once a step however many shots
// pass. Each shows its digit, and over it the saw cannon's mark of its place: being told, told.
#include "enemies/lockonparent.hpp"

namespace zw {

class forestdigit : public lockonparent {
public:
    static constexpr double kDx = -20;  // beside the safe
    static constexpr int kClickPriority = 57;

    double digit = 1;  // 1, 2 or 3

    // Its place, 1 to 3 from the top.
    virtual int place() const = 0;
    // Its offset below the safe's y.
    double dy() const { return -18 + 9 * (place() - 1); }

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

class forestdigit1 : public forestdigit {
public:
    int place() const override { return 1; }
};
class forestdigit2 : public forestdigit {
public:
    int place() const override { return 2; }
};
class forestdigit3 : public forestdigit {
public:
    int place() const override { return 3; }
};

// Each of the three digits, top first (any that is missing is skipped).
std::vector<forestdigit*> forest_digits(const rt::Engine& e);

// Whether the straight path of a player projectile over its last step touches `target`'s mask,
// precisely. `target` is the one instance of its kind that the test looks at.
bool shot_path_touches(const rt::Instance& target);
// Removes one player projectile that overlaps `target`, if any.
void remove_one_shot(rt::Instance& target);

}  // namespace zw
