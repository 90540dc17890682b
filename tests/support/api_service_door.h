#pragma once
#include "core/api_service.h"

// The tests' door to the request road: ApiService's requests are core's alone, and a test of the road
// itself (or of the demo store's raw answers) sends them through here.
struct ApiServiceForTests : ApiService
{
    using ApiService::get;
    using ApiService::makeRequest;
    using ApiService::post;
    using ApiService::postMultipart;
    using ApiService::put;
    using ApiService::putMultipart;
    using ApiService::uploadImage;
};
