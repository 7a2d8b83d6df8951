#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

// The default application for the address's scheme, started directly: no command shell sees the address.
class SystemOpener final : public Opener {
 public:
  bool open(const std::string& address) override {
    if (address.find('\0') != std::string::npos) return false;
    GError* failure = nullptr;
    const gboolean opened = g_app_info_launch_default_for_uri(address.c_str(), nullptr, &failure);
    OwnedError owned(failure);
    return opened;
  }
};

}  // namespace

std::unique_ptr<Opener> system_opener() { return std::make_unique<SystemOpener>(); }

}  // namespace shell::gtk
