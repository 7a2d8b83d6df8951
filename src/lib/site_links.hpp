#pragma once

#include <string>
#include <string_view>

#include "shell/opener.hpp"

namespace app_lib {

// The host is the domain itself or a subdomain of it at any depth.
[[nodiscard]] bool is_within_domain(std::string_view host, std::string_view domain);

// Opens an https page of the maker's site in the system's browser, exactly as written.
void open_site_page(shell::Opener& opener, const std::string& address, std::string_view site_domain);

}  // namespace app_lib
