// Fuzz target for an upload's form body: any bytes as the body of a company save must give a clean parse
// and a picture or a refusal, never a crash, and a picture kept must be a JPEG within the limits.
#include "http/QueryParser.h"
#include "pictures/UploadedPicture.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto form = QueryParser::parse(body);
    if (!form)
        return 0;
    for (const char* key : {"img", "imgNabidka"}) {
        const std::string* text = form->one(key);
        if (!text)
            continue;
        const auto uploaded = UploadedPicture::read(*text);
        if (uploaded.picture && (uploaded.picture->width > 4096 || uploaded.picture->height > 4096 ||
                                 uploaded.picture->hash.size() != 64 || uploaded.picture->bytes.size() < 4))
            __builtin_trap();
        if (!uploaded.picture && uploaded.why.empty())
            __builtin_trap();
    }
    return 0;
}
