#pragma once
#include "core/api_service.h"

// Core's door to the request road: ApiService's requests are private, and core's own callers (the
// verbs of core/api_call.h, the store lists, the invoice job, the token's repair) reach them here.
// Only src/core includes this; no other layer sees src/core/private.
struct ApiServiceRoad : ApiService
{
    using ApiService::authorisedRequest;
    using ApiService::makeRequest;
    using ApiService::post;
    using ApiService::postMultipart;
    using ApiService::putMultipart;
    using ApiService::send;
    using ApiService::uploadImage;
};
