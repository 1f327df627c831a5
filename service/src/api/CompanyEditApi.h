#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// The owner's company save in its three forms (plain, with jobs and visibility, the offer), each as a GET
// or as a POST whose form carries a picture, and the creation of a new company.
class CompanyEditApi {
public:
    static constexpr std::size_t kShortText = 200;
    static constexpr std::size_t kLongText = 1000;
    static constexpr std::size_t kCodeText = 20;

    explicit CompanyEditApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    enum class Variant { Plain, WithVisibility, Offer };
    Reply save(const Request& request, Variant variant);
    Reply create(const Request& request);
    // Before a save's picture is read: nothing when the login token is the company owner's.
    std::optional<Reply> ownerOnly(const Request& request);

private:
    ServiceContext& m_context;
};
