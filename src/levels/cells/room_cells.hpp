#pragma once
// Room cells: objects that stand for a rectangle of a level, agree openings with their neighbours
// (side states -1 = closed) and fill themselves on their own alarms. The zones' cell sequences
// build on these fields.
#include "runtime/core/engine.hpp"

namespace zw {

class roomcell : public rt::Instance {
public:
    double left = -1, right = -1, up = -1, down = -1;
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override {
        f.add("left", left);
        f.add("right", right);
        f.add("up", up);
        f.add("down", down);
    }

protected:
    // A cell's shape is a 16-px square scaled to its size.
    void shape(double w, double h);
};

class sewerroom : public roomcell {
public:
    void on_create() override { shape(368, 176); }
};

class hellroom : public roomcell {
public:
    void on_create() override;
};

class cityroom : public roomcell {
public:
    void on_create() override { shape(288, 176); }
};

class boxroom : public roomcell {
public:
    std::string blspawn;          // the cell's kind, given by the dressing pass
    double boxgrav = 0.6, boxgravdir = 270;
    void on_create() override { shape(368, 176); }
    void fields(rt::FieldSink& f) const override {
        roomcell::fields(f);
        f.add("blspawn", blspawn);
        f.add("boxgrav", boxgrav);
        f.add("boxgravdir", boxgravdir);
    }
};

}  // namespace zw
