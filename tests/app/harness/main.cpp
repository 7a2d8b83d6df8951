// The program as the tests of the real window drive it: open to a WebDriver client, printing straight to PDF files
// and noting the addresses it would open, so that no test reaches a printer or a browser.
//
//   KQ_TEST_APPLICATION_ID  the identifier to register on the session bus, so that runs side by side stay apart
//   KQ_TEST_PRINT_FOLDER    where each printed page lands, as print-N.pdf
//   KQ_TEST_OPENED_LOG      a file that gets one line for each address opened
//   KQ_TEST_TRUSTED_ORIGIN  a test server that the page may fetch from, as it may from the pack server
//   KQ_TEST_CERTIFICATE     that server's certificate (PEM), trusted for 127.0.0.1 by this executable alone
//   KQ_TEST_PAGE_SERVER_URL the pack server that the page itself asks, set before the page's scripts run

#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/start_up.hpp"
#include "shell/gtk/automation.hpp"
#include "shell/gtk/parts.hpp"
#include "shell/gtk/printing.hpp"
#include "shell/json.hpp"

namespace {

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class NotingOpener final : public shell::Opener {
 public:
  explicit NotingOpener(std::string log) : log_(std::move(log)) {}
  bool open(const std::string& address) override {
    std::ofstream(log_, std::ios::app) << address << '\n';
    return true;
  }

 private:
  std::string log_;
};

using Renaming = std::pair<std::string, std::string>;

void move_into_place(WebKitPrintOperation* finished, gpointer data) {
  const auto* renaming = static_cast<Renaming*>(data);
  std::error_code ignored;
  std::filesystem::rename(renaming->first, renaming->second, ignored);
  g_object_unref(finished);
}

class PrintToFile final : public shell::PrintDestination {
 public:
  explicit PrintToFile(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void print(WebKitWebView* view, GtkWindow*) override {
    const auto file = folder_ / ("print-" + std::to_string(++count_) + ".pdf");
    const std::string partial = file.string() + ".part";
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, ("file://" + partial).c_str());
    GtkPageSetup* setup = shell::gtk::a4_with_margins();
    WebKitPrintOperation* operation = webkit_print_operation_new(view);
    webkit_print_operation_set_print_settings(operation, settings);
    webkit_print_operation_set_page_setup(operation, setup);
    g_object_unref(settings);
    g_object_unref(setup);
    // The file appears under its name only once it is whole.
    g_signal_connect_data(
        operation, "finished", G_CALLBACK(move_into_place), new Renaming(partial, file.string()),
        [](gpointer data, GClosure*) { delete static_cast<Renaming*>(data); }, GConnectFlags(0));
    webkit_print_operation_print(operation);
  }

 private:
  std::filesystem::path folder_;
  std::atomic<int> count_ = 0;
};

// Steering by the driver, and trust in the test server's own certificate.
class TestWebContext final : public shell::AutomationSupport {
 public:
  explicit TestWebContext(std::string certificate) : certificate_(std::move(certificate)) {}
  void prepare(WebKitWebContext* context, shell::gtk::Windows& windows) override {
    automation_->prepare(context, windows);
    if (certificate_.empty()) return;
    GError* failure = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(certificate_.c_str(), &failure);
    if (!certificate) {
      g_printerr("The test certificate could not be read: %s\n", failure->message);
      g_error_free(failure);
      return;
    }
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, "127.0.0.1");
    g_object_unref(certificate);
  }

 private:
  std::unique_ptr<shell::AutomationSupport> automation_ = shell::gtk::webdriver_automation();
  std::string certificate_;
};

}  // namespace

int main(int argc, char** argv) {
  // The driver asks for automation on the command line; everything else goes to the application.
  std::vector<char*> arguments;
  for (int index = 0; index < argc; ++index)
    if (std::string(argv[index]) != "--automation") arguments.push_back(argv[index]);
  arguments.push_back(nullptr);

  return app_lib::run(static_cast<int>(arguments.size() - 1), arguments.data(), [](shell::ApplicationBuilder& builder) {
    builder.allow_automation(std::make_unique<TestWebContext>(setting("KQ_TEST_CERTIFICATE")));
    if (const auto certificate = setting("KQ_TEST_CERTIFICATE"); !certificate.empty())
      builder.trust_certificate_authorities(certificate);
    if (const auto id = setting("KQ_TEST_APPLICATION_ID"); !id.empty()) builder.set_application_id(id);
    if (const auto folder = setting("KQ_TEST_PRINT_FOLDER"); !folder.empty())
      builder.replace_print_destination(std::make_unique<PrintToFile>(folder));
    if (const auto origin = setting("KQ_TEST_TRUSTED_ORIGIN"); !origin.empty()) builder.trust_origin(origin);
    if (const auto server = setting("KQ_TEST_PAGE_SERVER_URL"); !server.empty())
      builder.add_start_up_script("window.KQ_SERVER_URL = " + nlohmann::json(server).dump() + ";");
    if (const auto log = setting("KQ_TEST_OPENED_LOG"); !log.empty())
      builder.replace_opener(std::make_unique<NotingOpener>(log));
  });
}
