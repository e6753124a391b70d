// libFuzzer target for the JSON decoder: any bytes must decode without a fault or an exception,
// and only a text that is valid JSON may give members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/io/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rt::ValueMap members = rt::decode_json_object(text);
    if (!members.empty() && !nlohmann::json::accept(text)) std::abort();
    return 0;
}
