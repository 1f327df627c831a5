#include "pictures/UploadedPicture.h"

#include "encoding/Base64.h"
#include "pictures/JpegRecoder.h"

#include <sodium.h>

namespace {

std::string sha256Hex(const std::string& bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

} // namespace

UploadedPicture::Result UploadedPicture::read(std::string_view base64)
{
    const auto bytes = Base64::decode(base64, kMaxBytes);
    if (!bytes)
        return {std::nullopt, "picture is not Base64 text"};
    auto recoded = JpegRecoder::recode(*bytes);
    if (recoded.fault != JpegRecoder::Fault::None)
        return {std::nullopt, recoded.why};
    Picture picture;
    picture.hash = sha256Hex(recoded.jpeg);
    picture.contentType = "image/jpeg";
    picture.width = recoded.width;
    picture.height = recoded.height;
    picture.bytes = std::move(recoded.jpeg);
    return {std::move(picture), {}};
}

std::string UploadedPicture::hashOf(std::string_view rest)
{
    constexpr std::size_t kHexDigits = crypto_hash_sha256_BYTES * 2;
    if (rest.size() != kHexDigits + 4 || !rest.ends_with(".jpg"))
        return {};
    const std::string_view hash = rest.substr(0, kHexDigits);
    if (hash.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return {};
    return std::string(hash);
}
