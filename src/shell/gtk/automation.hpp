#pragma once
// Steering by a WebDriver client, for the executable that the tests drive. The shipped program never links this.

#include <memory>

#include "shell/application.hpp"

namespace shell::gtk {

std::unique_ptr<AutomationSupport> webdriver_automation();

}  // namespace shell::gtk
