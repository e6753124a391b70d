/*
 * Turns JSON text into an ordered room list and looks up creation code by name. Loading is all or
 * nothing: the file is read whole, its text is parsed into a local table, and that table is
 * returned only once every room has been accepted. Code names are kept as plain text and not
 * checked while loading, so a misspelt one shows up only as a null from the registry.
 */
#include "runtime/core/room.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rt {

CodeRegistry& CodeRegistry::global() {
    // Built on first use, so registrars running during static initialisation find it ready
    // whatever order the source files are initialised in.
    static CodeRegistry registry;
    return registry;
}

RoomCode CodeRegistry::room(std::string_view name) const {
    auto it = rooms_.find(name);
    return it == rooms_.end() ? nullptr : it->second;
}

InstanceCode CodeRegistry::instance(std::string_view name) const {
    auto it = instances_.find(name);
    return it == instances_.end() ? nullptr : it->second;
}

int RoomTable::find(std::string_view name) const {
    // add accepts repeated names, in which case the lowest index wins.
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return static_cast<int>(i);
    return -1;
}

RoomTable RoomTable::load_json_file(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read room list " + path;
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return from_json_text(ss.str(), error);
}

RoomTable RoomTable::from_json_text(std::string_view text, std::string* error) {
    RoomTable table;
    try {
        const auto doc = nlohmann::json::parse(text);
        // at throws when a key is missing; value falls back to its default then, but still throws
        // on a wrong type, such as text for width.
        for (const auto& r : doc.at("rooms")) {
            RoomDef def;
            def.name = r.at("name").get<std::string>();
            def.width = r.value("width", 360);
            def.height = r.value("height", 176);
            def.speed = r.value("speed", 30);
            def.persistent = r.value("persistent", false);
            def.code = r.value("code", std::string());
            // Even an empty view object switches the view on; with no view key it stays disabled.
            if (r.contains("view")) {
                const auto& v = r["view"];
                def.view.enabled = v.value("enabled", true);
                def.view.x = v.value("x", 0.0);
                def.view.y = v.value("y", 0.0);
                def.view.w = v.value("w", 360.0);
                def.view.h = v.value("h", 176.0);
                def.view.port_x = v.value("port_x", 0);
                def.view.port_y = v.value("port_y", 0);
                def.view.port_w = v.value("port_w", 360);
                def.view.port_h = v.value("port_h", 176);
            }
            if (r.contains("instances"))
                for (const auto& p : r["instances"]) {
                    PlacedInstance pi;
                    pi.kind = p.at("kind").get<std::string>();
                    pi.x = p.value("x", 0.0);
                    pi.y = p.value("y", 0.0);
                    pi.xscale = p.value("xscale", 1.0);
                    pi.yscale = p.value("yscale", 1.0);
                    pi.angle = p.value("angle", 0.0);
                    pi.code = p.value("code", std::string());
                    def.instances.push_back(std::move(pi));
                }
            // Tested before the push, so a room is compared only with earlier ones; the throw
            // discards those too.
            if (table.find(def.name) >= 0) throw std::runtime_error("room listed twice: " + def.name);
            table.rooms_.push_back(std::move(def));
        }
    } catch (const std::exception& e) {
        // error is written only on failure and not cleared on success, so pass it in empty.
        if (error) *error = std::string("bad room list: ") + e.what();
        return {};
    }
    return table;
}

}  // namespace rt
