/*
 * Opens a page address with the system's opener once it has parsed as https and its host has
 * matched the given domain.
 */
#include "lib/site_links.hpp"

#include "shell/command_error.hpp"
#include "shell/url.hpp"

namespace app_lib {

bool is_within_domain(std::string_view host, std::string_view domain) {
  if (domain.empty()) return false;
  if (host == domain) return true;
  // The length test keeps the index from wrapping. The dot marks a label boundary: for domain
  // "b.c", "a.b.c" passes and "ab.c" fails.
  return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

void open_site_page(shell::Opener& opener, const std::string& address, std::string_view site_domain) {
  const auto url = shell::parse_url(address);
  if (!url || url->scheme != "https" || !is_within_domain(url->host, site_domain))
    throw shell::CommandError("Only secure KettleQuarry links can be opened.");
  if (!opener.open(address)) throw shell::CommandError("The KettleQuarry download page could not be opened.");
}

}  // namespace app_lib
