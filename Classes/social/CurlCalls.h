// CurlCalls: the libcurl calls the picture downloads make, loaded (dlopen) when pictures are
// first to be downloaded rather than with the game. libcurl brings two dozen libraries of its
// own (TLS, Kerberos, LDAP, SSH, ...): a run that downloads nothing neither maps nor relocates
// them, which saves about 14 ms and 6 MiB at every start.
#pragma once

#include <curl/curl.h>

struct CurlCalls {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_global_cleanup) globalCleanup;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;

    /// libcurl's calls, loaded by the first call of the process (from any thread); null, after
    /// one log line, when the library or one of its calls is missing.
    static const CurlCalls* library();
};
