// Starts a program and watches its window as the X server holds it, to tell when the window was drawn in full: the
// moment from which its picture stays the same for the settling time. A window that shows nothing below a menu bar's
// height is not drawn yet. The
// program is timed from the fork, and the same watch serves every program alike, whatever it is made of.
//
// Once the picture has settled, it adds up the proportional set size of the program and of every process below it
// (its web and network processes), and the processor time each has used, ends them all and prints one JSON line:
//
//   {"drawnMs":412.5,"changesMs":[120.1,…,412.5],"picture":"9f…","pssKiB":123456,
//    "processes":[{"pid":1,"name":"x","pssKiB":1,"cpuMs":10},…]}
//
// "changesMs" are the moments at which the picture changed on the way, and "picture" names the settled one.
//
// Usage: kq_bench_first_frame [--settle-ms N] [--timeout-ms N] [--log FILE] [--picture FILE.ppm] -- PROGRAM ARGS…
//   --log      where the program's own output goes (else nowhere)
//   --picture  the settled picture, as a PPM file to look at

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  double settle_ms = 1500;
  double timeout_ms = 30000;
  std::string log = "/dev/null";
  std::string picture;
  std::vector<char*> program;
};

Options options_from(int argc, char** argv) {
  Options options;
  int index = 1;
  for (; index < argc && std::strcmp(argv[index], "--") != 0; ++index) {
    const std::string name = argv[index];
    if (index + 1 >= argc) throw std::runtime_error("missing value for " + name);
    const char* value = argv[++index];
    if (name == "--settle-ms")
      options.settle_ms = std::stod(value);
    else if (name == "--timeout-ms")
      options.timeout_ms = std::stod(value);
    else if (name == "--log")
      options.log = value;
    else if (name == "--picture")
      options.picture = value;
    else
      throw std::runtime_error("unknown option " + name);
  }
  for (++index; index < argc; ++index) options.program.push_back(argv[index]);
  if (options.program.empty()) throw std::runtime_error("no program to start after --");
  options.program.push_back(nullptr);
  return options;
}

// A window may go away between two requests about it; such errors only mean "not this one".
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

std::optional<long> window_pid(Display* display, Window window, Atom pid_atom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
          Success ||
      !data)
    return std::nullopt;
  std::optional<long> pid;
  if (count == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
  XFree(data);
  return pid;
}

// The largest viewable top-level window of the process.
std::optional<Window> window_of(Display* display, Atom pid_atom, pid_t pid) {
  Window root = DefaultRootWindow(display);
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> best;
  long best_area = 0;
  for (unsigned int index = 0; index < count; ++index) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[index], &attributes) || attributes.map_state != IsViewable) continue;
    if (window_pid(display, children[index], pid_atom) != pid) continue;
    const long area = static_cast<long>(attributes.width) * attributes.height;
    if (area > best_area) {
      best = children[index];
      best_area = area;
    }
  }
  if (children) XFree(children);
  return best;
}

struct Picture {
  std::uint64_t hash = 0;
  bool is_blank = true;
};

struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using Image = std::unique_ptr<XImage, ImageDeleter>;

Image grab(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return nullptr;
  return Image(XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                         static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap));
}

// A window is blank while all of it below its top twentieth, where a menu bar may be, is one colour.
Picture picture_of(const XImage& image) {
  Picture picture;
  std::uint64_t hash = 1469598103934665603ull ^ (static_cast<std::uint64_t>(image.width) << 32 | image.height);
  const unsigned long first = XGetPixel(const_cast<XImage*>(&image), 0, image.height - 1);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.data + static_cast<long>(y) * image.bytes_per_line);
    const bool counts = y >= image.height / 20;
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = row[x] & 0xffffffu;
      hash = (hash ^ pixel) * 1099511628211ull;
      if (counts && pixel != (first & 0xffffffu)) picture.is_blank = false;
    }
  }
  picture.hash = hash;
  return picture;
}

void write_picture(const XImage& image, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
      const char rgb[3] = {static_cast<char>((pixel & image.red_mask) >> 16),
                           static_cast<char>((pixel & image.green_mask) >> 8),
                           static_cast<char>(pixel & image.blue_mask)};
      out.write(rgb, 3);
    }
  }
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process and everything below it, from the parent of each process in /proc.
std::vector<pid_t> process_tree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(entry.path() / "stat");
    const auto end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos) continue;
    std::istringstream fields(stat.substr(end_of_name + 2));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    children.emplace(parent, static_cast<pid_t>(std::stol(name)));
  }
  std::vector<pid_t> tree{root};
  for (std::size_t index = 0; index < tree.size(); ++index) {
    const auto [first, last] = children.equal_range(tree[index]);
    for (auto child = first; child != last; ++child) tree.push_back(child->second);
  }
  return tree;
}

