#pragma once

#include "http/Params.h"

#include <string>

// One request as the handlers see it: already split and decoded by the server.
struct Request {
    std::string method;
    std::string target; // as received, still encoded
    std::string path;   // the target up to "?"
    std::string rest;   // for a prefix route: what follows the prefix in `path`, still encoded
    Params query;       // the query, or for a path-form endpoint the pairs in `rest`
    Params form;        // a form-encoded POST body
    std::string body;
    std::string host; // the Host header, for absolute addresses in replies
    std::string peer; // the client's address, for rate limits
    std::string ifNoneMatch; // the If-None-Match header, for pictures served with an ETag
};
