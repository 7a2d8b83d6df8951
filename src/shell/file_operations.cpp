/*
 * Registers the "fs" operations on the bridge, each as a small body that reads its arguments,
 * calls the file service and replies. A shared wrapper moves the call to the task pool, works out
 * the base directory there and then runs the body. Bodies reply only after the service has
 * returned, so a throw from it leaves the success reply unsent.
 */
#include "shell/file_operations.hpp"

#include <memory>

namespace shell {
namespace {

// An absent or null baseDir means none; a name other than appLocalData fails instead of falling
// back.
BaseDirectory base_directory_of(const Call& call) {
  const auto base = optional_text_argument(call, "baseDir");
  if (!base) return BaseDirectory::none;
  if (*base == "appLocalData") return BaseDirectory::app_local_data;
  throw CommandError("The base directory " + Json(*base).dump() + " is not known.");
}

using FileBody = std::function<void(Call&, const FileService&, BaseDirectory)>;

// File work never runs on the main thread: the call moves to the pool and is answered from there.
Operation on_pool(TaskPool& pool, const FileService& files, FileBody body) {
  // The pool and the service are captured by reference, so both must outlive the registered
  // operation and its queued tasks. The body is copied into each task.
  return [&pool, &files, body = std::move(body)](Call& call) {
    // The task runs after this lambda may have returned, so it shares ownership of the call. From
    // here on the original is moved from and must not be used.
    auto moved = std::make_shared<Call>(std::move(call));
    pool.run([moved, &files, body] {
      // The base directory is read inside the function given to answer, so a bad baseDir throws at
      // the same place as an error from the body.
      answer(*moved, [&](Call& current) { body(current, files, base_directory_of(current)); });
    });
  };
}

}  // namespace

void add_file_operations(Bridge& bridge, TaskPool& pool, const FileService& files) {
  const auto add = [&](const char* operation, FileBody body) {
    bridge.add_operation("fs", operation, on_pool(pool, files, std::move(body)));
  };
  add("exists", [](Call& call, const FileService& service, BaseDirectory base) {
    call.reply.succeed(service.exists(text_argument(call, "path"), base));
  });
  add("stat", [](Call& call, const FileService& service, BaseDirectory base) {
    const FileStatus status = service.stat(text_argument(call, "path"), base);
    call.reply.succeed({{"size", status.size}, {"isFile", status.is_file}, {"isDirectory", status.is_directory}});
  });
  add("mkdir", [](Call& call, const FileService& service, BaseDirectory base) {
    service.make_directory(text_argument(call, "path"), base);
    // Success without a result is answered with null.
    call.reply.succeed(nullptr);
  });
  add("read_dir", [](Call& call, const FileService& service, BaseDirectory base) {
    Json entries = Json::array();
    for (const auto& entry : service.read_directory(text_argument(call, "path"), base))
      entries.push_back({{"name", entry.name}, {"isDirectory", entry.is_directory}});
    call.reply.succeed(entries);
  });
  // Serves both read operations: the text variant also replies with the raw bytes, with no
  // decoding here.
  const FileBody read = [](Call& call, const FileService& service, BaseDirectory base) {
    call.reply.succeed_with_bytes(service.read_file(text_argument(call, "path"), base));
  };
  add("read_file", read);
  add("read_text_file", read);
  const FileBody write = [](Call& call, const FileService& service, BaseDirectory base) {
    // The content comes from the payload, not from the arguments, for text as for bytes.
    service.write_file(text_argument(call, "path"), base, call.payload);
    call.reply.succeed(nullptr);
  };
  add("write_file", write);
  add("write_text_file", write);
  add("rename", [](Call& call, const FileService& service, BaseDirectory base) {
    // One baseDir applies to both paths.
    service.rename(text_argument(call, "oldPath"), text_argument(call, "newPath"), base);
    call.reply.succeed(nullptr);
  });
  add("remove", [](Call& call, const FileService& service, BaseDirectory base) {
    // Without the flag a removal is single, so deleting a whole tree has to be asked for. An
    // ill-typed flag throws before anything is removed.
    const bool recursive = flag_argument(call, "recursive", false);
    service.remove(text_argument(call, "path"), base, recursive ? Recursion::recursive : Recursion::single);
    call.reply.succeed(nullptr);
  });
}

}  // namespace shell
