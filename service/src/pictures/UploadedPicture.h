#pragma once

#include "store/Records.h"

#include <optional>
#include <string>
#include <string_view>

// An uploaded picture from the Base64 text of its JPEG to what the service keeps and the address it is
// served at.
class UploadedPicture {
public:
    static constexpr std::size_t kMaxBytes = 12 * 1024 * 1024;
    static constexpr std::string_view kPathPrefix = "/media/pictures/";
    static constexpr std::string_view kPathSuffix = ".jpg";

    struct Result {
        std::optional<Picture> picture;
        std::string why; // when there is none
    };
    static Result read(std::string_view base64);

    static std::string path(const std::string& hash)
    {
        return std::string(kPathPrefix) + hash + std::string(kPathSuffix);
    }
    // The hash named by the rest of a picture's path ("HASH.jpg"), or "".
    static std::string hashOf(std::string_view rest);
};
