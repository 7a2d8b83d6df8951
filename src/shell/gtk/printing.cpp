#include "shell/gtk/printing.hpp"

namespace shell::gtk {

// The page's own @page margins are not honoured by the web view, so the sheets' paper is set here.
GtkPageSetup* a4_with_margins() {
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size(setup, a4);
  gtk_paper_size_free(a4);
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  constexpr double margin = 15.0;
  gtk_page_setup_set_top_margin(setup, margin, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, margin, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, margin, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, margin, GTK_UNIT_MM);
  return setup;
}

namespace {

// The system's print dialog for the page, from which the user prints or saves a PDF.
class PrintDialog final : public PrintDestination {
 public:
  void print(WebKitWebView* view, GtkWindow* window) override {
    WebKitPrintOperation* operation = webkit_print_operation_new(view);
    Owned<GtkPageSetup> setup(a4_with_margins());
    webkit_print_operation_set_page_setup(operation, setup.get());
    g_signal_connect(operation, "finished", G_CALLBACK(g_object_unref), nullptr);
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* failure, gpointer) {
                       g_printerr("Printing failed: %s\n", failure->message);
                     }),
                     nullptr);
    if (webkit_print_operation_run_dialog(operation, window) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL)
      g_object_unref(operation);
  }
};

}  // namespace

std::unique_ptr<PrintDestination> print_dialog() { return std::make_unique<PrintDialog>(); }

}  // namespace shell::gtk
