#include "api/PicturesApi.h"

#include "pictures/UploadedPicture.h"
#include "store/Store.h"

void PicturesApi::install(Router& router)
{
    router.prefix(std::string(UploadedPicture::kPathPrefix), [this](Request& r) { return picture(r); });
}

Reply PicturesApi::picture(const Request& request)
{
    const std::string hash = UploadedPicture::hashOf(request.rest);
    if (hash.empty())
        return Reply::error(404, "no such picture");
    const std::string etag = '"' + hash + '"';
    std::vector<std::pair<std::string, std::string>> headers{
        {"Cache-Control", "public, max-age=31536000, immutable"}, {"ETag", etag}};
    // The ETag is the 64-digit hash in quotes: found in the header, it was asked for (alone or in a list).
    if (request.ifNoneMatch.find(etag) != std::string::npos) {
        Reply unchanged{304, "image/jpeg", {}, std::move(headers), {}};
        return unchanged;
    }
    auto picture = m_context.store.picture(hash);
    if (!picture)
        return Reply::error(404, "no such picture");
    return Reply{200, picture->contentType, std::move(picture->bytes), std::move(headers), {}};
}
