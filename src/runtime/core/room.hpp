#pragma once
// Rooms are data: their order, size, speed, view and placed instances come from data/rooms.json;
// only their creation code is code, registered by name with RT_ROOM_CODE.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/services.hpp"

namespace rt {

class Engine;
class Instance;

struct PlacedInstance {
    std::string kind;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0;
    std::string code;  // name of instance creation code, run right after its create event
};

struct RoomDef {
    std::string name;
    int width = 360, height = 176;
    int speed = 30;
    bool persistent = false;
    View view;
    std::string code;  // name of the room's creation code, "" for none
    std::vector<PlacedInstance> instances;
};

// The room list in its order. Loading reports a clear error instead of half a list.
class RoomTable {
public:
    static RoomTable load_json_file(const std::string& path, std::string* error);
    static RoomTable from_json_text(std::string_view text, std::string* error);
    void add(RoomDef def) { rooms_.push_back(std::move(def)); }
    int find(std::string_view name) const;  // index, or -1
    int size() const { return static_cast<int>(rooms_.size()); }
    const RoomDef& at(int i) const { return rooms_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<RoomDef> rooms_;
};

using RoomCode = void (*)(Engine&);
using InstanceCode = void (*)(Instance&);

class CodeRegistry {
public:
    static CodeRegistry& global();
    void add_room(const char* name, RoomCode fn) { rooms_[name] = fn; }
    void add_instance(const char* name, InstanceCode fn) { instances_[name] = fn; }
    RoomCode room(std::string_view name) const;
    InstanceCode instance(std::string_view name) const;

private:
    std::map<std::string, RoomCode, std::less<>> rooms_;
    std::map<std::string, InstanceCode, std::less<>> instances_;
};

namespace detail {
struct RoomCodeRegistrar {
    RoomCodeRegistrar(const char* name, RoomCode fn) { CodeRegistry::global().add_room(name, fn); }
};
struct InstanceCodeRegistrar {
    InstanceCodeRegistrar(const char* name, InstanceCode fn) {
        CodeRegistry::global().add_instance(name, fn);
    }
};
}  // namespace detail

}  // namespace rt

#define RT_ROOM_CODE(name)                                                                    \
    static void rt_room_code_##name(::rt::Engine&);                                          \
    static ::rt::detail::RoomCodeRegistrar rt_room_code_reg_##name(#name, rt_room_code_##name); \
    static void rt_room_code_##name([[maybe_unused]] ::rt::Engine& engine)

#define RT_INSTANCE_CODE(name)                                                                \
    static void rt_inst_code_##name(::rt::Instance&);                                        \
    static ::rt::detail::InstanceCodeRegistrar rt_inst_code_reg_##name(#name, rt_inst_code_##name); \
    static void rt_inst_code_##name([[maybe_unused]] ::rt::Instance& self)