long pss_kib(pid_t pid) {
  std::istringstream rollup(read_file("/proc/" + std::to_string(pid) + "/smaps_rollup"));
  for (std::string line; std::getline(rollup, line);)
    if (line.starts_with("Pss:")) return std::stol(line.substr(4));
  return 0;
}

// The processor time that the process has used so far, its own and the kernel's on its behalf.
double cpu_ms(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return 0;
  std::istringstream fields(stat.substr(end_of_name + 2));
  std::string field;
  for (int skipped = 0; skipped < 11; ++skipped) fields >> field;
  long user = 0;
  long system = 0;
  fields >> user >> system;
  return 1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string json_text(const std::string& text) {
  std::string quoted = "\"";
  for (const char letter : text) {
    if (letter == '"' || letter == '\\') quoted += '\\';
    if (static_cast<unsigned char>(letter) >= 0x20) quoted += letter;
  }
  return quoted + '"';
}

// Asks the program to end, then makes sure of it; what it started goes with it.
void end_all(pid_t program, const std::vector<pid_t>& tree) {
  kill(program, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(program, nullptr, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (const pid_t pid : tree)
    if (pid != program) kill(pid, SIGKILL);
}

pid_t start(const Options& options) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("could not fork");
  if (pid == 0) {
    const int log = open(options.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    execvp(options.program[0], options.program.data());
    _exit(127);
  }
  return pid;
}

int watch(const Options& options) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no X display");
  XSetErrorHandler(ignore_x_error);
  int damage_event = 0;
  int damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error))
    throw std::runtime_error("the X server has no DAMAGE extension");
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);

  const auto began = Clock::now();
  const auto elapsed_ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - began).count(); };
  const pid_t program = start(options);

  std::optional<Window> window;
  Damage damage = 0;
  struct Change {
    double at;
    Picture picture;
  };
  std::vector<Change> changes;
  double last_grab = -1e9;
  for (;;) {
    const double now = elapsed_ms();
    if (now > options.timeout_ms) {
      end_all(program, process_tree(program));
      throw std::runtime_error("the window did not settle in time");
    }
    if (waitpid(program, nullptr, WNOHANG) == program) throw std::runtime_error("the program ended before it drew");
    if (!window) {
      window = window_of(display, pid_atom, program);
      if (!window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      damage = XDamageCreate(display, *window, XDamageReportNonEmpty);
      XFlush(display);
    }
    if (!changes.empty() && !changes.back().picture.is_blank && now - changes.back().at >= options.settle_ms) break;
    bool is_damaged = false;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == damage_event + XDamageNotify) is_damaged = true;
    }
    // Damage tells of drawing; a slow look now and then covers drawing that it would not tell of.
    if (!is_damaged && now - last_grab < 100) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      continue;
    }
    if (is_damaged) XDamageSubtract(display, damage, None, None);
    last_grab = now;
    const Image image = grab(display, *window);
    if (!image) continue;
    const Picture picture = picture_of(*image);
    if (changes.empty() || changes.back().picture.hash != picture.hash) changes.push_back({now, picture});
  }

  if (!options.picture.empty())
    if (const Image image = grab(display, *window)) write_picture(*image, options.picture);
  const auto tree = process_tree(program);
  std::ostringstream report;
  long total = 0;
  char picture[17];
  std::snprintf(picture, sizeof picture, "%016llx", static_cast<unsigned long long>(changes.back().picture.hash));
  report << "{\"drawnMs\":" << changes.back().at << ",\"changesMs\":[";
  for (std::size_t index = 0; index < changes.size(); ++index) report << (index ? "," : "") << changes[index].at;
  report << "],\"picture\":\"" << picture << "\",\"processes\":[";
  for (std::size_t index = 0; index < tree.size(); ++index) {
    const long pss = pss_kib(tree[index]);
    total += pss;
    std::string name = read_file("/proc/" + std::to_string(tree[index]) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    report << (index ? "," : "") << "{\"pid\":" << tree[index] << ",\"name\":" << json_text(name)
           << ",\"pssKiB\":" << pss << ",\"cpuMs\":" << cpu_ms(tree[index]) << '}';
  }
  report << "],\"pssKiB\":" << total << "}\n";
  end_all(program, tree);
  XCloseDisplay(display);
  std::fputs(report.str().c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return watch(options_from(argc, argv));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "kq_bench_first_frame: %s\n", failure.what());
    return 1;
  }
}
