#pragma once

#include "api/ServiceContext.h"
#include "http/Router.h"

// `/ready`: whether every part this instance sends through works now (the store, the push broker, the
// mail server), each with its state. `/health` stays the liveness answer: the process serves and its
// store answers.
class ReadinessApi {
public:
    explicit ReadinessApi(ServiceContext& context)
        : m_context(context)
    {
    }
    void install(Router& router);

    Reply ready(const Request& request);

private:
    ServiceContext& m_context;
};
