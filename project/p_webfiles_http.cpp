/*
 * Forwards both calls to the HTTP downloader member, returning its answers unchanged.
 */
#include "project/p_webfiles_http.h"

TDateTime ThttpWebFetch::URLdate(const std::string& url) { return http.URLdate(url); }

bool ThttpWebFetch::getfile(const std::string& url, const std::string& target) { return http.getfile(url, target); }
