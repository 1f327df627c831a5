// Fuzz target for the query and path parser: any bytes as a request target must give either a clean
// parse or a refusal, never a crash, and a parse must survive the redactor and the typed reads.
#include "http/LogRedactor.h"
#include "http/ParamReader.h"
#include "http/QueryParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    (void)LogRedactor::redact(target);
    const std::size_t question = target.find('?');
    const std::string_view query = question == std::string_view::npos ? target : target.substr(question + 1);
    const auto params = QueryParser::parse(query);
    if (!params)
        return 0;
    for (const auto& [key, value] : params->pairs())
        if (!QueryParser::isUtf8(key) || !QueryParser::isUtf8(value))
            __builtin_trap();
    ParamReader reader(*params);
    (void)reader.splitCoordinate("gps_lat_a", "gps_lat_b", 90);
    (void)reader.integers("favs[]", 1, 2147483647, 500);
    (void)reader.integer("id", 1, 2147483647);
    (void)reader.text("fulltext", 200);
    return 0;
}
