/*
 * Decodes the Base64 text, has JpegRecoder write the picture anew and names it by the hash of the
 * new bytes; hashOf takes that hash back out of a request path.
 */
#include "pictures/UploadedPicture.h"

#include "encoding/Base64.h"
#include "pictures/JpegRecoder.h"

#include <sodium.h>

namespace {

constexpr std::size_t kDigestBytes = 32;

// BLAKE2b-256: as collision-resistant as SHA-256 for naming content, and several times faster over the
// megabytes of a photo.
std::string contentHash(const std::string& bytes)
{
    unsigned char digest[kDigestBytes];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    // Two digits a byte and the closing zero: 65 characters.
    char hex[kDigestBytes * 2 + 1];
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
    // Hashes the bytes that are kept, not those uploaded, and must come before they are moved out
    // below.
    picture.hash = contentHash(recoded.jpeg);
    picture.contentType = "image/jpeg";
    picture.width = recoded.width;
    picture.height = recoded.height;
    picture.bytes = std::move(recoded.jpeg);
    return {std::move(picture), {}};
}

std::string UploadedPicture::hashOf(std::string_view rest)
{
    constexpr std::size_t kHexDigits = kDigestBytes * 2;
    // Exactly 64 digits and ".jpg", 68 characters.
    if (rest.size() != kHexDigits + kPathSuffix.size() || !rest.ends_with(kPathSuffix))
        return {};
    const std::string_view hash = rest.substr(0, kHexDigits);
    // Only lower case, as sodium_bin2hex writes it, so a hash has one spelling and no slash gets
    // through.
    if (hash.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return {};
    return std::string(hash);
}
